// Child process of the outbox's kill test: appends records as fast as it can
// until it is killed, and writes each record's id on standard output, one per
// line, once append has returned.
//
//   outbox_append_loop FILE
#include <unistd.h>

#include <string>

#include "platform/log/Log.h"
#include "platform/services/Clock.h"
#include "platform/services/Outbox.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  engine::Log log;
  log.add_sink(std::make_unique<engine::TerminalLog>());
  engine::SystemClock clock;
  engine::Outbox outbox(log, clock);
  outbox.open(argv[1]);
  // Records of different lengths, so that a cut can fall anywhere in a line.
  const std::string padding(300, 'p');
  for (unsigned long long n = 0;; ++n) {
    const std::string id = outbox.append({{"n", n}, {"padding", padding.substr(0, n % 300)}}) + '\n';
    if (::write(STDOUT_FILENO, id.data(), id.size()) != static_cast<ssize_t>(id.size())) return 1;
  }
}
