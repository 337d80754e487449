/*
 * Turns each attribution call into a record of the envelope's fields, a "type" and the call's own
 * fields, and appends it to the outbox. The two calls that take an app key check it first and
 * write nothing when it is malformed; the others append without looking at the key or the
 * initialised state. One mutex guards the key and that state.
 */
#include "platform/services/OutboxAttributionService.h"

#include "platform/log/Log.h"

namespace engine {

namespace {
nlohmann::ordered_json optional_text(const std::optional<std::string>& text) {
  // An absent text becomes JSON null, so the field is still present in the record.
  return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json();
}
}  // namespace

nlohmann::ordered_json OutboxAttributionService::record_of(const char* type) const {
  // This is a copy, so the fields a call adds do not reach the shared envelope.
  nlohmann::ordered_json record = envelope_.fields();
  record["type"] = type;
  return record;
}

bool OutboxAttributionService::take_key(const std::string& app_key, const char* call) {
  if (!is_valid_app_key(app_key)) {
    log_.error(std::string("attribution: ") + call +
               " refused: the app key is not 16 lowercase hexadecimal digits");
    return false;
  }
  // The lock is taken only after the check, so a refused key leaves the earlier one in place.
  std::lock_guard lock(mutex_);
  app_key_ = app_key;
  return true;
}

void OutboxAttributionService::preinitialize(const std::string& app_key) {
  if (!take_key(app_key, "pre-initialisation")) return;
  outbox_.append(record_of("preinitialize"));
}

void OutboxAttributionService::initialize(const std::string& app_key, const AttributionConfig& config) {
  if (!take_key(app_key, "initialisation")) return;
  {
    // take_key() has already released this non-recursive mutex, so it can be locked again here.
    // The inner scope ends before the append, so readers of the key do not wait for the disk.
    // Between the two locks a reader can see the new key while initialized() is still false.
    std::lock_guard lock(mutex_);
    initialized_ = true;
  }
  nlohmann::ordered_json settings;
  settings["debug_mode"] = config.debug_mode;
  settings["logging"] = config.logging;
  settings["gdpr_area"] = config.gdpr_area;
  settings["child_directed"] = config.child_directed;
  settings["custom_domain"] = config.custom_domain;
  // A function cannot be stored as JSON, so the record says only whether one was given.
  settings["attribution_callback"] = static_cast<bool>(config.attribution_callback);
  nlohmann::ordered_json record = record_of("initialize");
  record["config"] = std::move(settings);
  outbox_.append(record);
}

void OutboxAttributionService::set_gdpr_area(bool in_gdpr_area) {
  nlohmann::ordered_json record = record_of("gdpr_area");
  record["in_gdpr_area"] = in_gdpr_area;
  outbox_.append(record);
}

void OutboxAttributionService::track_ad_click(const AdClickReport& report) {
  nlohmann::ordered_json record = record_of("ad_click");
  record["ad_network"] = report.ad_network;
  record["ad_type"] = report.ad_type;
  record["ad_id"] = report.ad_id;
  record["mediation_platform"] = report.mediation_platform;
  record["custom_properties"] = report.custom_properties;
  record["check_id"] = optional_text(report.check_id);
  record["impression_id"] = report.impression_id;
  outbox_.append(record);
}

void OutboxAttributionService::track_ad_impression(const AdImpressionReport& report) {
  nlohmann::ordered_json record = record_of("ad_impression");
  record["ad_network"] = report.ad_network;
  record["mediation_platform"] = report.mediation_platform;
  record["ad_app_id"] = optional_text(report.ad_app_id);
  record["ad_id"] = report.ad_id;
  record["ad_type"] = report.ad_type;
  record["ecpm"] = report.ecpm;
  record["currency_type"] = report.currency_type;
  record["rendered"] = report.rendered;
  record["custom_properties"] = report.custom_properties;
  record["check_id"] = optional_text(report.check_id);
  record["impression_id"] = report.impression_id;
  outbox_.append(record);
}

std::string OutboxAttributionService::app_key() const {
  std::lock_guard lock(mutex_);
  // Returns a copy made under the lock, so the caller's text is unaffected by a later take_key().
  return app_key_;
}

bool OutboxAttributionService::initialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

}  // namespace engine
