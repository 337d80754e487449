// What the delivery does with each kind of collector answer: which batches are
// delivered, which are set aside for good, which are tried again and after how
// long; that one outbox the collector refuses holds back no other; and what a
// batch costs on the wire (one connection, gzip, lingering until full).
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

#include "../../support/Eventually.h"
#include "../../support/LogLines.h"
#include "../../support/ScratchDirectory.h"
#include "OutboxIds.h"
#include "ScriptedCollector.h"
#include "platform/log/Log.h"
#include "platform/services/Clock.h"
#include "platform/services/Outbox.h"
#include "platform/services/ReportDelivery.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Answer = ScriptedCollector::Answer;

/// An HTTP date `seconds` from now, as a collector writes it in Retry-After.
std::string http_date_in(int seconds) {
  const std::time_t at = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) + seconds;
  std::tm parts{};
  gmtime_r(&at, &parts);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
  return text;
}

/// Answers every connection with bytes that are not HTTP, and counts the connections.
class NotHttpServer {
 public:
  NotHttpServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size);
    ::listen(fd_, 16);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
      for (;;) {
        const int client = ::accept(fd_, nullptr, nullptr);
        if (client < 0) return;
        char request[4096];
        [[maybe_unused]] const ssize_t got = ::read(client, request, sizeof request);
        const char garbage[] = "SSH-2.0-OpenSSH\r\n\x01\x02\x03\r\n\r\n";
        [[maybe_unused]] const ssize_t sent = ::write(client, garbage, sizeof garbage - 1);
        ::close(client);
        ++connections_;
      }
    });
  }
  ~NotHttpServer() {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }
  int connections() const { return connections_; }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::atomic<int> connections_{0};
  std::thread thread_;
};

ReportDelivery::Limits quick() {
  ReportDelivery::Limits limits;
  limits.batch_size = 4;
  limits.first_retry_seconds = 0.2;
  limits.retry_limit_seconds = 2.5;
  limits.timeout_seconds = 1;
  limits.timeout_limit_seconds = 2;
  limits.idle_seconds = 0.005;
  limits.linger_seconds = 0;
  return limits;
}

TEST(CollectorAnswersTest, EachAnswerDeliversSetsAsideOrRetriesItsBatchAtTheRightTime) {
  enum class Then { Delivered, SetAside, Halved, Retried };
  struct Row {
    const char* name = "";
    std::vector<Answer> answers;  // to the first batches; 200 after them
    Then then = Then::Delivered;
    double min_wait = 0, max_wait = 0;  // between the first try and the second, when retried
    double timeout = 1;
    std::optional<Answer> always;  // every answer, in place of the script
    int date_in_seconds = -1;      // the first answer's Retry-After is the date this far from when it is sent
  };
  // Waits drawn under the first limit (0.2 s) may be anywhere from nothing to it; the slack is the
  // exchange itself on a loaded machine.
  constexpr double kSlack = 0.3;
  const auto answer = [](int status, std::string body = "", std::string retry_after = "") {
    Answer a;
    a.status = status;
    a.body = std::move(body);
    a.retry_after = std::move(retry_after);
    return a;
  };
  const auto row = [](const char* name, std::vector<Answer> answers, Then then, double min_wait = 0,
                      double max_wait = 0) {
    Row r;
    r.name = name;
    r.answers = std::move(answers);
    r.then = then;
    r.min_wait = min_wait;
    r.max_wait = max_wait;
    return r;
  };
  Row dated = row("503 with Retry-After as an HTTP date", {answer(503)}, Then::Retried, 0.95, 2.2 + kSlack);
  dated.date_in_seconds = 2;
  Answer dropped;
  dropped.drop = true;
  Row slow = row("slow past the timeout, every time", {}, Then::Retried, 0.3, 0.5 + kSlack);
  slow.timeout = 0.3;
  slow.always = answer(200, "{}");
  slow.always->delay_seconds = 0.45;
  const std::vector<Row> rows = {
      row("200", {answer(200)}, Then::Delivered),
      row("204 without a body", {answer(204)}, Then::Delivered),
      row("200 whose body is not what a collector says", {answer(200, "<html><body>502 Bad Gateway")},
          Then::Delivered),
      row("400", {answer(400, "line 1 is not a JSON object with a text \"id\"\nmore")}, Then::SetAside),
      row("404", {answer(404, "no such outbox")}, Then::SetAside),
      row("413", {answer(413, "too large")}, Then::Halved),
      row("408", {answer(408)}, Then::Retried, 0, 0.2 + kSlack),
      row("425", {answer(425)}, Then::Retried, 0, 0.2 + kSlack),
      row("429 without Retry-After", {answer(429)}, Then::Retried, 0, 0.2 + kSlack),
      row("429 with Retry-After in seconds", {answer(429, "slow down", "1")}, Then::Retried, 0.95,
          1.2 + kSlack),
      dated,
      row("503 with a Retry-After beyond the retry limit", {answer(503, "", "3600")}, Then::Retried, 2.45,
          2.5 + kSlack),
      row("500", {answer(500, "oops")}, Then::Retried, 0, 0.2 + kSlack),
      row("503", {answer(503)}, Then::Retried, 0, 0.2 + kSlack),
      row("a dropped connection", {dropped}, Then::Retried, 0, 0.2 + kSlack),
      slow,
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScratchDirectory dir;
    Log log;
    ManualClock clock;
    Outbox outbox(log, clock);
    outbox.open(dir / "analytics.jsonl");
    for (int n = 0; n < 4; ++n) outbox.append({{"n", n}});
    const std::vector<std::string> ids = ids_of(outbox.records());
    ScriptedCollector collector;
    std::vector<Answer> answers = row.answers;
    if (row.date_in_seconds >= 0) answers[0].retry_after = http_date_in(row.date_in_seconds);
    collector.script("analytics", answers);
    if (row.always) collector.always("analytics", *row.always);
    ReportDelivery::Limits limits = quick();
    limits.timeout_seconds = row.timeout;
    ReportDelivery delivery(log, collector.url(), limits, {{"analytics", &outbox}});

    ASSERT_TRUE(eventually([&] { return outbox.size() == 0; })) << "the outbox never emptied";
    // Everything the batch is owed is done once the outbox is empty: a set-aside file is written first.
    const std::vector<ScriptedCollector::Post> posts = collector.posts();
    ASSERT_FALSE(posts.empty());
    const fs::path refused = dir / "analytics.refused-1.jsonl";
    switch (row.then) {
      case Then::Delivered:
        EXPECT_EQ(posts.size(), 1u);
        EXPECT_EQ(collector.taken("analytics"), ids);
        EXPECT_FALSE(fs::exists(refused));
        EXPECT_THAT(log_lines(log, LogLevel::Warning), IsEmpty());
        EXPECT_TRUE(eventually([&] { return delivery.status().delivered == 4; }));
        break;
      case Then::SetAside: {
        ASSERT_TRUE(eventually([&] { return delivery.status().set_aside == 4; }));
        EXPECT_EQ(posts.size(), 1u) << "a final answer is not tried again";
        std::vector<std::string> aside;
        for (const OutboxRecord& r : [&] {
               Outbox copy(log, clock);
               copy.open(refused);
               return copy.records();
             }())
          aside.push_back(r.id);
        EXPECT_EQ(aside, ids) << "the batch is set aside whole, in order";
        EXPECT_THAT(
            log_lines(log, LogLevel::Warning),
            ElementsAre(AllOf(HasSubstr("analytics"), HasSubstr("HTTP " + std::to_string(posts[0].status)),
                              HasSubstr(row.answers[0].body.substr(0, row.answers[0].body.find('\n'))),
                              HasSubstr(refused.string()))));
        EXPECT_EQ(delivery.status().failures_in_a_row, 0);
        // The next batch goes on.
        const std::string later = outbox.append({{"n", 4}});
        ASSERT_TRUE(
            eventually([&] { return collector.taken("analytics") == std::vector<std::string>{later}; }));
        break;
      }
      case Then::Halved:
        ASSERT_EQ(posts.size(), 3u);
        EXPECT_EQ(posts[0].ids, ids);
        EXPECT_EQ(posts[1].ids, std::vector<std::string>(ids.begin(), ids.begin() + 2));
        EXPECT_EQ(posts[2].ids, std::vector<std::string>(ids.begin() + 2, ids.end()));
        EXPECT_EQ(collector.taken("analytics"), ids);
        EXPECT_FALSE(fs::exists(refused));
        break;
      case Then::Retried: {
        ASSERT_GE(posts.size(), 2u);
        EXPECT_EQ(posts[1].ids, posts[0].ids) << "the same batch again";
        const double wait = std::chrono::duration<double>(posts[1].at - posts[0].at).count();
        EXPECT_GE(wait, row.min_wait);
        EXPECT_LE(wait, row.max_wait);
        EXPECT_FALSE(fs::exists(refused));
        EXPECT_THAT(log_lines(log, LogLevel::Warning),
                    ElementsAre(HasSubstr("report delivery of analytics is failing")));
        EXPECT_TRUE(eventually([&] {
          return !log_lines(log, LogLevel::Info).empty() && delivery.status().failures_in_a_row == 0;
        }));
        EXPECT_THAT(log_lines(log, LogLevel::Info),
                    ElementsAre(HasSubstr("report delivery of analytics recovered")));
        if (row.always) {
          EXPECT_EQ(posts.size(), 2u) << "the second try waited long enough for the slow answer";
          EXPECT_EQ(delivery.status().timeout_seconds, 0.6);
        }
        break;
      }
    }
  }
}

TEST(CollectorAnswersTest, AnAnswerThatIsNotHttpIsTriedAgainWithGrowingWaitsAndTheRecordsStay) {
  ScratchDirectory dir;
  Log log;
  ManualClock clock;
  Outbox outbox(log, clock);
  outbox.open(dir / "analytics.jsonl");
  for (int n = 0; n < 3; ++n) outbox.append({{"n", n}});
  NotHttpServer server;
  ReportDelivery::Limits limits = quick();
  limits.first_retry_seconds = 0.01;
  limits.retry_limit_seconds = 0.04;
  ReportDelivery delivery(log, server.url(), limits, {{"analytics", &outbox}});
  ASSERT_TRUE(eventually([&] { return delivery.status().failures_in_a_row >= 5; }));
  EXPECT_EQ(outbox.size(), 3u);
  EXPECT_GE(server.connections(), 5);
  EXPECT_EQ(delivery.status().backoff_seconds, 0.04);
  EXPECT_THAT(log_lines(log, LogLevel::Warning),
              ElementsAre(HasSubstr("report delivery of analytics is failing")))
      << "one warning, not one a try";
}

TEST(CollectorAnswersTest, AnOutboxTheCollectorRefusesHoldsBackNoOtherAndItsNextBatchesGoOn) {
  ScratchDirectory dir;
  Log log;
  ManualClock clock;
  Outbox analytics(log, clock), attribution(log, clock);
  analytics.open(dir / "analytics.jsonl");
  attribution.open(dir / "attribution.jsonl");
  for (int n = 0; n < 8; ++n) analytics.append({{"n", n}});
  for (int n = 0; n < 6; ++n) attribution.append({{"n", n}});
  const std::vector<std::string> expected = ids_of(attribution.records());
  ScriptedCollector collector;
  Answer refuse;
  refuse.status = 400;
  refuse.body = "bad batch";
  collector.always("analytics", refuse);
  ReportDelivery delivery(log, collector.url(), quick(),
                          {{"analytics", &analytics}, {"attribution", &attribution}});
  // The outbox empties as a batch is set aside; its count and warning follow.
  ASSERT_TRUE(eventually([&] {
    return analytics.size() + attribution.size() == 0 && delivery.status().set_aside == 8 &&
           delivery.status().delivered == 6;
  }));
  EXPECT_EQ(collector.taken("attribution"), expected);
  EXPECT_TRUE(fs::exists(dir / "analytics.refused-1.jsonl"));
  EXPECT_TRUE(fs::exists(dir / "analytics.refused-2.jsonl")) << "each refused batch on its own";
  EXPECT_EQ(delivery.status("analytics").set_aside, 8u);
  EXPECT_EQ(delivery.status("attribution").delivered, 6u);
  EXPECT_EQ(log_lines(log, LogLevel::Warning).size(), 2u);
}

TEST(CollectorAnswersTest, BatchesShareOneConnectionGoCompressedAndLingerUntilFullOrFlushed) {
  ScratchDirectory dir;
  Log log;
  ManualClock clock;
  Outbox outbox(log, clock);
  outbox.open(dir / "analytics.jsonl");
  const std::string padding(400, 'p');
  for (int n = 0; n < 12; ++n) outbox.append({{"n", n}, {"padding", padding}});
  ScriptedCollector collector;
  ReportDelivery::Limits limits = quick();
  limits.linger_seconds = 30;
  {
    ReportDelivery delivery(log, collector.url(), limits, {{"analytics", &outbox}});
    // Three full batches go at once; over a kibibyte each, compressed; over one connection.
    ASSERT_TRUE(eventually([&] { return outbox.size() == 0; }));
    const std::vector<ScriptedCollector::Post> posts = collector.posts();
    ASSERT_EQ(posts.size(), 3u);
    for (const auto& post : posts) {
      EXPECT_EQ(post.encoding, "gzip");
      EXPECT_EQ(post.remote_port, posts[0].remote_port) << "a new connection for a batch";
    }
    EXPECT_LT(delivery.status().bytes_sent, 12u * 400 / 4) << "compressed";

    // A batch that is not full lingers, and goes at once when flushed.
    const std::string small = outbox.append({{"n", 12}});
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(outbox.size(), 1u) << "sent before it lingered";
    delivery.flush();
    ASSERT_TRUE(eventually([&] { return outbox.size() == 0; }));
    EXPECT_EQ(collector.posts().back().ids, std::vector<std::string>{small});
    EXPECT_EQ(collector.posts().back().encoding, "") << "small bodies go as they are";
  }
  // Without gzip every body goes as it is.
  limits.gzip = false;
  for (int n = 0; n < 4; ++n) outbox.append({{"n", n}, {"padding", padding}});
  ReportDelivery plain(log, collector.url(), limits, {{"analytics", &outbox}});
  ASSERT_TRUE(eventually([&] { return outbox.size() == 0; }));
  EXPECT_EQ(collector.posts().back().encoding, "");
  EXPECT_GT(plain.status().bytes_sent, 4u * 400);
}

}  // namespace
}  // namespace engine
