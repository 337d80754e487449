// The script language's tables against what is written about them: the README's
// list of commands is the tables' own, and every example in it is a line the
// runner accepts as written.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/script/ScenarioScript.h"
#include "app/script/ScriptChecks.h"
#include "app/script/ScriptCommands.h"

namespace app {
namespace {

// The fenced block after "Commands, one example each" in the README.
std::string readme_commands() {
  std::ifstream in(BARBER_README);
  std::stringstream text;
  text << in.rdbuf();
  const std::string readme = text.str();
  const std::size_t heading = readme.find("Commands, one example each");
  if (heading == std::string::npos) return "(no list of commands in the README)";
  const std::size_t open = readme.find("```\n", heading);
  const std::size_t close = readme.find("```\n", open + 4);
  if (open == std::string::npos || close == std::string::npos) return "(the list is not a fenced block)";
  return readme.substr(open + 4, close - open - 4);
}

TEST(ScriptLanguageTest, TheReadmeListsTheCommandsAsTheTablesDo) {
  EXPECT_EQ(readme_commands(), script_reference())
      << "Put this between the fences after \"Commands, one example each\" in README.md:\n"
      << script_reference();
}

TEST(ScriptLanguageTest, EveryExampleIsALineTheRunnerTakes) {
  ScenarioScript script;
  std::string error;
  ASSERT_TRUE(script.read_text(script_reference(), "reference", error)) << error;
  std::vector<std::string> commands_shown, checks_shown;
  for (const ScriptLine& line : script.lines()) {
    const ScriptCommand* command = find_script_command(line.words[0]);
    ASSERT_NE(command, nullptr) << line.text;
    EXPECT_GE(line.words.size(), command->min_words) << line.text;
    EXPECT_LE(line.words.size(), command->max_words) << line.text;
    commands_shown.push_back(line.words[0]);
    if (line.words[0] == "expect") checks_shown.push_back(line.words[1]);
  }
  for (const ScriptCommand& c : script_commands())
    EXPECT_NE(std::count(commands_shown.begin(), commands_shown.end(), c.name), 0)
        << c.name << " has no example";
  for (const CheckKind& k : check_kinds())
    EXPECT_NE(std::count(checks_shown.begin(), checks_shown.end(), k.name), 0) << k.name << " has no example";
}

}  // namespace
}  // namespace app
