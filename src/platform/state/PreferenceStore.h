#pragma once
// The preference store: 32-bit integers by exact, case-sensitive key, kept in
// the user's data directory.
//
// Commits write a new file, fsync it, keep the previous good file as a backup
// and rename the new file over the old one, so that a crash or a kill at any
// moment leaves either the old or the new values on disk. A damaged file is set
// aside, the backup is used when it is good, a warning is logged, and the game
// goes on.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Log;

class PreferenceStore {
 public:
  explicit PreferenceStore(Log& log);
  ~PreferenceStore();

  /// Loads the store of `directory` (created when missing). Without a call, or
  /// with an empty path, the store lives in memory only.
  void open(const std::filesystem::path& directory);

  std::int32_t get_int(std::string_view key, std::int32_t default_value = 0) const;
  void set_int(std::string_view key, std::int32_t value);
  bool has_key(std::string_view key) const;
  const std::map<std::string, std::int32_t, std::less<>>& values() const { return values_; }

  /// True when a value changed since the last commit.
  bool dirty() const { return dirty_; }
  /// Writes the values when something changed; false (and a logged error) when the disk refused.
  bool commit();

  /// The file the store lives in; empty when it lives in memory only.
  const std::filesystem::path& file() const { return file_; }
  std::filesystem::path backup_file() const;

 private:
  Log& log_;
  std::filesystem::path file_;
  std::map<std::string, std::int32_t, std::less<>> values_;
  bool dirty_ = false;
};

}  // namespace engine
