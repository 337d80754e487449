/*
 * Runs parsed script lines against the game session, either a whole script through run or one line
 * at a time under a given source name. Both ways lead to the private execute, which looks up the
 * command by the line's first word, checks that it may run now, and hands it the shared context.
 */
#include "app/script/ScenarioRunner.h"

#include <cstdio>

#include "app/script/ScriptCommands.h"
#include "platform/services/AppServices.h"

namespace app {

// Stops at the first line that is not Ok: 1 means a failed line, 2 an error in the script.
int ScenarioRunner::run(const ScenarioScript& script) {
  context_.set_script_name(script.name());
  for (const ScriptLine& line : script.lines()) {
    if (trace_) trace(line);
    const Outcome outcome = execute(line);
    if (outcome == Outcome::Failed) return 1;
    if (outcome == Outcome::ScriptError) return 2;
  }
  context_.out() << "PASS " << context_.script_name() << std::endl;
  return 0;
}

ScenarioRunner::Outcome ScenarioRunner::execute(const ScriptLine& line, const std::string& source) {
  context_.set_script_name(source);
  if (trace_) trace(line);
  // This overload does its own tracing, because the private one prints none.
  return execute(line);
}

void ScenarioRunner::trace(const ScriptLine& line) {
  engine::Engine* engine = context_.session().engine();
  // Before launch there is no clock, so the stamp shows zero.
  const double t = engine ? engine->time().time() : 0.0;
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "[%10.4f] ", t);
  context_.out() << stamp << line.number << ": " << line.text << std::endl;
}

ScenarioRunner::Outcome ScenarioRunner::execute(const ScriptLine& line) {
  const ScriptCommand* command = find_script_command(line.words[0]);
  if (!command) return context_.error(line, "unknown command '" + line.words[0] + "'");
  if (command->needs_game && !context_.session().engine())
    return context_.error(line, "the game is not running: start it with launch");
  // A game that quit runs no more frames, as a closed app would not; what it left behind can still be
  // checked.
  if (command->needs_game && !command->after_quit && context_.session().engine()->app().quit_requested())
    return context_.error(line, "the game has quit: launch starts it again");
  // The counts include the command word itself.
  if (line.words.size() < command->min_words || line.words.size() > command->max_words)
    return usage_error(context_, line);
  return command->run(context_, line);
}

}  // namespace app
