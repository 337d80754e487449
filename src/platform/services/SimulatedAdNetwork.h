#pragma once
// The ad-mediation service of this platform: an ad network that behaves like a
// real one, with its behaviour from the settings (AdNetworkSettings). It starts
// up after a delay, fills a request or not after a latency, names the network
// that served each ad and what the impression earned, shows a full-screen ad
// for a few seconds and then closes it (a rewarded ad grants its reward only
// when watched to the end), and keeps banners and the medium rectangle on
// screen until hidden, with a paid impression when one comes into sight and on
// every refresh. A view covered by a full-screen ad, or in an app in the
// background, is out of sight: it neither refreshes nor earns until it is seen
// again. Its creatives are house ads for the maker's other games; a click opens
// the game's store page and is reported, and a click on a full-screen ad takes
// the player out of the app (the leave-app handler), as on a phone.
//
// As a real network it can fail: a request made while the device has no
// connection fails with a network error (an ad loaded before still shows), and
// the settings may add load errors, ready ads that fail to show or expire, and a
// frequency cap. Each failure is logged with its code and notified.
//
// Its time is what advance() is given: the frames' unscaled time, so that a
// headless run, with its fixed frames and its seed, sees the same ads every run,
// and a time scale of 0 does not stop the network. Every draw of chance comes
// from generators of its own, so that ads never change the game's random choices,
// and failures (off by default) never change which ads are served.
//
// Front ends draw what fullscreen() and views() return and pass the player's
// close and click on to close_fullscreen(), click_fullscreen() and click_view().
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "platform/services/AdMediationService.h"
#include "platform/services/AdNetworkSettings.h"
#include "platform/services/Random.h"

namespace engine {

class Log;
class MainThreadQueue;
class AppServices;

class SimulatedAdNetwork : public AdMediationService {
 public:
  /// The full-screen ad on screen.
  struct FullscreenAd {
    AdFormat format = AdFormat::Interstitial;
    std::string ad_unit_id;
    AdInfo info;
    std::size_t creative = 0;  // index into house_ads()
    double shown_for = 0;      // seconds on screen so far
    double duration = 0;       // it closes by itself after this long
    double close_after = 0;    // the close control shows from this moment
    bool closable() const { return shown_for + 1e-6 >= close_after; }
    /// Whole seconds until the close control shows (0 once it does).
    int countdown() const;
  };
  /// A banner or medium-rectangle view.
  struct AdView {
    AdFormat format = AdFormat::Banner;
    std::string ad_unit_id;
    AdViewPosition position = AdViewPosition::TopLeft;
    float width = 0;  // reference units; 0: the format's own width
    std::map<std::string, std::string> extra_parameters;
    bool visible = false;
    bool loaded = false;  // an ad is in the view
    AdInfo info;
    std::size_t creative = 0;
    /// Width and height on screen, in the UI's reference units.
    float shown_width() const;
    float shown_height() const;
  };

  SimulatedAdNetwork(Log& log, MainThreadQueue& main_thread, AppServices& app, std::uint64_t seed);

  /// Takes new settings and starts its generators afresh from `seed`.
  void configure(AdNetworkSettings settings, std::uint64_t seed);
  /// Names paid impressions from the machine's entropy from now on, whatever the seed, so that the
  /// impressions of every player's game have names of their own (a reproducible run keeps the seed's).
  void name_impressions_uniquely();
  const AdNetworkSettings& settings() const { return settings_; }
  /// Moves the network's time on; what falls due happens, its notifications are posted.
  void advance(double seconds);
  double now() const { return now_; }

  /// The full-screen ad on screen, or nullptr.
  const FullscreenAd* fullscreen() const { return fullscreen_ ? &*fullscreen_ : nullptr; }
  /// Full-screen ads shown so far, of every format.
  std::uint64_t fullscreen_shown() const { return fullscreen_shown_; }
  /// Rewarded ads watched to the end so far (each one rewards).
  std::uint64_t rewards_earned() const { return rewards_earned_; }
  /// Views on screen (shown and holding an ad), banners first, in the order they were created.
  std::vector<const AdView*> views() const;
  /// The view of that unit, shown or not, or nullptr.
  const AdView* view(const std::string& ad_unit_id) const;
  /// What a person does: false (and nothing happens) when there is nothing to close, or its
  /// close control is not shown yet.
  bool close_fullscreen();
  /// Opens the promoted game's page and reports the click; false without a full-screen ad.
  bool click_fullscreen();
  /// The same for a view on screen.
  bool click_view(const std::string& ad_unit_id);
  /// The app is in the background (true) or in front again: full-screen ads stand still and views
  /// are out of sight meanwhile.
  void set_in_background(bool background) { background_ = background; }
  bool in_background() const { return background_; }
  /// Runs when a click takes the player out of the app to the promoted game's page.
  void set_leave_app_handler(std::function<void()> handler) { leave_app_ = std::move(handler); }
  const std::vector<HouseAd>& house_ads() const { return settings_.house_ads; }
  bool has_user_consent() const { return consent_; }
  const std::vector<std::string>& test_devices() const { return test_devices_; }

  // AdMediationService
  void set_has_user_consent(bool consent) override { consent_ = consent; }
  void set_sdk_key(const std::string& key) override { sdk_key_ = key; }
  void set_test_device_advertising_ids(const std::vector<std::string>& ids) override { test_devices_ = ids; }
  void set_initialized_handler(std::function<void()> handler) override {
    initialized_handler_ = std::move(handler);
  }
  void initialize() override;
  bool is_initialized() const override { return initialized_; }
  ConsentGeography consent_flow_geography() const override;
  void set_handler(AdFormat format, AdEvent event, AdHandler handler) override;
  void set_reward_handler(AdRewardHandler handler) override { reward_handler_ = std::move(handler); }
  void load(AdFormat format, const std::string& ad_unit_id) override;
  bool is_ready(AdFormat format, const std::string& ad_unit_id) const override;
  void show(AdFormat format, const std::string& ad_unit_id, const std::string& placement,
            const std::string& custom_data) override;
  void create_banner(const std::string& ad_unit_id, AdViewPosition position) override;
  void set_banner_extra_parameter(const std::string& ad_unit_id, const std::string& key,
                                  const std::string& value) override;
  void set_banner_width(const std::string& ad_unit_id, float width) override;
  void show_banner(const std::string& ad_unit_id) override;
  void hide_banner(const std::string& ad_unit_id) override;
  void create_mrec(const std::string& ad_unit_id, AdViewPosition position) override;
  void show_mrec(const std::string& ad_unit_id) override { show_view(AdFormat::MRec, ad_unit_id); }
  void hide_mrec(const std::string& ad_unit_id) override { hide_view(AdFormat::MRec, ad_unit_id); }

 private:
  /// One draw of an ad: whether it fills, when, who serves it, what it earns, what it shows.
  struct Draw {
    double latency = 0;
    bool filled = false;
    AdError error = AdError::NoFill;  // why it did not fill
    AdInfo info;
    std::size_t creative = 0;
  };
  struct Slot {  // a full-screen unit
    enum class State { Empty, Loading, Ready } state = State::Empty;
    Draw ad;
    std::uint64_t serial = 0;  // each load its own, so that an expiry meets only the ad it was set for
  };
  struct ViewState {
    AdView view;
    std::uint64_t generation = 0;  // a view created again makes pending work of the old one void
    bool paid = false;             // the impression of this showing of its ad is paid
    double refresh_in = 0;         // seconds in sight until the next refresh
  };
  struct Due {
    double at;
    std::uint64_t order;
    std::function<void()> action;
  };

  Draw draw(AdFormat format, const std::string& ad_unit_id);
  void at(double delay, std::function<void()> action);
  void post(AdFormat format, AdEvent event, const std::string& ad_unit_id, const AdInfo& info);
  void finish_fullscreen(bool watched);
  void create_view(AdFormat format, const std::string& ad_unit_id, AdViewPosition position);
  ViewState* view_of(std::uint64_t generation);
  void load_view(std::uint64_t generation);
  void show_view(AdFormat format, const std::string& ad_unit_id);
  void hide_view(AdFormat format, const std::string& ad_unit_id);
  bool in_sight(const ViewState& v) const;
  /// Pays the impression of a view that has come into sight.
  void settle(ViewState& v);
  void tick_views(double seconds);
  void refresh(ViewState& v);
  void fail_load(AdFormat format, const std::string& ad_unit_id, AdError error);
  bool capped(AdFormat format);
  /// Counts a paid impression against its format's cap and names it.
  std::string paid_impression(AdFormat format);
  /// The view of that format and ad unit, or nullptr; `call` (may be null) names the call in a warning.
  ViewState* find_view(AdFormat format, const std::string& ad_unit_id, const char* call);
  bool open_creative(std::size_t creative);
  bool started(const char* call) const;

  Log& log_;
  MainThreadQueue& main_thread_;
  AppServices& app_;
  AdNetworkSettings settings_;
  Random random_;
  Random failures_;     // whether a request or a show fails
  Random impressions_;  // the names of paid impressions
  double now_ = 0;
  bool background_ = false;
  bool unique_impressions_ = false;
  std::function<void()> leave_app_;
  std::array<std::vector<double>, 5> paid_at_;  // by AdFormat: when recent impressions were paid
  std::uint64_t next_serial_ = 1;
  std::uint64_t next_order_ = 0;
  std::vector<Due> due_;

  bool consent_ = false;
  std::string sdk_key_;
  std::vector<std::string> test_devices_;
  bool initialized_ = false;
  bool initializing_ = false;
  std::function<void()> initialized_handler_;
  std::map<std::pair<AdFormat, AdEvent>, AdHandler> handlers_;
  AdRewardHandler reward_handler_;

  std::map<std::pair<AdFormat, std::string>, Slot> slots_;
  std::optional<FullscreenAd> fullscreen_;
  std::uint64_t fullscreen_shown_ = 0;
  std::uint64_t rewards_earned_ = 0;
  std::vector<std::unique_ptr<ViewState>> views_;  // in creation order
  std::uint64_t next_generation_ = 1;
};

}  // namespace engine
