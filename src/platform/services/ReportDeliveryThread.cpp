// The delivery on a thread of its own, with each exchange run to its end there (libcurl).
#include <chrono>

#include "platform/services/Outbox.h"
#include "platform/services/ReportDelivery.h"

namespace engine {

ReportDelivery::ReportDelivery(std::string collector, Limits limits,
                               std::vector<std::pair<std::string, Outbox*>> outboxes,
                               const std::atomic<bool>* device_off)
    : collector_(std::move(collector)),
      limits_(limits),
      outboxes_(std::move(outboxes)),
      device_off_(device_off),
      // Read here, on the thread that owns the environment.
      no_proxy_(proxy_bypass_list()),
      thread_([this] { run(); }) {}

ReportDelivery::~ReportDelivery() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

bool ReportDelivery::pause(double seconds) {
  std::unique_lock lock(mutex_);
  return !wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_.load(); });
}

bool ReportDelivery::send_round(bool& sent_any) {
  for (const auto& [name, outbox] : outboxes_) {
    const std::vector<OutboxRecord> batch = outbox->oldest(limits_.batch_size);
    if (batch.empty()) continue;
    std::vector<std::string> ids;
    HttpRequest request = request_for(name, batch, ids);
    request.no_proxy = no_proxy_;
    const HttpResponse response = http_transfer(request, stopping_);
    if (stopping_) return true;  // cut short: the batch stays for the next run
    if (!taken(response, *outbox, ids)) return false;
    sent_any = true;
  }
  return true;
}

void ReportDelivery::run() {
  double retry = limits_.first_retry_seconds;
  while (!stopping_) {
    bool sent_any = false;
    if (!send_round(sent_any)) {
      failed(retry);
      if (!pause(retry)) return;
      retry = std::min(retry * 2, limits_.retry_limit_seconds);
      continue;
    }
    retry = limits_.first_retry_seconds;
    // Straight on while there is more; otherwise look again a little later.
    if (!sent_any && !pause(limits_.idle_seconds)) return;
  }
}

}  // namespace engine
