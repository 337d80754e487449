#pragma once
// The analytics service client the game logs its events to, with its start-up:
// a dependency check that says whether the service can be used, the default
// app instance, and the switch of data collection.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/reflect/EnumNames.h"

namespace engine {

/// One named parameter of an event: a text or a number.
struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, double> value;
};

/// The result of the dependency check: 0 available, every other value a kind of unavailability.
BARBER_ENUM(DependencyStatus, Available, UnavailableDisabled,
            UnavailableInvalid,  // the client's configuration is malformed
            UnavailableMissing,  // the client's configuration is missing
            UnavailablePermission, UnavailableUpdaterequired, UnavailableUpdating,
            UnavailableOther);  // any other kind
/// The value's name, as log lines give it.
std::string_view dependency_status_name(DependencyStatus status);

/// The app the events belong to, from the client's configuration.
struct AnalyticsApp {
  std::string project_id;
  std::string app_id;
};

class AnalyticsClient {
 public:
  virtual ~AnalyticsClient() = default;
  /// Logs the event `name` with its parameters in this order. Nothing is returned or
  /// awaited: keeping and sending the event is the client's business. While collection
  /// is off the event is dropped.
  virtual void log_event(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;

  /// Checks that the service can be used; `done` runs with the status on the main thread,
  /// never inside this call.
  virtual void check_dependencies(std::function<void(DependencyStatus)> done) = 0;
  /// The default app instance, made from the configuration the first time it is asked for.
  virtual const AnalyticsApp& default_app() = 0;
  /// Data collection on or off.
  virtual void set_collection_enabled(bool enabled) = 0;
  virtual bool collection_enabled() const = 0;
};

}  // namespace engine
