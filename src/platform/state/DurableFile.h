#pragma once
// File operations that say what went wrong instead of throwing, and that make
// what they wrote last through a kill or a power cut: written whole, flushed,
// the directory flushed after a rename. The preference store and the outboxes
// keep their files with these (and read them with platform/io/RegularFile.h).
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// The message of an errno value.
std::string error_text(int error);

/// Writes `bytes` to `fd` whole, retrying short writes; empty on success, else the errno message.
std::string write_all(int fd, std::string_view bytes);

/// Creates or truncates `path`, writes `bytes` and flushes them to disk. Empty on success,
/// else what went wrong, naming the file.
std::string write_synced(const std::filesystem::path& path, std::string_view bytes);

/// Flushes a directory, so that renames and new files in it survive a power cut. Empty on success.
std::string sync_directory(const std::filesystem::path& directory);

/// Writes `bytes` beside `path`, flushes them and renames them over `path`, so that the old or
/// the new contents are on disk, never half of either. Empty on success.
std::string replace_file(const std::filesystem::path& path, std::string_view bytes);

/// Appends `bytes` to `path` (created when missing) and flushes them to disk. Empty on success.
std::string append_synced(const std::filesystem::path& path, std::string_view bytes);

/// `path` with `suffix` appended to its file name.
std::filesystem::path with_suffix(const std::filesystem::path& path, std::string_view suffix);

}  // namespace engine
