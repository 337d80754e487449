#pragma once
// Runs a scenario script against a headless game session, line by line: each
// line's command is looked up in the command table (ScriptCommands.h) and run.
// Exit codes: 0 when every check holds, 1 at the first failed check (the line,
// what was expected and what was found are printed), 2 for a script error
// (unknown command, a reference that finds nothing, a bad operator), always
// with the line number.
#include <ostream>
#include <string>

#include "app/GameSession.h"
#include "app/script/ScenarioScript.h"
#include "app/script/ScriptContext.h"

namespace app {

class ScenarioRunner {
 public:
  ScenarioRunner(GameSession& session, std::ostream& out, std::ostream& err, bool trace)
      : context_(session, out, err), trace_(trace) {}

  /// Runs a whole script; returns the exit code.
  int run(const ScenarioScript& script);

  using Outcome = ScriptOutcome;
  /// Runs one line (for drivers that generate their lines as they go, such as autoplay);
  /// failures are reported under `source` as the script's name.
  Outcome execute(const ScriptLine& line, const std::string& source);

 private:
  Outcome execute(const ScriptLine& line);
  void trace(const ScriptLine& line);

  ScriptContext context_;
  bool trace_;
};

}  // namespace app
