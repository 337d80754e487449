#include "app/desktop/DesktopOptions.h"

#include <charconv>

namespace app {

namespace {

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
    if (a == "--windowed") {
      if (i + 1 >= args.size() || !parse_size(args[i + 1], out.width, out.height)) {
        error = "--windowed needs a size like 1280x720 (at least 160x120)";
        return false;
      }
      out.fullscreen = false;
      ++i;
    } else if (a == "--fullscreen") {
      out.fullscreen = true;
    } else if (a == "--screenshot") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = "--screenshot needs a file name";
        return false;
      }
      out.screenshot = args[++i];
    } else {
      rest.push_back(a);
    }
  }
  args = std::move(rest);
  return true;
}

}  // namespace app
