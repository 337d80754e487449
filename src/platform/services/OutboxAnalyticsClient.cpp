/*
 * Turns each analytics event into one JSON record for the outbox, and judges from two settings
 * whether analytics is configured. An event first passes the collection switch, then its
 * parameters are folded into one object placed after the envelope's fields. The dependency check
 * answers through the main-thread queue, while default_app() reads the same two settings without
 * validating them.
 */
#include "platform/services/OutboxAnalyticsClient.h"

#include "platform/services/MainThreadQueue.h"
#include "platform/services/Settings.h"

namespace engine {

namespace {

constexpr const char* kProjectSetting = "analytics_project_id";
constexpr const char* kAppSetting = "analytics_app_id";

bool is_lower_or_digit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool valid_project_id(std::string_view id) {
  // The size test comes first, so id[0] is not read from an empty text. "barber-1" passes;
  // "1barber" fails on its first character.
  if (id.size() < 6 || id.size() > 30 || !(id[0] >= 'a' && id[0] <= 'z')) return false;
  for (char c : id)
    if (!is_lower_or_digit(c) && c != '-') return false;
  return true;
}

bool valid_app_id(std::string_view id) {
  if (id.empty() || id.size() > 100) return false;
  for (char c : id)
    if (!is_lower_or_digit(c) && !(c >= 'A' && c <= 'Z') && c != ':' && c != '-' && c != '_' && c != '.')
      return false;
  return true;
}

}  // namespace

std::string_view dependency_status_name(DependencyStatus status) {
  for (const EnumEntry& entry : EnumNames<DependencyStatus>::entries)
    if (entry.value == static_cast<int>(status)) return entry.name;
  return "UnavailableOther";
}

void OutboxAnalyticsClient::log_event(const std::string& name,
                                      const std::vector<AnalyticsParameter>& parameters) {
  if (!collection_enabled()) return;
  // A name given twice keeps its first place and takes the last value, as the analytics service does.
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const AnalyticsParameter& p : parameters)
    std::visit([&values, &p](const auto& v) { values[p.name] = v; }, p.value);
  nlohmann::ordered_json record = envelope_.fields();
  record["event"] = name;
  record["parameters"] = std::move(values);
  outbox_.append(record);
}

DependencyStatus OutboxAnalyticsClient::configuration_status() const {
  if (!settings_.has(kProjectSetting) || !settings_.has(kAppSetting))
    return DependencyStatus::UnavailableMissing;
  if (!valid_project_id(settings_.text(kProjectSetting)) || !valid_app_id(settings_.text(kAppSetting)))
    return DependencyStatus::UnavailableInvalid;
  return DependencyStatus::Available;
}

void OutboxAnalyticsClient::check_dependencies(std::function<void(DependencyStatus)> done) {
  // The status is worked out here, at the call, so a setting changed before the queue runs the
  // task does not alter the answer.
  main_thread_.post([status = configuration_status(), done = std::move(done)] {
    if (done) done(status);
  });
}

const AnalyticsApp& OutboxAnalyticsClient::default_app() {
  // Built on the first call and then kept, so later changes to the settings do not show in it.
  if (!app_) app_ = AnalyticsApp{settings_.text(kProjectSetting), settings_.text(kAppSetting)};
  return *app_;
}

bool OutboxAnalyticsClient::collection_enabled() const {
  // An explicit switch wins over the setting, which is read afresh on each call until then.
  return collection_ ? *collection_ : settings_.flag("analytics_collection_enabled", true);
}

}  // namespace engine
