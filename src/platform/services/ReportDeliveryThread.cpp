// The delivery on threads of their own, one an outbox, with each exchange run to its end there (libcurl).
#include <chrono>

#include "platform/services/Outbox.h"
#include "platform/services/ReportDelivery.h"

namespace engine {

namespace {
// After a flush, the longest the batches in flight get to end when the delivery stops (the game quits).
constexpr double kQuitGraceSeconds = 2;
}  // namespace

ReportDelivery::ReportDelivery(Log& log, std::string collector, Limits limits,
                               std::vector<std::pair<std::string, Outbox*>> outboxes,
                               const std::atomic<bool>* device_off)
    : log_(log),
      collector_(std::move(collector)),
      limits_(limits),
      device_off_(device_off),
      // Read here, on the thread that owns the environment.
      no_proxy_(proxy_bypass_list()) {
  std::random_device seed;
  for (auto& [name, outbox] : outboxes) {
    auto lane = std::make_unique<Lane>();
    lane->name = name;
    lane->outbox = outbox;
    lane->backoff = limits_.first_retry_seconds;
    lane->timeout = limits_.timeout_seconds;
    lane->status.timeout_seconds = limits_.timeout_seconds;
    lane->batch_limit = limits_.batch_size;
    lane->random.seed((std::uint64_t{seed()} << 32) ^ seed());
    lanes_.push_back(std::move(lane));
  }
  for (auto& lane : lanes_) lane->thread = std::thread([this, &lane = *lane] { run(lane); });
}

ReportDelivery::~ReportDelivery() {
  {
    std::unique_lock lock(mutex_);
    // What a flush started may end, unless its outbox is failing.
    settled_.wait_for(
        lock, std::chrono::duration<double>(std::min(kQuitGraceSeconds, limits_.timeout_seconds)), [this] {
          for (const auto& lane : lanes_)
            if (lane->flushing && lane->status.failures_in_a_row == 0) return false;
          return true;
        });
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& lane : lanes_) lane->thread.join();
}

bool ReportDelivery::pause(const Lane& lane, double seconds, bool flush_wakes) {
  std::unique_lock lock(mutex_);
  wake_.wait_for(lock, std::chrono::duration<double>(seconds),
                 [&] { return stopping_ || (flush_wakes && lane.flushing); });
  return !stopping_;
}

void ReportDelivery::run(Lane& lane) {
  while (!stopping_) {
    if (!ready(lane, lane.outbox->size())) {
      settled_.notify_all();
      if (!pause(lane, limits_.idle_seconds, true)) return;
      continue;
    }
    const std::vector<OutboxRecord> batch = lane.outbox->oldest(lane.batch_limit);
    // Counted but not readable: the file was cut under the outbox. Nothing to send, and no spinning.
    if (batch.empty()) {
      if (!pause(lane, limits_.idle_seconds, false)) return;
      continue;
    }
    std::vector<std::string> ids;
    HttpRequest request = request_for(lane, batch, ids);
    request.no_proxy = no_proxy_;
    const auto sent = std::chrono::steady_clock::now();
    const HttpResponse response = lane.transfer.run(request, stopping_);
    if (stopping_) return;  // cut short: the batch stays for the next run
    {
      std::lock_guard lock(mutex_);
      ++lane.status.posts;
      lane.status.bytes_sent += response.sent_bytes;
    }
    const double wait = answered(
        lane, response, ids, std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count());
    settled_.notify_all();
    if (wait > 0 && !pause(lane, wait, false)) return;
  }
}

}  // namespace engine
