// Child process of the delivery's kill tests. With "append" it appends records
// to two outboxes while they are delivered, writing "OUTBOX ID" on standard
// output for each record once it is on disk (a disk that refuses keeps records
// in memory, and they are said when a later append writes them), until it is
// killed. With
// "drain" it only delivers, and exits 0 once both outboxes are empty (1 if that
// takes over a minute).
//
//   report_delivery_loop DIR COLLECTOR append|drain
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/log/Log.h"
#include "platform/services/Clock.h"
#include "platform/services/Outbox.h"
#include "platform/services/ReportDelivery.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::string dir = argv[1], mode = argv[3];
  engine::Log log;
  log.add_sink(std::make_unique<engine::TerminalLog>());
  engine::SystemClock clock;
  engine::Outbox analytics(log, clock), attribution(log, clock);
  analytics.open(dir + "/analytics.jsonl");
  attribution.open(dir + "/attribution.jsonl");
  engine::ReportDelivery::Limits limits;
  limits.batch_size = 7;
  limits.first_retry_seconds = 0.005;
  limits.retry_limit_seconds = 0.05;
  limits.idle_seconds = 0.002;
  limits.linger_seconds = 0;
  engine::ReportDelivery delivery(log, argv[2], limits,
                                  {{"analytics", &analytics}, {"attribution", &attribution}});
  if (mode == "drain") {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (analytics.size() + attribution.size() > 0) {
      if (std::chrono::steady_clock::now() > give_up) return 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 0;
  }
  for (engine::Outbox* outbox : {&analytics, &attribution})
    outbox->set_on_stored(
        [name = outbox == &analytics ? "analytics " : "attribution "](const std::string& id) {
          const std::string line = name + id + '\n';
          if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            std::_Exit(1);
        });
  for (unsigned long long n = 0;; ++n) {
    (n % 3 == 2 ? attribution : analytics).append({{"n", n}});
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
}
