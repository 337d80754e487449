#pragma once
// The preference store: 32-bit integers by exact, case-sensitive key, kept in
// the user's data directory. It is the game's save.
//
// Commits write a new file, fsync it, keep the previous good file as a backup
// and rename the new file over the old one, so that a crash or a kill at any
// moment leaves either the old or the new values on disk. A damaged file is set
// aside, the backup is used when it is good, a warning is logged, and the game
// goes on; so is anything that is not a regular file where the store reads or
// writes (a directory, a FIFO). The backup is a convenience: when it cannot be
// kept the save is still written. Nothing here throws or crashes on a bad disk
// or a bad file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/state/PreferenceFormat.h"

namespace engine {

class Log;

class PreferenceStore {
 public:
  explicit PreferenceStore(Log& log);
  ~PreferenceStore();

  /// Loads the store of `directory` (created when missing). Without a call, or
  /// with an empty path, the store lives in memory only.
  void open(const std::filesystem::path& directory);

  /// The stored value, or `default_value` when the key was never set.
  std::int32_t get_int(std::string_view key, std::int32_t default_value = 0) const;
  /// Stores the value; a key that is not valid UTF-8 cannot be saved and is refused with an error.
  void set_int(std::string_view key, std::int32_t value);
  /// True when the key holds a value, so that a stored default can be told from a missing one.
  bool has_key(std::string_view key) const;
  /// Every stored value, for tools that list the save.
  const PreferenceValues& values() const { return values_; }

  /// True when a value changed since the last successful commit.
  bool dirty() const { return dirty_; }
  /// Writes the values when something changed; false (and a logged error) when the disk refused.
  bool commit();
  /// Told the message of each refused commit that is logged (once per new error), so that a front end
  /// can say so where a player or a quiet run sees it.
  void set_failure_listener(std::function<void(const std::string& message)> listener) {
    failure_listener_ = std::move(listener);
  }
  /// How many refused commits were reported; grows by one each time the listener is told.
  int failures_reported() const { return failures_reported_; }

  /// The file the store lives in; empty when it lives in memory only.
  const std::filesystem::path& file() const { return file_; }
  /// The previous good file, kept by each commit and read when the file itself is damaged.
  std::filesystem::path backup_file() const;
  /// Where a commit writes before renaming over the file.
  std::filesystem::path temporary_file() const;

 private:
  struct Loaded;
  Loaded load(const std::filesystem::path& path) const;
  std::string set_aside(const std::filesystem::path& path) const;
  /// Removes what a commit left at one of its working paths; what cannot be removed (a directory) is set
  /// aside with a warning. True when the path is free.
  bool clear_path(const std::filesystem::path& path) const;
  /// Renames `from` over `to`, setting aside a directory that stands at `to`; false with `error` set.
  bool replace_with(const std::filesystem::path& from, const std::filesystem::path& to,
                    std::string& error) const;
  std::string write_files();
  std::string refresh_backup() const;

  Log& log_;
  std::filesystem::path directory_;
  std::filesystem::path file_;
  PreferenceValues values_;
  bool dirty_ = false;
  // The file on disk is one this store read or wrote whole, so it may become the backup.
  bool file_is_good_ = false;
  // The last refused commit, so that a disk that keeps refusing is reported once.
  std::string last_error_;
  // Likewise for a backup that cannot be kept.
  std::string last_backup_error_;
  std::function<void(const std::string&)> failure_listener_;
  int failures_reported_ = 0;
};

}  // namespace engine
