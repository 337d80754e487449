#include "platform/json/JsonText.h"

#include <algorithm>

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
