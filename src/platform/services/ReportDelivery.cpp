/*
 * Holds the rules of delivery that do not depend on how a platform sends: when a lane's batch
 * goes, what its request holds and what the answer does to the lane. The sending loop calls
 * ready(), then request_for(), then answered() with the same ids, and waits the seconds that
 * answered() returns before the next batch. A lane's `status` and `flushing` are shared with
 * callers on other threads and are touched under mutex_. The rest of a lane's sending state, such
 * as its backoff, timeout and batch limit, belongs to its own loop and needs no lock.
 */
#include "platform/services/ReportDelivery.h"

#include <time.h>

#include <algorithm>
#include <cctype>

#include "platform/log/Log.h"
#include "platform/services/CollectorAddress.h"
#include "platform/services/Outbox.h"
#include "platform/services/RecordEnvelope.h"
#include "platform/services/Settings.h"

namespace engine {

namespace {

// Bodies below this gain too little from compression to pay for it.
constexpr std::size_t kGzipFromBytes = 1024;

// A value out of range is replaced, not clamped: a batch size of 20000 gives 50, not 10000. NaN
// fails both comparisons and so gives the fallback too.
double number_or(const Settings& settings, std::string_view key, double fallback, double low, double high) {
  const double value = settings.number(key, fallback);
  return value >= low && value <= high ? value : fallback;
}

// Seconds from now that a Retry-After value asks for: whole seconds or an HTTP date (the fixed
// form, the old RFC 850 one and asctime's); negative when it says neither.
double retry_after_seconds(const std::string& value) {
  if (value.empty()) return -1;
  // Ten digits or more count as 1e9, because std::stod throws on a number too large for a double.
  // failed() caps the wait in any case.
  if (std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); }))
    return value.size() > 9 ? 1e9 : std::stod(value);
  for (const char* format :
       {"%a, %d %b %Y %H:%M:%S GMT", "%A, %d-%b-%y %H:%M:%S GMT", "%a %b %e %H:%M:%S %Y"}) {
    std::tm parts{};
    const char* end = ::strptime(value.c_str(), format, &parts);
    // strptime stops where the format ends, so a date counts only when nothing is left after it;
    // otherwise the next format is tried.
    if (!end || *end) continue;
    // timegm reads the parts as UTC; mktime would shift them by the local time zone.
    const double at = static_cast<double>(::timegm(&parts));
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // A date already past gives 0, which still counts as an answer from the collector, unlike the
    // negative "says neither".
    return std::max(0.0, at - now);
  }
  return -1;
}

// The first line of an answer's body, short enough for a log line.
std::string first_line(const std::string& body) {
  // Without a line break find_first_of gives npos, and the minimum then leaves 200 characters.
  std::string line = body.substr(0, std::min(body.find_first_of("\r\n"), std::size_t{200}));
  return line.empty() ? "an empty answer" : "\"" + line + "\"";
}

}  // namespace

ReportDelivery::Limits ReportDelivery::Limits::from(const Settings& settings) {
  Limits limits;
  limits.batch_size = static_cast<std::size_t>(number_or(settings, "collector_batch_size", 50, 1, 10000));
  limits.first_retry_seconds = number_or(settings, "collector_first_retry_seconds", 1, 0.001, 3600);
  // The limit is raised to the first retry when it is set lower: a first retry of 120 with the
  // default limit of 60 gives a limit of 120.
  limits.retry_limit_seconds = std::max(
      limits.first_retry_seconds, number_or(settings, "collector_retry_limit_seconds", 60, 0.001, 86400));
  limits.timeout_seconds = number_or(settings, "collector_timeout_seconds", 10, 0.01, 600);
  limits.timeout_limit_seconds = std::max(
      limits.timeout_seconds, number_or(settings, "collector_timeout_limit_seconds", 60, 0.01, 3600));
  limits.idle_seconds = number_or(settings, "collector_poll_seconds", limits.idle_seconds, 0.001, 60);
  limits.linger_seconds = number_or(settings, "collector_linger_seconds", limits.linger_seconds, 0, 3600);
  limits.gzip = settings.flag("collector_gzip", true);
  // Connecting is part of the whole try, so a timeout of 2 seconds lowers the default connect
  // timeout of 3 to 2.
  limits.connect_timeout_seconds = std::min(limits.timeout_seconds, limits.connect_timeout_seconds);
  return limits;
}

ReportDelivery::Status ReportDelivery::status() const {
  std::lock_guard lock(mutex_);
  Status all;
  for (const auto& lane : lanes_) {
    const Status& s = lane->status;
    all.delivered += s.delivered;
    all.set_aside += s.set_aside;
    all.posts += s.posts;
    all.bytes_sent += s.bytes_sent;
    all.timeout_seconds = std::max(all.timeout_seconds, s.timeout_seconds);
    // The count, limit and wait are taken from the same lane, so that they describe one failure
    // together; on a tie the earlier lane stays.
    if (s.failures_in_a_row > all.failures_in_a_row) {
      all.failures_in_a_row = s.failures_in_a_row;
      all.backoff_seconds = s.backoff_seconds;
      all.retry_in_seconds = s.retry_in_seconds;
    }
    if (!s.last_error.empty() && (all.last_error.empty() || s.failures_in_a_row > 0))
      all.last_error = s.last_error;
  }
  return all;
}

ReportDelivery::Status ReportDelivery::status(const std::string& outbox) const {
  std::lock_guard lock(mutex_);
  for (const auto& lane : lanes_)
    if (lane->name == outbox) return lane->status;
  return {};
}

void ReportDelivery::flush() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex with which a waiting lane checks the flag, so a lane about to sleep
    // cannot miss the wake that follows.
    for (const auto& lane : lanes_) lane->flushing = true;
  }
#ifndef __EMSCRIPTEN__
  wake_.notify_all();
#endif
}

// The linger clock starts when records are first seen and runs until the outbox is found empty; a
// batch sent in between does not restart it. With the defaults, 10 records go 5 seconds after they
// were first seen, while 50 go at once.
bool ReportDelivery::ready(Lane& lane, std::size_t waiting) {
  const auto now = std::chrono::steady_clock::now();
  bool flushing;
  {
    std::lock_guard lock(mutex_);
    // An empty outbox ends the flush, and records that come later linger again.
    if (waiting == 0) lane.flushing = false;
    flushing = lane.flushing;
  }
  if (waiting == 0) {
    lane.lingering = false;
    return false;
  }
  if (!lane.lingering) {
    lane.lingering = true;
    lane.waiting_since = now;
  }
  return flushing || waiting >= lane.batch_limit ||
         std::chrono::duration<double>(now - lane.waiting_since).count() >= limits_.linger_seconds;
}

std::string ReportDelivery::address_of(const std::string& name) const {
  return collector_address(collector_, name);
}

// The ids follow the order of the lines in the body. answered() needs exactly these ids to remove
// or set aside what was sent, as the outbox may have grown meanwhile.
HttpRequest ReportDelivery::request_for(const Lane& lane, const std::vector<OutboxRecord>& batch,
                                        std::vector<std::string>& ids) const {
  HttpRequest request;
  request.url = address_of(lane.name);
  request.post = true;
  request.content_type = "application/x-ndjson";
  request.timeout_seconds = lane.timeout;
  request.connect_timeout_seconds = std::min(lane.timeout, limits_.connect_timeout_seconds);
  request.max_body_bytes = 64 * 1024;  // the answer is a short acknowledgement
  request.device_off = device_off_;
  for (const OutboxRecord& record : batch) {
    request.body += RecordEnvelope::sent_line(record);
    request.body += '\n';
    ids.push_back(record.id);
  }
  request.gzip = limits_.gzip && request.body.size() > kGzipFromBytes;
  return request;
}

// Restores the full batch size once as many records as the halved batch held are answered. From 50
// records a 413 sets split_left to 50 and the limit to 25; two answered batches of 25 bring
// split_left to 0 and the limit back to 50. The minimum keeps the unsigned count from wrapping
// when a batch is larger than what is left.
void ReportDelivery::split_answered(Lane& lane, std::size_t count) {
  if (lane.split_left == 0) return;
  lane.split_left -= std::min(lane.split_left, count);
  if (lane.split_left == 0) lane.batch_limit = limits_.batch_size;
}

double ReportDelivery::answered(Lane& lane, const HttpResponse& response, const std::vector<std::string>& ids,
                                double seconds) {
  // A failed exchange gets code 0, which skips the branches for answered codes and ends in
  // failed() below.
  const long code = response.error ? 0 : response.code;
  if (code >= 200 && code <= 299) {
    std::string error;
    const std::size_t removed = lane.outbox->remove_sent(ids, &error);
    split_answered(lane, ids.size());
    // A quick answer lets a timeout lengthened by slow ones come back down.
    if (seconds < lane.timeout / 4) lane.timeout = std::max(limits_.timeout_seconds, lane.timeout / 2);
    {
      std::lock_guard lock(mutex_);
      lane.status.delivered += removed;
      lane.status.timeout_seconds = lane.timeout;
    }
    if (!error.empty())
      return failed(lane, "the collector took " + std::to_string(ids.size()) + " records but " + error, -1);
    int failures;
    {
      std::lock_guard lock(mutex_);
      failures = lane.status.failures_in_a_row;
      lane.status.failures_in_a_row = 0;
      lane.status.retry_in_seconds = 0;
      lane.status.backoff_seconds = 0;
    }
    lane.backoff = limits_.first_retry_seconds;
    if (lane.failing)
      log_.info("report delivery of " + lane.name + " recovered after " + std::to_string(failures) +
                " failed tr" + (failures == 1 ? "y" : "ies"));
    lane.failing = false;
    return 0;
  }
  if (code == 413 && ids.size() > 1) {
    // Too large for the collector: halves, until one record alone is too large and is set aside.
    if (lane.split_left == 0) lane.split_left = ids.size();
    // Halves what was really sent, not the limit: 3 records sent under a limit of 50 give 1. A 413
    // for a single record falls through to the next branch.
    lane.batch_limit = std::max<std::size_t>(1, ids.size() / 2);
    return 0;
  }
  if (code >= 400 && code <= 499 && code != 408 && code != 425 && code != 429) {
    std::string error;
    const std::filesystem::path aside = lane.outbox->set_aside(ids, error);
    // An empty path means that nothing was set aside, so the batch counts as a failed try.
    if (aside.empty())
      return failed(lane,
                    "the collector refused " + std::to_string(ids.size()) + " records with HTTP " +
                        std::to_string(code) + " and they could not be set aside: " + error,
                    -1);
    split_answered(lane, ids.size());
    {
      std::lock_guard lock(mutex_);
      lane.status.set_aside += ids.size();
    }
    log_.warning("outbox " + lane.name + ": the collector refused " + std::to_string(ids.size()) +
                 " records with HTTP " + std::to_string(code) + " (" + first_line(response.body) +
                 "); set aside in " + aside.string());
    return 0;
  }
  if (response.timed_out) {
    // From 10 seconds, timeouts in a row give 20, 40 and then 60 with the default limits.
    lane.timeout = std::min(lane.timeout * 2, limits_.timeout_limit_seconds);
    // This lock must end with the block: failed() takes the same mutex, which is not recursive.
    std::lock_guard lock(mutex_);
    lane.status.timeout_seconds = lane.timeout;
  }
  return failed(lane,
                response.error ? response.error_text : "the collector answered HTTP " + std::to_string(code),
                response.error ? -1 : retry_after_seconds(response.header("retry-after")));
}

double ReportDelivery::failed(Lane& lane, const std::string& reason, double retry_after) {
  // The wait is drawn under the limit from before the doubling. With the defaults the limits run
  // 1, 2, 4, 8, 16, 32, 60.
  const double limit = lane.backoff;
  lane.backoff = std::min(lane.backoff * 2, limits_.retry_limit_seconds);
  // Full jitter: clients that failed together do not come back together.
  double wait = std::uniform_real_distribution<double>(0, limit)(lane.random);
  // The collector's time replaces the drawn one, with up to one first retry added so that clients
  // told the same time spread out. With the defaults, 30 gives 30 to 31 seconds and 120 gives 60.
  if (retry_after >= 0)
    wait = std::min(
        limits_.retry_limit_seconds,
        retry_after + std::uniform_real_distribution<double>(0, limits_.first_retry_seconds)(lane.random));
  {
    std::lock_guard lock(mutex_);
    ++lane.status.failures_in_a_row;
    lane.status.backoff_seconds = limit;
    lane.status.retry_in_seconds = wait;
    lane.status.last_error = reason;
  }
  if (!lane.failing)
    log_.warning("report delivery of " + lane.name + " is failing: " + reason +
                 "; the records stay in the outbox and are tried again");
  // Keeps the warning to one for a run of failures; answered() clears it when a batch gets
  // through.
  lane.failing = true;
  return wait;
}

}  // namespace engine
