#include "platform/services/Settings.h"

#include <fstream>

namespace engine {

bool Settings::read(const std::filesystem::path& file, std::string& error) {
  values_ = nlohmann::json::object();
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot read the settings";
    return false;
  }
  nlohmann::json parsed = nlohmann::json::parse(in, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    error = file.string() + ": the settings must be a JSON object";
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

const nlohmann::json* Settings::value(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &*it;
}

}  // namespace engine
