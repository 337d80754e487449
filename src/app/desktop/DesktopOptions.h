#pragma once
// Command-line options of the desktop front end. They are taken out of the
// command line before AppOptions reads the rest, so the two never disagree
// about an option.
#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct DesktopOptions {
  /// The window's size, or the whole screen.
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  /// --screenshot FILE: render (with --frames N, default 1) and write the last frame as a PNG, then exit.
  std::filesystem::path screenshot;
  /// No window on the screen and no vsync: a run that someone else drives (not an option of its own).
  bool hidden = false;

  /// Removes --windowed WxH, --fullscreen and --screenshot FILE from `args` into `out`; false with `error`
  /// set on a bad value.
  static bool extract(std::vector<std::string>& args, DesktopOptions& out, std::string& error);
  /// Lines for the program's --help.
  static std::string usage();
};

}  // namespace app
