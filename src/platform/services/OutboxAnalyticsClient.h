#pragma once
// The analytics client of this platform: every event goes to an outbox on disk
// (`outbox/analytics.jsonl` in the data directory), from which a sender delivers
// it. A line reads
//   {"id":"…","time":"2026-01-01T00:00:00.000Z",<the envelope>,"event":"ad_impression",
//    "parameters":{"ad_platform":"AppLovin",…,"value":0.0025,"currency":"USD"}}
// with the parameters as one object in the order the game gives them (a text as
// a JSON string, a number as a JSON number), so that a column store takes each
// as a typed column of its own.
//
// Its configuration is two settings: "analytics_project_id" (6 to 30 lowercase
// letters, digits and '-', starting with a letter) and "analytics_app_id" (1 to
// 100 letters, digits and ":-_."). The dependency check reports
// UnavailableMissing when either is absent and UnavailableInvalid when either is
// malformed. Collection starts as "analytics_collection_enabled" says (on when
// it is not set).
#include <optional>

#include "platform/services/AnalyticsClient.h"
#include "platform/services/Outbox.h"
#include "platform/services/RecordEnvelope.h"

namespace engine {

class MainThreadQueue;
class Settings;

class OutboxAnalyticsClient : public AnalyticsClient {
 public:
  /// Keeps the events in memory until its outbox is opened on a file; every record starts with
  /// `envelope`, which must outlive this.
  OutboxAnalyticsClient(Log& log, const Clock& clock, const Settings& settings, MainThreadQueue& main_thread,
                        const RecordEnvelope& envelope)
      : outbox_(log, clock), settings_(settings), main_thread_(main_thread), envelope_(envelope) {}

  void log_event(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
  void check_dependencies(std::function<void(DependencyStatus)> done) override;
  const AnalyticsApp& default_app() override;
  void set_collection_enabled(bool enabled) override { collection_ = enabled; }
  bool collection_enabled() const override;

  /// What the dependency check answers for the settings as they are now.
  DependencyStatus configuration_status() const;

  /// The events waiting to be sent.
  Outbox& outbox() { return outbox_; }

 private:
  Outbox outbox_;
  const Settings& settings_;
  MainThreadQueue& main_thread_;
  const RecordEnvelope& envelope_;
  // Unset until switched: the settings, read once they are, decide.
  std::optional<bool> collection_;
  std::optional<AnalyticsApp> app_;
};

}  // namespace engine
