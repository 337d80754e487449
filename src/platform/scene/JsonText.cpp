#include "platform/scene/JsonText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace engine {

namespace {

// The library's own tree builder, told not to throw, keeping the byte offset
// and the text of the first fault. Every fault, the number overflow included,
// arrives here with its offset; the exceptions the library would throw do not
// carry one for all of them.
class OffsetKeepingParser : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
 public:
  explicit OffsetKeepingParser(nlohmann::json& root) : json_sax_dom_parser(root, false) {}

  template <class Exception>
  bool parse_error(std::size_t offset, const std::string& last_token, const Exception& ex) {
    offset_ = offset;
    what_ = ex.what();
    return json_sax_dom_parser::parse_error(offset, last_token, ex);
  }

  std::size_t offset() const { return offset_; }
  const std::string& what() const { return what_; }

 private:
  std::size_t offset_ = 0;
  std::string what_;
};

/// The library's message without its "[json.exception...] " tag and its own position.
std::string fault_text(const std::string& what) {
  std::string s = what;
  if (!s.empty() && s.front() == '[') {
    const std::size_t end = s.find("] ");
    if (end != std::string::npos) s.erase(0, end + 2);
  }
  if (s.rfind("parse error", 0) == 0) {
    const std::size_t colon = s.find(": ");
    if (colon != std::string::npos) s.erase(0, colon + 2);
  }
  return s;
}

}  // namespace

namespace {

FileStamp stamp_of(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
          static_cast<std::uint64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
          static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

}  // namespace

std::int64_t system_clock_ns() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

bool stamp_file(const std::filesystem::path& file, FileStamp& stamp) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  stamp = stamp_of(st);
  return true;
}

bool read_text_file(const std::filesystem::path& file, std::string& text, FileStamp* stamp) {
  // Opened without blocking, so that a pipe or device where a file should be cannot hold the game up; only
  // a regular file is read.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok && stamp) *stamp = stamp_of(st);
  if (ok) {
    // In one read for the size the file has; a file that grows meanwhile is read to its end all the same.
    // The string's memory is reused when it has room already.
    text.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t used = 0;
    for (;;) {
      if (used == text.size()) text.resize(text.size() * 2);
      const ssize_t n = ::read(fd, text.data() + used, text.size() - used);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ok = false;
      if (n <= 0) break;
      used += static_cast<std::size_t>(n);
    }
    text.resize(used);
  }
  ::close(fd);
  return ok;
}

bool parse_json(const std::string& text, nlohmann::json& out, std::string& error) {
  out = nlohmann::json();
  OffsetKeepingParser parser(out);
  nlohmann::json::sax_parse(text, &parser);
  if (!parser.is_errored()) return true;
  // The offset counts characters read, the faulty one included.
  const std::size_t end = std::min(parser.offset(), text.size());
  std::size_t line = 1;
  std::size_t column = 0;
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 0;
    } else {
      ++column;
    }
  }
  if (parser.offset() > text.size()) ++column;  // the fault is the end of the text
  error = "bad JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
          fault_text(parser.what());
  out = nlohmann::json();
  return false;
}

}  // namespace engine
