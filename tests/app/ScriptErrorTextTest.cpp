// What a script's errors and failures show on the terminal: its words escaped, so that a control
// character in a script cannot move the cursor or start a line of its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../support/AppFixture.h"

namespace app {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class ScriptErrorTextTest : public AppFixture {
 protected:
  /// Runs one line, which must not hold, and gives what it wrote.
  std::string shown_for(const std::string& text) {
    err.str("");
    ScenarioScript script;
    std::string error;
    EXPECT_TRUE(script.read_text(text, "test", error)) << error;
    for (const ScriptLine& line : script.lines())
      EXPECT_NE(runner->execute(line, "test"), ScenarioRunner::Outcome::Ok);
    return err.str();
  }
};

TEST_F(ScriptErrorTextTest, WordsOfAScriptAreShownEscaped) {
  start();
  run("launch");
  const std::string unknown = shown_for("clear\x1b[2J screen\x07");
  EXPECT_THAT(unknown, HasSubstr("unknown command 'clear\\x1b[2J'"));
  EXPECT_THAT(unknown, HasSubstr("in: clear\\x1b[2J screen\\x07"));
  const std::string failed = shown_for("expect log \"a\x1b[31m line\"");
  EXPECT_THAT(failed, HasSubstr("a\\x1b[31m line"));
  for (const std::string& shown : {unknown, failed}) {
    EXPECT_THAT(shown, Not(HasSubstr("\x1b"))) << shown;
    EXPECT_THAT(shown, Not(HasSubstr("\x07"))) << shown;
  }
}

}  // namespace
}  // namespace app
