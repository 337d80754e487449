#pragma once
// Delivery of the outboxes to a collector, on a thread of its own so that no
// frame ever waits for it. Each outbox's oldest records go, as a batch of their
// JSON lines (ids included), in one POST to COLLECTOR/NAME; a batch leaves its
// outbox only after a 2xx answer, so a kill or a lost answer at any moment
// means it is sent again (the collector drops ids it has seen), never lost.
// Failures wait before the next try, twice as long each time up to a limit,
// and tries go on until the collector takes the records.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

class Outbox;
class Settings;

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
  /// http or https address; the name is the last part of each batch's address.
  ReportDelivery(std::string collector, Limits limits, std::vector<std::pair<std::string, Outbox*>> outboxes);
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
  void run();
  /// Sends one batch of each outbox that has records; false at the first failure.
  bool send_round(bool& sent_any);
  /// Waits `seconds` or until stopped; false when stopped.
  bool pause(double seconds);

  const std::string collector_;
  const Limits limits_;
  const std::vector<std::pair<std::string, Outbox*>> outboxes_;
  const std::string no_proxy_;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  Status status_;
  std::thread thread_;
};

}  // namespace engine
