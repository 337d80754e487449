#pragma once
// Command-line options of the barbershop executable.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
  enum class Mode { Play, Headless, Validate, Help, Describe };
  Mode mode = Mode::Play;
  std::filesystem::path data_dir;    // preference store, log and outboxes
  std::filesystem::path scenes_dir;  // holds build.json
  std::filesystem::path config;      // deployment settings
  std::uint64_t seed = 0;
  double frame_time = 1.0 / 60.0;
  std::optional<std::uint64_t> frames;  // headless: stop after this many frames
  std::string scene;                    // start here instead of build index 0 (a name or a file)
  std::vector<std::string> files;       // --validate FILE...
  bool quiet = false;                   // no log lines on the terminal
  bool log_file = true;                 // the log also in log.txt of the data directory (not in a browser)
  bool dev = false;                     // run as inside the authoring tools: the debug log stays on
  std::filesystem::path script;         // headless: run this scenario script
  bool trace = false;                   // print each script line as it runs
  bool draw = false;                    // headless script or autoplay, drawn through the desktop renderer
  int autoplay = 0;                     // headless: play this many customers as a player would
  bool print_reports = false;           // print the id of each analytics and attribution record once stored
  std::string platform;                 // what reports and requests name as the platform; empty: by the mode
  /// --setting KEY=VALUE: deployment settings over those of the file, in order.
  std::vector<std::pair<std::string, std::string>> settings;

  /// Parses argv; false with `error` set on a bad command line.
  bool parse(int argc, char** argv, std::string& error);
  static std::string usage();
};

/// `$XDG_DATA_HOME/barbershop`, else `~/.local/share/barbershop`, else a folder in the temp directory.
std::filesystem::path default_data_dir();
/// `scenes/` under the working directory when it has a build list, else the scenes of the source tree.
std::filesystem::path default_scenes_dir();
/// `config/settings.json` under the working directory when it is there, else that of the source tree.
std::filesystem::path default_config();

}  // namespace app
