// The front end end to end: options, and frames run and written as a screenshot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <stb_image.h>

#include "../../support/DemoScene.h"
#include "app/desktop/DesktopApp.h"
#include "platform/audio/AudioClipLengths.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiSystem.h"

namespace app {
namespace {

// Exercises the desktop front end at three depths: taking its options out of a command line,
// running an engine in a window for a set number of frames, and starting from scene files on disk.
// The command line is handled in two passes, the desktop options first and what remains by
// AppOptions, so the first pass must leave foreign arguments whole and in order. Rendering is
// judged by its results: frame counts, return codes, and the screenshot read back from a scratch
// directory.
TEST(DesktopOptionsTest, DesktopOptionsAreTakenOutAndTheRestLeftForTheApp) {
  std::vector<std::string> args = {"barbershop",   "--seed", "4",        "--windowed", "800x600",
                                   "--screenshot", "a.png",  "--frames", "3"};
  DesktopOptions o;
  std::string error;
  ASSERT_TRUE(DesktopOptions::extract(args, o, error)) << error;
  EXPECT_EQ(args, (std::vector<std::string>{"barbershop", "--seed", "4", "--frames", "3"}));
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_FALSE(o.fullscreen);
  std::vector<std::string> full = {"--fullscreen"};
  ASSERT_TRUE(DesktopOptions::extract(full, o, error));
  EXPECT_TRUE(o.fullscreen);
  EXPECT_TRUE(full.empty());
  // In turn: no separator, no height, no width, a well-formed size that is refused for being too
  // small, a trailing third part, and no digits.
  for (const char* bad : {"800", "800x", "x600", "10x10", "800x600x2", "abcxdef"}) {
    std::vector<std::string> a = {"--windowed", bad};
    DesktopOptions d;
    // Cleared on each pass, so that a message left by the previous bad size cannot satisfy the
    // check below.
    error.clear();
    EXPECT_FALSE(DesktopOptions::extract(a, d, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
  // An option that takes a value fails when it is the last argument.
  std::vector<std::string> missing = {"--screenshot"};
  EXPECT_FALSE(DesktopOptions::extract(missing, o, error));
}

TEST(DesktopAppTest, RunsFramesOfASceneAndWritesTheLastAsAPng) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // files.
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / ("desktop_shot_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  DesktopOptions options;
  options.width = 480;
  options.height = 270;
  options.screenshot = dir / "shot.png";
  {
    // Declared before the engine and the scene, so it is destroyed after both of them.
    desktop::DesktopApp app(options);
    ASSERT_TRUE(app.ok()) << app.error();
    engine::Engine engine;
    desktop::DemoScene scene;
    scene.build(engine);
    EXPECT_EQ(app.run(engine, 12, 1.0 / 60), 0);
    EXPECT_EQ(engine.time().frame(), 12u);
    EXPECT_EQ(engine.ui().screen_size(), engine::Vec2(480, 270));
    EXPECT_GT(app.renderer().last_draw_list().items.size(), 10u);
    // The music the scene plays got its length, and the walk is drawn in motion.
    EXPECT_TRUE(engine.clip_lengths().find("music_loop").has_value());
  }
  std::ifstream png(options.screenshot, std::ios::binary);
  ASSERT_TRUE(png.good());
  char magic[8] = {};
  png.read(magic, 8);
  // The first byte of a PNG signature is not text; the letters are bytes 1 to 3.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  // A picture of one even colour would compress to far less than this, so the size shows that
  // something was drawn.
  EXPECT_GT(std::filesystem::file_size(options.screenshot), 10000u);
  std::filesystem::remove_all(dir);
}

// A scene file on disk, started the way the game starts: build list, session, window, frames, screenshot.
TEST(DesktopAppTest, RunDesktopStartsTheBuildListsFirstSceneAndDrawsIt) {
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / ("desktop_scene_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "data");
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before anything reads it.
  std::ofstream(dir / "build.json") << R"({ "scenes": ["Shop.json"] })";
  std::ofstream(dir / "Shop.json") << R"({
    "materials": { "Red": { "colour": "#e02020" } },
    "objects": [
      { "name": "Main Camera", "position": [0, 0, -3], "components": [{ "class": "Camera" }] },
      { "name": "Box", "position": [1, 0, 1],
        "components": [{ "class": "Renderer", "shape": "box", "materials": ["Red"] }] },
      { "name": "Canvas", "children": [
        { "name": "Title", "rect": { "anchor": "top-left", "offset": [0, 0], "size": [960, 300] },
          "components": [{ "class": "UiText", "text": "<size=200>Hi</size>", "colour": [1, 1, 1, 1] }] } ] }
    ]
  })";
  // The command line as main() takes it apart: desktop options first, the rest for the app.
  std::vector<std::string> args = {"barbershop",
                                   "--scenes",
                                   dir.string(),
                                   "--data-dir",
                                   (dir / "data").string(),
                                   "--quiet",
                                   "--frames",
                                   "3",
                                   "--windowed",
                                   "400x200",
                                   "--screenshot",
                                   (dir / "shot.png").string()};
  DesktopOptions desktop;
  std::string error;
  ASSERT_TRUE(DesktopOptions::extract(args, desktop, error)) << error;
  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must stay unchanged and alive while argv
  // is in use.
  for (std::string& a : args) argv.push_back(a.data());
  AppOptions options;
  ASSERT_TRUE(options.parse(static_cast<int>(argv.size()), argv.data(), error)) << error;
  ASSERT_EQ(run_desktop(options, desktop), 0);

  int w = 0, h = 0, channels = 0;
  // The final 4 asks for four channels whatever the file holds, which is the stride that pixel()
  // counts on.
  unsigned char* pixels = stbi_load(desktop.screenshot.string().c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  ASSERT_EQ(w, 400);
  ASSERT_EQ(h, 200);
  auto pixel = [&](int x, int y) {
    return pixels + (static_cast<std::size_t>(y) * 400 + static_cast<std::size_t>(x)) * 4;
  };
  // The box, one unit right of the camera's line of sight, four units ahead.
  const int box_x = static_cast<int>((1 + 1.0f / (4 * std::tan(glm::radians(30.0f)) * 2)) * 200);
  const unsigned char* box = pixel(box_x, 100);
  // A ratio and not an exact colour, since lighting may darken the material's red; the next check
  // rules out near black.
  EXPECT_GT(box[0], 2 * box[1]);
  EXPECT_GT(box[0], 80);
  // White ink of the title in the top-left quarter.
  int ink = 0;
  // Both red and blue must be high, so the red of the box does not count as ink.
  for (int y = 0; y < 55; ++y)
    for (int x = 0; x < 200; ++x) ink += pixel(x, y)[0] > 240 && pixel(x, y)[2] > 240 ? 1 : 0;
  EXPECT_GT(ink, 50);
  stbi_image_free(pixels);

  // A missing build list is reported, not a crash.
  options.scenes_dir = dir / "nowhere";
  EXPECT_EQ(run_desktop(options, desktop), 2);
  std::filesystem::remove_all(dir);
}

TEST(DesktopAppTest, AnEngineThatQuitsEndsTheRun) {
  DesktopOptions options;
  options.width = 320;
  options.height = 180;
  options.screenshot = "";
  desktop::DesktopApp app(options);
  ASSERT_TRUE(app.ok()) << app.error();
  engine::Engine engine;
  engine.quit();
  EXPECT_EQ(app.run(engine, 100, 1.0 / 60), 0);
  // The quit was asked for before the run, yet one frame is still stepped; the limit of 100 plays
  // no part.
  EXPECT_EQ(engine.time().frame(), 1u);
}

}  // namespace
}  // namespace app
