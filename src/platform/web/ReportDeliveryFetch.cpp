// The delivery in a page: no thread, so each outbox's batches go out through
// the browser's fetch and its delivery carries on when the answer comes,
// between frames; the waits (lingering, after failures, while an outbox is
// empty) are the browser's timers, one an outbox. The rules are the threads':
// the decisions are ReportDelivery.cpp's. The browser keeps its connections
// itself and sends bodies as they are.
#include <emscripten/eventloop.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/services/Outbox.h"
#include "platform/services/ReportDelivery.h"

namespace engine {

ReportDelivery::ReportDelivery(Log& log, std::string collector, Limits limits,
                               std::vector<std::pair<std::string, Outbox*>> outboxes,
                               const std::atomic<bool>* device_off)
    : log_(log), collector_(std::move(collector)), limits_(limits), device_off_(device_off) {
  std::random_device seed;
  for (auto& [name, outbox] : outboxes) {
    auto lane = std::make_unique<Lane>();
    lane->owner = this;
    lane->name = name;
    lane->outbox = outbox;
    lane->backoff = limits_.first_retry_seconds;
    lane->timeout = limits_.timeout_seconds;
    lane->status.timeout_seconds = limits_.timeout_seconds;
    lane->batch_limit = limits_.batch_size;
    lane->random.seed((std::uint64_t{seed()} << 32) ^ seed());
    lanes_.push_back(std::move(lane));
  }
  for (auto& lane : lanes_) wait(*lane, 0);
}

ReportDelivery::~ReportDelivery() {
  // The exchanges in flight are stopped with the client; their batches stay for the next visit.
  for (auto& lane : lanes_)
    if (lane->timer) emscripten_clear_timeout(lane->timer);
}

void ReportDelivery::wait(Lane& lane, double seconds) {
  lane.timer = emscripten_set_timeout(&ReportDelivery::on_timer, seconds * 1000.0, &lane);
}

void ReportDelivery::on_timer(void* lane) {
  auto& self = *static_cast<Lane*>(lane);
  self.timer = 0;
  self.owner->send_next(self);
}

void ReportDelivery::send_next(Lane& lane) {
  if (!ready(lane, lane.outbox->size())) {
    wait(lane, limits_.idle_seconds);
    return;
  }
  const std::vector<OutboxRecord> batch = lane.outbox->oldest(lane.batch_limit);
  if (batch.empty()) {
    wait(lane, limits_.idle_seconds);
    return;
  }
  auto ids = std::make_shared<std::vector<std::string>>();
  HttpRequest request = request_for(lane, batch, *ids);
  const auto sent = std::chrono::steady_clock::now();
  const std::size_t bytes = request.body.size();
  http_.send(std::move(request),
             [this, &lane, ids, sent, bytes](HttpResponse& response) {
               {
                 std::lock_guard lock(mutex_);
                 ++lane.status.posts;
                 lane.status.bytes_sent += bytes;
               }
               const double seconds =
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
               wait(lane, answered(lane, response, *ids, seconds));
             },
             {});
}

}  // namespace engine
