/*
 * Keeps newline-separated JSON records in one append-only file per outbox and uses an in-memory
 * set of ids per outbox to drop repeats. open() rebuilds those sets from the files, so it has to
 * succeed before accept() can recognise records from an earlier run. accept() checks the whole
 * batch first, then filters, appends and remembers the new ids under the mutex that guards the
 * sets and the files.
 */
#include "devserver/Collector.h"

#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/io/RegularFile.h"
#include "platform/state/DurableFile.h"

namespace devserver {

namespace {

constexpr const char* kExtension = ".jsonl";

/// The record's id, or nullptr when the line is not a JSON object with a text "id".
const std::string* id_of(const nlohmann::json& record) {
  // A line that fails to parse comes here as a discarded value, which is not an object either. The
  // pointer returned below points into `record` and lasts only as long as it does.
  if (!record.is_object()) return nullptr;
  const auto it = record.find("id");
  return it != record.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

}  // namespace

bool Collector::is_outbox_name(std::string_view name) {
  // With no dot or slash allowed, the name plus the extension stays a single file name inside the
  // directory.
  if (name.empty() || name.size() > 40) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  return true;
}

bool Collector::open(std::string& error) {
  std::lock_guard lock(mutex_);
  seen_.clear();
  std::error_code ec;
  std::filesystem::create_directories(directory_, ec);
  if (ec) {
    error = "cannot create " + directory_.string() + ": " + ec.message();
    return false;
  }
  for (const auto& entry : std::filesystem::directory_iterator(directory_, ec)) {
    const std::filesystem::path& file = entry.path();
    if (file.extension() != kExtension || !is_outbox_name(file.stem().string())) continue;
    auto& ids = seen_[file.stem().string()];
    // Records already kept that cannot be read would be kept a second time: refuse to start instead.
    const engine::FileText text = engine::read_regular_file(file);
    if (!text.ok()) {
      error = "cannot read " + file.string() + ": " + text.error;
      return false;
    }
    for (std::string_view rest = text.bytes; !rest.empty();) {
      const std::size_t end = rest.find('\n');
      // On a last line without a newline `end` is npos, so substr takes all that remains and the
      // loop then ends.
      const std::string_view line = rest.substr(0, end);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
      if (const std::string* id = id_of(record)) ids.insert(*id);
    }
  }
  // A directory that could not be opened gives an empty loop, and its error shows up here.
  if (ec) {
    error = "cannot read " + directory_.string() + ": " + ec.message();
    return false;
  }
  return true;
}

Collector::Answer Collector::accept(std::string_view outbox, std::string_view batch) {
  if (!is_outbox_name(outbox)) return {404, "no such outbox\n"};
  std::vector<std::pair<std::string, std::string_view>> records;  // id, line
  std::size_t number = 0;
  while (!batch.empty()) {
    const std::size_t end = batch.find('\n');
    const std::string_view line = batch.substr(0, end);
    batch.remove_prefix(end == std::string_view::npos ? batch.size() : end + 1);
    ++number;
    if (line.empty()) continue;
    const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
    const std::string* id = id_of(record);
    if (!id) return {400, "line " + std::to_string(number) + " is not a JSON object with a text \"id\"\n"};
    // An event's parameters are one object, as a column store takes them; a list would lose its values there.
    if (const auto parameters = record.find("parameters");
        parameters != record.end() && !parameters->is_object())
      return {400, "line " + std::to_string(number) + ": \"parameters\" is not an object\n"};
    records.emplace_back(*id, line);
  }

  // Held from the id check to the insert, so two batches with the same id cannot both find it new.
  std::lock_guard lock(mutex_);
  auto& seen = seen_[std::string(outbox)];
  std::string kept;
  std::vector<std::string> new_ids;
  std::unordered_set<std::string> in_batch;
  int duplicates = 0;
  for (const auto& [id, line] : records) {
    // With b already seen, a batch of a, b, a keeps the first a and answers 1 accepted, 2
    // duplicates.
    if (seen.contains(id) || !in_batch.insert(id).second) {
      ++duplicates;
      continue;
    }
    kept.append(line);
    kept += '\n';
    new_ids.push_back(id);
  }
  if (!kept.empty()) {
    const std::filesystem::path file = directory_ / (std::string(outbox) + kExtension);
    if (std::string error = engine::append_synced(file, kept); !error.empty()) return {500, error + "\n"};
  }
  // Ids are remembered only after the append succeeded; a batch answered with 500 can be sent
  // again without being taken for repeats.
  seen.insert(new_ids.begin(), new_ids.end());
  const nlohmann::json answer = {{"accepted", new_ids.size()}, {"duplicates", duplicates}};
  return {200, answer.dump() + "\n"};
}

}  // namespace devserver
