/*
 * Carries the state that script lines share between frames, the keys waiting for release and the
 * log mark, and turns a failed check or a script error into a message with its line number plus
 * the matching outcome.
 */
#include "app/ScriptContext.h"
#include "platform/log/Printable.h"

namespace app {

void ScriptContext::step_frame() {
  session_.step();
  // The release follows the step, so a key from press_key() is down for one whole step before it
  // goes up.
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
  err_ << script_name_ << ":" << line.number << ": " << line.text << "\n  expected: " << expected
       << "\n  found:    " << found << std::endl;
  return ScriptOutcome::Failed;
}

ScriptOutcome ScriptContext::error(const ScriptLine& line, const std::string& message) {
  // The words come from the script: shown escaped, so that they cannot move the terminal's cursor.
  err_ << engine::printable(script_name_) << ":" << line.number << ": error: " << engine::printable(message)
       << "\n  in: " << engine::printable(line.text) << std::endl;
  return ScriptOutcome::ScriptError;
}

}  // namespace app
