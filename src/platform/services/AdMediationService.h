#pragma once
// The ad-mediation service the game's ad controller talks to: consent, the SDK
// key and test devices, initialisation, full-screen ads (interstitial, rewarded,
// app-open) loaded, tested and shown per ad unit, banner and medium-rectangle
// views by ad unit, the consent-flow geography, and notifications of hidden
// ads, rewards, clicks and paid impressions.
//
// Every notification is delivered on the main thread through the engine's
// queue, never inside the call that caused it.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class AdFormat { Banner, MRec, Interstitial, Rewarded, AppOpen };

/// The nine screen positions of an ad view, in this order (bottom-left is 6).
enum class AdViewPosition {
  TopLeft,
  TopCenter,
  TopRight,
  CenterLeft,
  Centered,
  CenterRight,
  BottomLeft,
  BottomCenter,
  BottomRight
};

/// Where the user is, as far as consent rules go; not determined until the service has initialised.
enum class ConsentGeography { NotDetermined, Gdpr, Other };

/// What a notification tells about the ad it concerns.
struct AdInfo {
  std::string ad_unit_identifier;
  /// The service's name of the format: "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN".
  std::string ad_format;
  /// The ad network that served the ad.
  std::string network_name;
  /// US dollars earned by this one impression.
  double revenue = 0;
  /// The network's name of this one paid impression, also carried by a click on it, so that the
  /// records of one impression join; empty before the ad is on screen.
  std::string impression_id;
  /// Load and display failures: the network's error code and what it means (0 and empty otherwise).
  int error_code = 0;
  std::string error_message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

/// LoadFailed and DisplayFailed carry the error in AdInfo (full-screen formats only).
enum class AdEvent { Hidden, Clicked, RevenuePaid, LoadFailed, DisplayFailed };

/// The network's error codes of a load or a show that did not succeed.
enum class AdError : int {
  NoFill = 1,
  NetworkError = 2,
  Timeout = 3,
  InternalError = 4,
  DisplayFailed = 5,
};

using AdHandler = std::function<void(const std::string& ad_unit_id, const AdInfo& info)>;
using AdRewardHandler =
    std::function<void(const std::string& ad_unit_id, const AdReward& reward, const AdInfo& info)>;

class AdMediationService {
 public:
  virtual ~AdMediationService() = default;

  virtual void set_has_user_consent(bool consent) = 0;
  virtual void set_sdk_key(const std::string& key) = 0;
  virtual void set_test_device_advertising_ids(const std::vector<std::string>& ids) = 0;
  /// Runs (on the main thread) each time an initialisation finishes; replaces the previous one.
  virtual void set_initialized_handler(std::function<void()> handler) = 0;
  /// Starts the service; the initialised handler runs when it is up.
  virtual void initialize() = 0;
  virtual bool is_initialized() const = 0;
  virtual ConsentGeography consent_flow_geography() const = 0;

  /// The handler of one notification of one format (Hidden: full-screen formats only); replaces
  /// the previous one. An empty handler stops the notification.
  virtual void set_handler(AdFormat format, AdEvent event, AdHandler handler) = 0;
  /// The handler of the rewarded ad's reward; replaces the previous one.
  virtual void set_reward_handler(AdRewardHandler handler) = 0;

  // Full-screen formats: interstitial, rewarded, app-open.
  /// Asks for an ad of the unit; nothing happens while one is loading or ready.
  virtual void load(AdFormat format, const std::string& ad_unit_id) = 0;
  virtual bool is_ready(AdFormat format, const std::string& ad_unit_id) const = 0;
  /// Shows the ready ad of the unit over the app; without one, nothing is shown.
  virtual void show(AdFormat format, const std::string& ad_unit_id, const std::string& placement = {},
                    const std::string& custom_data = {}) = 0;

  // Views: banners and the medium rectangle, which stay on screen until hidden.
  /// Creates the view (again: a view of that unit is replaced); it stays hidden until shown.
  virtual void create_banner(const std::string& ad_unit_id, AdViewPosition position) = 0;
  virtual void set_banner_extra_parameter(const std::string& ad_unit_id, const std::string& key,
                                          const std::string& value) = 0;
  /// Width in the UI's reference units.
  virtual void set_banner_width(const std::string& ad_unit_id, float width) = 0;
  virtual void show_banner(const std::string& ad_unit_id) = 0;
  virtual void hide_banner(const std::string& ad_unit_id) = 0;
  virtual void create_mrec(const std::string& ad_unit_id, AdViewPosition position) = 0;
  virtual void show_mrec(const std::string& ad_unit_id) = 0;
  virtual void hide_mrec(const std::string& ad_unit_id) = 0;
};

/// The service's name of a format, as in AdInfo::ad_format.
const char* ad_format_name(AdFormat format);
/// What an error code means, in words ("no fill", "network error", ...).
const char* ad_error_text(AdError error);

}  // namespace engine
