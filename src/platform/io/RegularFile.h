#pragma once
// Reading the files the game is given (settings, build list, scenes, prefabs,
// scripts, the save): only regular files are read. A directory, a FIFO, a
// device or a socket in a file's place is refused with what it is, never
// opened in a way that could block start-up or read a stream without end.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

/// What the file system says of a file: which file it is, its size and the times of its last changes.
struct FileStamp {
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modified_ns = 0, changed_ns = 0;  // content, and content or metadata (never set by hand)
  bool operator==(const FileStamp&) const = default;
};

/// What reading a file found.
struct FileText {
  std::string bytes;
  /// The file's stamp as it was opened.
  FileStamp stamp;
  /// Empty when the file was read whole; else what is wrong, without the path ("a directory, not a file").
  std::string error;
  /// Nothing at all at the path, so that a first run can be told from a damaged one.
  bool missing = false;
  bool ok() const { return error.empty(); }
};

/// No file the game reads comes near this; anything larger is refused before it is read into memory.
inline constexpr std::size_t kMaxReadBytes = std::size_t{256} << 20;

/// Reads a whole regular file (a symbolic link to one counts as one); anything else is refused.
FileText read_regular_file(const std::filesystem::path& file, std::size_t max_bytes = kMaxReadBytes);

/// Empty when the path names a regular file (after links); else what is there instead, as
/// read_regular_file words it. Does not open the file.
std::string regular_file_problem(const std::filesystem::path& file);

/// The stamp of a regular file (after links); false when there is none. Does not open the file.
bool stamp_regular_file(const std::filesystem::path& file, FileStamp& stamp);
/// The system clock as file stamps count it, in nanoseconds.
std::int64_t system_clock_ns();

}  // namespace engine
