// Outbox file bytes in, as a kill or a bad disk could leave them: opening keeps every whole record, sets
// the rest aside, and a second opening finds exactly the records the first kept.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log/Log.h"
#include "platform/services/Clock.h"
#include "platform/services/Outbox.h"

namespace {

// A folder of its own for the run, in memory where the machine has a RAM disk: every append is flushed, and
// on a disk that is the whole cost. Removed when the run ends.
class Scratch {
 public:
  Scratch() {
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "outbox-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) __builtin_trap();
    dir_ = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

std::filesystem::path scratch() {
  static const Scratch scratch;
  return scratch.dir();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path dir = scratch();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    std::filesystem::remove_all(entry, ec);
  const std::filesystem::path file = dir / "outbox.jsonl";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  engine::Log log;
  engine::ManualClock clock;
  std::vector<engine::OutboxRecord> kept;
  {
    engine::Outbox outbox(log, clock);
    outbox.open(file);
    kept = outbox.records();
    for (const engine::OutboxRecord& r : kept)
      if (!engine::is_outbox_line(r.line)) __builtin_trap();
    outbox.append({{"type", "after"}});  // a record added after the damage is kept too
  }
  engine::Outbox again(log, clock);
  again.open(file);
  const std::vector<engine::OutboxRecord> reread = again.records();
  if (reread.size() != kept.size() + 1) __builtin_trap();
  for (std::size_t i = 0; i < kept.size(); ++i)
    if (reread[i].line != kept[i].line) __builtin_trap();
  return 0;
}
