/*
 * Puts one handler, kept across scene loads, between the game and the ad service, and forwards
 * clicks and revenue to the attribution and analytics services. Control runs from initialize
 * through the service's callback to OnSdkInitialized, which sets InitSucceded, asks for the first
 * ads and subscribes to events; the show methods do nothing until then. A full-screen ad that was
 * used up is replaced by a new load. Rewards cross from the notification to the game through the
 * isRewarded flag, which on_update reads. A static time, shared by interstitials and app-open ads,
 * spaces out the latter.
 */
#include "ads/MediationHandler.h"

#include "platform/engine/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/services/AdMediationService.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/AttributionService.h"
#include "platform/services/Settings.h"
#include "platform/state/PreferenceStore.h"
#include "platform/ui/UiText.h"

using engine::AdEvent;
using engine::AdFormat;
using engine::AdInfo;

engine::Ref<MediationHandler> MediationHandler::Instance;
const std::string MediationHandler::RemoveAdsKey = "RemoveAds";
// One time for the whole program: the first frame, an interstitial being shown and a completed
// app-open wait each move it forward.
engine::Clock::TimePoint MediationHandler::Time1ForAds;

namespace {
// The attribution service's codes of the formats.
constexpr int kBannerCode = 1, kMRecCode = 2, kInterstitialCode = 3, kRewardedCode = 4, kAppOpenCode = 5;
constexpr const char* kMediationPlatform = "MAX";
constexpr double kAppOpenDelaySeconds = 30;
}  // namespace

void MediationHandler::describe(engine::ClassBuilder<MediationHandler>& c) {
  // An operation's name need not lead to the method of that name: ShowRectBanner goes to the
  // wrapper that takes an int and checks its range, since the method itself takes an enum.
  c.field("InterID", &MediationHandler::InterID)
      .field("RewardedID", &MediationHandler::RewardedID)
      .field("BannerID", &MediationHandler::BannerID)
      .field("BannerID1", &MediationHandler::BannerID1)
      .field("RectBannerID", &MediationHandler::RectBannerID)
      .field("AppOpenID", &MediationHandler::AppOpenID)
      .field("TestDevices", &MediationHandler::TestDevices)
      .field("_log", &MediationHandler::_log)
      .state("isRewarded", &MediationHandler::isRewarded)
      .state("InitSucceded", &MediationHandler::InitSucceded)
      .state("banner_imppCount", &MediationHandler::banner_imppCount)
      .state("mrec_imppCount", &MediationHandler::mrec_imppCount)
      .state("inters_imppCount", &MediationHandler::inters_imppCount)
      .state("rewarded_imppCount", &MediationHandler::rewarded_imppCount)
      .state("oppenApp_imppCount", &MediationHandler::oppenApp_imppCount)
      .operation("initialize", &MediationHandler::initialize_operation)
      .operation("InitializeSolarEngine", &MediationHandler::InitializeSolarEngine)
      .operation("showInterstitial", &MediationHandler::showInterstitial)
      .operation("ShowBanner", &MediationHandler::ShowBanner)
      .operation("ShowBanner1", &MediationHandler::ShowBanner1)
      .operation("HideBanner", &MediationHandler::HideBanner)
      .operation("ShowRectBanner", &MediationHandler::show_rect_banner_operation)
      .operation("HideRectBanner", &MediationHandler::HideRectBanner)
      .operation("ShowAppOpen", &MediationHandler::ShowAppOpen);
}

// ---------------------------------------------------------------- life

void MediationHandler::on_create() {
  // Global: on a player's device this silences every debug line of the game until analytics starts.
  engine().log().set_enabled(engine().authoring_tools());
  // A second handler, as when a scene that holds one is loaded again, destroys its own object and
  // leaves before it reads the keys. The first stays in use with its counters and its
  // InitSucceded. A first handler already destroyed does not count, and the new one takes its
  // place.
  if (MediationHandler* first = Instance.get(); first && first != this && !first->is_destroyed()) {
    engine().destroy(object());
    return;
  }
  Instance = this;
  engine().keep_across_loads(object());
  // Both keys are read here, so initialize and InitializeSolarEngine have to run after on_create
  // or they pass on empty keys.
  SdkKey = engine().settings().text("ad_sdk_key");
  AppKey = engine().settings().text(engine::AttributionService::kAppKeySetting);
}

void MediationHandler::on_first_frame() {
  // Starts the app-open wait at the first frame. Without this the elapsed time would be counted
  // from the clock's zero point, and the first return to the app could already pass the test.
  setTimeForInterAds();
}

void MediationHandler::on_update() {
  if (!isRewarded) return;
  // Cleared before the callback runs, so a reward that arrives during the call is kept for the
  // next update instead of being wiped out.
  isRewarded = false;
  if (RewardHandle) RewardHandle();
}

void MediationHandler::on_app_pause(bool paused) {
  if (paused) return;
  // The test restarts the wait even when no ad can be shown.
  if (isDealayCompleteForAds()) ShowAppOpen();
}

// Reads the preference at each call, so a purchase takes effect with the next ad request and needs
// no restart. Only the value 1 counts as ad-free; a 0 or a 2 does not.
bool MediationHandler::ad_free() const {
  return engine().prefs().get_int(RemoveAdsKey) == 1;
}

// ---------------------------------------------------------------- start-up

void MediationHandler::initialize(bool /*agree*/) {
  engine::AdMediationService& ads = engine().ads();
  ads.set_has_user_consent(true);
  Log("InitCalled");
  const engine::Ref<MediationHandler> self(this);
  // Set before ads.initialize() is called, so the callback is in place however soon the service
  // answers. It holds a Ref, not a bare pointer, and does nothing if the handler is gone by then.
  ads.set_initialized_handler([self] {
    if (self) self->OnSdkInitialized();
  });
  ads.set_sdk_key(SdkKey);
  ads.set_test_device_advertising_ids(TestDevices);
  ads.initialize();
}

// Binds a member function to one event of one format. The service may outlive this object, so the
// stored function tests its Ref before each call and drops events that come after the handler was
// destroyed.
void MediationHandler::listen(AdFormat format, AdEvent event, Handler handler) {
  const engine::Ref<MediationHandler> self(this);
  engine().ads().set_handler(format, event, [self, handler](const std::string& unit, const AdInfo& info) {
    if (self) (self.get()->*handler)(unit, info);
  });
}

void MediationHandler::OnSdkInitialized() {
  InitSucceded = true;
  Log("InitSuccess");
  engine::AdMediationService& ads = engine().ads();
  // Only the interstitial and the app-open ad are requested ahead. In this class the first
  // rewarded ad is requested by a ShowRewardedVideo call that finds none ready.
  ads.load(AdFormat::Interstitial, InterID);
  ads.load(AdFormat::AppOpen, AppOpenID);
  // The Hidden handlers load the next ad of their format, while Clicked and RevenuePaid only
  // report. App-open ads need no Hidden handler because ShowAppOpen asks for the next one itself.
  listen(AdFormat::Interstitial, AdEvent::Hidden, &MediationHandler::MaxOnInterstitialHiddenEvent);
  listen(AdFormat::Rewarded, AdEvent::Hidden, &MediationHandler::OnRewardedAdHiddenEvent);
  listen(AdFormat::Banner, AdEvent::Clicked, &MediationHandler::OnBannerAdClickedEvent);
  listen(AdFormat::Banner, AdEvent::RevenuePaid, &MediationHandler::OnBannerAdRevenuePaidEvent);
  listen(AdFormat::MRec, AdEvent::Clicked, &MediationHandler::OnMRecAdClickedEventLeft);
  listen(AdFormat::MRec, AdEvent::RevenuePaid, &MediationHandler::OnMRecAdRevenuePaidEventLeft);
  listen(AdFormat::Interstitial, AdEvent::RevenuePaid, &MediationHandler::OnInterstitialRevenuePaidEvent);
  listen(AdFormat::Interstitial, AdEvent::Clicked, &MediationHandler::OnInterstitialAdClickedEvent);
  listen(AdFormat::Rewarded, AdEvent::Clicked, &MediationHandler::OnRewardedAdClickedEvent);
  listen(AdFormat::Rewarded, AdEvent::RevenuePaid, &MediationHandler::OnRewardedAdRevenuePaidEvent);
  listen(AdFormat::AppOpen, AdEvent::Clicked, &MediationHandler::OnAppOpenClickedEvent);
  listen(AdFormat::AppOpen, AdEvent::RevenuePaid, &MediationHandler::OnAppOpenRevenuePaidEvent);
}

void MediationHandler::InitializeSolarEngine() {
  engine::Log& log = engine().log();
  engine::AttributionService& attribution = engine().attribution();
  log.info("Initial Solar Engine");
  attribution.preinitialize(AppKey);
  // The geography comes from the ad service's consent flow, not from the attribution service.
  // NotDetermined and Other differ only in the line logged here; both take the else branch below.
  const engine::ConsentGeography geography = engine().ads().consent_flow_geography();
  switch (geography) {
    case engine::ConsentGeography::NotDetermined:
      log.info("Consent flow user geography: not determined");
      break;
    case engine::ConsentGeography::Gdpr:
      log.info("Consent flow user geography: GDPR region");
      break;
    case engine::ConsentGeography::Other:
      log.info("Consent flow user geography: other");
      break;
  }
  engine::AttributionConfig config;
  config.logging = true;
  if (geography == engine::ConsentGeography::Gdpr) {
    config.debug_mode = true;
    config.gdpr_area = true;
    attribution.initialize(AppKey, config);
    // The area is given twice, in the config passed to initialize and again through its own call
    // afterwards.
    attribution.set_gdpr_area(true);
    log.info("This is an EU User ---- Show Consent Form");
  } else {
    attribution.initialize(AppKey, config);
    log.info("This is not an EU User  ---- Hide Consent Form");
  }
}

// ---------------------------------------------------------------- showing

void MediationHandler::showInterstitial() {
  if (!InitSucceded || ad_free()) return;
  Log("AD Inter Called");
  engine::AdMediationService& ads = engine().ads();
  // With no ad ready the call shows nothing and only asks for one, to be used by a later call. The
  // app-open wait restarts only when an ad was really shown, so a failed try does not push the
  // next app-open ad back.
  if (ads.is_ready(AdFormat::Interstitial, InterID)) {
    ads.show(AdFormat::Interstitial, InterID);
    setTimeForInterAds();
  } else {
    ads.load(AdFormat::Interstitial, InterID);
  }
}

void MediationHandler::ShowAppOpen() {
  if (!InitSucceded || ad_free()) return;
  Log("AD OPEN Called");
  engine::AdMediationService& ads = engine().ads();
  if (ads.is_ready(AdFormat::AppOpen, AppOpenID)) ads.show(AdFormat::AppOpen, AppOpenID);
  // Runs in both cases: after a show it fetches the replacement, and with nothing ready it fetches
  // the ad for a later return to the app.
  ads.load(AdFormat::AppOpen, AppOpenID);
}

// Shared by both banners, which differ in unit and corner. The view is created first because the
// calls after it address it by its unit id.
void MediationHandler::show_banner(const std::string& unit, engine::AdViewPosition position) {
  if (!InitSucceded || ad_free()) return;
  engine::AdMediationService& ads = engine().ads();
  ads.create_banner(unit, position);
  ads.set_banner_extra_parameter(unit, "adaptive_banner", "true");
  ads.show_banner(unit);
  ads.set_banner_width(unit, 300);
}

void MediationHandler::ShowBanner() {
  show_banner(BannerID, engine::AdViewPosition::TopLeft);
}

void MediationHandler::ShowBanner1() {
  show_banner(BannerID1, engine::AdViewPosition::TopRight);
}

void MediationHandler::HideBanner() {
  // Tests InitSucceded but not ad_free, so banners already on screen can still be taken down once
  // ads have been removed. Both units are hidden, whichever of them was shown.
  if (!InitSucceded) return;
  engine().ads().hide_banner(BannerID);
  engine().ads().hide_banner(BannerID1);
}

void MediationHandler::ShowRectBanner(engine::AdViewPosition pos) {
  if (!InitSucceded) return;
  engine().ads().create_mrec(RectBannerID, pos);
  engine().ads().show_mrec(RectBannerID);
}

void MediationHandler::show_rect_banner_operation(int pos) {
  // Checked before the cast, because an int outside the enum would become a position with no name.
  // Here 0 and 8 pass, while -1 and 9 are logged and skipped.
  if (pos < 0 || pos > static_cast<int>(engine::AdViewPosition::BottomRight)) {
    engine().log().error("MediationHandler.ShowRectBanner: position " + std::to_string(pos) +
                         " is not one of the nine screen positions (0 to 8); skipped");
    return;
  }
  ShowRectBanner(static_cast<engine::AdViewPosition>(pos));
}

void MediationHandler::HideRectBanner() {
  if (!InitSucceded) return;
  engine().ads().hide_mrec(RectBannerID);
}

// ---------------------------------------------------------------- rewarded

void MediationHandler::ShowRewardedVideo(std::function<void()> _Reward) {
  if (!InitSucceded) return;
  Log("AD Rewarded Called");
  engine::AdMediationService& ads = engine().ads();
  const engine::Ref<MediationHandler> self(this);
  ads.set_reward_handler([self](const std::string& unit, const engine::AdReward& reward, const AdInfo& info) {
    if (self) self->OnRewardedAdReceivedRewardEvent(unit, reward, info);
  });
  if (ads.is_ready(AdFormat::Rewarded, RewardedID)) {
    // Stored before the ad is shown, so it is in place by the time the reward notification raises
    // the flag.
    RewardHandle = std::move(_Reward);
    ads.show(AdFormat::Rewarded, RewardedID);
  } else {
    ads.load(AdFormat::Rewarded, RewardedID);
  }
}

void MediationHandler::OnRewardedAdReceivedRewardEvent(const std::string&, const engine::AdReward&,
                                                       const AdInfo&) {
  // The reward itself runs in the next per-frame update, never inside the notification.
  isRewarded = true;
}

bool MediationHandler::IsRewardedVideoAvailable() {
  // The left side is tested first, so the service is not asked about an ad before it has started.
  return InitSucceded && engine().ads().is_ready(AdFormat::Rewarded, RewardedID);
}

bool MediationHandler::CanShowReward() {
  return engine().ads().is_ready(AdFormat::Rewarded, RewardedID);
}

// Fetches the next interstitial as soon as this one closes, so that a later showInterstitial can
// find it ready.
void MediationHandler::MaxOnInterstitialHiddenEvent(const std::string&, const AdInfo&) {
  engine().ads().load(AdFormat::Interstitial, InterID);
}

void MediationHandler::OnRewardedAdHiddenEvent(const std::string&, const AdInfo&) {
  engine().ads().load(AdFormat::Rewarded, RewardedID);
}

// ---------------------------------------------------------------- ad timer

bool MediationHandler::isDealayCompleteForAds() {
  const double elapsed = std::chrono::duration<double>(engine().clock().now() - Time1ForAds).count();
  if (elapsed > kAppOpenDelaySeconds) {
    setTime1ForAds();
    return true;
  }
  return false;
}

void MediationHandler::setTime1ForAds() {
  Time1ForAds = engine().clock().now();
}

// Writes the same time as setTime1ForAds, which is how showing an interstitial also holds back the
// app-open ad for the next 30 seconds.
void MediationHandler::setTimeForInterAds() {
  Time1ForAds = engine().clock().now();
}

void MediationHandler::Log(const std::string& text) {
  engine().log().info(text);
  // The label is optional and holds just the latest text, while the log keeps the sequence.
  if (_log) _log->text = text;
}

// ---------------------------------------------------------------- reports

void MediationHandler::report_click(const char* line, int code, const std::string& adUnitId,
                                    const AdInfo& adInfo) {
  engine().log().info(line);
  // The record is filled by position, and its order is not that of the impression record in
  // report_revenue: here the format code comes before the unit id, there the unit id comes first.
  engine().attribution().track_ad_click(
      {adInfo.network_name, code, adUnitId, kMediationPlatform, nullptr, std::nullopt, adInfo.impression_id});
}

// The common path of the RevenuePaid events. The caller passes its format's counter by reference,
// and it is raised before it is logged, so the first impression reads 1. Both banner units share
// one counter, since they report under the same format.
void MediationHandler::report_revenue(std::int32_t& counter, const char* line, const char* count_prefix,
                                      int code, const std::string& adUnitId, const AdInfo& adInfo) {
  ++counter;
  engine().log().info(line);
  engine().log().info(count_prefix + std::to_string(counter));
  // The revenue goes to attribution multiplied by 1000, but to analytics as it came: 0.002 is sent
  // as 2 here and as 0.002 by TrackAdRevenue. The impression id is the same in both.
  engine().attribution().track_ad_impression({adInfo.network_name, kMediationPlatform, std::nullopt, adUnitId,
                                              code, adInfo.revenue * 1000, "USD", true, nullptr, std::nullopt,
                                              adInfo.impression_id});
  TrackAdRevenue(adInfo);
}

void MediationHandler::TrackAdRevenue(const AdInfo& adInfo) {
  engine().analytics().log_event("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                                   {"ad_source", adInfo.network_name},
                                                   {"ad_unit_name", adInfo.ad_unit_identifier},
                                                   {"ad_format", adInfo.ad_format},
                                                   {"value", adInfo.revenue},
                                                   {"currency", std::string("USD")},
                                                   {"impression_id", adInfo.impression_id}});
}

// From here on each handler only picks the log texts, the format code and, for revenue, the
// counter. A new format needs such a pair, a code and two listen calls in OnSdkInitialized.
void MediationHandler::OnBannerAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo) {
  report_click("Banner ad clicked", kBannerCode, adUnitId, adInfo);
}

void MediationHandler::OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo) {
  report_revenue(banner_imppCount, "Banner ad revenue paid", "Banner ad record an Impression ", kBannerCode,
                 adUnitId, adInfo);
}

void MediationHandler::OnMRecAdClickedEventLeft(const std::string& adUnitId, const AdInfo& adInfo) {
  report_click("MRec ad clicked", kMRecCode, adUnitId, adInfo);
}

void MediationHandler::OnMRecAdRevenuePaidEventLeft(const std::string& adUnitId, const AdInfo& adInfo) {
  report_revenue(mrec_imppCount, "MRec ad revenue paid", "MREC ad record an Impression ", kMRecCode, adUnitId,
                 adInfo);
}

void MediationHandler::OnInterstitialAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo) {
  report_click("Interstitial Ad is Clicked", kInterstitialCode, adUnitId, adInfo);
}

void MediationHandler::OnInterstitialRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo) {
  report_revenue(inters_imppCount, "Interstitial revenue paid", "Interstitial Record an immpression ",
                 kInterstitialCode, adUnitId, adInfo);
}

void MediationHandler::OnRewardedAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo) {
  report_click("Rewarded ad clicked", kRewardedCode, adUnitId, adInfo);
}

void MediationHandler::OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo) {
  report_revenue(rewarded_imppCount, "Rewarded ad revenue paid", "Rewarded ad Record an impression ",
                 kRewardedCode, adUnitId, adInfo);
}

void MediationHandler::OnAppOpenClickedEvent(const std::string& adUnitId, const AdInfo& adInfo) {
  report_click("AppOpen AD is Clicked", kAppOpenCode, adUnitId, adInfo);
}

void MediationHandler::OnAppOpenRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo) {
  report_revenue(oppenApp_imppCount, "AppOpen AD  revenue paid", "AppOpen AD  record an impression ",
                 kAppOpenCode, adUnitId, adInfo);
}
