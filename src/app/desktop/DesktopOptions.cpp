/*
 * Describes the window and screenshot options as a table whose handlers check each value and write
 * it straight into a DesktopOptions. The same table serves both parsing and the help text, so the
 * two cannot drift apart.
 */
#include "app/desktop/DesktopOptions.h"

#include <charconv>

#include "platform/io/OptionTable.h"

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
  // Both numbers must use up their whole part: "1280x720" passes, while "1280x720p" and
  // "12x80x720" stop short of the end and fail. Overflowing numbers fail through the error code,
  // negative ones through the minimum.
  return e1 == std::errc() && p1 == mid && e2 == std::errc() && p2 == end && w >= 160 && h >= 120 &&
         w <= 16384 && h <= 16384;
}

// The options, in the order --help lists them, each acting on `o`; every other argument is left for
// AppOptions.
engine::OptionTable table_of(DesktopOptions& o) {
  engine::OptionTable t(22, engine::OptionTable::Values::RefuseOptions, engine::OptionTable::Unknown::Keep);
  t.value("--windowed", "WxH", "a size like 1280x720", "window size (default 1280x720)",
          [&o](const std::string& v) -> std::string {
            if (!parse_size(v, o.width, o.height))
              return "--windowed needs a size like 1280x720 (at least 160x120, at most 16384x16384), not '" +
                     v + "'";
            // A size means a window, so this undoes an earlier --fullscreen; of the two options,
            // the one handled last wins.
            o.fullscreen = false;
            return {};
          });
  t.flag({"--fullscreen"}, "start full screen (F11 switches)", [&o] { o.fullscreen = true; });
  t.value("--screenshot", "FILE", "a file name",
          "render --frames N frames (default 1) offscreen-capable, write a PNG, exit",
          [&o](const std::string& v) -> std::string {
            if (v.empty()) return "--screenshot needs a file name, not an empty name";
            // Found out now rather than after the frames have run.
            const std::filesystem::path folder = std::filesystem::path(v).parent_path();
            std::error_code ec;
            // A bare name such as "shot.png" has no folder to check. With ec, a lookup that fails
            // counts as no folder instead of throwing.
            if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
              return "--screenshot " + v + ": no folder " + folder.string();
            o.screenshot = v;
            return {};
          });
  return t;
}

}  // namespace

std::string DesktopOptions::usage() {
  // The handlers keep a reference to their target, so even a table made just for its help text
  // needs an object to bind to.
  DesktopOptions scratch;
  return table_of(scratch).usage();
}

bool DesktopOptions::extract(std::vector<std::string>& args, DesktopOptions& out, std::string& error) {
  return table_of(out).parse(args, error);
}

}  // namespace app
