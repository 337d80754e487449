#include "platform/log/FileLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <system_error>

#include "platform/log/Printable.h"

namespace engine {

namespace {

// How often the free space is asked: each check costs a call, and the log may run past the reserve by this.
constexpr std::uintmax_t kCheckEvery = 64 << 10;

std::string describe(int error) {
  return std::error_code(error, std::generic_category()).message();
}

std::optional<std::uintmax_t> file_system_free_space(int fd) {
  struct statvfs info {};
  if (::fstatvfs(fd, &info) != 0) return std::nullopt;
  return static_cast<std::uintmax_t>(info.f_bavail) * info.f_frsize;
}

}  // namespace

FileLog::FileLog(const std::filesystem::path& file, Limits limits) : file_(file), limits_(std::move(limits)) {
  if (!limits_.free_space) limits_.free_space = file_system_free_space;
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  if (open_file()) room_for(0, true);
}

FileLog::~FileLog() {
  if (fd_ >= 0) ::close(fd_);
}

std::filesystem::path FileLog::previous_file() const {
  std::filesystem::path previous = file_;
  previous += ".1";
  return previous;
}

bool FileLog::open_file() {
  // Non-blocking, so that a FIFO at the path fails at once (no reader) instead of waiting for one.
  fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd_ < 0) {
    say_once("cannot open log file " + file_.string() + ": " + describe(errno) +
             "; logging to the terminal only");
    return false;
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    say_once("cannot open log file " + file_.string() + ": not a regular file; logging to the terminal only");
    return false;
  }
  // Appends are atomic and never block on a regular file; the flag only mattered for opening.
  ::fcntl(fd_, F_SETFL, O_APPEND);
  size_ = static_cast<std::uintmax_t>(info.st_size);
  return true;
}

void FileLog::rotate() {
  ::close(fd_);
  fd_ = -1;
  if (::rename(file_.c_str(), previous_file().c_str()) != 0) {
    // Without the rename the file would only grow: start it again instead.
    say_once("cannot keep the previous log as " + previous_file().string() + ": " + describe(errno) +
             "; the log starts again");
    if (::truncate(file_.c_str(), 0) != 0) {
      say_once("cannot start the log file " + file_.string() + " again: " + describe(errno));
      return;
    }
  }
  open_file();
}

bool FileLog::room_for(std::size_t bytes, bool ask_now) {
  since_check_ += bytes;
  if (since_check_ < kCheckEvery && !ask_now) return !paused_;
  since_check_ = 0;
  const std::optional<std::uintmax_t> free = limits_.free_space(fd_);
  if (!free) return !paused_;
  if (!paused_ && *free < limits_.reserve_bytes) {
    paused_ = true;
    dropped_when_paused_ = dropped_;
    std::cerr << "warning: the disk holding " << printable(file_.string()) << " is nearly full ("
              << *free / 1024
              << " KiB free): the log stops until there is room, so that the save can still be written\n";
  } else if (paused_ && *free >= 2 * limits_.reserve_bytes) {
    // Twice the reserve, so that a disk at the edge does not switch the log on and off every check.
    paused_ = false;
    const std::string resumed = "log resumed: " + std::to_string(dropped_ - dropped_when_paused_) +
                                " lines were left out while the disk was nearly full\n";
    write_all(resumed);
  }
  return !paused_;
}

bool FileLog::write_all(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      say_once("cannot write the log file " + file_.string() + ": " + describe(errno) +
               "; lines are left out until it can be written again");
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  size_ += done;
  if (!last_problem_.empty()) last_problem_.clear();
  return true;
}

void FileLog::say_once(const std::string& problem) {
  if (problem == last_problem_) return;
  last_problem_ = problem;
  std::cerr << "warning: " << printable(problem) << '\n';
}

void FileLog::write(const LogRecord& record) {
  if (fd_ < 0) return;
  // Each line goes straight to the file: a crash or a kill must not lose the lines that explain it.
  // Made in the sink's own buffer, which keeps its memory from line to line.
  line_.clear();
  append_record(record, line_);
  line_ += '\n';
  const std::string& line = line_;
  if (!room_for(line.size())) {
    ++dropped_;
    return;
  }
  if (size_ > 0 && size_ + line.size() > limits_.max_bytes) {
    rotate();
    if (fd_ < 0) return;
  }
  if (!write_all(line)) ++dropped_;
}

}  // namespace engine
