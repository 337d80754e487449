#pragma once
// Files that must survive a crash or a kill at any moment: read whole with a
// size limit, written and flushed to disk, and replaced by a rename so that the
// old or the new contents are on disk, never half of either.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct FileRead {
  int error = 0;  // errno of the failed call; ENOENT for a missing file
  bool too_large = false;
  std::string bytes;
};

/// The whole file, unless it is larger than `max_bytes`.
FileRead read_small_file(const std::filesystem::path& path, std::size_t max_bytes);
/// Writes `bytes` as the whole file and flushes it to disk; empty on success, else what went wrong.
std::string write_synced(const std::filesystem::path& path, std::string_view bytes);
/// Appends `bytes` to the file (created when missing) and flushes it to disk; empty on success.
std::string append_synced(const std::filesystem::path& path, std::string_view bytes);
/// Flushes a directory's entries, so that renames in it last through a power cut.
std::string sync_directory(const std::filesystem::path& directory);
/// Writes `bytes` beside `path`, flushes them and renames them over `path`; empty on success.
std::string replace_file(const std::filesystem::path& path, std::string_view bytes);
/// The text of an errno value.
std::string describe_errno(int error);

}  // namespace engine
