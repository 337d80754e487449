#pragma once
// Deployment settings (web addresses, service keys and ids, the simulated ad
// network's behaviour) from config/settings.json or the file given with
// --config. Values are never written to the log: some are keys.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Settings {
 public:
  /// Reads a settings file: a JSON object in a regular file. False with `error` set (naming the file and
  /// what is wrong) when it cannot be read or is not an object; the settings are then empty and every
  /// lookup answers its default.
  bool read(const std::filesystem::path& file, std::string& error);
  /// The same for text already read; `name` stands for the file in the error.
  bool parse(std::string_view text, const std::string& name, std::string& error);

  /// A text setting, or `fallback` when it is missing or not text.
  std::string text(std::string_view key, std::string_view fallback = {}) const;
  /// A number setting, or `fallback` when it is missing or not a number.
  double number(std::string_view key, double fallback = 0) const;
  /// A bool setting, or `fallback` when it is missing or not a bool.
  bool flag(std::string_view key, bool fallback) const;
  /// A list of texts (entries that are not text are left out).
  std::vector<std::string> texts(std::string_view key) const;
  bool has(std::string_view key) const { return values_.contains(key); }
  /// Sets one value over what the file said (a command-line override, a test's settings).
  void set(const std::string& key, nlohmann::json value) { values_[key] = std::move(value); }
  /// The raw value of a setting, for checks that must tell a missing value from a malformed one; nullptr
  /// when missing.
  const nlohmann::json* value(std::string_view key) const;

 private:
  nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace engine
