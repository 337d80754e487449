/*
 * Sends outbox records from a worker thread: run repeats send_round, which posts one batch per
 * non-empty outbox and removes it once accepted. A round that sent something is followed by the
 * next at once, an idle one by a short pause, and a failed one by a pause that grows. The
 * destructor's stop is noticed in pause, in the loop of run and after each exchange. mutex_ guards
 * status_ and serves the wait; it is not held during an exchange.
 */
#include "platform/services/ReportDelivery.h"

#include <algorithm>
#include <chrono>

#include "platform/services/HttpTransfer.h"
#include "platform/services/Outbox.h"
#include "platform/services/Settings.h"

namespace engine {

namespace {

// Out of range means the fallback, not the nearest bound: a batch size of 20000 gives 50, not
// 10000.
double number_or(const Settings& settings, std::string_view key, double fallback, double low, double high) {
  const double value = settings.number(key, fallback);
  return value >= low && value <= high ? value : fallback;
}

}  // namespace

ReportDelivery::Limits ReportDelivery::Limits::from(const Settings& settings) {
  Limits limits;
  limits.batch_size = static_cast<std::size_t>(number_or(settings, "collector_batch_size", 50, 1, 10000));
  limits.first_retry_seconds = number_or(settings, "collector_first_retry_seconds", 1, 0.001, 3600);
  // Keeps the limit from falling below the first wait: a first wait of 120 with the default limit
  // of 60 gives 120.
  limits.retry_limit_seconds = std::max(
      limits.first_retry_seconds, number_or(settings, "collector_retry_limit_seconds", 60, 0.001, 86400));
  limits.timeout_seconds = number_or(settings, "collector_timeout_seconds", 10, 0.01, 600);
  limits.idle_seconds = number_or(settings, "collector_poll_seconds", limits.idle_seconds, 0.001, 60);
  limits.connect_timeout_seconds = std::min(limits.timeout_seconds, limits.connect_timeout_seconds);
  return limits;
}

// Members are built in declaration order and thread_ is declared last, so run starts with the rest
// in place.
ReportDelivery::ReportDelivery(std::string collector, Limits limits,
                               std::vector<std::pair<std::string, Outbox*>> outboxes)
    : collector_(std::move(collector)),
      limits_(limits),
      outboxes_(std::move(outboxes)),
      // Read here, on the thread that owns the environment.
      no_proxy_(proxy_bypass_list()),
      thread_([this] { run(); }) {}

ReportDelivery::~ReportDelivery() {
  {
    // Set under the mutex so that pause cannot test the flag, miss the notification and then sleep
    // its full time.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

ReportDelivery::Status ReportDelivery::status() const {
  std::lock_guard lock(mutex_);
  return status_;
}

bool ReportDelivery::pause(double seconds) {
  std::unique_lock lock(mutex_);
  // wait_for returns the predicate, which is true when stopping, hence the negation.
  return !wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_.load(); });
}

bool ReportDelivery::send_round(bool& sent_any) {
  for (const auto& [name, outbox] : outboxes_) {
    const std::vector<OutboxRecord> batch = outbox->oldest(limits_.batch_size);
    if (batch.empty()) continue;
    HttpRequest request;
    request.url = collector_ + "/" + name;
    request.post = true;
    request.content_type = "application/x-ndjson";
    request.timeout_seconds = limits_.timeout_seconds;
    request.connect_timeout_seconds = limits_.connect_timeout_seconds;
    request.max_body_bytes = 64 * 1024;  // the answer is a short acknowledgement
    request.no_proxy = no_proxy_;
    std::vector<std::string> ids;
    for (const OutboxRecord& record : batch) {
      request.body += record.line;
      request.body += '\n';
      ids.push_back(record.id);
    }
    const HttpResponse response = http_transfer(request, stopping_);
    // Tested before the response, so a stop is not counted as a failure.
    if (stopping_) return true;  // cut short: the batch stays for the next run
    if (response.error || response.code < 200 || response.code > 299) {
      std::lock_guard lock(mutex_);
      status_.last_error = response.error ? response.error_text
                                          : "the collector answered HTTP " + std::to_string(response.code);
      return false;
    }
    const std::size_t removed = outbox->remove_sent(ids);
    sent_any = true;
    std::lock_guard lock(mutex_);
    status_.delivered += removed;
    status_.failures_in_a_row = 0;
    status_.retry_in_seconds = 0;
  }
  return true;
}

void ReportDelivery::run() {
  double retry = limits_.first_retry_seconds;
  while (!stopping_) {
    bool sent_any = false;
    if (!send_round(sent_any)) {
      {
        std::lock_guard lock(mutex_);
        ++status_.failures_in_a_row;
        status_.retry_in_seconds = retry;
      }
      if (!pause(retry)) return;
      // With the defaults the waits run 1, 2, 4, 8, 16, 32, 60 and stay at 60.
      retry = std::min(retry * 2, limits_.retry_limit_seconds);
      continue;
    }
    // Only a round without a failure brings the wait back to its start.
    retry = limits_.first_retry_seconds;
    // Straight on while there is more; otherwise look again a little later.
    if (!sent_any && !pause(limits_.idle_seconds)) return;
  }
}

}  // namespace engine
