/*
 * Turns the command line into the fields of AppOptions, or into one error text. parse() first
 * fills in the default paths, then walks the arguments once; small lambdas fetch and check each
 * option's value and share the loop index and the error. The first problem ends the parse with
 * false, leaving the options read so far in place. The helpers above it check numbers and folders,
 * and choose the default paths from the environment and the working directory.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "platform/io/RegularFile.h"

namespace app {

namespace {

// The whole text must be the number: "12x" stops before the end and fails, and so do "", " 12" and
// "+12", since from_chars skips neither spaces nor a plus sign. A value too large for T fails
// through ec.
template <class T>
bool parse_number(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// The test of *text refuses an empty string, which strtod would leave with end at the terminator,
// just like a full match. "nan" and "inf" do parse, so the caller must check the range.
bool parse_double(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return *text && *end == 0;
}

// What is at a path that must be a folder (or nothing yet, when it may be created); empty when fine.
std::string folder_problem(const std::filesystem::path& dir, bool may_be_missing) {
  std::error_code ec;
  const auto status = std::filesystem::status(dir, ec);
  // This comes before the test of ec because status() may set ec for a missing path as well; the
  // other way round, a folder still to be created could be refused.
  if (status.type() == std::filesystem::file_type::not_found) return may_be_missing ? "" : "no such folder";
  if (ec) return ec.message();
  if (status.type() != std::filesystem::file_type::directory) return "not a folder";
  return {};
}

}  // namespace

// A variable that is set but empty counts as unset. XDG_DATA_HOME=/data gives /data/barbershop;
// without it, HOME=/home/u gives /home/u/.local/share/barbershop. The temporary folder is the last
// resort.
std::filesystem::path default_data_dir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "barbershop";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "barbershop";
  return std::filesystem::temp_directory_path() / "barbershop";
}

// The relative path is looked up from the working directory. An error during the lookup counts as
// not found and leads to the fallback instead of throwing.
std::filesystem::path default_scenes_dir() {
  std::error_code ec;
  if (std::filesystem::exists("scenes/build.json", ec)) return "scenes";
  return BARBER_SOURCE_SCENES;
}

std::filesystem::path default_config() {
  std::error_code ec;
  if (std::filesystem::exists("config/settings.json", ec)) return "config/settings.json";
  return BARBER_SOURCE_CONFIG;
}

// The ranges and defaults in this text are written by hand; keep them in step with the checks in
// parse().
std::string AppOptions::usage() {
  return "usage: barbershop [options]\n"
         "  (no options)        play the game\n"
         "  --headless          run without a window\n"
         "  --frames N          stop after N frames (1 to 100000000)\n"
         "  --frame-time S      headless: seconds per frame, 0.001 to 0.1 (default 1/60)\n"
         "  --seed N            seed of every random choice (default 0)\n"
         "  --data-dir DIR      where the save and the log live\n"
         "  --scenes DIR        folder with build.json and the scene files\n"
         "  --config FILE       deployment settings (default config/settings.json)\n"
         "  --setting KEY=VALUE one deployment setting over the file's (VALUE is read as JSON when it\n"
         "                      is JSON, else as text); may be repeated\n"
         "  --scene NAME|FILE   start in this scene instead of the first of the build list\n"
         "  --quiet             no log lines on the terminal\n"
         "  --dev               run as inside the authoring tools: the debug log stays on when the ad\n"
         "                      controller starts (on a player's device it goes off until analytics starts)\n"
         "  --script FILE       headless: run a scenario script (exit 0 pass, 1 failed check, 2 script "
         "error)\n"
         "  --trace             print each script line with the game time as it runs\n"
         "  --draw              with --script or --autoplay: draw every frame (offscreen without a "
         "display),\n"
         "                      so that scripts can take screenshots\n"
         "  --autoplay N        headless: serve N customers (1 to 100000) as a player would (exit 1 if one\n"
         "                      fails); after --script, from where the script left the game\n"
         "  --print-reports     print \"report OUTBOX ID\" for each analytics and attribution record once "
         "it\n"
         "                      is on disk\n"
         "  --validate FILE...  check scene files without running them (exit 0 valid, 2 not)\n"
         "  --help, -h          this list\n";
}

// The caller must pass an empty error, since fail() does not replace a text that is already there.
// Options that set mode overwrite each other, so the last one on the line decides.
bool AppOptions::parse(int argc, char** argv, std::string& error) {
  data_dir = default_data_dir();
  scenes_dir = default_scenes_dir();
  config = default_config();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // The option's value, or nullptr (with the error set) when the command line ends early or an option
    // stands where the value should be.
    auto value = [&](const char* what) -> const char* {
      // Moving i on here keeps the main loop from reading the value as an option. Only a leading
      // "--" marks an option, so "-1" is taken as a value and left to the number check.
      if (i + 1 < argc && std::string_view(argv[i + 1]).rfind("--", 0) != 0) return argv[++i];
      error = arg + " needs " + what;
      if (i + 1 < argc) error += ", not the option " + std::string(argv[i + 1]);
      return nullptr;
    };
    // Keeps an error that is already set and returns false, so that callers can report and leave
    // in one statement.
    auto fail = [&](const std::string& message) {
      if (error.empty()) error = message;
      return false;
    };
    // A whole number within [low, high], or false with an error that names the option and the range.
    auto whole_number = [&](const char* what, std::uint64_t low, std::uint64_t high, std::uint64_t& out) {
      // For "--autoplay 0" the number parses but lies below 1, and the error reads "--autoplay
      // needs a number of customers from 1 to 100000, not '0'".
      const char* v = value(what);
      if (!v) return false;
      if (parse_number(v, out) && out >= low && out <= high) return true;
      return fail(arg + " needs " + what + " from " + std::to_string(low) + " to " + std::to_string(high) +
                  ", not '" + v + "'");
    };
    // A path that must be a regular file.
    auto file_value = [&](std::filesystem::path& out) {
      const char* v = value("a file");
      if (!v) return false;
      if (!*v) return fail(arg + " needs a file, not an empty name");
      if (std::string problem = engine::regular_file_problem(v); !problem.empty())
        return fail(arg + " " + v + ": " + problem);
      out = v;
      return true;
    };
    // A path that must be a folder; `may_be_missing` when the game creates it.
    auto folder_value = [&](std::filesystem::path& out, bool may_be_missing) {
      const char* v = value("a folder");
      if (!v) return false;
      if (!*v) return fail(arg + " needs a folder, not an empty name");
      if (std::string problem = folder_problem(v, may_be_missing); !problem.empty())
        return fail(arg + " " + v + ": " + problem);
      out = v;
      return true;
    };
    const char* v = nullptr;
    std::uint64_t n = 0;
    if (arg == "--help" || arg == "-h") {
      mode = Mode::Help;
    } else if (arg == "--headless") {
      mode = Mode::Headless;
    } else if (arg == "--quiet") {
      quiet = true;
    } else if (arg == "--dev") {
      dev = true;
    } else if (arg == "--trace") {
      trace = true;
    } else if (arg == "--draw") {
      draw = true;
    } else if (arg == "--print-reports") {
      print_reports = true;
    } else if (arg == "--autoplay") {
      if (!whole_number("a number of customers", 1, 100000, n)) return false;
      // The range check above limits n to 100000, so the cast to int loses nothing.
      autoplay = static_cast<int>(n);
      mode = Mode::Headless;
    } else if (arg == "--script") {
      if (!file_value(script)) return false;
      mode = Mode::Headless;
    } else if (arg == "--validate") {
      // Takes all remaining arguments as files, even those that start with "--", so other options
      // must stand before it. With nothing after it, files gains no entry and the parse still
      // succeeds.
      mode = Mode::Validate;
      while (i + 1 < argc) files.emplace_back(argv[++i]);
    } else if (arg == "--frames") {
      if (!whole_number("a number of frames", 1, 100000000, n)) return false;
      frames = n;
    } else if (arg == "--frame-time") {
      // Far shorter frames make a second of game time take millions of them; longer ones skip contacts.
      if (!(v = value("seconds"))) return false;
      // The range is written as a negated "inside" test so that NaN, for which every comparison is
      // false, is refused too.
      if (!parse_double(v, frame_time) || !(frame_time >= 0.001 && frame_time <= 0.1))
        return fail("--frame-time needs seconds from 0.001 to 0.1, not '" + std::string(v) + "'");
    } else if (arg == "--seed") {
      // Every 64-bit value is allowed, so only the parsing can fail: "-1" does because the type is
      // unsigned, and 18446744073709551616 because it is one too large.
      if (!whole_number("a whole number", 0, std::numeric_limits<std::uint64_t>::max(), seed)) return false;
    } else if (arg == "--data-dir") {
      if (!folder_value(data_dir, true)) return false;
    } else if (arg == "--scenes") {
      if (!folder_value(scenes_dir, false)) return false;
    } else if (arg == "--config") {
      if (!file_value(config)) return false;
    } else if (arg == "--setting") {
      if (!(v = value("KEY=VALUE"))) return false;
      const std::string_view pair = v;
      const std::size_t equals = pair.find('=');
      // The split is at the first "=": "a=b=c" gives key "a" and value "b=c", and "a=" gives an
      // empty value. "=b" has no key and is refused.
      if (equals == std::string_view::npos || equals == 0)
        return fail("--setting needs KEY=VALUE, not '" + std::string(pair) + "'");
      settings.emplace_back(std::string(pair.substr(0, equals)), std::string(pair.substr(equals + 1)));
    } else if (arg == "--scene") {
      if (!(v = value("a scene name or file"))) return false;
      // Only emptiness is checked here, because the text may be a scene name as well as a file and
      // so need not exist as a path.
      if (!*v) return fail("--scene needs a scene name or file, not an empty name");
      scene = v;
    } else {
      return fail("unknown option " + arg);
    }
  }
  return true;
}

}  // namespace app
