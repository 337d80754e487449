// The option table: the usage lines up every option's help at the column (a label too long for it
// gets one space), what a table does not know is refused or left over in order, a value that looks
// like an option is refused only when the table says so, and the first bad value stops the reading.
#include "platform/io/OptionTable.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using Values = OptionTable::Values;
using Unknown = OptionTable::Unknown;

struct Seen {
  bool flag = false;
  std::string value;
  std::vector<std::string> rest;
};

OptionTable table_of(Seen& seen, Values values, Unknown unknown) {
  OptionTable t(12, values, unknown);
  t.note("(none)", "nothing");
  t.flag({"--flag", "-f"}, "a flag", [&seen] { seen.flag = true; });
  t.value("--value", "A-LONG-NAME", "a word", "one value\nover two lines", [&seen](const std::string& v) {
    if (v == "bad") return std::string("--value refuses bad");
    seen.value = v;
    return std::string();
  });
  t.rest("--rest", "X...", "the rest",
         [&seen](std::vector<std::string> rest) { seen.rest = std::move(rest); });
  return t;
}

TEST(OptionTableTest, UsageLinesUpTheHelpOfEveryOption) {
  Seen seen;
  EXPECT_EQ(table_of(seen, Values::RefuseOptions, Unknown::Refuse).usage(),
            "  (none)    nothing\n"
            "  --flag, -f a flag\n"
            "  --value A-LONG-NAME one value\n"
            "            over two lines\n"
            "  --rest X... the rest\n");
}

TEST(OptionTableTest, ReadsArgumentsAsTheTableSays) {
  struct Case {
    std::string what;
    Values values;
    Unknown unknown;
    std::vector<std::string> args;
    bool ok;
    std::string error;              // when not ok
    std::vector<std::string> left;  // Unknown::Keep and ok: what is left of args
    std::string value;
    std::vector<std::string> rest;
  };
  const std::vector<Case> cases = {
      {"everything",
       Values::RefuseOptions,
       Unknown::Refuse,
       {"-f", "--value", "w", "--rest", "--flag", "x"},
       true,
       "",
       {},
       "w",
       {"--flag", "x"}},
      {"unknown refused",
       Values::RefuseOptions,
       Unknown::Refuse,
       {"-f", "--nope"},
       false,
       "unknown option --nope",
       {},
       "",
       {}},
      {"unknown kept in order",
       Values::RefuseOptions,
       Unknown::Keep,
       {"a", "--value", "w", "--nope", "b"},
       true,
       "",
       {"a", "--nope", "b"},
       "w",
       {}},
      {"missing value",
       Values::RefuseOptions,
       Unknown::Refuse,
       {"--value"},
       false,
       "--value needs a word",
       {},
       "",
       {}},
      {"option in the value's place",
       Values::RefuseOptions,
       Unknown::Refuse,
       {"--value", "--flag"},
       false,
       "--value needs a word, not the option --flag",
       {},
       "",
       {}},
      {"any value taken",
       Values::TakeAnything,
       Unknown::Refuse,
       {"--value", "--flag"},
       true,
       "",
       {},
       "--flag",
       {}},
      {"bad value stops",
       Values::RefuseOptions,
       Unknown::Keep,
       {"--value", "bad", "--value", "w"},
       false,
       "--value refuses bad",
       {"--value", "bad", "--value", "w"},
       "",
       {}},
  };
  for (const Case& c : cases) {
    Seen seen;
    std::vector<std::string> args = c.args;
    std::string error;
    EXPECT_EQ(table_of(seen, c.values, c.unknown).parse(args, error), c.ok) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    if (c.unknown == Unknown::Keep) {
      EXPECT_EQ(args, c.ok ? c.left : c.args) << c.what;
    }
    EXPECT_EQ(seen.value, c.value) << c.what;
    EXPECT_EQ(seen.rest, c.rest) << c.what;
  }
}

}  // namespace
}  // namespace engine
