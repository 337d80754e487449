// What the envelope reads from outside: the install-id file of the data directory (whatever a disk or
// a person left there) and stored records of any older shape. A kept id is a well-formed one, and the
// same on the next start; a record is sent as a JSON object with its own id, in the current shape,
// and sending it again changes nothing.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzScratch.h"
#include "platform/log/Log.h"
#include "platform/services/Outbox.h"
#include "platform/services/RecordEnvelope.h"
#include "platform/state/DurableFile.h"

namespace {

const std::filesystem::path& data_dir() {
  static const FuzzScratch scratch("envelope-fuzz");
  return scratch.dir();
}

void check_install_id(const std::string& bytes) {
  if (!engine::write_synced(data_dir() / engine::RecordEnvelope::kInstallIdFile, bytes).empty()) return;
  engine::Log log;
  engine::RecordEnvelope first("headless");
  first.open(log, data_dir());
  if (!engine::RecordEnvelope::is_id(first.install_id())) __builtin_trap();
  std::string text = bytes;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (engine::RecordEnvelope::is_id(text) && first.install_id() != text) __builtin_trap();
  engine::RecordEnvelope second("headless");
  second.open(log, data_dir());
  if (second.install_id() != first.install_id()) __builtin_trap();
  if (second.fields()["install_id"] != first.install_id()) __builtin_trap();
}

void check_sent_line(const std::string& line) {
  engine::OutboxRecord record;
  record.line = line;
  record.fields = nlohmann::ordered_json::parse(line, nullptr, false);
  if (!record.fields.is_object()) return;  // the outbox sets such lines aside; they are never sent
  const std::string sent = engine::RecordEnvelope::sent_line(record);
  engine::OutboxRecord again;
  again.line = sent;
  again.fields = nlohmann::ordered_json::parse(sent, nullptr, false);
  if (!again.fields.is_object() || !again.fields.contains("schema")) __builtin_trap();
  if (record.fields.contains("id") && again.fields["id"] != record.fields["id"]) __builtin_trap();
  if (const auto parameters = again.fields.find("parameters");
      !record.fields.contains("schema") && parameters != again.fields.end() && parameters->is_array())
    __builtin_trap();
  if (engine::RecordEnvelope::sent_line(again) != sent) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  check_install_id(bytes);
  check_sent_line(bytes);
  return 0;
}
