#pragma once
// The app services in one place: the preference store, randomness, the deployment settings, the wall clock,
// the main-thread queue, the device, the reports' envelope, analytics, attribution, the ad network, the
// remote configuration and the delivery of the outboxes. The engine owns one and hands it out; the game
// reaches each service through its interface, the front ends reach the concrete ad network through
// ad_network().
//
// Order: the services are made in the order above, each after every service it is given, and the
// destructor takes them down in the reverse order, so that none outlives what it holds a reference to
// (the delivery, made last by start_delivery, goes first: it sends from the outboxes of analytics and
// attribution).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AdMediationService;
class AnalyticsClient;
class AppServices;
class AttributionService;
class Clock;
class Log;
class MainThreadQueue;
class Outbox;
class OutboxAnalyticsClient;
class OutboxAttributionService;
class PreferenceStore;
class Random;
class RecordEnvelope;
class RemoteConfigClient;
class ReportDelivery;
class Settings;
class SimulatedAdNetwork;

class Services {
 public:
  /// Makes every service but the delivery; `clock` may be empty (a SystemClock then), `platform` is what
  /// the app runs as ("desktop", "web", "headless"), `data_dir` where the remote configuration is cached.
  Services(Log& log, std::uint64_t seed, std::string platform, std::unique_ptr<Clock> clock,
           const std::filesystem::path& data_dir);
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  /// Opens what is kept in the data directory: the store, the install's envelope and the outboxes.
  void open(const std::filesystem::path& data_dir);

  /// The player's stored keys.
  PreferenceStore& prefs() { return *prefs_; }
  /// The game's randomness, from the run's seed.
  Random& random() { return *random_; }
  /// Deployment settings (web addresses, service keys); empty until the front end reads them.
  Settings& settings() { return *settings_; }
  /// The wall clock.
  const Clock& clock() const { return *clock_; }
  /// Where background work hands its results to the main thread.
  MainThreadQueue& main_thread() { return *main_thread_; }
  /// What the game asks of the device.
  AppServices& app() { return *app_; }
  /// What every report carries after its id and time: install, run, version and platform.
  const RecordEnvelope& envelope() const { return *envelope_; }
  /// The analytics client; its events wait in the outbox `outbox/analytics.jsonl` of the data directory.
  AnalyticsClient& analytics();
  /// The attribution service; its records wait in `outbox/attribution.jsonl`.
  AttributionService& attribution();
  /// The ad-mediation service the game's ad controller talks to.
  AdMediationService& ads();
  /// The remote-configuration client (over HTTP, cached in the data directory).
  RemoteConfigClient& remote_config() { return *remote_config_; }

  /// The ad network as the front ends see it: what is on screen, the player's close and click.
  SimulatedAdNetwork& ad_network() { return *ad_network_; }
  const SimulatedAdNetwork& ad_network() const { return *ad_network_; }
  /// The analytics client with its outbox.
  OutboxAnalyticsClient& analytics_outbox() { return *analytics_; }
  /// The attribution service with its outbox.
  OutboxAttributionService& attribution_outbox() { return *attribution_; }
  /// The outbox of a service by its name ("analytics", "attribution"), or nullptr.
  Outbox* outbox(std::string_view service);
  /// The delivery of the outboxes to the collector ("collector_url"), started by the engine's first frame
  /// when the setting names one; nullptr otherwise, and the records stay on disk.
  const ReportDelivery* delivery() const { return delivery_.get(); }
  ReportDelivery* delivery() { return delivery_.get(); }
  /// Starts that delivery now, once the settings are read, rather than with the first frame (a script
  /// that delivers before any frame has run); a second call does nothing.
  void start_delivery();
  /// Whether start_delivery has run.
  bool delivery_started() const { return delivery_started_; }

 private:
  Log& log_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<Settings> settings_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<MainThreadQueue> main_thread_;
  std::unique_ptr<AppServices> app_;
  std::unique_ptr<RecordEnvelope> envelope_;
  std::unique_ptr<OutboxAnalyticsClient> analytics_;
  std::unique_ptr<OutboxAttributionService> attribution_;
  std::unique_ptr<SimulatedAdNetwork> ad_network_;
  std::unique_ptr<RemoteConfigClient> remote_config_;
  std::unique_ptr<ReportDelivery> delivery_;
  bool delivery_started_ = false;
};

}  // namespace engine
