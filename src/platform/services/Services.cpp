/*
 * Builds the app services, opens their files and starts the delivery of reports, in three steps
 * that must come in this order. The constructor wires the services together by reference, open()
 * gives the store, the envelope and the outboxes their place on disk, and start_delivery() reads
 * the settings and begins sending from those outboxes. Services hold plain references and pointers
 * to one another, so the order in which they are made and taken down is what keeps these valid.
 */
#include "platform/services/Services.h"

#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "platform/services/AppServices.h"
#include "platform/services/Clock.h"
#include "platform/services/HttpRemoteConfig.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/OutboxAnalyticsClient.h"
#include "platform/services/OutboxAttributionService.h"
#include "platform/services/Random.h"
#include "platform/services/RecordEnvelope.h"
#include "platform/services/ReportDelivery.h"
#include "platform/services/Settings.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/state/PreferenceStore.h"

namespace engine {

Services::Services(Log& log, std::uint64_t seed, std::string platform, std::unique_ptr<Clock> clock,
                   const std::filesystem::path& data_dir)
    : log_(log) {
  // In the order written at the top of Services.h; the destructor undoes it backwards.
  prefs_ = std::make_unique<PreferenceStore>(log_);
  random_ = std::make_unique<Random>(seed);
  settings_ = std::make_unique<Settings>();
  clock_ = clock ? std::move(clock) : std::make_unique<SystemClock>();
  main_thread_ = std::make_unique<MainThreadQueue>();
  app_ = std::make_unique<AppServices>(log_, *main_thread_);
  envelope_ = std::make_unique<RecordEnvelope>(std::move(platform));
  analytics_ = std::make_unique<OutboxAnalyticsClient>(log_, *clock_, *settings_, *main_thread_, *envelope_);
  attribution_ = std::make_unique<OutboxAttributionService>(log_, *clock_, *envelope_);
  // Takes the seed itself, not random_, so its draws do not shift the sequence the game gets from
  // random_.
  ad_network_ = std::make_unique<SimulatedAdNetwork>(log_, *main_thread_, *app_, seed);
  remote_config_ = std::make_unique<HttpRemoteConfig>(*settings_, app_->http(), *main_thread_, log_, data_dir,
                                                      envelope_->user_agent());
}

// Defined here because the header only forward-declares the services, and a unique_ptr cannot
// delete an incomplete type.
Services::~Services() {
  // Where the delivery runs on threads, this joins them, so no lane can reach an outbox once the
  // services below go.
  delivery_.reset();
  remote_config_.reset();
  ad_network_.reset();
  attribution_.reset();
  analytics_.reset();
  envelope_.reset();
  app_.reset();
  main_thread_.reset();
  clock_.reset();
  settings_.reset();
  random_.reset();
  prefs_.reset();
}

void Services::open(const std::filesystem::path& data_dir) {
  prefs_->open(data_dir);
  envelope_->open(log_, data_dir);
  analytics_->outbox().open(data_dir / "outbox" / "analytics.jsonl");
  attribution_->outbox().open(data_dir / "outbox" / "attribution.jsonl");
}

AnalyticsClient& Services::analytics() {
  return *analytics_;
}

AttributionService& Services::attribution() {
  return *attribution_;
}

AdMediationService& Services::ads() {
  return *ad_network_;
}

// The names match exactly, case included. The pointer belongs to the service and is valid as long
// as this object lives.
Outbox* Services::outbox(std::string_view service) {
  if (service == "analytics") return &analytics_->outbox();
  if (service == "attribution") return &attribution_->outbox();
  return nullptr;
}

void Services::start_delivery() {
  if (delivery_started_) return;
  // Set before the address is checked, so a call that finds no usable collector uses up the one
  // start too: an address set afterwards has no effect.
  delivery_started_ = true;
  const std::string collector = settings_->text("collector_url");
  if (collector.empty()) return;  // no collector: the records stay on disk
  if (!collector.starts_with("http://") && !collector.starts_with("https://")) {
    log_.warning("collector_url is not an http or https address; reports stay in the outboxes");
    return;
  }
  // The limits are read once and copied, so later changes to the settings do not reach a running
  // delivery. The outboxes and the connection flag go in as pointers, which is why the destructor
  // resets delivery_ before their owners.
  delivery_ = std::make_unique<ReportDelivery>(
      log_, collector, ReportDelivery::Limits::from(*settings_),
      std::vector<std::pair<std::string, Outbox*>>{{"analytics", &analytics_->outbox()},
                                                   {"attribution", &attribution_->outbox()}},
      &app_->connections_off());
  log_.info("reports in the outboxes are delivered to the collector of collector_url");
}

}  // namespace engine
