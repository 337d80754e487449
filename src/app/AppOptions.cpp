/*
 * Turns the command line into an AppOptions through a single option table that also produces the
 * help text. AppOptions::parse first fills in the default paths, then table_of builds handlers
 * that write into that same object as arguments are read. Handlers that take a single value return
 * an empty string to accept it or a message to refuse it. Several options write the shared mode
 * field, so the last such handler to run decides the mode.
 */
#include "app/AppOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string_view>

#include "platform/io/OptionTable.h"
#include "platform/io/RegularFile.h"

namespace app {

namespace {

// Succeeds only when the entire text is a number that fits T. For an unsigned T, "12x" fails
// because parsing stops at the x, and "", "-1" and "+5" fail because from_chars finds no number at
// all.
template <class T>
bool parse_number(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// An empty text needs its own test, since strtod would stop at once on the terminating zero and
// look finished. "nan" and "inf" do parse, so callers must check the range themselves.
bool parse_double(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return *text && *end == 0;
}

// What is at a path that must be a folder (or nothing yet, when it may be created); empty when fine.
std::string folder_problem(const std::filesystem::path& dir, bool may_be_missing) {
  std::error_code ec;
  const auto status = std::filesystem::status(dir, ec);
  // Tested before ec, because status may also set ec for a missing path, and that would turn an
  // acceptable absence into an error.
  if (status.type() == std::filesystem::file_type::not_found) return may_be_missing ? "" : "no such folder";
  if (ec) return ec.message();
  if (status.type() != std::filesystem::file_type::directory) return "not a folder";
  return {};
}

}  // namespace

std::filesystem::path default_data_dir() {
  // A variable set to nothing counts as unset; otherwise the result would be the relative path
  // "barbershop".
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "barbershop";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "barbershop";
  return std::filesystem::temp_directory_path() / "barbershop";
}

std::filesystem::path default_scenes_dir() {
  std::error_code ec;
  // The error_code overload does not throw on a file-system error but returns false, which leads
  // to the source-tree fallback. The path returned here is relative, so it holds only while the
  // working directory stays the same.
  if (std::filesystem::exists("scenes/build.json", ec)) return "scenes";
  return BARBER_SOURCE_SCENES;
}

std::filesystem::path default_config() {
  std::error_code ec;
  if (std::filesystem::exists("config/settings.json", ec)) return "config/settings.json";
  return BARBER_SOURCE_CONFIG;
}

namespace {

// The options, in the order --help lists them, each acting on `o`.
engine::OptionTable table_of(AppOptions& o) {
  using Mode = AppOptions::Mode;
  // The handlers added below keep references into o, so the table must not outlive it. Both
  // callers use the table within the expression that creates it.
  engine::OptionTable t(22, engine::OptionTable::Values::RefuseOptions, engine::OptionTable::Unknown::Refuse);
  // A whole number within [low, high], or an error that names the option and the range.
  auto whole_number = [](std::string name, std::string what, std::uint64_t low, std::uint64_t high,
                         std::function<void(std::uint64_t)> take) {
    // Captures by copy because the handler runs after whole_number has returned. The take callback
    // runs only for an accepted number: "--frames 0" parses but is below 1, so o.frames stays
    // unset.
    return [=](const std::string& v) -> std::string {
      std::uint64_t n = 0;
      if (!parse_number(v, n) || n < low || n > high)
        return name + " needs " + what + " from " + std::to_string(low) + " to " + std::to_string(high) +
               ", not '" + v + "'";
      take(n);
      return {};
    };
  };
  // A path that must be a regular file.
  auto file_value = [](std::string name, std::filesystem::path& out) {
    // Capturing out by reference binds to the field of o that was passed in, not to the parameter,
    // so it stays valid after file_value returns. The field is assigned last, so a refused file
    // leaves the earlier path in place.
    return [name, &out](const std::string& v) -> std::string {
      if (v.empty()) return name + " needs a file, not an empty name";
      if (std::string problem = engine::regular_file_problem(v); !problem.empty())
        return name + " " + v + ": " + problem;
      out = v;
      return {};
    };
  };
  // A path that must be a folder; `may_be_missing` when the game creates it.
  auto folder_value = [](std::string name, std::filesystem::path& out, bool may_be_missing) {
    return [name, &out, may_be_missing](const std::string& v) -> std::string {
      if (v.empty()) return name + " needs a folder, not an empty name";
      if (std::string problem = folder_problem(v, may_be_missing); !problem.empty())
        return name + " " + v + ": " + problem;
      out = v;
      return {};
    };
  };

  t.note("(no options)", "play the game");
  t.flag({"--headless"}, "run without a window", [&o] { o.mode = Mode::Headless; });
  t.value(
      "--frames", "N", "a number of frames", "stop after N frames (1 to 100000000)",
      whole_number("--frames", "a number of frames", 1, 100000000, [&o](std::uint64_t n) { o.frames = n; }));
  // Far shorter frames make a second of game time take millions of them; longer ones skip contacts.
  t.value("--frame-time", "S", "seconds", "headless: seconds per frame, 0.001 to 0.1 (default 1/60)",
          [&o](const std::string& v) -> std::string {
            // The range is written as a negated "inside" test so that NaN is refused too: every
            // comparison with it is false, whereas testing for "below or above" would let it
            // through.
            if (!parse_double(v.c_str(), o.frame_time) || !(o.frame_time >= 0.001 && o.frame_time <= 0.1))
              return "--frame-time needs seconds from 0.001 to 0.1, not '" + v + "'";
            return {};
          });
  // The range spans all 64 bits, so only the parse can refuse a value: 18446744073709551616 is one
  // too large and fails there.
  t.value("--seed", "N", "a whole number", "seed of every random choice (default 0)",
          whole_number("--seed", "a whole number", 0, std::numeric_limits<std::uint64_t>::max(),
                       [&o](std::uint64_t n) { o.seed = n; }));
  t.value("--data-dir", "DIR", "a folder", "where the save and the log live",
          folder_value("--data-dir", o.data_dir, true));
  t.value("--scenes", "DIR", "a folder", "folder with build.json and the scene files",
          folder_value("--scenes", o.scenes_dir, false));
  t.value("--config", "FILE", "a file", "deployment settings (default config/settings.json)",
          file_value("--config", o.config));
  t.value("--setting", "KEY=VALUE", "KEY=VALUE",
          "one deployment setting over the file's (VALUE is read as JSON when it\n"
          "is JSON, else as text); may be repeated",
          [&o](const std::string& pair) -> std::string {
            // Splits at the first equals sign, so "a=b=c" gives key "a" and value "b=c". "a=" is
            // accepted with an empty value, while "=x" is refused for having no key.
            const std::size_t equals = pair.find('=');
            if (equals == std::string::npos || equals == 0)
              return "--setting needs KEY=VALUE, not '" + pair + "'";
            o.settings.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
            return {};
          });
  t.value("--scene", "NAME|FILE", "a scene name or file",
          "start in this scene instead of the first of the build list",
          [&o](const std::string& v) -> std::string {
            if (v.empty()) return "--scene needs a scene name or file, not an empty name";
            o.scene = v;
            return {};
          });
  t.flag({"--quiet"}, "no log lines on the terminal", [&o] { o.quiet = true; });
  t.flag({"--dev"},
         "run as inside the authoring tools: the debug log stays on when the ad\n"
         "controller starts (on a player's device it goes off until analytics starts)",
         [&o] { o.dev = true; });
  // Made separately so that the handler below can wrap it: the file check runs first, and headless
  // mode is set only if the file was accepted.
  auto script = file_value("--script", o.script);
  t.value("--script", "FILE", "a file",
          "headless: run a scenario script (exit 0 pass, 1 failed check, 2 script error)",
          [&o, script](const std::string& v) {
            std::string problem = script(v);
            if (problem.empty()) o.mode = Mode::Headless;
            return problem;
          });
  t.flag({"--trace"}, "print each script line with the game time as it runs", [&o] { o.trace = true; });
  t.flag({"--draw"},
         "with --script or --autoplay: draw every frame (offscreen without a display),\n"
         "so that scripts can take screenshots",
         [&o] { o.draw = true; });
  t.value("--autoplay", "N", "a number of customers",
          "headless: serve N customers (1 to 100000) as a player would (exit 1 if one\n"
          "fails); after --script, from where the script left the game",
          whole_number("--autoplay", "a number of customers", 1, 100000, [&o](std::uint64_t n) {
            // The upper bound of 100000 fits an int, so the cast cannot lose digits.
            o.autoplay = static_cast<int>(n);
            o.mode = Mode::Headless;
          }));
  t.flag({"--print-reports"},
         "print \"report OUTBOX ID\" for each analytics and attribution record once it\n"
         "is on disk",
         [&o] { o.print_reports = true; });
  t.rest("--validate", "FILE...", "check scene files without running them (exit 0 valid, 2 not)",
         [&o](std::vector<std::string> files) {
           o.mode = Mode::Validate;
           for (std::string& f : files) o.files.push_back(std::move(f));
         });
  t.flag({"--describe"}, "print every class a scene may name: its fields, state and operations",
         [&o] { o.mode = Mode::Describe; });
  t.flag({"--help", "-h"}, "this list", [&o] { o.mode = Mode::Help; });
  return t;
}

}  // namespace

std::string AppOptions::usage() {
  // The table needs an object to bind its handlers to, even when only its text is wanted.
  AppOptions scratch;
  return "usage: barbershop [options]\n" + table_of(scratch).usage();
}

bool AppOptions::parse(int argc, char** argv, std::string& error) {
  // The defaults come before the table runs, so that a path given as an option replaces them.
  data_dir = default_data_dir();
  scenes_dir = default_scenes_dir();
  config = default_config();
  // Skips the program name. With argc 0, min gives 0 and the list is empty; a fixed 1 would put
  // the start of the range past its end.
  std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  return table_of(*this).parse(args, error);
}

}  // namespace app
