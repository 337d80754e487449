// The delivery in a page: no thread, so each batch goes out through the
// browser's fetch and the delivery carries on when its answer comes, between
// frames; the waits between rounds and after failures are the browser's timers.
// The rules are the thread's: one batch of each outbox with records per round,
// a batch leaves its outbox only after a 2xx answer, failures wait twice as long
// each time up to the limit, an empty round looks again after the idle time.
#include <emscripten/eventloop.h>

#include <algorithm>
#include <memory>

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
      retry_(limits_.first_retry_seconds) {
  wait(0);
}

ReportDelivery::~ReportDelivery() {
  // The exchange in flight is stopped with the client; its batch stays for the next visit.
  if (timer_) emscripten_clear_timeout(timer_);
}

void ReportDelivery::wait(double seconds) {
  timer_ = emscripten_set_timeout(&ReportDelivery::on_timer, seconds * 1000.0, this);
}

void ReportDelivery::on_timer(void* self) {
  auto& delivery = *static_cast<ReportDelivery*>(self);
  delivery.timer_ = 0;
  delivery.next_outbox_ = 0;
  delivery.sent_any_ = false;
  delivery.send_next();
}

void ReportDelivery::send_next() {
  for (; next_outbox_ < outboxes_.size(); ++next_outbox_) {
    const auto& [name, outbox] = outboxes_[next_outbox_];
    const std::vector<OutboxRecord> batch = outbox->oldest(limits_.batch_size);
    if (batch.empty()) continue;
    auto ids = std::make_shared<std::vector<std::string>>();
    HttpRequest request = request_for(name, batch, *ids);
    Outbox* box = outbox;
    http_.send(std::move(request),
               [this, box, ids](HttpResponse& response) {
                 if (!taken(response, *box, *ids)) {
                   failed(retry_);
                   wait(retry_);
                   retry_ = std::min(retry_ * 2, limits_.retry_limit_seconds);
                   return;
                 }
                 sent_any_ = true;
                 ++next_outbox_;
                 send_next();
               },
               {});
    return;
  }
  retry_ = limits_.first_retry_seconds;
  // Straight on while there is more; otherwise look again a little later.
  wait(sent_any_ ? 0 : limits_.idle_seconds);
}

}  // namespace engine
