#pragma once
// A scenario script read into lines of words. Words are separated by spaces;
// "double quotes" keep spaces (with \" and \\ inside); # starts a comment.
#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct ScriptLine {
  int number = 0;    // 1-based line in the file
  std::string text;  // as written, without the comment
  std::vector<std::string> words;
  std::vector<bool> quoted;  // per word: written in quotes
};

class ScenarioScript {
 public:
  /// Reads a script; false with `error` ("file:line: message") on an unreadable file or an unclosed quote.
  bool read_file(const std::filesystem::path& file, std::string& error);
  bool read_text(const std::string& text, const std::string& name, std::string& error);

  const std::string& name() const { return name_; }
  const std::vector<ScriptLine>& lines() const { return lines_; }

 private:
  std::string name_;
  std::vector<ScriptLine> lines_;
};

}  // namespace app
