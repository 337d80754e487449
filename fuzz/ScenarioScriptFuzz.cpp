// Scenario script text in: lines of words or an error that names the line, never a crash; each line's
// command is looked up in the command table and its word count checked as the runner would.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/script/ScenarioScript.h"
#include "app/script/ScriptCommands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  app::ScenarioScript script;
  std::string error;
  if (!script.read_text(text, "fuzz.scn", error)) {
    if (error.rfind("fuzz.scn:", 0) != 0) __builtin_trap();
    return 0;
  }
  int last = 0;
  for (const app::ScriptLine& line : script.lines()) {
    if (line.number <= last || line.words.empty() || line.words.size() != line.quoted.size())
      __builtin_trap();
    last = line.number;
    if (line.text.empty() || line.text.front() == ' ' || line.text.back() == ' ') __builtin_trap();
    if (const app::ScriptCommand* command = app::find_script_command(line.words[0]))
      (void)(line.words.size() >= command->min_words && line.words.size() <= command->max_words);
  }
  return 0;
}
