#include "devserver/Collector.h"

#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/state/DurableFile.h"

namespace devserver {

bool Collector::open(std::string& error) {
  std::lock_guard lock(mutex_);
  seen_.clear();
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return true;
  std::ifstream in(file_);
  if (!in) {
    error = file_.string() + ": cannot read the collected records";
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
    if (record.is_object() && record.contains("id") && record["id"].is_string())
      seen_.insert(record["id"].get<std::string>());
  }
  return true;
}

Collector::Answer Collector::accept(std::string_view batch) {
  std::vector<std::pair<std::string, std::string>> records;  // id, line
  std::size_t number = 0;
  while (!batch.empty()) {
    const std::size_t end = batch.find('\n');
    const std::string_view line = batch.substr(0, end);
    batch.remove_prefix(end == std::string_view::npos ? batch.size() : end + 1);
    ++number;
    if (line.empty()) continue;
    const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
    if (!record.is_object() || !record.contains("id") || !record["id"].is_string())
      return {400, "line " + std::to_string(number) + " is not a JSON object with a text \"id\"\n"};
    records.emplace_back(record["id"].get<std::string>(), std::string(line));
  }

  std::lock_guard lock(mutex_);
  std::string kept;
  std::vector<std::string> new_ids;
  std::unordered_set<std::string> in_batch;
  int duplicates = 0;
  for (const auto& [id, line] : records) {
    if (seen_.contains(id) || !in_batch.insert(id).second) {
      ++duplicates;
      continue;
    }
    kept += line;
    kept += '\n';
    new_ids.push_back(id);
  }
  if (!kept.empty()) {
    if (std::string error = engine::append_synced(file_, kept); !error.empty()) return {500, error + "\n"};
  }
  seen_.insert(new_ids.begin(), new_ids.end());
  const nlohmann::json answer = {{"accepted", new_ids.size()}, {"duplicates", duplicates}};
  return {200, answer.dump() + "\n"};
}

}  // namespace devserver
