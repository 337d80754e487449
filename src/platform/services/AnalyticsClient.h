#pragma once
// The analytics service client the game logs its events to.
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// One named parameter of an event: a text or a number.
struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, double> value;
};

class AnalyticsClient {
 public:
  virtual ~AnalyticsClient() = default;
  /// Logs the event `name` with its parameters in this order. Nothing is returned or
  /// awaited: keeping and sending the event is the client's business.
  virtual void log_event(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace engine
