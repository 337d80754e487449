#pragma once
// The log file sink. It keeps the disk for the save: the file is capped
// (past `max_bytes` it is renamed to "<name>.1", replacing the one kept
// before, and a new file begins) and it stops writing while the disk holding
// it has less than `reserve_bytes` free, so that a nearly full disk still
// takes the save. Its own trouble (a file that cannot be opened or written,
// a nearly full disk) is said once on standard error, since it cannot be
// logged. Only a regular file is written: a FIFO or a directory at the path
// is refused, never waited on. The log calls it one line at a time under its
// lock, which is what makes it safe from any thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/log/Log.h"

namespace engine {

class FileLog : public LogSink {
 public:
  struct Limits {
    /// The file is rotated before a line would take it past this size.
    std::uintmax_t max_bytes = std::uintmax_t{2} << 20;
    /// Free space the log leaves to the save; below it, lines are dropped until space is back.
    std::uintmax_t reserve_bytes = std::uintmax_t{1} << 20;
    /// Free bytes on the disk of an open file; the file system's answer when empty (tests set their own).
    std::function<std::optional<std::uintmax_t>(int fd)> free_space;
  };

  explicit FileLog(const std::filesystem::path& file) : FileLog(file, Limits{}) {}
  FileLog(const std::filesystem::path& file, Limits limits);
  ~FileLog() override;
  FileLog(const FileLog&) = delete;
  FileLog& operator=(const FileLog&) = delete;

  void write(const LogRecord& record) override;
  bool is_open() const { return fd_ >= 0; }
  /// Where the previous file goes when this one is full.
  std::filesystem::path previous_file() const;
  /// Lines not written because the disk was nearly full or refused them.
  std::uint64_t dropped_lines() const { return dropped_; }

 private:
  bool open_file();
  void rotate();
  // Counts `bytes` towards the next free-space check (made now with `ask_now`); false while the log must
  // leave the rest of the disk to the save.
  bool room_for(std::size_t bytes, bool ask_now = false);
  bool write_all(const std::string& bytes);
  void say_once(const std::string& problem);

  std::filesystem::path file_;
  Limits limits_;
  std::string line_;  // the line being written
  int fd_ = -1;
  std::uintmax_t size_ = 0;
  std::uintmax_t since_check_ = 0;  // bytes written or dropped since the free space was last asked
  bool paused_ = false;
  std::uint64_t dropped_ = 0;
  std::uint64_t dropped_when_paused_ = 0;
  std::string last_problem_;
};

}  // namespace engine
