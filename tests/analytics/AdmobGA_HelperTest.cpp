// The fixed debug line of every ad life-cycle event, value by value, and the
// static helpers around it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../support/LogLines.h"
#include "analytics/AdmobGA_Helper.h"
#include "analytics/Logging.h"
#include "platform/log/Log.h"

namespace {

// One row of the table below: an enumeration value, the integer it has to convert to, and the text
// that logging it has to produce. The first test walks the rows and checks the number and the line
// separately, so a renumbered value and a changed text fail on different expectations. A new value
// in the enumeration needs a row here as well, since the number of rows is compared with the
// enumeration's count.
struct Expected {
  // Named by its enumerator and not by its number, so a renamed or removed enumerator stops the
  // table from compiling, while a moved one still compiles and is caught by the number beside it.
  AdmobGAEvents event;
  // Typed by hand in each row instead of being taken from the row's position. If a value were
  // inserted after Initialized, LoadInterstitialHighAd would become 3 and its row, which still
  // says 2, would fail. The same number labels the failure messages.
  int number;
  const char* line;  // empty: no line
};

// Written out whole, so that a value moved in the enumeration or a line built wrong shows here.
const Expected kLines[] = {
    {AdmobGAEvents::Initializing, 0, "Admob_Initializing"},
    {AdmobGAEvents::Initialized, 1, "Admob_Initialized"},
    {AdmobGAEvents::LoadInterstitialHighAd, 2, "Admob_iAd_Request_H_Ecpm"},
    {AdmobGAEvents::LoadInterstitialMediumAd, 3, "Admob_iAd_Request_M_Ecpm"},
    {AdmobGAEvents::LoadInterstitialLowAd, 4, "Admob_iAd_Request_L_Ecpm"},
    {AdmobGAEvents::LoadVideoAd_High_ECPM, 5, "Admob_vAd_Request_H_Ecpm"},
    {AdmobGAEvents::LoadVideoAd_Medium_ECPM, 6, "Admob_vAd_Request_M_Ecpm"},
    {AdmobGAEvents::LoadVideoAd_Low_ECPM, 7, "Admob_vAd_Request_L_Ecpm"},
    {AdmobGAEvents::LoadRewardedAd_H_Ecpm, 8, "Admob_rAd_Request_H_Ecpm"},
    {AdmobGAEvents::LoadRewardedAd_M_Ecpm, 9, "Admob_rAd_Request_M_Ecpm"},
    {AdmobGAEvents::LoadRewardedAd_L_Ecpm, 10, "Admob_rAd_Request_L_Ecpm"},
    {AdmobGAEvents::LoadRewardedInterstitialAd, 11, ""},
    {AdmobGAEvents::InterstitialAdLoadedHigh, 12, "Admob_iAd_Loaded_H_Ecpm"},
    {AdmobGAEvents::InterstitialAdLoadedMedium, 13, "Admob_iAd_Loaded_M_Ecpm"},
    {AdmobGAEvents::InterstitialAdLoadedLow, 14, "Admob_iAd_Loaded_L_Ecpm"},
    {AdmobGAEvents::VideoAdLoaded_H_ECPM, 15, "Admob_vAd_Loaded_H_ECPM"},
    {AdmobGAEvents::VideoAdLoaded_M_ECPM, 16, "Admob_vAd_Loaded_M_ECPM"},
    {AdmobGAEvents::VideoAdLoaded_L_ECPM, 17, "Admob_vAd_Loaded_L_ECPM"},
    {AdmobGAEvents::RewardedAdLoaded_H_Ecpm, 18, "Admob_rAd_Loaded_H_Ecpm"},
    {AdmobGAEvents::RewardedAdLoaded_M_Ecpm, 19, "Admob_rAd_Loaded_M_Ecpm"},
    {AdmobGAEvents::RewardedAdLoaded_L_Ecpm, 20, "Admob_rAd_Loaded_L_Ecpm"},
    {AdmobGAEvents::ShowInterstitialAdHigh, 21, "Admob_iAd_ShowCall_H_Ecpm"},
    {AdmobGAEvents::ShowInterstitialAdMedium, 22, "Admob_iAd_ShowCall_M_Ecpm"},
    {AdmobGAEvents::ShowInterstitialAdLow, 23, "Admob_iAd_ShowCall_L_Ecpm"},
    {AdmobGAEvents::ShowVideoAd_H_ECPM, 24, "Admob_vAd_ShowCall_H_Ecpm"},
    {AdmobGAEvents::ShowVideoAd_M_ECPM, 25, "Admob_vAd_ShowCall_M_Ecpm"},
    {AdmobGAEvents::ShowVideoAd_L_ECPM, 26, "Admob_vAd_ShowCall_L_Ecpm"},
    {AdmobGAEvents::ShowRewardedAd_H_Ecpm, 27, "Admob_rAd_ShowCall_H_Ecpm"},
    {AdmobGAEvents::ShowRewardedAd_M_Ecpm, 28, "Admob_rAd_ShowCall_M_Ecpm"},
    {AdmobGAEvents::ShowRewardedAd_L_Ecpm, 29, "Admob_rAd_ShowCall_L_Ecpm"},
    {AdmobGAEvents::ShowRewardedInterstitialAd, 30, ""},
    {AdmobGAEvents::InterstitialAdWillDisplayHigh, 31, "Admob_iAd_WillDisplay_H_Ecpm"},
    {AdmobGAEvents::InterstitialAdWillDisplayMedium, 32, "Admob_iAd_WillDisplay_M_Ecpm"},
    {AdmobGAEvents::InterstitialAdWillDisplayLow, 33, "Admob_iAd_WillDisplay_L_Ecpm"},
    {AdmobGAEvents::VideoAdWillDisplay_H_ECPM, 34, "Admob_vAd_WillDisplay_H_Ecpm"},
    {AdmobGAEvents::VideoAdWillDisplay_M_ECPM, 35, "Admob_vAd_WillDisplay_M_Ecpm"},
    {AdmobGAEvents::VideoAdWillDisplay_L_ECPM, 36, "Admob_vAd_WillDisplay_L_Ecpm"},
    {AdmobGAEvents::RewardedAdWillDisplay_H_Ecpm, 37, "Admob_rAd_WillDisplay_H_Ecpm"},
    {AdmobGAEvents::RewardedAdWillDisplay_M_Ecpm, 38, "Admob_rAd_WillDisplay_M_Ecpm"},
    {AdmobGAEvents::RewardedAdWillDisplay_L_Ecpm, 39, "Admob_rAd_WillDisplay_L_Ecpm"},
    {AdmobGAEvents::RewardedInterstitialAdWillDisplay, 40, ""},
    {AdmobGAEvents::InterstitialAdDisplayedHigh, 41, "Admob_iAd_Displayed_H_Ecpm"},
    {AdmobGAEvents::InterstitialAdDisplayedMedium, 42, "Admob_iAd_Displayed_M_Ecpm"},
    {AdmobGAEvents::InterstitialAdDisplayedLow, 43, "Admob_iAd_Displayed_L_Ecpm"},
    {AdmobGAEvents::VideoAdDisplayed_H_ECPM, 44, "Admob_vAd_Displayed_H_Ecpm"},
    {AdmobGAEvents::VideoAdDisplayed_M_ECPM, 45, "Admob_vAd_Displayed_M_Ecpm"},
    {AdmobGAEvents::VideoAdDisplayed_L_ECPM, 46, "Admob_vAd_Displayed_L_Ecpm"},
    {AdmobGAEvents::RewardedAdDisplayed_H_Ecpm, 47, "Admob_rAd_Displayed_H_Ecpm"},
    {AdmobGAEvents::RewardedAdDisplayed_M_Ecpm, 48, "Admob_rAd_Displayed_M_Ecpm"},
    {AdmobGAEvents::RewardedAdDisplayed_L_Ecpm, 49, "Admob_rAd_Displayed_L_Ecpm"},
    {AdmobGAEvents::RewardedInterstitialAdDisplayed, 50, ""},
    {AdmobGAEvents::InterstitialAdNoInventoryHigh, 51, "Admob_iAd_NoInventory_H_Ecpm"},
    {AdmobGAEvents::InterstitialAdNoInventoryMedium, 52, "Admob_iAd_NoInventory_M_Ecpm"},
    {AdmobGAEvents::InterstitialAdNoInventorylow, 53, "Admob_iAd_NoInventory_L_Ecpm"},
    {AdmobGAEvents::VideoAdNoInventory_H_ECPM, 54, "Admob_vAd_NoInventory_H_Ecpm"},
    {AdmobGAEvents::VideoAdNoInventory_M_ECPM, 55, "Admob_vAd_NoInventory_M_Ecpm"},
    {AdmobGAEvents::VideoAdNoInventory_L_ECPM, 56, "Admob_vAd_NoInventory_L_Ecpm"},
    {AdmobGAEvents::RewardedAdNoInventory_H_ECPM, 57, "Admob_rAd_NoInventory_H_Ecpm"},
    {AdmobGAEvents::RewardedAdNoInventory_M_ECPM, 58, "Admob_rAd_NoInventory_M_Ecpm"},
    {AdmobGAEvents::RewardedAdNoInventory_L_ECPM, 59, "Admob_rAd_NoInventory_L_Ecpm"},
    {AdmobGAEvents::RewardedAdStarted_H_ECPM, 60, "Admob_rAd_Started_H_Ecpm"},
    {AdmobGAEvents::RewardedAdStarted_M_ECPM, 61, "Admob_rAd_Started_M_Ecpm"},
    {AdmobGAEvents::RewardedAdStarted_L_ECPM, 62, "Admob_rAd_Started_L_Ecpm"},
    {AdmobGAEvents::RewardedAdReward_H_ECPM, 63, "Admob_rAd_Reward_H_Ecpm"},
    {AdmobGAEvents::RewardedAdReward_M_ECPM, 64, "Admob_rAd_Reward_M_Ecpm"},
    {AdmobGAEvents::RewardedAdReward_L_ECPM, 65, "Admob_rAd_Reward_L_Ecpm"},
    {AdmobGAEvents::RewardedInterstitialAdReward, 66, ""},
    {AdmobGAEvents::InterstitialAdClicked, 67, "Admob_iAd_Clicked"},
    {AdmobGAEvents::VideoAdClicked, 68, "Admob_vAd_Clicked"},
    {AdmobGAEvents::RewardedAdClicked, 69, "Admob_rAd_Clicked"},
    {AdmobGAEvents::InterstitialAdClosed_High_ECPM, 70, "Admob_iAd_Closed_H_Ecpm"},
    {AdmobGAEvents::InterstitialAdClosed_Medium_ECPM, 71, "Admob_iAd_Closed_M_Ecpm"},
    {AdmobGAEvents::InterstitialAdClosed_Low_ECPM, 72, "Admob_iAd_Closed_L_Ecpm"},
    {AdmobGAEvents::VideoAdClosed_High_ECPM, 73, "Admob_vAd_Closed_H_Ecpm"},
    {AdmobGAEvents::VideoAdClosed_Medium_ECPM, 74, "Admob_vAd_Closed_M_Ecpm"},
    {AdmobGAEvents::VideoAdClosed_Low_ECPM, 75, "Admob_vAd_Closed_L_Ecpm"},
    {AdmobGAEvents::RewardedAdClosed_H_ECPM, 76, "Admob_rAd_Closed_H_Ecpm"},
    {AdmobGAEvents::RewardedAdClosed_M_ECPM, 77, "Admob_rAd_Closed_M_Ecpm"},
    {AdmobGAEvents::RewardedAdClosed_L_ECPM, 78, "Admob_rAd_Closed_L_Ecpm"},
    {AdmobGAEvents::RewardedInterstitialAdClosed, 79, ""},
    {AdmobGAEvents::AdaptersInitialized, 80, "Admob_Adapters_Initialized"},
    {AdmobGAEvents::AdaptersNotInitialized, 81, "Admob_Adapters_NotInitialized"},
    {AdmobGAEvents::RewardedAdFailedToShow, 82, "Admob_rAd_RewardFailedToShow"},
    {AdmobGAEvents::LoadSmallBanner_H_Ecpm, 83, "Admob_SB_Request_H_Ecpm"},
    {AdmobGAEvents::LoadSmallBanner_M_Ecpm, 84, "Admob_SB_Request_M_Ecpm"},
    {AdmobGAEvents::LoadSmallBanner_L_Ecpm, 85, "Admob_SB_Request_L_Ecpm"},
    {AdmobGAEvents::LoadSmallAdaptiveBanner_H_Ecpm, 86, "Admob_AB_Request_H_Ecpm"},
    {AdmobGAEvents::LoadSmallAdaptiveBanner_M_Ecpm, 87, "Admob_AB_Request_M_Ecpm"},
    {AdmobGAEvents::LoadSmallAdaptiveBanner_L_Ecpm, 88, "Admob_AB_Request_L_Ecpm"},
    {AdmobGAEvents::LoadSmallSmartBanner_H_Ecpm, 89, "Admob_SMB_Request_H_Ecpm"},
    {AdmobGAEvents::LoadSmallSmartBanner_M_Ecpm, 90, "Admob_SMB_Request_M_Ecpm"},
    {AdmobGAEvents::LoadSmallSmartBanner_L_Ecpm, 91, "Admob_SMB_Request_L_Ecpm"},
    {AdmobGAEvents::LoadMediumBanner_H_Ecpm, 92, "Admob_MB_Request_H_Ecpm"},
    {AdmobGAEvents::LoadMediumBanner_M_Ecpm, 93, "Admob_MB_Request_M_Ecpm"},
    {AdmobGAEvents::LoadMediumBanner_L_Ecpm, 94, "Admob_MB_Request_L_Ecpm"},
    {AdmobGAEvents::ShowSmallBanner_H_Ecpm, 95, "Admob_SB_ShowCall_H_Ecpm"},
    {AdmobGAEvents::ShowSmallBanner_M_Ecpm, 96, "Admob_SB_ShowCall_M_Ecpm"},
    {AdmobGAEvents::ShowSmallBanner_L_Ecpm, 97, "Admob_SB_ShowCall_L_Ecpm"},
    {AdmobGAEvents::ShowSmallAdaptiveBanner_H_Ecpm, 98, "Admob_AB_ShowCall_H_Ecpm"},
    {AdmobGAEvents::ShowSmallAdaptiveBanner_M_Ecpm, 99, "Admob_AB_ShowCall_M_Ecpm"},
    {AdmobGAEvents::ShowSmallAdaptiveBanner_L_Ecpm, 100, "Admob_AB_ShowCall_L_Ecpm"},
    {AdmobGAEvents::ShowSmallSmartBanner_H_Ecpm, 101, "Admob_SMB_ShowCall_H_Ecpm"},
    {AdmobGAEvents::ShowSmallSmartBanner_M_Ecpm, 102, "Admob_SMB_ShowCall_M_Ecpm"},
    {AdmobGAEvents::ShowSmallSmartBanner_L_Ecpm, 103, "Admob_SMB_ShowCall_L_Ecpm"},
    {AdmobGAEvents::ShowMediumBanner_H_Ecpm, 104, "Admob_MB_ShowCall_H_Ecpm"},
    {AdmobGAEvents::ShowMediumBanner_M_Ecpm, 105, "Admob_MB_ShowCall_M_Ecpm"},
    {AdmobGAEvents::ShowMediumBanner_L_Ecpm, 106, "Admob_MB_ShowCall_L_Ecpm"},
    {AdmobGAEvents::SmallBannerLoaded_H_Ecpm, 107, "Admob_SB_Loaded_H_Ecpm"},
    {AdmobGAEvents::SmallBannerLoaded_M_Ecpm, 108, "Admob_SB_Loaded_M_Ecpm"},
    {AdmobGAEvents::SmallBannerLoaded_L_Ecpm, 109, "Admob_SB_Loaded_L_Ecpm"},
    {AdmobGAEvents::SmallAdaptiveBannerLoaded_H_Ecpm, 110, "Admob_AB_Loaded_H_Ecpm"},
    {AdmobGAEvents::SmallAdaptiveBannerLoaded_M_Ecpm, 111, "Admob_AB_Loaded_M_Ecpm"},
    {AdmobGAEvents::SmallAdaptiveBannerLoaded_L_Ecpm, 112, "Admob_AB_Loaded_L_Ecpm"},
    {AdmobGAEvents::SmallSmartBannerLoaded_H_Ecpm, 113, "Admob_SMB_Loaded_H_Ecpm"},
    {AdmobGAEvents::SmallSmartBannerLoaded_M_Ecpm, 114, "Admob_SMB_Loaded_M_Ecpm"},
    {AdmobGAEvents::SmallSmartBannerLoaded_L_Ecpm, 115, "Admob_SMB_Loaded_L_Ecpm"},
    {AdmobGAEvents::MediumBannerLoaded_H_Ecpm, 116, "Admob_MB_Loaded_H_Ecpm"},
    {AdmobGAEvents::MediumBannerLoaded_M_Ecpm, 117, "Admob_MB_Loaded_M_Ecpm"},
    {AdmobGAEvents::MediumBannerLoaded_L_Ecpm, 118, "Admob_MB_Loaded_L_Ecpm"},
    {AdmobGAEvents::SmallBannerNoInventory_H_Ecpm, 119, "Admob_SB_NoInventory_H_Ecpm"},
    {AdmobGAEvents::SmallBannerNoInventory_M_Ecpm, 120, "Admob_SB_NoInventory_M_Ecpm"},
    {AdmobGAEvents::SmallBannerNoInventory_L_Ecpm, 121, "Admob_SB_NoInventory_L_Ecpm"},
    {AdmobGAEvents::SmallAdaptiveBannerNoInventory_H_Ecpm, 122, "Admob_AB_NoInventory_H_Ecpm"},
    {AdmobGAEvents::SmallAdaptiveBannerNoInventory_M_Ecpm, 123, "Admob_AB_NoInventory_M_Ecpm"},
    {AdmobGAEvents::SmallAdaptiveBannerNoInventory_L_Ecpm, 124, "Admob_AB_NoInventory_L_Ecpm"},
    {AdmobGAEvents::SmallSmartBannerNoInventory_H_Ecpm, 125, "Admob_SMB_NoInventory_H_Ecpm"},
    {AdmobGAEvents::SmallSmartBannerNoInventory_M_Ecpm, 126, "Admob_SMB_NoInventory_M_Ecpm"},
    {AdmobGAEvents::SmallSmartBannerNoInventory_L_Ecpm, 127, "Admob_SMB_NoInventory_L_Ecpm"},
    {AdmobGAEvents::MediumBannerNoInventory_H_Ecpm, 128, "Admob_MB_NoInventory_H_Ecpm"},
    {AdmobGAEvents::MediumBannerNoInventory_M_Ecpm, 129, "Admob_MB_NoInventory_M_Ecpm"},
    {AdmobGAEvents::MediumBannerNoInventory_L_Ecpm, 130, "Admob_MB_NoInventory_L_Ecpm"},
    {AdmobGAEvents::SmallBannerDisplayed_H_Ecpm, 131, "Admob_SB_Displayed_H_Ecpm"},
    {AdmobGAEvents::SmallBannerDisplayed_M_Ecpm, 132, "Admob_SB_Displayed_M_Ecpm"},
    {AdmobGAEvents::SmallBannerDisplayed_L_Ecpm, 133, "Admob_SB_Displayed_L_Ecpm"},
    {AdmobGAEvents::SmallAdaptiveBannerDisplayed_H_Ecpm, 134, "Admob_AB_Displayed_H_Ecpm"},
    {AdmobGAEvents::SmallAdaptiveBannerDisplayed_M_Ecpm, 135, "Admob_AB_Displayed_M_Ecpm"},
    {AdmobGAEvents::SmallAdaptiveBannerDisplayed_L_Ecpm, 136, "Admob_AB_Displayed_L_Ecpm"},
    {AdmobGAEvents::SmallSmartBannerDisplayed_H_Ecpm, 137, "Admob_SMB_Displayed_H_Ecpm"},
    {AdmobGAEvents::SmallSmartBannerDisplayed_M_Ecpm, 138, "Admob_SMB_Displayed_M_Ecpm"},
    {AdmobGAEvents::SmallSmartBannerDisplayed_L_Ecpm, 139, "Admob_SMB_Displayed_L_Ecpm"},
    {AdmobGAEvents::MediumBannerDisplayed_H_Ecpm, 140, "Admob_MB_Displayed_H_Ecpm"},
    {AdmobGAEvents::MediumBannerDisplayed_M_Ecpm, 141, "Admob_MB_Displayed_M_Ecpm"},
    {AdmobGAEvents::MediumBannerDisplayed_L_Ecpm, 142, "Admob_MB_Displayed_L_Ecpm"},
    {AdmobGAEvents::SmallBannerClicked, 143, ""},
    {AdmobGAEvents::SmallAdaptiveBannerClicked, 144, ""},
    {AdmobGAEvents::SmallSmartBannerClicked, 145, ""},
    {AdmobGAEvents::MediumBannerClicked, 146, ""},
    {AdmobGAEvents::SmallBannerClosed_H_Ecpm, 147, ""},
    {AdmobGAEvents::SmallBannerClosed_M_Ecpm, 148, ""},
    {AdmobGAEvents::SmallBannerClosed_L_Ecpm, 149, ""},
    {AdmobGAEvents::SmallAdaptiveBannerClosed_H_Ecpm, 150, ""},
    {AdmobGAEvents::SmallAdaptiveBannerClosed_M_Ecpm, 151, ""},
    {AdmobGAEvents::SmallAdaptiveBannerClosed_L_Ecpm, 152, ""},
    {AdmobGAEvents::SmallSmartBannerClosed_H_Ecpm, 153, ""},
    {AdmobGAEvents::SmallSmartBannerClosed_M_Ecpm, 154, ""},
    {AdmobGAEvents::SmallSmartBannerClosed_L_Ecpm, 155, ""},
    {AdmobGAEvents::MediumBannerClosed_H_Ecpm, 156, ""},
    {AdmobGAEvents::MediumBannerClosed_M_Ecpm, 157, ""},
    {AdmobGAEvents::MediumBannerClosed_L_Ecpm, 158, ""},
    {AdmobGAEvents::SmallBannerOflline, 159, ""},
    {AdmobGAEvents::InterstialOffline, 160, "QP >> Admob_iad_ShowCall_Offline"},
    {AdmobGAEvents::RewardOFline, 161, ""},
    {AdmobGAEvents::LoadApp_Open_HighEcpm, 162, ""},
    {AdmobGAEvents::LoadApp_Open_MediumEcpm, 163, ""},
    {AdmobGAEvents::LoadApp_Open_LowEcpm, 164, ""},
    {AdmobGAEvents::ShowApp_Open_HighEcpm, 165, ""},
    {AdmobGAEvents::ShowApp_Open_MediumEcpm, 166, ""},
    {AdmobGAEvents::ShowApp_Open_LowEcpm, 167, ""},
};

// Each row goes through the same steps: compare the number, log the event into a log of its own,
// then expect exactly one line or none. The expectations inside the loop don't stop it, so one run
// reports all the rows that differ and not just the first.
TEST(AdmobGA_HelperTest, EveryValueHasItsNumberAndWritesItsFixedLineOrNothing) {
  // Guards the table itself. The loop can only check rows that exist, so a value added to the
  // enumeration without a row would otherwise go unnoticed. The rows run from 0 to 167, which
  // makes 168. It is an ASSERT because a table of the wrong length makes the checks after it
  // incomplete.
  ASSERT_EQ(std::size(kLines), static_cast<std::size_t>(kAdmobGAEventCount));
  for (const Expected& e : kLines) {
    // The rows share the same few expectations, so a failure's source position doesn't tell which
    // event it belongs to. The trace adds the row's number to the message and is dropped at the
    // end of each pass.
    SCOPED_TRACE(e.number);
    // Pins the integer itself, apart from any logging. This matters most for the rows with an
    // empty text: two silent values that swapped places, such as 143 and 144, would log the same
    // nothing and differ only here.
    EXPECT_EQ(static_cast<int>(e.event), e.number);
    // Made anew for each row, so the log holds only what this one event wrote. With a log shared
    // by the rows, the exact match below would also see the lines of the events before it, and the
    // check for silence would fail after the first line.
    engine::Log log;
    // Called on the class without an object: the log to write to is passed in, so neither an
    // engine nor an ad controller has to be set up for this test.
    AdmobGA_Helper::GA_Log(log, e.event);
    // Tests the first character, not the pointer. An empty text starts with its terminating zero
    // and takes the else branch; "Admob_Initializing" starts with 'A' and takes this one.
    if (*e.line) {
      // Matches the complete list of lines, not just one of them, so a second line, an added
      // prefix or a differing letter case fails as surely as a missing line does.
      EXPECT_THAT(engine::log_lines(log), ::testing::ElementsAre(e.line));
      // The comparison above looks at the text alone, so the level is read from the stored record.
      // As the log was empty before the call, the last record is the event's own line.
      EXPECT_EQ(log.memory().records().back().level, engine::LogLevel::Info);
    } else {
      EXPECT_THAT(engine::log_lines(log), ::testing::IsEmpty());
    }
  }
}

// The argument is an enumeration only by cast, so a number without an enumerator can reach the
// helper. The two nearest such numbers are tried, one past each end of the range 0 to 167.
TEST(AdmobGA_HelperTest, ValuesOutsideTheEnumerationWriteNothing) {
  engine::Log log;
  // The last row of the table is 167, so 168 is the first number past it. When the enumeration
  // grows, 168 becomes a real value and this number has to move up with it.
  AdmobGA_Helper::GA_Log(log, static_cast<AdmobGAEvents>(168));
  // The other end, one below Initializing. It matters where a number is used as an index or
  // compared only with an upper bound: -1 passes a plain "less than 168" check.
  AdmobGA_Helper::GA_Log(log, static_cast<AdmobGAEvents>(-1));
  // Both calls wrote to the same log, so this one check covers the pair; a line from either of
  // them would show.
  EXPECT_THAT(engine::log_lines(log), ::testing::IsEmpty());
}

// Covers the free-form ways into the log beside the fixed event lines: a text through the ad
// helper, then a text, a number and a truth value through Logging. All four go to one log, so
// their order is checked too.
TEST(AdmobGA_HelperTest, TextsAndMessagesBecomeInfoLinesAsTheyAre) {
  engine::Log log;
  // The spaces at both ends are deliberate: they show that the text is neither trimmed nor given a
  // prefix on its way to the log.
  AdmobGA_Helper::LogGAEvent(log, " QP >> as written ");
  // A bare literal is the delicate case. In C++ a character pointer converts to bool more readily
  // than to std::string, so with overloads for just those two types this call would log "true"
  // instead of the text.
  Logging::Log(log, "E_Firebase_Initialization");
  // A number is logged as its plain decimal digits, "42", with nothing around it.
  Logging::Log(log, 42);
  // Expected as the word "true". A C++ stream prints a bool as 1 unless told otherwise, so a
  // change in how the message is turned into text would show here.
  Logging::Log(log, true);
  // Asks for the lines at Info, so a message written at another level can't stand in for one of
  // these. The four texts have to appear exactly as listed and in the order of the calls.
  EXPECT_THAT(engine::log_lines(log, engine::LogLevel::Info),
              ::testing::ElementsAre(" QP >> as written ", "E_Firebase_Initialization", "42", "true"));
  log.set_enabled(false);  // the global switch silences them like every other line
  // Takes the same path as the texts above, so only the switch can account for its absence.
  Logging::Log(log, "unseen");
  // Four is the one line from the ad helper plus the three from Logging. A count of five would
  // mean that the switch was ignored, and a smaller one that switching the log off had also thrown
  // away what was already written.
  EXPECT_EQ(engine::log_lines(log).size(), 4u);
}

}  // namespace
