// Reading scenario scripts into lines of words: quotes, comments and blanks, and big input that must be
// read in one pass.
#include "app/script/ScenarioScript.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace app {
namespace {

using ::testing::ElementsAre;

TEST(ScenarioScriptTest, LinesAreSplitIntoWordsWithQuotesAndCommentsAndBlanksAroundTheCode) {
  ScenarioScript script;
  std::string error;
  ASSERT_TRUE(
      script.read_text("  launch ShaveGamePlay  \n"
                       "\n"
                       "# only a comment\n"
                       "\texpect text A.b == \"two words\"   # and a comment\r\n"
                       "set pref \"a \\\"b\\\" \\\\c\" 3\n",
                       "t.scn", error))
      << error;
  ASSERT_EQ(script.lines().size(), 3u);
  const ScriptLine& first = script.lines()[0];
  EXPECT_EQ(first.number, 1);
  EXPECT_EQ(first.text, "launch ShaveGamePlay");
  EXPECT_THAT(first.words, ElementsAre("launch", "ShaveGamePlay"));
  const ScriptLine& second = script.lines()[1];
  EXPECT_EQ(second.number, 4);
  EXPECT_EQ(second.text, "expect text A.b == \"two words\"");
  EXPECT_THAT(second.words, ElementsAre("expect", "text", "A.b", "==", "two words"));
  EXPECT_THAT(second.quoted, ElementsAre(false, false, false, false, true));
  EXPECT_THAT(script.lines()[2].words, ElementsAre("set", "pref", "a \"b\" \\c", "3"));

  EXPECT_FALSE(script.read_text("frames 1\nexpect text A.b == \"open\n", "t.scn", error));
  EXPECT_EQ(error, "t.scn:2: unclosed quote");
}

// Blanks were once erased one at a time: a line of a mebibyte of them took seconds.
TEST(ScenarioScriptTest, AMebibyteOfBlanksAroundALineIsReadInOnePass) {
  const std::string blanks(1 << 20, ' ');
  ScenarioScript script;
  std::string error;
  ASSERT_TRUE(script.read_text(
      blanks + "frames 30" + blanks + "\n" + blanks + "\n" + std::string(1 << 20, '\t') + "seconds 2",
      "big.scn", error))
      << error;
  ASSERT_EQ(script.lines().size(), 2u);
  EXPECT_EQ(script.lines()[0].text, "frames 30");
  EXPECT_THAT(script.lines()[0].words, ElementsAre("frames", "30"));
  EXPECT_EQ(script.lines()[1].text, "seconds 2");
  EXPECT_EQ(script.lines()[1].number, 3);
}

}  // namespace
}  // namespace app
