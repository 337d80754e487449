// The loading screen: which scene a flag chooses, and a bar that fills before the switch.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "menus/Loadingscene.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiText.h"

namespace {

// Tests the loading screen on a bare engine with small scene files written to a temporary
// directory. The two scenes differ only in the name of a marker object, so the marker found
// afterwards tells which one is loaded. A test sets the flags while the loading object is
// inactive, activates it, which fixes the destination, and then steps frames until the load has
// happened or failed. A `Ref` to an object of the old scene turns empty when that scene is
// replaced, which reveals even a reload of the same scene.
class LoadingsceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's files.
    dir = std::filesystem::temp_directory_path() / ("loading-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // `Loading` starts inactive because the destination is chosen on activation; an active one
    // would choose before a test could set its flags.
    const char* screen = R"({"objects": [{"id": "marker", "name": "MARKER"},
        {"id": "loading", "name": "Loading", "active": false,
         "components": [{"class": "Loadingscene", "loadingText": "text", "loadingBar": "bar"}],
         "children": [{"id": "text", "name": "Text", "components": [{"class": "UiText"}]},
                      {"id": "bar", "name": "Bar", "components": [{"class": "UiImage", "filled": true, "fill_amount": 0}]}]}]})";
    for (const char* name : {"ShaveMainMenu", "ShaveGamePlay"}) {
      std::string text = screen;
      // The search is case-sensitive, so it passes over the id `marker` and replaces the six
      // letters of the name, giving for example `in ShaveMainMenu`.
      text.replace(text.find("MARKER"), 6, std::string("in ") + name);
      // The stream is a temporary that closes at the end of the statement, so the file is complete
      // before the engine reads it.
      std::ofstream(dir / (std::string(name) + ".json")) << text;
    }
    std::ofstream(dir / "build.json") << R"({"scenes": ["ShaveGamePlay.json", "ShaveMainMenu.json"]})";
    std::vector<std::string> errors;
    ASSERT_TRUE(engine.scenes().read_build_list(dir / "build.json", errors));
    ASSERT_TRUE(engine.scenes().load_file_now(dir / "ShaveGamePlay.json"));
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(1.0 / 60);
  }
  engine::SceneObject& object(const std::string& name) {
    engine::SceneObject* o = engine.find_object(name);
    if (!o) ADD_FAILURE() << "no object " << name;
    return *o;
  }
  bool logged(const std::string& text) const { return engine.log().memory().contains(text); }
  // Looked up on each call, since a load replaces the component along with its scene.
  Loadingscene& screen() { return *object("Loading").get_component<Loadingscene>(); }
  std::filesystem::path dir;
  engine::Engine engine;
};

TEST_F(LoadingsceneTest, DestinationRule) {
  struct Case {
    bool mainmenu, chapter, gameplay;
    std::string scene;  // "" when nothing loads
  };
  // The first case sets two flags and shows that `mainmenu` wins over `gameplay`. `chapter` alone
  // also leads to the main menu, and with no flag set nothing loads.
  for (const Case& c : {Case{true, false, true, "ShaveMainMenu"}, Case{false, true, false, "ShaveMainMenu"},
                        Case{false, false, true, "ShaveGamePlay"}, Case{false, false, false, ""}}) {
    SCOPED_TRACE(testing::Message() << c.mainmenu << c.chapter << c.gameplay);
    // Each case begins from a newly loaded scene, because the previous one may have left the main
    // menu loaded or the screen open.
    ASSERT_TRUE(engine.scenes().load_file_now(dir / "ShaveGamePlay.json"));
    Loadingscene& s = screen();
    s.mainmenu = c.mainmenu;
    s.chapter = c.chapter;
    s.gameplay = c.gameplay;
    object("Loading").set_active(true);
    EXPECT_EQ(s.GameScene, c.scene);  // chosen when enabled; the load replaces `s` later
    // Thirty frames leave ample room for the ten steps of the bar and the switch after them.
    frames(30);
    EXPECT_NE(engine.find_object(c.scene.empty() ? "in ShaveGamePlay" : "in " + c.scene), nullptr);
    if (c.scene.empty()) {
      EXPECT_TRUE(object("Loading").active_self()) << "the screen stays shown";
    }
  }
}

TEST_F(LoadingsceneTest, TheBarCountsUpOnTenFramesAndTheSwitchFollows) {
  screen().gameplay = true;
  engine::SceneObject& loading = object("Loading");
  loading.set_active(true);
  // The routine waits for the next frame before it starts the load; from there one step per frame.
  std::vector<std::string> shown;
  // The plain reference `loading` must not be used once the scene is replaced; this `Ref` can
  // still be asked whether the object exists.
  const engine::Ref<engine::SceneObject> old_screen(&loading);
  // The limit of 20 ends the loop if the switch never comes. The second check inside is needed
  // because the frame just stepped may have replaced the scene, and `Text` would then be the new
  // scene's.
  while (old_screen && shown.size() < 20) {
    frames(1);
    if (old_screen) shown.push_back(object("Text").get_component<engine::UiText>()->text);
  }
  // Guards the indexing below. More than ten entries are allowed, as the full bar may stay for
  // some frames: entry 0 must read 10% and entry 9 must read 100%.
  ASSERT_GE(shown.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(shown[i], "<size=35>" + std::to_string((i + 1) * 10) + "%</size>");
  EXPECT_FALSE(old_screen) << "the scene reloaded after the bar was full";
}

TEST_F(LoadingsceneTest, ASceneThatCannotLoadClosesTheScreenAndTheGameStaysWhereItWas) {
  // Not in the build list, and in it but unreadable: either way the player is not left on the screen.
  struct Case {
    const char* build_list;
    const char* why;
  };
  std::ofstream(dir / "Broken.json") << "{ not json";
  for (const Case& c : {Case{R"({"scenes": ["ShaveGamePlay.json"]})", "not in the build list"},
                        Case{R"({"scenes": ["ShaveGamePlay.json", "Broken.json"]})", "a bad file"}}) {
    SCOPED_TRACE(c.why);
    if (std::string(c.why) == "a bad file")
      std::filesystem::rename(dir / "Broken.json", dir / "ShaveMainMenu.json");
    std::ofstream(dir / "build.json") << c.build_list;
    std::vector<std::string> errors;
    ASSERT_TRUE(engine.scenes().read_build_list(dir / "build.json", errors));
    ASSERT_TRUE(engine.scenes().load_file_now(dir / "ShaveGamePlay.json"));
    // The scene's name could not reveal a reload of ShaveGamePlay, since it would stay the same;
    // this reference would turn empty.
    const engine::Ref<engine::SceneObject> marker(engine.find_object("in ShaveGamePlay"));
    screen().mainmenu = true;
    object("Loading").set_active(true);
    frames(30);
    EXPECT_FALSE(object("Loading").active_self()) << "the loading screen closed again";
    EXPECT_TRUE(marker) << "the scene was not replaced";
    EXPECT_EQ(engine.scenes().active_scene(), "ShaveGamePlay");
    EXPECT_TRUE(logged("Loadingscene: 'ShaveMainMenu' could not be loaded; staying in 'ShaveGamePlay'"));
    // And it can be asked again: the screen opens and closes the same way.
    object("Loading").set_active(true);
    frames(30);
    EXPECT_FALSE(object("Loading").active_self());
  }
}

}  // namespace
