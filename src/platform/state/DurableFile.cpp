/*
 * Wraps the POSIX file calls so that a failure comes back as text and an empty string means
 * success. Writing and appending share one helper that opens, writes, flushes and closes;
 * replacing a file writes a temporary one first, renames it over the target and then flushes the
 * directory.
 */
#include "platform/state/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

std::string error_text(int error) {
  return std::error_code(error, std::generic_category()).message();
}

std::string write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    // A signal arrived before any byte was written, so the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return error_text(errno);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

namespace {

/// Opens `path` for writing with `mode` (truncating or appending), writes all of `bytes` and flushes them
/// to disk; `opening` names the open in its error ("create", "open").
std::string write_and_sync(const std::filesystem::path& path, int mode, const char* opening,
                           std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | mode | O_CLOEXEC, 0644);
  if (fd < 0) return std::string("cannot ") + opening + " " + path.string() + ": " + error_text(errno);
  std::string error;
  if (std::string failed = write_all(fd, bytes); !failed.empty())
    error = "cannot write " + path.string() + ": " + failed;
  if (error.empty() && ::fsync(fd) != 0)
    error = "cannot flush " + path.string() + " to disk: " + error_text(errno);
  // Closes even after a failure, so that the descriptor does not leak; the first error is the one
  // reported.
  if (::close(fd) != 0 && error.empty()) error = "cannot close " + path.string() + ": " + error_text(errno);
  return error;
}

}  // namespace

std::string write_synced(const std::filesystem::path& path, std::string_view bytes) {
  return write_and_sync(path, O_TRUNC, "create", bytes);
}

std::string sync_directory(const std::filesystem::path& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return "cannot open " + directory.string() + ": " + error_text(errno);
  std::string error;
  // Some file systems cannot sync a directory (EINVAL) and need not.
  if (::fsync(fd) != 0 && errno != EINVAL)
    error = "cannot flush " + directory.string() + " to disk: " + error_text(errno);
  ::close(fd);
  return error;
}

std::string replace_file(const std::filesystem::path& path, std::string_view bytes) {
  // The temporary file stands in the same directory because rename() cannot cross file systems.
  const std::filesystem::path temporary = with_suffix(path, ".tmp");
  std::string error = write_synced(temporary, bytes);
  if (error.empty() && ::rename(temporary.c_str(), path.c_str()) != 0)
    error = "cannot rename " + temporary.string() + " to " + path.string() + ": " + error_text(errno);
  if (!error.empty()) {
    ::unlink(temporary.c_str());
    return error;
  }
  // The rename has already happened here, so an error from this last flush comes back with the new
  // contents in place. A bare file name has an empty parent, for which "." stands.
  const std::filesystem::path directory = path.parent_path();
  return sync_directory(directory.empty() ? std::filesystem::path(".") : directory);
}

std::string append_synced(const std::filesystem::path& path, std::string_view bytes) {
  // A failure part-way can leave some of the bytes at the end of the file.
  return write_and_sync(path, O_APPEND, "open", bytes);
}

std::filesystem::path with_suffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += suffix;
  return result;
}

}  // namespace engine
