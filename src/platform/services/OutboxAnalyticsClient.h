#pragma once
// The analytics client of this platform: every event goes to an outbox on disk
// (`outbox/analytics.jsonl` in the data directory), from which a sender delivers
// it. A line reads
//   {"id":"…","time":"2026-01-01T00:00:00.000Z","event":"ad_impression",
//    "parameters":[{"name":"ad_platform","value":"AppLovin"},{"name":"value","value":0.0025}]}
// where a text parameter's value is a JSON string and a number's a JSON number.

#include "platform/services/AnalyticsClient.h"
#include "platform/services/Outbox.h"

namespace engine {

class OutboxAnalyticsClient : public AnalyticsClient {
 public:
  /// Keeps the events in memory until its outbox is opened on a file.
  OutboxAnalyticsClient(Log& log, const Clock& clock) : outbox_(log, clock) {}

  void log_event(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

  /// The events waiting to be sent.
  Outbox& outbox() { return outbox_; }

 private:
  Outbox outbox_;
};

}  // namespace engine
