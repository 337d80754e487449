#include "app/script/ScriptContext.h"

#include <algorithm>
#include <string_view>

#include "platform/input/Input.h"
#include "platform/log/Printable.h"

namespace app {

void ScriptContext::step_frame() {
  session_.step();
  for (engine::Key k : keys_to_release_) session_.engine()->input().key_released(k);
  keys_to_release_.clear();
}

void ScriptContext::press_key(engine::Key key) {
  session_.engine()->input().key_pressed(key);
  keys_to_release_.push_back(key);
}

void ScriptContext::launched() {
  log_mark_ = 0;
  keys_to_release_.clear();
}

ScriptOutcome ScriptContext::fail(const ScriptLine& line, const std::string& expected,
                                  const std::string& found) {
  // The words come from the script and what was found from the game's data: shown escaped, so that
  // they cannot move the terminal's cursor or start a line of their own.
  err_ << engine::printable(script_name_) << ":" << line.number << ": " << engine::printable(line.text)
       << "\n  expected: " << engine::printable(expected) << "\n  found:    " << engine::printable(found)
       << std::endl;
  return ScriptOutcome::Failed;
}

ScriptOutcome ScriptContext::error(const ScriptLine& line, const std::string& message) {
  // A message may list several lines (the reasons a launch failed); each is shown escaped.
  std::string shown;
  for (std::size_t start = 0; start <= message.size();) {
    const std::size_t end = std::min(message.find('\n', start), message.size());
    if (start > 0) shown += '\n';
    shown += engine::printable(std::string_view(message).substr(start, end - start));
    start = end + 1;
  }
  err_ << engine::printable(script_name_) << ":" << line.number << ": error: " << shown
       << "\n  in: " << engine::printable(line.text) << std::endl;
  return ScriptOutcome::ScriptError;
}

}  // namespace app
