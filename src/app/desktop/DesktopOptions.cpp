/*
 * Sifts the desktop front end's options out of the command line. One pass over the arguments
 * applies the ones it knows to `out` and gathers the rest, in their order, into a list that
 * replaces `args` at the end. A bad value stops the pass with `error` set and `args` untouched,
 * though options read before it have already been written to `out`.
 */
#include "app/desktop/DesktopOptions.h"

#include <charconv>

namespace app {

namespace {

// Both numbers must use up their whole side of the x: 1280x720 gives 1280 and 720, while
// 1280x720x2 fails because the second number ends before the text does. `w` and `h` may be changed
// even on failure.
bool parse_size(const std::string& text, int& w, int& h) {
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  const char* begin = text.data();
  const char* mid = begin + x;
  const char* end = begin + text.size();
  auto [p1, e1] = std::from_chars(begin, mid, w);
  auto [p2, e2] = std::from_chars(mid + 1, end, h);
  return e1 == std::errc() && p1 == mid && e2 == std::errc() && p2 == end && w >= 160 && h >= 120 &&
         w <= 16384 && h <= 16384;
}

}  // namespace

std::string DesktopOptions::usage() {
  return "  --windowed WxH      window size (default 1280x720)\n"
         "  --fullscreen        start full screen (F11 switches)\n"
         "  --screenshot FILE   render --frames N frames (default 1) offscreen-capable, write a PNG, exit\n";
}

bool DesktopOptions::extract(std::vector<std::string>& args, DesktopOptions& out, std::string& error) {
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The value after the option, or nullptr with the error set (none, or another option in its place).
    auto value = [&](const char* what) -> const std::string* {
      // Stepping `i` here keeps the value from being read as an argument of its own.
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) return &args[++i];
      error = a + " needs " + what;
      if (i + 1 < args.size()) error += ", not the option " + args[i + 1];
      return nullptr;
    };
    if (a == "--windowed") {
      const std::string* v = value("a size like 1280x720");
      if (!v) return false;
      if (!parse_size(*v, out.width, out.height)) {
        error =
            "--windowed needs a size like 1280x720 (at least 160x120, at most 16384x16384), not '" + *v + "'";
        return false;
      }
      // The later of --windowed and --fullscreen wins.
      out.fullscreen = false;
    } else if (a == "--fullscreen") {
      out.fullscreen = true;
    } else if (a == "--screenshot") {
      const std::string* v = value("a file name");
      if (!v) return false;
      if (v->empty()) {
        error = "--screenshot needs a file name, not an empty name";
        return false;
      }
      // Found out now rather than after the frames have run.
      const std::filesystem::path folder = std::filesystem::path(*v).parent_path();
      std::error_code ec;
      // A bare file name has no parent folder, so nothing is checked for it.
      if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        error = "--screenshot " + *v + ": no folder " + folder.string();
        return false;
      }
      out.screenshot = *v;
    } else {
      rest.push_back(a);
    }
  }
  args = std::move(rest);
  return true;
}

}  // namespace app
