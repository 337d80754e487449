// Outbox file bytes in, as a kill or a bad disk could leave them: opening keeps every whole record (the
// newest, past a small limit), sets the rest aside; after a sender takes the first half, a second opening
// finds exactly the records left, or, where the input repeats an id, some of the taken ones again before
// them, never fewer.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzScratch.h"
#include "platform/log/Log.h"
#include "platform/services/Clock.h"
#include "platform/services/Outbox.h"

namespace {

std::filesystem::path scratch() {
  static const FuzzScratch scratch("outbox-fuzz");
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
  std::vector<engine::OutboxRecord> all, kept;
  {
    engine::Outbox outbox(log, clock);
    // A small limit, so that inputs reach the dropping of the oldest records too.
    outbox.set_limit_bytes(8192);
    outbox.open(file);
    for (const engine::OutboxRecord& r : outbox.records())
      if (!engine::is_outbox_line(r.line)) __builtin_trap();
    outbox.append({{"type", "after"}});  // a record added after the damage is kept too
    all = kept = outbox.records();
    // A sender takes the first half; the next opening starts after it.
    std::vector<std::string> taken;
    for (std::size_t i = 0; i < kept.size() / 2; ++i) taken.push_back(kept[i].id);
    if (outbox.remove_sent(taken) != taken.size()) __builtin_trap();
    kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(taken.size()));
  }
  engine::Outbox again(log, clock);
  again.set_limit_bytes(8192);
  again.open(file);
  const std::vector<engine::OutboxRecord> reread = again.records();
  if (reread.size() < kept.size() || reread.size() > all.size()) __builtin_trap();
  const std::size_t skipped = all.size() - reread.size();
  if (reread.size() > kept.size()) {
    bool repeated = false;  // the last taken id stands earlier in the file too
    for (std::size_t i = 0; i + 1 < all.size() - kept.size(); ++i)
      repeated = repeated || all[i].id == all[all.size() - kept.size() - 1].id;
    if (!repeated) __builtin_trap();
  }
  for (std::size_t i = 0; i < reread.size(); ++i)
    if (reread[i].line != all[skipped + i].line) __builtin_trap();
  return 0;
}
