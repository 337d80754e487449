/*
 * Splits script text into one ScriptLine for each line that holds at least one word. read_file
 * loads the file and passes its bytes to read_text, which walks each line character by character
 * and tracks whether it is inside a word or inside quotes. The words and quoted lists grow
 * together, so one index serves both. An unclosed quote stops the reading and leaves the lines
 * before it in lines_.
 */
#include "app/script/ScenarioScript.h"

#include <sstream>
#include <string_view>

#include "platform/io/RegularFile.h"

namespace app {

bool ScenarioScript::read_file(const std::filesystem::path& file, std::string& error) {
  const engine::FileText read = engine::read_regular_file(file);
  if (!read.ok()) {
    error = file.string() + ": cannot read the script: " + read.error;
    return false;
  }
  return read_text(read.bytes, file.string(), error);
}

bool ScenarioScript::read_text(const std::string& text, const std::string& name, std::string& error) {
  name_ = name;
  lines_.clear();
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    ScriptLine line;
    line.number = number;
    std::string word;
    bool in_word = false, in_quotes = false, was_quoted = false;
    std::size_t end_of_code = raw.size();
    for (std::size_t i = 0; i < raw.size(); ++i) {
      const char c = raw[i];
      if (in_quotes) {
        // A backslash escapes just a quote or another backslash. Before other characters it stays
        // in the word, so \n in quotes is kept as two characters.
        if (c == '\\' && i + 1 < raw.size() && (raw[i + 1] == '"' || raw[i + 1] == '\\')) {
          word += raw[++i];
        } else if (c == '"') {
          in_quotes = false;
        } else {
          word += c;
        }
        continue;
      }
      if (c == '#') {
        end_of_code = i;
        break;
      }
      if (c == ' ' || c == '\t') {
        if (in_word) {
          line.words.push_back(word);
          line.quoted.push_back(was_quoted);
          word.clear();
          in_word = was_quoted = false;
        }
        continue;
      }
      if (c == '"') {
        in_quotes = was_quoted = true;
      } else {
        word += c;
      }
      // An opening quote gets here too, so "" counts as an empty word.
      in_word = true;
    }
    if (in_quotes) {
      error = name + ":" + std::to_string(number) + ": unclosed quote";
      return false;
    }
    if (in_word) {
      line.words.push_back(word);
      line.quoted.push_back(was_quoted);
    }
    if (line.words.empty()) continue;
    // The code without its surrounding blanks, cut once: erasing blanks one at a time is quadratic.
    const std::string_view code = std::string_view(raw).substr(0, end_of_code);
    const std::size_t first = code.find_first_not_of(" \t");
    // At least one word was found, so both searches find a non-blank character.
    line.text = std::string(code.substr(first, code.find_last_not_of(" \t") + 1 - first));
    lines_.push_back(std::move(line));
  }
  return true;
}

}  // namespace app
