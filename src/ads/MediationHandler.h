#pragma once
// The game's only gateway to the ad-mediation service: starts it when the
// remote configuration says so, shows and hides the ad formats behind the
// ad-free flag and the service's readiness, requests the next full-screen ad
// after one closes, hands a rewarded ad's reward to the requester on the frame
// loop, shows an app-open ad when the app comes back after more than 30 seconds
// of its ad timer, starts the attribution service, and reports every click and
// paid impression to the attribution and analytics services.
//
// One controller lives on the first scene's object and survives every scene
// load; a later one destroys its own object, with every behaviour on it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"
#include "platform/services/AdMediationService.h"
#include "platform/services/Clock.h"

namespace engine {
class UiText;
}

class MediationHandler : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<MediationHandler>& c);

  /// The surviving controller.
  static engine::Ref<MediationHandler> Instance;
  /// Key of the ad-mediation account (the setting "ad_sdk_key"), read when the controller is created.
  std::string SdkKey;
  std::string InterID;
  std::string RewardedID;
  /// Top-left banner.
  std::string BannerID;
  /// Top-right banner.
  std::string BannerID1;
  std::string RectBannerID;
  std::string AppOpenID;
  /// The preference key of the ad-free flag that the controller's own gates read.
  static const std::string RemoveAdsKey;
  /// Advertising identifiers of test devices, handed to the service before it starts.
  std::vector<std::string> TestDevices;
  /// When set, every Log line is also shown in it.
  engine::Ref<engine::UiText> _log;
  /// The reward of the last rewarded ad that was actually shown.
  std::function<void()> RewardHandle;
  /// Raised by the reward notification, consumed by the next per-frame update.
  bool isRewarded = false;
  /// True once the service reported that it is up; never cleared.
  bool InitSucceded = false;
  /// The ad timer (UTC): the moment from which the app-open delay is measured.
  static engine::Clock::TimePoint Time1ForAds;
  /// Application key of the attribution service (the setting "attribution_app_key"), read when
  /// the controller is created. Never logged, never shown, not a described field.
  std::string AppKey;
  std::int32_t banner_imppCount = 0;
  std::int32_t mrec_imppCount = 0;
  std::int32_t inters_imppCount = 0;
  std::int32_t rewarded_imppCount = 0;
  std::int32_t oppenApp_imppCount = 0;

  void on_create() override;
  void on_first_frame() override;
  void on_update() override;
  void on_app_pause(bool paused) override;

  /// Starts the service; `agree` is not consulted (consent is always reported as given).
  void initialize(bool agree);
  /// Starts the attribution service.
  void InitializeSolarEngine();
  void showInterstitial();
  /// Shows the rewarded ad when one is ready and keeps `_Reward` as its reward, else asks for one
  /// and drops `_Reward`.
  void ShowRewardedVideo(std::function<void()> _Reward);
  bool IsRewardedVideoAvailable();
  bool CanShowReward();
  void ShowBanner();
  void ShowBanner1();
  void HideBanner();
  void ShowRectBanner(engine::AdViewPosition pos);
  void HideRectBanner();
  void ShowAppOpen();
  /// A debug line, mirrored into `_log`.
  void Log(const std::string& text);
  /// True, and the timer restarted, when more than 30 seconds passed since the ad timer was set.
  bool isDealayCompleteForAds();
  void setTime1ForAds();
  void setTimeForInterAds();

  // Reports of clicks and paid impressions, one click and one revenue handler per format.
  void OnBannerAdClickedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnMRecAdClickedEventLeft(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnMRecAdRevenuePaidEventLeft(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnInterstitialAdClickedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnInterstitialRevenuePaidEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnRewardedAdClickedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnAppOpenClickedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnAppOpenRevenuePaidEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  /// Sends the analytics event "ad_impression" for a paid impression.
  void TrackAdRevenue(const engine::AdInfo& adInfo);

 private:
  using Handler = void (MediationHandler::*)(const std::string&, const engine::AdInfo&);
  void OnSdkInitialized();
  void MaxOnInterstitialHiddenEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnRewardedAdHiddenEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const engine::AdReward& reward,
                                       const engine::AdInfo& adInfo);
  void listen(engine::AdFormat format, engine::AdEvent event, Handler handler);
  void report_click(const char* line, int code, const std::string& adUnitId, const engine::AdInfo& adInfo);
  void report_revenue(std::int32_t& counter, const char* line, const char* count_prefix, int code,
                      const std::string& adUnitId, const engine::AdInfo& adInfo);
  bool ad_free() const;
  void show_banner(const std::string& unit, engine::AdViewPosition position);
  // The operations for controls and scripts, with their small integer argument.
  void initialize_operation(int agree) { initialize(agree != 0); }
  void show_rect_banner_operation(int pos);
};
