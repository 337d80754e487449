#pragma once
// Delivery of the outboxes to a collector, on a thread of its own so that no
// frame ever waits for it. Each outbox's oldest records go, as a batch of their
// JSON lines (ids included), in one POST to the outbox's address at the
// collector (platform/services/CollectorAddress.h); a batch leaves its
// outbox only after a 2xx answer, so a kill or a lost answer at any moment
// means it is sent again (the collector drops ids it has seen), never lost.
// Failures wait before the next try, twice as long each time up to a limit,
// and tries go on until the collector takes the records.
//
// A page has no threads: there the browser's fetch sends the batches and its
// timers space the tries (platform/web/ReportDeliveryFetch.cpp), by the same
// rules; ReportDeliveryThread.cpp is the thread's way.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/services/HttpClient.h"
#include "platform/services/HttpTransfer.h"
#include "platform/services/MainThreadQueue.h"

namespace engine {

class Outbox;
class Settings;
struct OutboxRecord;

class ReportDelivery {
 public:
  struct Limits {
    std::size_t batch_size = 50;
    double first_retry_seconds = 1;
    double retry_limit_seconds = 60;
    double timeout_seconds = 10;
    double connect_timeout_seconds = 3;
    /// How often an empty outbox is looked at again.
    double idle_seconds = 0.25;
    /// The limits of the settings ("collector_batch_size", "collector_first_retry_seconds",
    /// "collector_retry_limit_seconds", "collector_timeout_seconds", "collector_poll_seconds"),
    /// defaults where they are missing or out of range.
    static Limits from(const Settings& settings);
  };

  /// Starts sending `outboxes` (name and outbox, which must outlive this) to `collector`, an
  /// http or https address; the name goes where the address holds "{outbox}", else last. While
  /// `device_off` (may be null; must outlive this) is set, every try fails as a failed connection.
  ReportDelivery(std::string collector, Limits limits, std::vector<std::pair<std::string, Outbox*>> outboxes,
                 const std::atomic<bool>* device_off = nullptr);
  /// Stops: an exchange in flight is cut short and its batch stays in its outbox.
  ~ReportDelivery();
  ReportDelivery(const ReportDelivery&) = delete;
  ReportDelivery& operator=(const ReportDelivery&) = delete;

  struct Status {
    std::size_t delivered = 0;    // records the collector has taken in this run
    int failures_in_a_row = 0;    // 0 once a batch got through
    double retry_in_seconds = 0;  // the wait before the next try after a failure
    std::string last_error;       // of the last failed try
  };
  Status status() const;

 private:
  /// The POST of a batch of outbox `name`, whose ids it appends to `ids`.
  HttpRequest request_for(const std::string& name, const std::vector<OutboxRecord>& batch,
                          std::vector<std::string>& ids) const;
  /// Takes the collector's answer to a batch: true (the batch leaves `outbox`) for a 2xx answer,
  /// else false with the reason kept in the status.
  bool taken(const HttpResponse& response, Outbox& outbox, const std::vector<std::string>& ids);
  /// A round failed: the next try waits `retry_seconds`.
  void failed(double retry_seconds);

  const std::string collector_;
  const Limits limits_;
  const std::vector<std::pair<std::string, Outbox*>> outboxes_;
  const std::atomic<bool>* const device_off_;
  mutable std::mutex mutex_;
  Status status_;
#ifdef __EMSCRIPTEN__
  /// Sends the next batch of the round, or ends the round and waits for the next.
  void send_next();
  /// The next round starts after `seconds`.
  void wait(double seconds);
  static void on_timer(void* self);

  MainThreadQueue unused_;  // the exchanges' work is done when they end, so nothing is posted here
  HttpClient http_{unused_};
  long timer_ = 0;
  std::size_t next_outbox_ = 0;  // the outbox the round is at
  bool sent_any_ = false;        // the round has sent a batch
  double retry_ = 0;             // the wait after the next failure
#else
  void run();
  /// Sends one batch of each outbox that has records; false at the first failure.
  bool send_round(bool& sent_any);
  /// Waits `seconds` or until stopped; false when stopped.
  bool pause(double seconds);

  const std::string no_proxy_;
  std::atomic<bool> stopping_{false};
  std::condition_variable wake_;
  std::thread thread_;
#endif
};

}  // namespace engine
