/*
 * Reads regular files whole, refuses anything else with a short text, and takes stamps by which a
 * change can be noticed. The reader opens first and then asks about the open descriptor, so kind,
 * size and stamp belong to the file being read even if the path is replaced meanwhile. The
 * functions that only check a path use stat and share the same helpers, which keeps wording and
 * stamps alike.
 */
#include "platform/io/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>

namespace engine {

namespace {

std::string describe(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// Why a file of this mode is not read; empty for a regular file.
std::string kind_problem(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return "a directory, not a file";
  if (S_ISFIFO(mode)) return "a FIFO, not a file";
  if (S_ISSOCK(mode)) return "a socket, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
  return "not a regular file";
}

std::string open_problem(int error) {
  return error == ENOENT ? "no such file" : "cannot read: " + describe(error);
}

FileStamp stamp_of(const struct stat& st) {
  // Seconds and nanoseconds fold into one count: 2 s and 5 ns give 2000000005. The cast comes
  // before the multiplication so that the product is 64 bits wide.
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
          static_cast<std::uint64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
          static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

}  // namespace

FileText read_regular_file(const std::filesystem::path& file, std::size_t max_bytes) {
  FileText result;
  // Non-blocking, so that a FIFO opens at once (and is then refused) instead of waiting for a writer.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // ENOENT also covers a missing directory on the way and a link whose target is gone.
    result.missing = errno == ENOENT;
    result.error = open_problem(errno);
    return result;
  }
  struct stat info {};
  // Every outcome from here on falls through to the one close below, so an early return would leak
  // the descriptor.
  if (::fstat(fd, &info) != 0) {
    result.error = "cannot read: " + describe(errno);
  } else if (std::string kind = kind_problem(info.st_mode); !kind.empty()) {
    result.error = std::move(kind);
  } else if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) {
    result.error = "larger than " + std::to_string(max_bytes) + " bytes";
  } else {
    result.stamp = stamp_of(info);
    // The size is already within the limit here, and it only sets the first allocation; the loop
    // reads until the end of the file, whatever its length by then.
    result.bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    while (true) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      // A signal interrupted the call before it read anything, so it is simply repeated.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result.error = "cannot read: " + describe(errno);
        break;
      }
      if (n == 0) break;
      // A file that grows while it is read is still held to the limit.
      if (result.bytes.size() + static_cast<std::size_t>(n) > max_bytes) {
        result.error = "larger than " + std::to_string(max_bytes) + " bytes";
        break;
      }
      result.bytes.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  // A read that fails midway has already gathered some bytes; they are dropped so that a partial
  // text is not taken for the file.
  if (!result.ok()) result.bytes.clear();
  return result;
}

bool stamp_regular_file(const std::filesystem::path& file, FileStamp& stamp) {
  struct stat info {};
  // On failure the caller's stamp is left as it was.
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  stamp = stamp_of(info);
  return true;
}

std::int64_t system_clock_ns() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // Counted from the same epoch and in the same unit as stamp_of, so the two can be compared
  // directly.
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::string regular_file_problem(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return open_problem(errno);
  return kind_problem(info.st_mode);
}

}  // namespace engine
