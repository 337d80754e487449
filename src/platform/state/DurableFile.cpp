#include "platform/state/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

std::string describe_errno(int error) {
  return std::error_code(error, std::generic_category()).message();
}

FileRead read_small_file(const fs::path& path, std::size_t max_bytes) {
  FileRead result;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    result.error = errno;
    return result;
  }
  struct stat info {};
  if (::fstat(fd, &info) == 0 && static_cast<std::size_t>(info.st_size) > max_bytes) {
    result.too_large = true;
    ::close(fd);
    return result;
  }
  char buffer[16384];
  while (true) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.error = errno;
      break;
    }
    if (n == 0) break;
    result.bytes.append(buffer, static_cast<std::size_t>(n));
    if (result.bytes.size() > max_bytes) {
      result.too_large = true;
      break;
    }
  }
  ::close(fd);
  return result;
}

namespace {

std::string write_all_synced(const fs::path& path, int flags, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644);
  if (fd < 0) return "cannot open " + path.string() + " for writing: " + describe_errno(errno);
  std::string error;
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot write " + path.string() + ": " + describe_errno(errno);
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (error.empty() && ::fsync(fd) != 0)
    error = "cannot flush " + path.string() + " to disk: " + describe_errno(errno);
  if (::close(fd) != 0 && error.empty()) error = "cannot close " + path.string() + ": " + describe_errno(errno);
  return error;
}

}  // namespace

std::string write_synced(const fs::path& path, std::string_view bytes) {
  return write_all_synced(path, O_TRUNC, bytes);
}

std::string append_synced(const fs::path& path, std::string_view bytes) {
  return write_all_synced(path, O_APPEND, bytes);
}

std::string sync_directory(const fs::path& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return "cannot open " + directory.string() + ": " + describe_errno(errno);
  std::string error;
  // Some file systems cannot sync a directory (EINVAL) and need not.
  if (::fsync(fd) != 0 && errno != EINVAL)
    error = "cannot flush " + directory.string() + " to disk: " + describe_errno(errno);
  ::close(fd);
  return error;
}

std::string replace_file(const fs::path& path, std::string_view bytes) {
  fs::path temporary = path;
  temporary += ".tmp";
  std::string error = write_synced(temporary, bytes);
  if (error.empty() && ::rename(temporary.c_str(), path.c_str()) != 0)
    error = "cannot rename " + temporary.string() + " to " + path.string() + ": " + describe_errno(errno);
  if (!error.empty()) {
    ::unlink(temporary.c_str());
    return error;
  }
  const fs::path directory = path.parent_path();
  return sync_directory(directory.empty() ? fs::path(".") : directory);
}

}  // namespace engine
