// Child process of the preference store's kill test: commits a stream of
// increasing values as fast as it can until it is killed, and reports each
// value on standard output (4 bytes, native order) once its commit returned.
//
//   prefs_commit_loop DIRECTORY FIRST_VALUE
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "CommitLoopKeys.h"
#include "platform/log/Log.h"
#include "platform/state/PreferenceStore.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  engine::Log log;
  log.add_sink(std::make_unique<engine::TerminalLog>());
  engine::PreferenceStore store(log);
  store.open(argv[1]);
  for (std::int32_t value = static_cast<std::int32_t>(std::strtol(argv[2], nullptr, 10));; ++value) {
    engine::commit_loop::store_round(store, value);
    if (!store.commit()) return 1;
    if (::write(STDOUT_FILENO, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) return 1;
  }
}
