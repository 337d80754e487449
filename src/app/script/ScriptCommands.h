#pragma once
// The commands of the script language, one row each in one table: the name,
// how it is written (the "usage:" of its errors), how many words it takes,
// whether it needs a running game, what it runs, and the README's examples of
// it. The runner looks every line up here, and the README's list of commands
// is this table as script_reference() writes it.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "app/script/ScriptContext.h"

namespace app {

struct ScriptCommand {
  std::string_view name;
  /// How the command is written, e.g. "frames N".
  std::string_view usage;
  /// How many words the line has, the command included; a line outside these gets "usage: ...".
  std::size_t min_words, max_words;
  /// False only for what can run before the game is started (launch).
  bool needs_game;
  /// Whether it may run once the game has quit: only what looks at what the game left behind does.
  bool after_quit;
  ScriptOutcome (*run)(ScriptContext&, const ScriptLine&);
  /// Lines for the README's list ("code  # comment"); the checks' own lines stand in for `expect`'s.
  std::string_view examples;
};

/// Every command, in the README's order.
std::span<const ScriptCommand> script_commands();
/// The command of that name, or nullptr.
const ScriptCommand* find_script_command(std::string_view name);
/// Reports "usage: ..." of the line's command (a script error).
ScriptOutcome usage_error(ScriptContext& context, const ScriptLine& line);
/// The README's list of commands, one or more example lines each, comments aligned.
std::string script_reference();

}  // namespace app
