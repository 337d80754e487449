#pragma once
// Delivery of the outboxes to a collector, off the game's thread so that no
// frame ever waits for it. Each outbox is delivered on its own, so that one
// the collector refuses or a slow answer holds back no other: its oldest
// records go, as a batch of their JSON lines (ids included), in one POST to
// the outbox's address at the collector (platform/services/CollectorAddress.h);
// a batch leaves its outbox only after a 2xx answer, so a kill or a lost answer
// at any moment means it is sent again (the collector drops ids it has seen),
// never lost.
//
// - A batch waits up to the linger time to fill while the game plays, and goes
//   at once when it is full or when flush() says the app is paused or quits.
// - A 4xx answer other than 408, 425 and 429 is final for its batch: the batch
//   is set aside whole beside its outbox (NAME.refused-N.jsonl) with one warning
//   and the next goes on; a 413 first halves the batch, down to one record.
// - Any other failure waits before the next try: a random time up to a limit
//   that doubles with each failure in a row (up to the retry limit), or what the
//   collector's Retry-After asks, capped by the same limit. After a timeout the
//   next try waits twice as long for its answer, up to the timeout limit. A batch
//   the collector took but that could not leave the outbox's file counts as a
//   failure too; it is not sent again in this run.
// - One warning when an outbox's delivery starts failing, one line when it
//   recovers.
//
// A page has no threads: there the browser's fetch sends the batches and its
// timers space the tries (platform/web/ReportDeliveryFetch.cpp), by the same
// rules; ReportDeliveryThread.cpp is the threads' way, one an outbox.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/services/HttpClient.h"
#include "platform/services/HttpTransfer.h"
#include "platform/services/MainThreadQueue.h"

namespace engine {

class Log;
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
    /// The longest the timeout grows to after answers that did not come in time.
    double timeout_limit_seconds = 60;
    double connect_timeout_seconds = 3;
    /// How often an empty outbox is looked at again.
    double idle_seconds = 0.25;
    /// How long a batch that is not full waits for more records while the game plays.
    double linger_seconds = 5;
    /// Batches over a kibibyte go compressed.
    bool gzip = true;
    /// The limits of the settings ("collector_batch_size", "collector_first_retry_seconds",
    /// "collector_retry_limit_seconds", "collector_timeout_seconds", "collector_timeout_limit_seconds",
    /// "collector_poll_seconds", "collector_linger_seconds", "collector_gzip"), defaults where they are
    /// missing or out of range.
    static Limits from(const Settings& settings);
  };

  /// Starts sending `outboxes` (name and outbox, which must outlive this) to `collector`, an
  /// http or https address; the name goes where the address holds "{outbox}", else last. While
  /// `device_off` (may be null; must outlive this) is set, every try fails as a failed connection.
  ReportDelivery(Log& log, std::string collector, Limits limits,
                 std::vector<std::pair<std::string, Outbox*>> outboxes,
                 const std::atomic<bool>* device_off = nullptr);
  /// Stops. After a flush() the batches it started get a moment to end; an exchange still in
  /// flight is cut short and its batch stays in its outbox.
  ~ReportDelivery();
  ReportDelivery(const ReportDelivery&) = delete;
  ReportDelivery& operator=(const ReportDelivery&) = delete;

  /// Sends what waits without lingering, until each outbox has been emptied once: the app is
  /// paused or quits. A failing outbox keeps its wait.
  void flush();

  struct Status {
    std::size_t delivered = 0;    // records the collector has taken in this run
    std::size_t set_aside = 0;    // records the collector refused, set aside
    std::size_t posts = 0;        // batches sent, answered or not
    std::size_t bytes_sent = 0;   // of their bodies, as sent
    int failures_in_a_row = 0;    // 0 once a batch got through
    double backoff_seconds = 0;   // the limit the last wait was drawn under
    double retry_in_seconds = 0;  // the wait before the next try after a failure
    double timeout_seconds = 0;   // what the next try waits for its answer
    std::string last_error;       // of the last failed try
  };
  /// All outboxes together: the counts summed, the failure of the outbox failing longest.
  Status status() const;
  /// One outbox's; an unknown name has an empty status.
  Status status(const std::string& outbox) const;

 private:
  /// One outbox's delivery.
  struct Lane {
    std::string name;
    Outbox* outbox = nullptr;
    Status status;                // under mutex_
    double backoff = 0;           // the limit of the next failure's wait
    double timeout = 0;           // what the next try waits for its answer
    std::size_t batch_limit = 0;  // lowered by a 413
    std::size_t split_left = 0;   // records of a halved batch not yet answered
    bool failing = false;         // the warning was given
    bool flushing = false;        // under mutex_: no lingering until the outbox is empty
    bool lingering = false;
    std::chrono::steady_clock::time_point waiting_since;
    std::mt19937_64 random;  // its own stream: the game's random choices stay reproducible
#ifdef __EMSCRIPTEN__
    ReportDelivery* owner = nullptr;
    long timer = 0;
#else
    HttpTransfer transfer;  // one connection, kept between batches
    std::thread thread;
#endif
  };

  /// Where outbox `name`'s batches go.
  std::string address_of(const std::string& name) const;
  /// Whether `lane` sends now, its `waiting` records not lingering any longer.
  bool ready(Lane& lane, std::size_t waiting);
  /// The POST of a batch of `lane`, whose ids it appends to `ids`.
  HttpRequest request_for(const Lane& lane, const std::vector<OutboxRecord>& batch,
                          std::vector<std::string>& ids) const;
  /// Takes the collector's answer to a batch, `seconds` after it was sent; returns the wait before
  /// the lane's next batch (0: straight on).
  double answered(Lane& lane, const HttpResponse& response, const std::vector<std::string>& ids,
                  double seconds);
  /// A try failed for `reason`; returns the wait, drawn at random under the lane's limit, or
  /// what the collector asked (`retry_after`, when not negative).
  double failed(Lane& lane, const std::string& reason, double retry_after);
  /// The records of a halved batch have been answered, `count` more of them.
  void split_answered(Lane& lane, std::size_t count);

  Log& log_;
  const std::string collector_;
  const Limits limits_;
  std::vector<std::unique_ptr<Lane>> lanes_;
  const std::atomic<bool>* const device_off_;
  mutable std::mutex mutex_;
#ifdef __EMSCRIPTEN__
  /// Sends the lane's next batch, or looks again after the idle time.
  void send_next(Lane& lane);
  /// The lane's next batch after `seconds`.
  void wait(Lane& lane, double seconds);
  static void on_timer(void* lane);

  MainThreadQueue unused_;  // the exchanges' work is done when they end, so nothing is posted here
  HttpClient http_{unused_};
#else
  void run(Lane& lane);
  /// Waits `seconds` or until stopped (or until `lane` is flushed, when `flush_wakes`); false when stopped.
  bool pause(const Lane& lane, double seconds, bool flush_wakes);

  const std::string no_proxy_;
  std::atomic<bool> stopping_{false};
  std::condition_variable wake_;
  std::condition_variable settled_;  // a lane ended an exchange
#endif
};

}  // namespace engine
