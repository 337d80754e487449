#include "platform/services/ReportDelivery.h"

#include <algorithm>

#include "platform/services/CollectorAddress.h"
#include "platform/services/Outbox.h"
#include "platform/services/RecordEnvelope.h"
#include "platform/services/Settings.h"

namespace engine {

namespace {

double number_or(const Settings& settings, std::string_view key, double fallback, double low, double high) {
  const double value = settings.number(key, fallback);
  return value >= low && value <= high ? value : fallback;
}

}  // namespace

ReportDelivery::Limits ReportDelivery::Limits::from(const Settings& settings) {
  Limits limits;
  limits.batch_size = static_cast<std::size_t>(number_or(settings, "collector_batch_size", 50, 1, 10000));
  limits.first_retry_seconds = number_or(settings, "collector_first_retry_seconds", 1, 0.001, 3600);
  limits.retry_limit_seconds = std::max(
      limits.first_retry_seconds, number_or(settings, "collector_retry_limit_seconds", 60, 0.001, 86400));
  limits.timeout_seconds = number_or(settings, "collector_timeout_seconds", 10, 0.01, 600);
  limits.idle_seconds = number_or(settings, "collector_poll_seconds", limits.idle_seconds, 0.001, 60);
  limits.connect_timeout_seconds = std::min(limits.timeout_seconds, limits.connect_timeout_seconds);
  return limits;
}

ReportDelivery::Status ReportDelivery::status() const {
  std::lock_guard lock(mutex_);
  return status_;
}

HttpRequest ReportDelivery::request_for(const std::string& name, const std::vector<OutboxRecord>& batch,
                                        std::vector<std::string>& ids) const {
  HttpRequest request;
  request.url = collector_address(collector_, name);
  request.post = true;
  request.content_type = "application/x-ndjson";
  request.timeout_seconds = limits_.timeout_seconds;
  request.connect_timeout_seconds = limits_.connect_timeout_seconds;
  request.max_body_bytes = 64 * 1024;  // the answer is a short acknowledgement
  request.device_off = device_off_;
  for (const OutboxRecord& record : batch) {
    request.body += RecordEnvelope::sent_line(record);
    request.body += '\n';
    ids.push_back(record.id);
  }
  return request;
}

bool ReportDelivery::taken(const HttpResponse& response, Outbox& outbox,
                           const std::vector<std::string>& ids) {
  if (response.error || response.code < 200 || response.code > 299) {
    std::lock_guard lock(mutex_);
    status_.last_error =
        response.error ? response.error_text : "the collector answered HTTP " + std::to_string(response.code);
    return false;
  }
  const std::size_t removed = outbox.remove_sent(ids);
  std::lock_guard lock(mutex_);
  status_.delivered += removed;
  status_.failures_in_a_row = 0;
  status_.retry_in_seconds = 0;
  return true;
}

void ReportDelivery::failed(double retry_seconds) {
  std::lock_guard lock(mutex_);
  ++status_.failures_in_a_row;
  status_.retry_in_seconds = retry_seconds;
}

}  // namespace engine
