#pragma once
// Reading scene and prefab files: whole files as text, and JSON parsing that
// names the line and column of a fault instead of throwing.
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

/// What the file system says of a file: which file it is, its size and the times of its last changes.
struct FileStamp {
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modified_ns = 0, changed_ns = 0;  // content, and content or metadata (never set by hand)
  bool operator==(const FileStamp&) const = default;
};

/// Reads a whole regular file; false when it cannot be read. `stamp`, when given, receives the file's stamp.
bool read_text_file(const std::filesystem::path& file, std::string& text, FileStamp* stamp = nullptr);
/// The stamp of a regular file; false when there is none.
bool stamp_file(const std::filesystem::path& file, FileStamp& stamp);
/// The system clock as file stamps count it, in nanoseconds.
std::int64_t system_clock_ns();

/// Parses JSON; on a fault returns false with "bad JSON at line L, column C: what" in `error`.
bool parse_json(const std::string& text, nlohmann::json& out, std::string& error);

}  // namespace engine
