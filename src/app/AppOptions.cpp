#include "app/AppOptions.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace app {

namespace {

template <class T>
bool parse_number(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool parse_double(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return *text && *end == 0;
}

}  // namespace

std::filesystem::path default_data_dir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "barbershop";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "barbershop";
  return std::filesystem::temp_directory_path() / "barbershop";
}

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

std::string AppOptions::usage() {
  return "usage: barbershop [options]\n"
         "  (no options)        play the game\n"
         "  --headless          run without a window\n"
         "  --frames N          headless: stop after N frames\n"
         "  --frame-time S      headless: seconds per frame (default 1/60)\n"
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
         "  --autoplay N        headless: serve N customers as a player would (exit 1 if one fails);\n"
         "                      after --script, from where the script left the game\n"
         "  --print-reports     print \"report OUTBOX ID\" for each analytics and attribution record once "
         "it\n"
         "                      is on disk\n"
         "  --validate FILE...  check scene files without running them (exit 0 valid, 2 not)\n";
}

bool AppOptions::parse(int argc, char** argv, std::string& error) {
  data_dir = default_data_dir();
  scenes_dir = default_scenes_dir();
  config = default_config();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // The option's value, or nullptr (with the error set) when the command line ends early.
    auto value = [&]() -> const char* {
      if (i + 1 < argc) return argv[++i];
      error = arg + " needs a value";
      return nullptr;
    };
    auto fail = [&](const std::string& message) {
      if (error.empty()) error = message;
      return false;
    };
    const char* v = nullptr;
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
      std::uint64_t n = 0;
      if (!(v = value()) || !parse_number(v, n) || n < 1 || n > 100000)
        return fail("--autoplay needs a number of customers");
      autoplay = static_cast<int>(n);
      mode = Mode::Headless;
    } else if (arg == "--script") {
      if (!(v = value())) return false;
      script = v;
      mode = Mode::Headless;
    } else if (arg == "--validate") {
      mode = Mode::Validate;
      while (i + 1 < argc) files.emplace_back(argv[++i]);
    } else if (arg == "--frames") {
      std::uint64_t n = 0;
      if (!(v = value()) || !parse_number(v, n)) return fail("--frames needs a whole number");
      frames = n;
    } else if (arg == "--frame-time") {
      if (!(v = value()) || !parse_double(v, frame_time) || !(frame_time > 0 && frame_time <= 1))
        return fail("--frame-time needs seconds between 0 and 1");
    } else if (arg == "--seed") {
      if (!(v = value()) || !parse_number(v, seed)) return fail("--seed needs a whole number");
    } else if (arg == "--data-dir") {
      if (!(v = value())) return false;
      data_dir = v;
    } else if (arg == "--scenes") {
      if (!(v = value())) return false;
      scenes_dir = v;
    } else if (arg == "--config") {
      if (!(v = value())) return false;
      config = v;
    } else if (arg == "--setting") {
      if (!(v = value())) return false;
      const std::string_view pair = v;
      const std::size_t equals = pair.find('=');
      if (equals == std::string_view::npos || equals == 0) return fail("--setting needs KEY=VALUE");
      settings.emplace_back(std::string(pair.substr(0, equals)), std::string(pair.substr(equals + 1)));
    } else if (arg == "--scene") {
      if (!(v = value())) return false;
      scene = v;
    } else {
      return fail("unknown option " + arg);
    }
  }
  return true;
}

}  // namespace app
