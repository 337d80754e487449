/*
 * Holds one JSON object of settings and answers typed lookups from it. read loads a file and hands
 * its text to parse; both empty values_ first, so a failure leaves nothing of an earlier load, and
 * values put in with set are lost as well. A lookup that finds another type does not report it: it
 * gives the fallback, or for texts an empty list.
 */
#include "platform/services/Settings.h"

#include "platform/io/RegularFile.h"

namespace engine {

bool Settings::read(const std::filesystem::path& file, std::string& error) {
  values_ = nlohmann::json::object();
  FileText read = read_regular_file(file);
  if (!read.ok()) {
    error = file.string() + ": cannot read the settings: " + read.error;
    return false;
  }
  return parse(read.bytes, file.string(), error);
}

bool Settings::parse(std::string_view text, const std::string& name, std::string& error) {
  values_ = nlohmann::json::object();
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    error = name + ": the settings must be a JSON object";
    return false;
  }
  values_ = std::move(parsed);
  return true;
}

std::string Settings::text(std::string_view key, std::string_view fallback) const {
  const auto it = values_.find(key);
  return it != values_.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}

double Settings::number(std::string_view key, double fallback) const {
  const auto it = values_.find(key);
  // Whole numbers count too: 5 is read as 5.0, while the text "5" gives the fallback.
  return it != values_.end() && it->is_number() ? it->get<double>() : fallback;
}

bool Settings::flag(std::string_view key, bool fallback) const {
  const auto it = values_.find(key);
  return it != values_.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::vector<std::string> Settings::texts(std::string_view key) const {
  std::vector<std::string> out;
  const auto it = values_.find(key);
  if (it == values_.end() || !it->is_array()) return out;
  for (const auto& v : *it)
    if (v.is_string()) out.push_back(v.get<std::string>());
  return out;
}

// A key set to null gives a pointer to that null, not nullptr. The pointer leads into values_, so
// it must not be kept across a read or parse.
const nlohmann::json* Settings::value(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &*it;
}

}  // namespace engine
