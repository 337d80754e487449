/*
 * Draws ads by chance and keeps them moving on a clock of its own. A request fixes its outcome at
 * once through draw(), then at() queues the arrival, which advance() runs when the clock gets
 * there. Full-screen ads wait in slots by format and unit until show() moves one into the single
 * full-screen place; banners and rectangles live in views, which are paid when in sight. Results
 * go out through the main-thread queue, so handlers do not run inside the call that caused them.
 * Loads, shows and view calls are ignored with a warning until initialize() has completed.
 */
#include "platform/services/SimulatedAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/log/Log.h"
#include "platform/log/Printable.h"
#include "platform/services/AppServices.h"
#include "platform/services/MainThreadQueue.h"

namespace engine {

namespace {
// Ad draws come from a stream of their own, apart from the game's.
constexpr std::uint64_t kStream = 0xad5eed0fad5eed0full;
// Failures draw from a separate generator, so turning failure rates on or off does not shift the
// draws that decide fill, revenue and creative.
constexpr std::uint64_t kFailureStream = 0xfa11fa11fa11fa11ull;
constexpr std::uint64_t kImpressionStream = 0x1d5eed1d5eed1d5eull;
// A request without a connection fails about at once; one that times out, after the network's wait.
constexpr double kOfflineFailSeconds = 0.05;
// Raised to load_max where that is longer, so a timeout does not come sooner than the slowest
// ordinary answer.
constexpr double kTimeoutSeconds = 10;

// Decides which path a format takes: these three use slots, load() and show(), and post
// LoadFailed; the other two use views.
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
  // Reached for a value outside the enumerators; the switch has no default, so a compiler can warn
  // when a new format is not handled.
  return "UNKNOWN";
}

const char* ad_error_text(AdError error) {
  switch (error) {
    case AdError::NoFill:
      return "no fill";
    case AdError::NetworkError:
      return "network error";
    case AdError::Timeout:
      return "timeout";
    case AdError::InternalError:
      return "internal error";
    case AdError::DisplayFailed:
      return "display failed";
  }
  return "unknown error";
}

// Rounds up, so the last part of a second still reads 1: with close_after 5 and shown_for 3.2 it
// gives 2. The 1e-6 matches closable() and keeps a rounding error just above a whole 2 from
// showing as 3.
int SimulatedAdNetwork::FullscreenAd::countdown() const {
  return closable() ? 0 : static_cast<int>(std::ceil(close_after - shown_for - 1e-6));
}

// The rectangle has a fixed size and ignores width; a banner uses its set width, or 320 while that
// is 0.
float SimulatedAdNetwork::AdView::shown_width() const {
  if (format == AdFormat::MRec) return 300;
  return width > 0 ? width : 320;
}

float SimulatedAdNetwork::AdView::shown_height() const {
  return format == AdFormat::MRec ? 250 : 50;
}

// One seed feeds three generators, each mixed with its own constant so that they do not run in
// step.
SimulatedAdNetwork::SimulatedAdNetwork(Log& log, MainThreadQueue& main_thread, AppServices& app,
                                       std::uint64_t seed)
    : log_(log),
      main_thread_(main_thread),
      app_(app),
      random_(seed ^ kStream),
      failures_(seed ^ kFailureStream),
      impressions_(seed ^ kImpressionStream) {}

// Slots, views, the clock and queued actions are left as they are. Actions already queued keep
// their due time, but those that read settings_ when they run see the new values.
void SimulatedAdNetwork::configure(AdNetworkSettings settings, std::uint64_t seed) {
  settings_ = std::move(settings);
  random_.reseed(seed ^ kStream);
  failures_.reseed(seed ^ kFailureStream);
  // Reseeding here after name_impressions_uniquely() would bring back the names that belong to the
  // seed.
  if (!unique_impressions_) impressions_.reseed(seed ^ kImpressionStream);
}

void SimulatedAdNetwork::name_impressions_uniquely() {
  unique_impressions_ = true;
  std::random_device device;
  // Two 32-bit values from the device are joined into one 64-bit seed.
  impressions_.reseed((static_cast<std::uint64_t>(device()) << 32) ^ device());
}

// ---------------------------------------------------------------- time

void SimulatedAdNetwork::at(double delay, std::function<void()> action) {
  // Nothing runs here, even for a delay of 0; the action waits for the loop in advance(). The
  // order number makes actions due at the same moment run in the order they were queued.
  due_.push_back({now_ + delay, next_order_++, std::move(action)});
}

void SimulatedAdNetwork::advance(double seconds) {
  // A negative step counts as 0, so the clock does not go back.
  seconds = std::max(0.0, seconds);
  // The clock moves to the end of the step before actions run, so a delay set by an action counts
  // from there. With a step from 0 to 1, an action due at 0.2 that asks for 0.5 more is due at
  // 1.5, not 0.7.
  now_ += seconds;
  // In the background an ad on screen waits for the player, as its page does on a phone.
  if (fullscreen_ && !background_) {
    fullscreen_->shown_for += seconds;
    // Reaching the full duration counts as watched. This empties fullscreen_, so the views ticked
    // next are already in sight again in this same call.
    if (fullscreen_->shown_for + 1e-6 >= fullscreen_->duration) finish_fullscreen(true);
  }
  // Views tick before due actions, so an ad that arrives in this call does not have this step
  // taken off its refresh time.
  tick_views(seconds);
  // Actions may schedule more; those that fall due now run in this same call, in order.
  for (;;) {
    // The list is not sorted, so each pass searches it for the earliest time and, on a tie, the
    // lowest order number.
    auto next = std::min_element(due_.begin(), due_.end(), [](const Due& a, const Due& b) {
      return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    if (next == due_.end() || next->at > now_ + 1e-9) break;
    // The action is moved out and its entry erased before it runs, because it may add to due_ and
    // so move the vector's elements.
    std::function<void()> action = std::move(next->action);
    due_.erase(next);
    action();
  }
}

void SimulatedAdNetwork::post(AdFormat format, AdEvent event, const std::string& ad_unit_id,
                              const AdInfo& info) {
  // The handler is looked up when the notification is delivered, as a listener registered meanwhile hears it.
  main_thread_.post([this, format, event, ad_unit_id, info] {
    // The lambda holds copies of the unit and info, so the slot or view may change before
    // delivery. A missing or empty handler drops the notification. The network must outlive what
    // it has queued, as the lambda keeps this.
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
  // A second call while start-up is pending is dropped, so one start gives one notification.
  if (initializing_) return;
  initializing_ = true;
  // Once up, a second start answers at once.
  at(initialized_ ? 0 : settings_.startup_seconds, [this] {
    // Runs from advance(): the flags change here, while the handler is read later from the queue,
    // so one set after initialize() can still be called.
    initializing_ = false;
    initialized_ = true;
    main_thread_.post([this] {
      if (initialized_handler_) initialized_handler_();
    });
  });
}

// The configured geography is withheld until start-up completes.
ConsentGeography SimulatedAdNetwork::consent_flow_geography() const {
  return initialized_ ? settings_.geography : ConsentGeography::NotDetermined;
}

// One handler is kept for each pair of format and event: a new one replaces the old, and an empty
// one silences that event.
void SimulatedAdNetwork::set_handler(AdFormat format, AdEvent event, AdHandler handler) {
  handlers_[{format, event}] = std::move(handler);
}

// The shared gate of the public calls; `call` is worded to fit the middle of the warning.
bool SimulatedAdNetwork::started(const char* call) const {
  if (!initialized_) log_.warning(std::string("ad network: ") + call + " before initialisation; ignored");
  return initialized_;
}

// ---------------------------------------------------------------- full-screen ads

SimulatedAdNetwork::Draw SimulatedAdNetwork::draw(AdFormat format, const std::string& ad_unit_id) {
  const AdFormatSettings& s = settings_.of(format);
  const AdFailureSettings& f = settings_.failures_of(format);
  Draw d;
  // Always the same number of draws in the same order, whatever they come to.
  d.latency = s.load_min + (s.load_max - s.load_min) * random_.value();
  d.filled = random_.value() < s.fill_rate;
  // Drawn even when the device is offline or the rates are 0, which keeps this stream in step too.
  const double failure = failures_.value();
  const std::size_t networks = settings_.networks.size();
  const std::size_t network = static_cast<std::size_t>(random_.range(0, static_cast<int>(networks)));
  d.info.revenue = s.revenue_min + (s.revenue_max - s.revenue_min) * static_cast<double>(random_.value());
  d.creative = static_cast<std::size_t>(random_.range(0, static_cast<int>(settings_.house_ads.size())));
  d.info.ad_unit_identifier = ad_unit_id;
  d.info.ad_format = ad_format_name(format);
  // The check also covers an empty network list: no index is below 0, so the fallback name is
  // used.
  d.info.network_name = network < networks ? settings_.networks[network] : "House Exchange";
  // What goes wrong before the network could fill, the device's connection first.
  const auto fail = [&d](AdError error, double latency) {
    d.filled = false;
    d.error = error;
    d.latency = latency;
  };
  // One draw is laid over the rates end to end. With network_error 0.1, timeout 0.05 and
  // internal_error 0.05, a draw of 0.12 is a timeout and 0.3 is no failure. The cap comes last and
  // is asked only about a request that would fill, since capped() writes to the log when it
  // refuses.
  if (!app_.internet_reachable())
    fail(AdError::NetworkError, kOfflineFailSeconds);
  else if (failure < f.network_error)
    fail(AdError::NetworkError, d.latency);
  else if (failure < f.network_error + f.timeout)
    fail(AdError::Timeout, std::max(kTimeoutSeconds, s.load_max));
  else if (failure < f.network_error + f.timeout + f.internal_error)
    fail(AdError::InternalError, d.latency);
  else if (d.filled && capped(format))
    fail(AdError::NoFill, d.latency);
  return d;
}

bool SimulatedAdNetwork::capped(AdFormat format) {
  const AdFailureSettings& f = settings_.failures_of(format);
  // Indexed by the format's numeric value, so the array needs an entry for each enumerator.
  std::vector<double>& paid = paid_at_[static_cast<std::size_t>(format)];
  // Keeps a sliding window. With a cap of 2 in 60 seconds and impressions at 10 and 30, a request
  // at 65 is refused; at 70 the first has dropped out and the request may fill.
  paid.erase(std::remove_if(paid.begin(), paid.end(), [&](double at) { return at + f.cap_seconds <= now_; }),
             paid.end());
  // A cap of 0 or less means no limit.
  if (f.cap_impressions <= 0 || static_cast<int>(paid.size()) < f.cap_impressions) return false;
  log_.info(std::string("ad network: ") + ad_format_name(format) + " frequency cap reached (at most " +
            std::to_string(f.cap_impressions) +
            (f.cap_impressions == 1 ? " impression in " : " impressions in ") +
            std::to_string(static_cast<long long>(f.cap_seconds)) + " s)");
  return true;
}

std::string SimulatedAdNetwork::paid_impression(AdFormat format) {
  // Times are kept only while a cap is set, so impressions paid before a cap is switched on do not
  // count against it.
  if (settings_.failures_of(format).cap_impressions > 0)
    paid_at_[static_cast<std::size_t>(format)].push_back(now_);
  // 128 random bits in the usual 8-4-4-4-12 form.
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  id.reserve(36);
  for (int i = 0; i < 32; ++i) {
    // The dashes go in before digits 8, 12, 16 and 20, which makes 36 characters from 32 digits.
    if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
    id += kHex[impressions_.range(0, 16)];
  }
  return id;
}

void SimulatedAdNetwork::fail_load(AdFormat format, const std::string& ad_unit_id, AdError error) {
  log_.info(std::string("ad network: ") + ad_format_name(format) + " ad unit " + quoted(ad_unit_id) +
            " failed to load: " + ad_error_text(error) + " (code " + std::to_string(static_cast<int>(error)) +
            ")");
  // Views report a failed load in the log alone; LoadFailed is posted for full-screen formats.
  if (!is_full_screen(format)) return;
  AdInfo info;
  info.ad_unit_identifier = ad_unit_id;
  info.ad_format = ad_format_name(format);
  info.error_code = static_cast<int>(error);
  info.error_message = ad_error_text(error);
  post(format, AdEvent::LoadFailed, ad_unit_id, info);
}

void SimulatedAdNetwork::load(AdFormat format, const std::string& ad_unit_id) {
  if (!is_full_screen(format) || !started("a load")) return;
  // Creates an empty slot on the unit's first load; the reference is to the map's own entry.
  Slot& slot = slots_[{format, ad_unit_id}];
  // A unit that is loading or ready keeps what it has, so repeated loads cost no draws and do not
  // replace the ad.
  if (slot.state != Slot::State::Empty) return;
  slot.state = Slot::State::Loading;
  // The outcome is settled now, connection and cap included; the latency only delays when it
  // becomes known. Losing the connection during the wait does not change it.
  slot.ad = draw(format, ad_unit_id);
  slot.serial = next_serial_++;
  at(slot.ad.latency, [this, format, ad_unit_id] {
    Slot& s = slots_[{format, ad_unit_id}];
    if (s.state != Slot::State::Loading) return;
    if (!s.ad.filled) {
      s.state = Slot::State::Empty;
      fail_load(format, ad_unit_id, s.ad.error);
      return;
    }
    s.state = Slot::State::Ready;
    const double keeps = settings_.failures_of(format).expire_seconds;
    // An expiry time of 0 or less lets a ready ad wait without limit.
    if (keeps <= 0) return;
    at(keeps, [this, format, ad_unit_id, serial = s.serial, keeps] {
      Slot& e = slots_[{format, ad_unit_id}];
      // The serial guards a later ad: if the first was shown and a second is ready when the first
      // one's expiry comes due, the numbers differ and the second stays.
      if (e.state != Slot::State::Ready || e.serial != serial) return;
      // No event is posted for an expiry; is_ready() turns false and the unit can be loaded again.
      e.state = Slot::State::Empty;
      log_.info(std::string("ad network: the ready ") + ad_format_name(format) + " ad of unit " +
                quoted(ad_unit_id) + " expired unshown after " +
                std::to_string(static_cast<long long>(keeps)) + " s");
    });
  });
}

bool SimulatedAdNetwork::is_ready(AdFormat format, const std::string& ad_unit_id) const {
  // Uses find, so asking about an unknown unit does not create a slot.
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
  // Refused before the slot is touched, so the waiting ad stays ready for a later show.
  if (fullscreen_) {
    log_.warning("ad network: nothing shown for " + what + ": another full-screen ad is on screen");
    return;
  }
  Slot& slot = slots_[{format, ad_unit_id}];
  // The ad is used up whether the show succeeds or fails, and the unit must be loaded again. Its
  // drawn data stays readable in slot.ad below.
  slot.state = Slot::State::Empty;
  // Drawn on every show, so that the failures' stream stays in step whatever it comes to.
  if (failures_.value() < settings_.failures_of(format).show_failure_rate) {
    AdInfo info = slot.ad.info;
    info.error_code = static_cast<int>(AdError::DisplayFailed);
    info.error_message = ad_error_text(AdError::DisplayFailed);
    log_.info("ad network: " + what + " failed to show: display failed (code " +
              std::to_string(info.error_code) + ")");
    post(format, AdEvent::DisplayFailed, ad_unit_id, info);
    return;
  }
  const AdFormatSettings& s = settings_.of(format);
  // Duration and close time are copied in, so a later configure() does not change an ad already on
  // screen.
  fullscreen_ = FullscreenAd{format, ad_unit_id,     slot.ad.info,         slot.ad.creative,
                             0,      s.show_seconds, s.close_after_seconds};
  ++fullscreen_shown_;
  // The impression is paid as the ad appears, so closing it early does not take the revenue back.
  fullscreen_->info.impression_id = paid_impression(format);
  post(format, AdEvent::RevenuePaid, ad_unit_id, fullscreen_->info);
}

void SimulatedAdNetwork::finish_fullscreen(bool watched) {
  // Callers make sure an ad is on screen. It is copied first because reset() destroys it and the
  // notifications still need its data.
  const FullscreenAd ad = *fullscreen_;
  fullscreen_.reset();
  if (ad.format == AdFormat::Rewarded && watched) {
    // Counts the reward when it is earned, whether or not a handler is set. The reward is posted
    // ahead of Hidden.
    ++rewards_earned_;
    main_thread_.post([this, ad] {
      if (reward_handler_) reward_handler_(ad.ad_unit_id, AdReward{"coins", 1}, ad.info);
    });
  }
  post(ad.format, AdEvent::Hidden, ad.ad_unit_id, ad.info);
}

bool SimulatedAdNetwork::close_fullscreen() {
  if (!fullscreen_ || !fullscreen_->closable()) return false;
  // A close before the full duration gives no reward: with close_after 5 and duration 30, closing
  // at 12 passes false.
  finish_fullscreen(fullscreen_->shown_for + 1e-6 >= fullscreen_->duration);
  return true;
}

bool SimulatedAdNetwork::open_creative(std::size_t creative) {
  // Covers an empty house-ad list and an index drawn before configure() brought in a shorter one.
  if (creative >= settings_.house_ads.size()) return false;
  return app_.open_url(settings_.house_ads[creative].page);
}

bool SimulatedAdNetwork::click_fullscreen() {
  if (!fullscreen_) return false;
  const bool page_opened = open_creative(fullscreen_->creative);
  // The click is reported even when no page opened, and the ad stays on screen with its remaining
  // time.
  post(fullscreen_->format, AdEvent::Clicked, fullscreen_->ad_unit_id, fullscreen_->info);
  // The page opens over the app, which goes to the background until the player comes back to it.
  if (page_opened && !background_ && leave_app_) leave_app_();
  return true;
}

// ---------------------------------------------------------------- views

SimulatedAdNetwork::ViewState* SimulatedAdNetwork::find_view(AdFormat format, const std::string& ad_unit_id,
                                                             const char* call) {
  // Format and unit must both match, so a banner and a rectangle may share a unit id.
  for (auto& v : views_)
    if (v->view.ad_unit_id == ad_unit_id && v->view.format == format) return v.get();
  // A null `call` makes the lookup silent, for callers to whom a missing view is normal.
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
  // Creating a view again reuses its entry, which keeps its place in the creation order.
  if (it == views_.end()) it = views_.insert(views_.end(), std::make_unique<ViewState>());
  ViewState& state = **it;
  // Clears everything set on the old view: it is hidden and empty again, without width or extra
  // parameters.
  state.view = AdView{};
  state.view.format = format;
  state.view.ad_unit_id = ad_unit_id;
  state.view.position = position;
  // The new number makes loads still queued for the old view find nothing and stop.
  state.generation = next_generation_++;
  // Loading starts while the view is still hidden, so an ad may be there by the time it is shown.
  load_view(state.generation);
}

SimulatedAdNetwork::ViewState* SimulatedAdNetwork::view_of(std::uint64_t generation) {
  for (auto& v : views_)
    if (v->generation == generation) return v.get();
  return nullptr;
}

void SimulatedAdNetwork::load_view(std::uint64_t generation) {
  // A retry queued for a view that has since been created again ends here.
  ViewState* state = view_of(generation);
  if (!state) return;
  const Draw d = draw(state->view.format, state->view.ad_unit_id);
  at(d.latency, [this, d, generation] {
    ViewState* v = view_of(generation);
    if (!v) return;
    if (!d.filled) {
      fail_load(v->view.format, v->view.ad_unit_id, d.error);
      // A view with nothing in it asks again a refresh later.
      at(settings_.of(v->view.format).refresh_seconds, [this, generation] { load_view(generation); });
      return;
    }
    v->view.loaded = true;
    v->view.info = d.info;
    v->view.creative = d.creative;
    // The new ad has not been paid yet; settle() pays now if the view is in sight, and otherwise
    // leaves it for the moment it is.
    v->paid = false;
    settle(*v);
  });
}

bool SimulatedAdNetwork::in_sight(const ViewState& v) const {
  // Being shown is not enough: a full-screen ad or the background hides every view for payment and
  // refresh alike.
  return v.view.visible && v.view.loaded && !fullscreen_ && !background_;
}

void SimulatedAdNetwork::settle(ViewState& v) {
  // Makes the call harmless to repeat: one showing of an ad is paid once, and an unseen one stays
  // unpaid.
  if (v.paid || !in_sight(v)) return;
  v.paid = true;
  v.refresh_in = settings_.of(v.view.format).refresh_seconds;
  v.view.info.impression_id = paid_impression(v.view.format);
  post(v.view.format, AdEvent::RevenuePaid, v.view.ad_unit_id, v.view.info);
}

void SimulatedAdNetwork::tick_views(double seconds) {
  for (auto& v : views_) {
    if (!in_sight(*v)) continue;
    // Meets a view whose ad arrived while it was covered or in the background. It is paid now, and
    // this step is not taken off its fresh refresh time.
    if (!v->paid) {
      settle(*v);
      continue;
    }
    // Only time in sight counts towards a refresh, as a real view pauses its refresh while unseen.
    v->refresh_in -= seconds;
    // At most one refresh for each call: with 30 seconds between refreshes, a step of 100
    // refreshes once and the excess is dropped.
    if (v->refresh_in <= 1e-9) refresh(*v);
  }
}

void SimulatedAdNetwork::refresh(ViewState& v) {
  // Restarted before the draw, so a refresh that fails also waits a full interval before the next
  // try.
  v.refresh_in = settings_.of(v.view.format).refresh_seconds;
  // The drawn latency is not used for a filled refresh: the new ad replaces the old in this same
  // call.
  const Draw d = draw(v.view.format, v.view.ad_unit_id);
  // A refresh that does not fill keeps the ad on screen, without a new impression.
  if (!d.filled) {
    fail_load(v.view.format, v.view.ad_unit_id, d.error);
    return;
  }
  v.view.info = d.info;
  v.view.creative = d.creative;
  // Called from tick_views() for a view in sight, so the new ad's impression is paid without going
  // through settle().
  v.view.info.impression_id = paid_impression(v.view.format);
  post(v.view.format, AdEvent::RevenuePaid, v.view.ad_unit_id, v.view.info);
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
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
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
  // Showing a visible view again changes nothing and pays nothing; a hide followed by a show pays
  // again, even for the same ad.
  if (!v || v->view.visible) return;
  v->view.visible = true;
  // Each showing is an impression of its own, paid once it is seen (still loading: when the ad arrives).
  v->paid = false;
  settle(*v);
}

void SimulatedAdNetwork::hide_view(AdFormat format, const std::string& ad_unit_id) {
  if (!started("hiding an ad view")) return;
  // A view that was never created is already as a hide leaves it. The game hides its banners whenever
  // their placement goes, also when ads are off and it never created them, so that is no fault.
  if (ViewState* v = find_view(format, ad_unit_id, nullptr)) v->view.visible = false;
}

std::vector<const SimulatedAdNetwork::AdView*> SimulatedAdNetwork::views() const {
  // The pointers stay good as views are added, since each view is held on its own and none is
  // removed, but what they point to changes with the network.
  std::vector<const AdView*> out;
  for (AdFormat format : {AdFormat::Banner, AdFormat::MRec})
    for (const auto& v : views_)
      if (v->view.format == format && v->view.visible && v->view.loaded) out.push_back(&v->view);
  return out;
}

const SimulatedAdNetwork::AdView* SimulatedAdNetwork::view(const std::string& ad_unit_id) const {
  // Looks at the unit id alone: if a banner and a rectangle share it, the one created first is
  // returned.
  for (const auto& v : views_)
    if (v->view.ad_unit_id == ad_unit_id) return &v->view;
  return nullptr;
}

bool SimulatedAdNetwork::click_view(const std::string& ad_unit_id) {
  for (const auto& v : views_) {
    // Keeps looking past a hidden or empty view, so another one with the same unit id can take the
    // click.
    if (v->view.ad_unit_id != ad_unit_id || !v->view.visible || !v->view.loaded) continue;
    // The result is not used: the click is reported either way, and a click on a view does not run
    // the leave-app handler.
    open_creative(v->view.creative);
    post(v->view.format, AdEvent::Clicked, ad_unit_id, v->view.info);
    return true;
  }
  return false;
}

}  // namespace engine
