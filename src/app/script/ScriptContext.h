#pragma once
// What a running script carries from line to line, shared by the runner, the
// commands and the checks: the game session, the keys to let go after the next
// frame, how far `expect log` has read the log, and the one way a failed check
// or a script error is reported with its line.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/script/ScenarioScript.h"
#include "platform/input/Input.h"

namespace app {

/// How a line ended: it held, a check failed (exit 1), or the line cannot run as written (exit 2).
enum class ScriptOutcome { Ok, Failed, ScriptError };

class ScriptContext {
 public:
  ScriptContext(GameSession& session, std::ostream& out, std::ostream& err)
      : session_(session), out_(out), err_(err) {}

  GameSession& session() { return session_; }
  /// The running engine; commands that need the game run only once it is launched.
  engine::Engine& engine() { return *session_.engine(); }
  std::ostream& out() { return out_; }

  /// The name failures are reported under.
  void set_script_name(std::string name) { script_name_ = std::move(name); }
  const std::string& script_name() const { return script_name_; }

  /// One frame; the keys pressed for it are let go after it.
  void step_frame();
  /// A key that is down in the next frame only.
  void press_key(engine::Key key);
  /// The game was (re)started: the log and the keys start afresh.
  void launched();

  /// The first log sequence number `expect log` still looks at.
  std::uint64_t log_mark() const { return log_mark_; }
  void set_log_mark(std::uint64_t mark) { log_mark_ = mark; }

  /// Reports a check that does not hold (exit 1).
  ScriptOutcome fail(const ScriptLine& line, const std::string& expected, const std::string& found);
  /// Reports a line that cannot run as written (exit 2).
  ScriptOutcome error(const ScriptLine& line, const std::string& message);

 private:
  GameSession& session_;
  std::ostream& out_;
  std::ostream& err_;
  std::string script_name_;
  std::uint64_t log_mark_ = 0;
  std::vector<engine::Key> keys_to_release_;
};

}  // namespace app
