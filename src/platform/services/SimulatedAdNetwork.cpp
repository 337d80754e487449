#include "platform/services/SimulatedAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/log/Printable.h"
#include "platform/services/AppServices.h"
#include "platform/services/MainThreadQueue.h"

namespace engine {

namespace {
// Ad draws come from a stream of their own, apart from the game's.
constexpr std::uint64_t kStream = 0xad5eed0fad5eed0full;

bool is_full_screen(AdFormat format) {
  return format == AdFormat::Interstitial || format == AdFormat::Rewarded || format == AdFormat::AppOpen;
}

std::string quoted(const std::string& unit) {
  return "'" + printable(unit) + "'";
}
}  // namespace

const char* ad_format_name(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "BANNER";
    case AdFormat::MRec:
      return "MREC";
    case AdFormat::Interstitial:
      return "INTER";
    case AdFormat::Rewarded:
      return "REWARDED";
    case AdFormat::AppOpen:
      return "APPOPEN";
  }
  return "UNKNOWN";
}

int SimulatedAdNetwork::FullscreenAd::countdown() const {
  return closable() ? 0 : static_cast<int>(std::ceil(close_after - shown_for - 1e-6));
}

float SimulatedAdNetwork::AdView::shown_width() const {
  if (format == AdFormat::MRec) return 300;
  return width > 0 ? width : 320;
}

float SimulatedAdNetwork::AdView::shown_height() const {
  return format == AdFormat::MRec ? 250 : 50;
}

SimulatedAdNetwork::SimulatedAdNetwork(Log& log, MainThreadQueue& main_thread, AppServices& app,
                                       std::uint64_t seed)
    : log_(log), main_thread_(main_thread), app_(app), random_(seed ^ kStream) {}

void SimulatedAdNetwork::configure(AdNetworkSettings settings, std::uint64_t seed) {
  settings_ = std::move(settings);
  random_.reseed(seed ^ kStream);
}

// ---------------------------------------------------------------- time

void SimulatedAdNetwork::at(double delay, std::function<void()> action) {
  due_.push_back({now_ + delay, next_order_++, std::move(action)});
}

void SimulatedAdNetwork::advance(double seconds) {
  now_ += std::max(0.0, seconds);
  if (fullscreen_) {
    fullscreen_->shown_for += std::max(0.0, seconds);
    if (fullscreen_->shown_for + 1e-6 >= fullscreen_->duration) finish_fullscreen(true);
  }
  // Actions may schedule more; those that fall due now run in this same call, in order.
  for (;;) {
    auto next = std::min_element(due_.begin(), due_.end(), [](const Due& a, const Due& b) {
      return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    if (next == due_.end() || next->at > now_ + 1e-9) break;
    std::function<void()> action = std::move(next->action);
    due_.erase(next);
    action();
  }
}

void SimulatedAdNetwork::post(AdFormat format, AdEvent event, const std::string& ad_unit_id,
                              const AdInfo& info) {
  // The handler is looked up when the notification is delivered, as a listener registered meanwhile hears it.
  main_thread_.post([this, format, event, ad_unit_id, info] {
    const auto it = handlers_.find({format, event});
    if (it != handlers_.end() && it->second) it->second(ad_unit_id, info);
  });
}

// ---------------------------------------------------------------- start-up

void SimulatedAdNetwork::initialize() {
  if (sdk_key_.empty()) {
    log_.warning("ad network: initialisation refused: no SDK key was given");
    return;
  }
  if (initializing_) return;
  initializing_ = true;
  // Once up, a second start answers at once.
  at(initialized_ ? 0 : settings_.startup_seconds, [this] {
    initializing_ = false;
    initialized_ = true;
    main_thread_.post([this] {
      if (initialized_handler_) initialized_handler_();
    });
  });
}

ConsentGeography SimulatedAdNetwork::consent_flow_geography() const {
  return initialized_ ? settings_.geography : ConsentGeography::NotDetermined;
}

void SimulatedAdNetwork::set_handler(AdFormat format, AdEvent event, AdHandler handler) {
  handlers_[{format, event}] = std::move(handler);
}

bool SimulatedAdNetwork::started(const char* call) const {
  if (!initialized_) log_.warning(std::string("ad network: ") + call + " before initialisation; ignored");
  return initialized_;
}

// ---------------------------------------------------------------- full-screen ads

SimulatedAdNetwork::Draw SimulatedAdNetwork::draw(AdFormat format, const std::string& ad_unit_id) {
  const AdFormatSettings& s = settings_.of(format);
  Draw d;
  // Always the same number of draws in the same order, whatever they come to.
  d.latency = s.load_min + (s.load_max - s.load_min) * random_.value();
  d.filled = random_.value() < s.fill_rate;
  const std::size_t networks = settings_.networks.size();
  const std::size_t network = static_cast<std::size_t>(random_.range(0, static_cast<int>(networks)));
  d.info.revenue = s.revenue_min + (s.revenue_max - s.revenue_min) * static_cast<double>(random_.value());
  d.creative = static_cast<std::size_t>(random_.range(0, static_cast<int>(settings_.house_ads.size())));
  d.info.ad_unit_identifier = ad_unit_id;
  d.info.ad_format = ad_format_name(format);
  d.info.network_name = network < networks ? settings_.networks[network] : "House Exchange";
  return d;
}

void SimulatedAdNetwork::load(AdFormat format, const std::string& ad_unit_id) {
  if (!is_full_screen(format) || !started("a load")) return;
  Slot& slot = slots_[{format, ad_unit_id}];
  if (slot.state != Slot::State::Empty) return;
  slot.state = Slot::State::Loading;
  slot.ad = draw(format, ad_unit_id);
  at(slot.ad.latency, [this, format, ad_unit_id] {
    Slot& s = slots_[{format, ad_unit_id}];
    if (s.state != Slot::State::Loading) return;
    if (s.ad.filled) {
      s.state = Slot::State::Ready;
      return;
    }
    s.state = Slot::State::Empty;
    log_.info(std::string("ad network: no fill for ") + ad_format_name(format) + " ad unit " +
              quoted(ad_unit_id));
  });
}

bool SimulatedAdNetwork::is_ready(AdFormat format, const std::string& ad_unit_id) const {
  const auto it = slots_.find({format, ad_unit_id});
  return it != slots_.end() && it->second.state == Slot::State::Ready;
}

void SimulatedAdNetwork::show(AdFormat format, const std::string& ad_unit_id,
                              const std::string& /*placement*/, const std::string& /*custom_data*/) {
  if (!is_full_screen(format) || !started("a show")) return;
  const std::string what = std::string(ad_format_name(format)) + " ad unit " + quoted(ad_unit_id);
  if (!is_ready(format, ad_unit_id)) {
    log_.warning("ad network: nothing to show for " + what + ": no ad is ready");
    return;
  }
  if (fullscreen_) {
    log_.warning("ad network: nothing shown for " + what + ": another full-screen ad is on screen");
    return;
  }
  Slot& slot = slots_[{format, ad_unit_id}];
  slot.state = Slot::State::Empty;
  const AdFormatSettings& s = settings_.of(format);
  fullscreen_ = FullscreenAd{format, ad_unit_id,     slot.ad.info,         slot.ad.creative,
                             0,      s.show_seconds, s.close_after_seconds};
  ++fullscreen_shown_;
  post(format, AdEvent::RevenuePaid, ad_unit_id, slot.ad.info);
}

void SimulatedAdNetwork::finish_fullscreen(bool watched) {
  const FullscreenAd ad = *fullscreen_;
  fullscreen_.reset();
  if (ad.format == AdFormat::Rewarded && watched) {
    ++rewards_earned_;
    main_thread_.post([this, ad] {
      if (reward_handler_) reward_handler_(ad.ad_unit_id, AdReward{"coins", 1}, ad.info);
    });
  }
  post(ad.format, AdEvent::Hidden, ad.ad_unit_id, ad.info);
}

bool SimulatedAdNetwork::close_fullscreen() {
  if (!fullscreen_ || !fullscreen_->closable()) return false;
  finish_fullscreen(fullscreen_->shown_for + 1e-6 >= fullscreen_->duration);
  return true;
}

bool SimulatedAdNetwork::open_creative(std::size_t creative) {
  if (creative >= settings_.house_ads.size()) return false;
  return app_.open_url(settings_.house_ads[creative].page);
}

bool SimulatedAdNetwork::click_fullscreen() {
  if (!fullscreen_) return false;
  open_creative(fullscreen_->creative);
  post(fullscreen_->format, AdEvent::Clicked, fullscreen_->ad_unit_id, fullscreen_->info);
  return true;
}

// ---------------------------------------------------------------- views

SimulatedAdNetwork::ViewState* SimulatedAdNetwork::find_view(AdFormat format, const std::string& ad_unit_id,
                                                             const char* call) {
  for (auto& v : views_)
    if (v->view.ad_unit_id == ad_unit_id && v->view.format == format) return v.get();
  if (call)
    log_.warning(std::string("ad network: ") + call + " of " + ad_format_name(format) + " ad unit " +
                 quoted(ad_unit_id) + ", which was never created; ignored");
  return nullptr;
}

void SimulatedAdNetwork::create_view(AdFormat format, const std::string& ad_unit_id,
                                     AdViewPosition position) {
  if (!started("creating an ad view")) return;
  auto it = std::find_if(views_.begin(), views_.end(), [&](const auto& v) {
    return v->view.ad_unit_id == ad_unit_id && v->view.format == format;
  });
  if (it == views_.end()) it = views_.insert(views_.end(), std::make_unique<ViewState>());
  ViewState& state = **it;
  state.view = AdView{};
  state.view.format = format;
  state.view.ad_unit_id = ad_unit_id;
  state.view.position = position;
  state.generation = next_generation_++;
  load_view(state.generation);
}

SimulatedAdNetwork::ViewState* SimulatedAdNetwork::view_of(std::uint64_t generation) {
  for (auto& v : views_)
    if (v->generation == generation) return v.get();
  return nullptr;
}

void SimulatedAdNetwork::load_view(std::uint64_t generation) {
  ViewState* state = view_of(generation);
  if (!state) return;
  const Draw d = draw(state->view.format, state->view.ad_unit_id);
  at(d.latency, [this, d, generation] {
    ViewState* v = view_of(generation);
    if (!v) return;
    if (!d.filled) {
      // A view with nothing in it asks again a refresh later.
      at(settings_.of(v->view.format).refresh_seconds, [this, generation] { load_view(generation); });
      return;
    }
    v->view.loaded = true;
    v->view.info = d.info;
    v->view.creative = d.creative;
    if (v->view.visible) {
      post(v->view.format, AdEvent::RevenuePaid, v->view.ad_unit_id, d.info);
      schedule_refresh(generation, v->showing);
    }
  });
}

void SimulatedAdNetwork::schedule_refresh(std::uint64_t generation, std::uint64_t showing) {
  ViewState* state = view_of(generation);
  if (!state) return;
  at(settings_.of(state->view.format).refresh_seconds, [this, generation, showing] {
    ViewState* v = view_of(generation);
    // Hidden, or hidden and shown again since: that showing has refreshes of its own.
    if (!v || !v->view.visible || v->showing != showing) return;
    const Draw d = draw(v->view.format, v->view.ad_unit_id);
    // A refresh that does not fill keeps the ad on screen, without a new impression.
    if (d.filled) {
      v->view.info = d.info;
      v->view.creative = d.creative;
      post(v->view.format, AdEvent::RevenuePaid, v->view.ad_unit_id, d.info);
    }
    schedule_refresh(generation, showing);
  });
}

void SimulatedAdNetwork::create_banner(const std::string& ad_unit_id, AdViewPosition position) {
  create_view(AdFormat::Banner, ad_unit_id, position);
}

void SimulatedAdNetwork::create_mrec(const std::string& ad_unit_id, AdViewPosition position) {
  create_view(AdFormat::MRec, ad_unit_id, position);
}

void SimulatedAdNetwork::set_banner_extra_parameter(const std::string& ad_unit_id, const std::string& key,
                                                    const std::string& value) {
  if (!started("setting a banner parameter")) return;
  if (ViewState* v = find_view(AdFormat::Banner, ad_unit_id, "a parameter"))
    v->view.extra_parameters[key] = value;
}

void SimulatedAdNetwork::set_banner_width(const std::string& ad_unit_id, float width) {
  if (!started("setting a banner width")) return;
  if (!(width > 0 && width < 10000)) {
    log_.warning("ad network: banner width out of range; ignored");
    return;
  }
  if (ViewState* v = find_view(AdFormat::Banner, ad_unit_id, "a width")) v->view.width = width;
}

void SimulatedAdNetwork::show_banner(const std::string& ad_unit_id) {
  show_view(AdFormat::Banner, ad_unit_id);
}

void SimulatedAdNetwork::hide_banner(const std::string& ad_unit_id) {
  hide_view(AdFormat::Banner, ad_unit_id);
}

void SimulatedAdNetwork::show_view(AdFormat format, const std::string& ad_unit_id) {
  if (!started("showing an ad view")) return;
  ViewState* v = find_view(format, ad_unit_id, "a show");
  if (!v || v->view.visible) return;
  v->view.visible = true;
  ++v->showing;
  // Still loading: the impression comes when the ad arrives.
  if (!v->view.loaded) return;
  post(format, AdEvent::RevenuePaid, ad_unit_id, v->view.info);
  schedule_refresh(v->generation, v->showing);
}

void SimulatedAdNetwork::hide_view(AdFormat format, const std::string& ad_unit_id) {
  if (!started("hiding an ad view")) return;
  // A view that was never created is already as a hide leaves it. The game hides its banners whenever
  // their placement goes, also when ads are off and it never created them, so that is no fault.
  if (ViewState* v = find_view(format, ad_unit_id, nullptr)) v->view.visible = false;
}

std::vector<const SimulatedAdNetwork::AdView*> SimulatedAdNetwork::views() const {
  std::vector<const AdView*> out;
  for (AdFormat format : {AdFormat::Banner, AdFormat::MRec})
    for (const auto& v : views_)
      if (v->view.format == format && v->view.visible && v->view.loaded) out.push_back(&v->view);
  return out;
}

const SimulatedAdNetwork::AdView* SimulatedAdNetwork::view(const std::string& ad_unit_id) const {
  for (const auto& v : views_)
    if (v->view.ad_unit_id == ad_unit_id) return &v->view;
  return nullptr;
}

bool SimulatedAdNetwork::click_view(const std::string& ad_unit_id) {
  for (const auto& v : views_) {
    if (v->view.ad_unit_id != ad_unit_id || !v->view.visible || !v->view.loaded) continue;
    open_creative(v->view.creative);
    post(v->view.format, AdEvent::Clicked, ad_unit_id, v->view.info);
    return true;
  }
  return false;
}

}  // namespace engine
