// The command line: every option checks its value and names itself in its error, --help lists every
// option, and what the game is given where it expects a file (a directory, a FIFO, an empty name) ends
// in a clear message, never a crash or a hang.
#include "app/AppOptions.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "../support/ChildProcess.h"
#include "../support/ScratchDirectory.h"
#include "app/desktop/DesktopOptions.h"
#include "platform/state/PreferenceFormat.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The command line taken apart as main() does: desktop options first, the rest for the app.
bool parse(std::vector<std::string> args, std::string& error) {
  // args is a copy, so the caller's list stays as it was. The name fills the place of argv[0],
  // which lets callers pass only the options themselves.
  args.insert(args.begin(), "barbershop");
  DesktopOptions desktop;
  // A refused desktop option ends the parse here with its message in error, and the app's own
  // parser does not run.
  if (!DesktopOptions::extract(args, desktop, error)) return false;
  // These pointers lead into the strings of args, so args must not grow or change between here and
  // the end of options.parse.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  AppOptions options;
  return options.parse(static_cast<int>(argv.size()), argv.data(), error);
}

// Gives each test one path of each kind: a regular file, a folder and a FIFO. They are really
// created, because the options look at what stands on the disk.
class AppOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::write_bytes(file, "{}");
    fs::create_directory(folder);
    // A plain open of a FIFO for reading waits for a writer, and none ever comes here, so an
    // option that opened it without looking would hang the test. If mkfifo fails, the test body
    // does not run.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  }
  // Declared before the three paths because members are initialised in this order and each path is
  // built from dir.
  engine::ScratchDirectory dir;
  const std::string file = (dir / "file.json").string();
  const std::string folder = (dir / "folder").string();
  const std::string fifo = (dir / "fifo").string();
};

struct OptionCase {
  std::string option;
  std::vector<std::string> good;  // values that are taken (none: a switch)
  std::vector<std::string> bad;   // values that are refused
};

TEST_F(AppOptionsTest, EveryOptionChecksItsValueAndNamesItselfInItsError) {
  // Never created: --data-dir takes such a path, while --config and --script refuse it.
  const std::string missing = (dir / "missing").string();
  // Number ranges are tested on both sides of their limits. --frames takes 1 and 100000000 but
  // refuses 0 and 100000001; --seed takes 18446744073709551615, the largest 64-bit unsigned value,
  // and refuses the next one.
  const std::vector<OptionCase> cases = {
      {"--headless", {}, {}},
      {"--quiet", {}, {}},
      {"--trace", {}, {}},
      {"--draw", {}, {}},
      {"--dev", {}, {}},
      {"--print-reports", {}, {}},
      {"--setting", {"privacy_page=https://x.example/p", "fill=0.5", "empty="}, {"novalue", "=5", ""}},
      {"--help", {}, {}},
      {"--describe", {}, {}},
      {"--frames", {"1", "600", "100000000"}, {"0", "-1", "x", "1.5", "100000001", " 5", ""}},
      {"--frame-time",
       {"0.001", "0.0166667", "0.1"},
       {"1e-9", "0", "-0.01", "0.5", "1", "nan", "inf", "x", ""}},
      {"--seed", {"0", "18446744073709551615"}, {"-1", "x", "1.5", "18446744073709551616", ""}},
      {"--data-dir", {folder, missing}, {"", file, fifo}},
      {"--scenes", {BARBER_SCENES}, {"", missing, file}},
      {"--config", {file}, {"", folder, fifo, missing}},
      {"--scene", {"ShaveGamePlay", file}, {""}},
      {"--script", {file}, {"", folder, fifo, missing}},
      {"--autoplay", {"1", "100000"}, {"0", "100001", "-2", "x", ""}},
      {"--validate", {file}, {}},
      {"--windowed", {"1280x720", "160x120"}, {"10x10", "1280", "x720", "axb", ""}},
      {"--fullscreen", {}, {}},
      {"--screenshot", {(dir / "shot.png").string()}, {"", (dir / "missing" / "shot.png").string()}},
  };
  // Gathers the options that have a row, to be compared with the help text after the loop.
  std::set<std::string> covered;
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.option);
    covered.insert(c.option);
    std::string error;
    if (c.good.empty()) {
      EXPECT_TRUE(parse({c.option}, error)) << error;
    }
    for (const std::string& v : c.good) EXPECT_TRUE(parse({c.option, v}, error)) << v << ": " << error;
    for (const std::string& v : c.bad) {
      // Cleared so that a message left by the value before cannot pass for this one's.
      error.clear();
      EXPECT_FALSE(parse({c.option, v}, error)) << "'" << v << "' was taken";
      // The space ends the name: without it, an error about --scenes would also satisfy the row
      // for --scene.
      EXPECT_THAT(error, StartsWith(c.option + " ")) << "'" << v << "'";
    }
    // A value can be absent in two ways: the option comes last, or another option follows it.
    // Switches take no value, and --validate is exempt from both checks.
    if (!c.good.empty() && c.option != "--validate") {
      error.clear();
      EXPECT_FALSE(parse({c.option}, error));
      EXPECT_THAT(error, StartsWith(c.option + " needs "));
      error.clear();
      EXPECT_FALSE(parse({c.option, "--quiet"}, error)) << "an option is not a value";
      EXPECT_THAT(error, AllOf(StartsWith(c.option + " needs "), HasSubstr("not the option --quiet")));
    }
  }
  // --help lists every option, and every option it lists is one of these.
  const std::string help = AppOptions::usage() + DesktopOptions::usage();
  std::set<std::string> listed;
  // Only a name after exactly two spaces at the start of a line counts, so an option mentioned
  // inside a description is not taken for an entry. Group 2 stops at the first other character: "
  // --frames N" gives "--frames".
  const std::regex option_at_line_start(R"((^|\n)  (--[a-z-]+))");
  for (std::sregex_iterator it(help.begin(), help.end(), option_at_line_start), end; it != end; ++it)
    listed.insert((*it)[2]);
  // Equality works both ways: an option in the help without a row above fails, and so does a row
  // missing from the help.
  EXPECT_EQ(listed, covered);

  std::string error;
  EXPECT_TRUE(parse({"--autoplay", "3", "--script", file}, error)) << "the player plays on after the script";
  EXPECT_FALSE(parse({"--no-such-option"}, error));
}

// The reproducers, through the program itself: each ends with the exit code and message below within a
// time limit, whatever stands where a file is expected.
struct Reproducer {
  std::string what;
  // Runs before the program starts and puts the obstacle into the empty scratch directory.
  std::function<void(const fs::path& dir)> setup;
  std::vector<std::string> args;  // "DIR" is replaced by the scratch directory
  int exit_code;
  // Each text must occur somewhere in the output, in no set order; "DIR" is replaced here too.
  std::vector<std::string> says;  // on standard error
};

TEST(AppReproducers, WhatStandsWhereAFileIsExpectedEndsInAClearMessage) {
  const std::vector<Reproducer> cases = {
      {"a directory as the settings file",
       [](const fs::path& d) { fs::create_directory(d / "x.json"); },
       {"--headless", "--frames", "1", "--config", "DIR/x.json"},
       2,
       {"--config DIR/x.json: a directory, not a file"}},
      {"a scenes folder whose build list is a directory",
       [](const fs::path& d) { fs::create_directories(d / "scenes" / "build.json"); },
       {"--headless", "--frames", "1", "--scenes", "DIR/scenes"},
       2,
       {"DIR/scenes/build.json: cannot read the build list: a directory, not a file"}},
      {"a directory as the script",
       [](const fs::path& d) { fs::create_directory(d / "d"); },
       {"--headless", "--script", "DIR/d"},
       2,
       {"--script DIR/d: a directory, not a file"}},
      {"a FIFO as the script",
       [](const fs::path& d) { ::mkfifo((d / "f").c_str(), 0644); },
       {"--headless", "--script", "DIR/f"},
       2,
       {"--script DIR/f: a FIFO, not a file"}},
      {"a FIFO as the settings file",
       [](const fs::path& d) { ::mkfifo((d / "s.json").c_str(), 0644); },
       {"--headless", "--frames", "1", "--config", "DIR/s.json"},
       2,
       {"--config DIR/s.json: a FIFO, not a file"}},
      {"an empty data directory name",
       [](const fs::path&) {},
       {"--headless", "--frames", "1", "--data-dir", ""},
       2,
       {"--data-dir needs a folder, not an empty name"}},
      {"a frame time that makes a second take a billion frames",
       [](const fs::path&) {},
       {"--headless", "--autoplay", "1", "--frame-time", "1e-9"},
       2,
       {"--frame-time needs seconds from 0.001 to 0.1"}},
      {"a FIFO as the save and its backup",
       [](const fs::path& d) {
         // Neither the save nor its backup can be read, yet this row expects exit code 0: the
         // program sets both aside and plays on.
         fs::create_directory(d / "data");
         ::mkfifo((d / "data" / "prefs.json").c_str(), 0644);
         ::mkfifo((d / "data" / "prefs.json.bak").c_str(), 0644);
       },
       {"--headless", "--frames", "2", "--data-dir", "DIR/data"},
       0,
       {"DIR/data/prefs.json is damaged (a FIFO, not a file); set aside as DIR/data/prefs.json.damaged-1",
        "DIR/data/prefs.json.bak is damaged (a FIFO, not a file); set aside as "
        "DIR/data/prefs.json.bak.damaged-1"}},
  };
  for (const Reproducer& c : cases) {
    SCOPED_TRACE(c.what);
    // A new directory for each row keeps one row's obstacles from the next. Being declared before
    // the child, it also outlives it.
    engine::ScratchDirectory scratch;
    c.setup(scratch.path());
    // Replaces every "DIR": with a scratch path of /tmp/a, "DIR/x.json" becomes "/tmp/a/x.json".
    // The search restarts from the beginning each time, so the scratch path itself must not
    // contain "DIR".
    auto place = [&](std::string text) {
      for (std::size_t at; (at = text.find("DIR")) != std::string::npos;)
        text.replace(at, 3, scratch.path().string());
      return text;
    };
    std::vector<std::string> argv = {BARBERSHOP};
    for (const std::string& a : c.args) argv.push_back(place(a));
    engine::ChildProcess child(argv);
    // Holds no value when the time runs out, which is how a hang shows up as a failure.
    const std::optional<int> status = child.wait_for_exit(std::chrono::seconds(60));
    ASSERT_TRUE(status.has_value()) << "still running after 60 s";
    // Must come before WEXITSTATUS, which has a meaning only for a process that exited by itself.
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << "\n" << child.errors();
    EXPECT_EQ(WEXITSTATUS(*status), c.exit_code) << child.errors();
    for (const std::string& text : c.says) EXPECT_THAT(child.errors(), HasSubstr(place(text)));
  }
}

// Obstacles where every commit writes: the customer is paid and the coins are on disk.
TEST(AppReproducers, ObstaclesWhereTheSaveIsWrittenDoNotLoseTheCoins) {
  engine::ScratchDirectory scratch;
  const fs::path data = scratch / "data";
  // A directory with something in it can be neither replaced by renaming a file over it nor
  // removed as an empty one, so the program has to move it away to write there.
  for (const char* blocked : {"prefs.json.bak", "prefs.json.bak.tmp", "prefs.json.tmp"})
    fs::create_directories(data / blocked / "in the way");
  // The save itself is sound and starts at 700 coins; one customer pays 100, hence the 800 below.
  engine::write_bytes(data / "prefs.json",
                      engine::encode_preferences({{"Coin", 700}, {"Tutorial", 3}, {"TutorialComplete", 1}}));
  engine::ChildProcess child(
      {BARBERSHOP, "--headless", "--quiet", "--autoplay", "1", "--data-dir", data.string()});
  const std::optional<int> status = child.wait_for_exit(std::chrono::seconds(120));
  // The order matters: status is tested before it is read, so a timeout fails with the program's
  // output printed.
  ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << child.output() << child.errors();
  EXPECT_THAT(child.output(), HasSubstr("coins 800"));
  // The printed line shows only what the program counted; decoding the file shows that the payment
  // reached the disk.
  EXPECT_EQ(engine::decode_preferences(engine::read_bytes(data / "prefs.json")).values.at("Coin"), 800);
  // The inner folder must still be there, which shows that each obstacle was renamed with its
  // contents and not deleted.
  for (const char* blocked : {"prefs.json.bak", "prefs.json.bak.tmp", "prefs.json.tmp"})
    EXPECT_TRUE(fs::is_directory(data / (std::string(blocked) + ".damaged-1") / "in the way")) << blocked;
}

}  // namespace
}  // namespace app
