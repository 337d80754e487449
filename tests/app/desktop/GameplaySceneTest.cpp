// The gameplay scene as the desktop front end draws it, offscreen: each check
// compares a frame with one where the thing looked for is taken away, so it
// holds whatever the lighting and the scene's colours are.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "ScriptedGame.h"
#include "app/desktop/DesktopApp.h"
#include "app/script/ScriptReference.h"
#include "gameplay/ClientSystem.h"
#include "gameplay/Customer.h"
#include "gameplay/ShaveSystem.h"
#include "media/FrameCapture.h"
#include "media/GameViewReader.h"
#include "media/MeshLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/movement/FirstPersonController.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Outline.h"
#include "platform/render/Renderer.h"
#include "platform/state/PreferenceStore.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

namespace app {
namespace {

// Plays the game by script and checks the picture it gives. run() drives the session, whose
// on_frame hook draws each frame; frame() then draws the present state once more with no time
// passing and reads the pixels back. A pixel test takes one such frame, switches a single object
// or component off, takes another and counts the pixels that differ. The work-in-progress tests
// share this setup but read the renderer's work progress and draw list, which build up from the
// frames the hook draws.
class GameplaySceneTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 360;

  void SetUp() override {
    DesktopOptions desktop;
    desktop.width = kWidth;
    desktop.height = kHeight;
    desktop.hidden = true;
    app = std::make_unique<desktop::DesktopApp>(desktop);
    ASSERT_TRUE(app->ok()) << app->error();
    // The hook goes in before the launch below, so the frames of the launch are drawn too.
    game.session().on_frame = [this](engine::Engine& e) { app->draw(e, 1.0 / 60); };
    run("launch ShaveGamePlay");
  }

  // ASSERT_TRUE leaves only this helper: after a failed script the calling test body carries on
  // with its next line.
  void run(const std::string& text) { ASSERT_TRUE(game.play(text)); }
  engine::Engine& engine() { return game.engine(); }
  /// Draws the engine as it stands now and reads the picture back.
  media::Image frame() {
    // Zero frame time, where the hook passes 1/60: two frames in a row then differ only by what
    // the test changed between them.
    app->draw(engine(), 0);
    return media::capture_frame(kWidth, kHeight);
  }
  /// Pixels of a box around `centre` that differ clearly between two frames.
  static int changed(const media::Image& a, const media::Image& b, engine::Vec2 centre, int half) {
    // Both ends of the box count, so a half of 10 covers 21 x 21 = 441 pixels. The box is not
    // clamped to the picture here.
    int n = 0;
    for (int y = static_cast<int>(centre.y) - half; y <= static_cast<int>(centre.y) + half; ++y)
      for (int x = static_cast<int>(centre.x) - half; x <= static_cast<int>(centre.x) + half; ++x) {
        const auto p = a.at(x, y), q = b.at(x, y);
        // The three channel differences are summed: 30 + 20 + 10 = 60 does not count as a change,
        // 61 does.
        if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ++n;
      }
    return n;
  }
  // Projects the object's origin with the capture size as the screen, so the result can be used
  // directly as pixel coordinates in a frame.
  engine::Vec2 on_screen(engine::SceneObject& o) {
    engine::Vec2 p;
    EXPECT_TRUE(engine().main_camera()->world_to_screen(o.transform().position(), {kWidth, kHeight}, p));
    return p;
  }
  engine::SceneObject& find(const std::string& name) {
    engine::SceneObject* o = engine().find_object(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }

  std::unique_ptr<desktop::DesktopApp> app;
  // Declared after the app, so destroyed before it: the session's hook draws through `app` and
  // must not outlive it.
  ScriptedGame game{"gameplay_draw"};
};

TEST_F(GameplaySceneTest, TheSeatedCustomerIsSeenInFrontOfTheChair) {
  run("until active MissionManager.ObjectivePanel == true 60\npress control:MissionManager.Objectiveok\n"
      "aim tag:shirt\nframes 1");
  engine::SceneObject* customer = engine().find_object("male");
  ASSERT_NE(customer, nullptr);
  const engine::Vec2 torso = {kWidth / 2.0f, kHeight / 2.0f};  // the view is turned onto the shirt
  const media::Image with = frame();
  // No script runs between the two frames, so the game has no turn in which to react to the
  // missing customer.
  customer->set_active(false);
  const media::Image without = frame();
  customer->set_active(true);
  // 441 / 2 is 220 in whole numbers, so at least 221 pixels, just over half the box, must change.
  EXPECT_GT(changed(with, without, torso, 10), 21 * 21 / 2)
      << "the customer's shirt is in the middle of the view";
}

TEST_F(GameplaySceneTest, ControlsAreDrawnWhereTheirRectanglesSay) {
  run("until active MissionManager.ObjectivePanel == true 60\npress "
      "control:MissionManager.Objectiveok\nframes 1");
  run("walk-to name:scissor0\naim name:scissor0\nframes 2\nexpect active ShaveSystem.PickButton == true");
  // The same kind of reference the script line above uses, resolved here to get at the object
  // itself.
  const ScriptReference::Result pick = ScriptReference::resolve(engine(), "ShaveSystem.PickButton");
  ASSERT_EQ(pick.status, ScriptReference::Status::Found);
  engine::SceneObject& button = *pick.target.as_object();
  const engine::UiSystem::ScreenRect rect = engine().ui().screen_rect(button);
  const media::Image shown = frame();
  button.set_active(false);
  const media::Image hidden = frame();
  button.set_active(true);
  // Half the shorter side less two pixels keeps the box within the edges. For a 60 x 40 rectangle
  // that is 18: a box of 37 x 37 = 1369 pixels, of which more than 18 * 18 = 324 must change,
  // about a quarter.
  const int half = static_cast<int>(std::min(rect.size.x, rect.size.y) / 2) - 2;
  EXPECT_GT(changed(shown, hidden, rect.centre(), half), half * half) << "inside the rectangle";
  // Twelve pixels up and left of the corner with a half of 4: the box ends eight pixels short of
  // the rectangle.
  const engine::Vec2 outside = {rect.min.x - 12, rect.min.y - 12};
  EXPECT_EQ(changed(shown, hidden, outside, 4), 0) << "nothing outside it";
}

TEST_F(GameplaySceneTest, TheAimedStandItemIsOutlined) {
  run("until active MissionManager.ObjectivePanel == true 60\npress control:MissionManager.Objectiveok\n"
      "walk-to name:scissor0\naim name:scissor0\nframes 2\nexpect enabled name:scissor0.Outline == true");
  engine::SceneObject& scissors = find("scissor0");
  auto* outline = scissors.get_component<engine::Outline>();
  ASSERT_NE(outline, nullptr);
  const media::Image lit = frame();
  // Only the outline goes; the scissors stay drawn in both frames, so the difference is the rim
  // alone.
  outline->set_enabled(false);
  const media::Image plain = frame();
  const engine::Vec2 at = on_screen(scissors);
  const int rim = changed(lit, plain, at, 60);
  EXPECT_GT(rim, 40) << "a rim of outline pixels around the scissors";
  // The rim has the outline's colour.
  const media::Rgba want = media::Rgba::from(outline->colour);
  // Same box and same threshold as changed() above, so the pixels looked at here are exactly those
  // counted in `rim`, and `coloured` can't exceed it.
  int coloured = 0;
  for (int y = static_cast<int>(at.y) - 60; y <= static_cast<int>(at.y) + 60; ++y)
    for (int x = static_cast<int>(at.x) - 60; x <= static_cast<int>(at.x) + 60; ++x) {
      const auto p = lit.at(x, y), q = plain.at(x, y);
      // The exact opposite of the test in changed(); the two must be altered together or the
      // comparison with `rim` loses its meaning.
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) <= 60) continue;
      if (std::abs(p.r - want.r) + std::abs(p.g - want.g) + std::abs(p.b - want.b) < 90) ++coloured;
    }
  EXPECT_GT(coloured, rim / 2);
}

// Looking from the glasses up past the stand at nothing within reach, the game keeps the glasses'
// outline on and Pick offered (looking back lights the same one); the drawing lets the glow go with the
// ring, so no pair glows while the player looks elsewhere.
TEST_F(GameplaySceneTest, TheGlowFollowsTheRingNotTheOutlineLeftOn) {
  run("until active MissionManager.ObjectivePanel == true 60\npress control:MissionManager.Objectiveok\n"
      "walk-to name:ShaveGlasses\nuntil field FirstPersonController.velocity == 0,0,0 2\n"
      "aim name:ShaveGlasses\nframes 2\nexpect active ShaveSystem.PickButton == true");
  auto r = ScriptReference::resolve(engine(), "name:ShaveGlasses");
  ASSERT_EQ(r.status, ScriptReference::Status::Found);
  engine::SceneObject& glasses = *r.target.as_object();
  auto* outline = glasses.get_component<engine::Outline>();
  ASSERT_NE(outline, nullptr);
  auto* mover = engine().find_single<engine::FirstPersonController>();
  ASSERT_NE(mover, nullptr);
  // A turn away at nothing within reach, with the pair still in view.
  const engine::Camera& camera = *engine().main_camera();
  engine::Vec2 turn{0, 0};
  for (const engine::Vec2 t : {engine::Vec2(30, -10), engine::Vec2(-30, -10), engine::Vec2(35, -20),
                               engine::Vec2(-35, -20), engine::Vec2(0, -25)}) {
    mover->look(t.x, t.y);
    engine::Vec2 p;
    const bool in_view = camera.world_to_screen(glasses.transform().position(), {kWidth, kHeight}, p) &&
                         p.x > 60 && p.x < kWidth - 60 && p.y > 60 && p.y < kHeight - 60;
    if (in_view &&
        !engine().physics().raycast(camera.transform().position(), camera.transform().forward(), 2)) {
      turn = t;
      break;
    }
    mover->look(-t.x, -t.y);
  }
  ASSERT_NE(turn, engine::Vec2(0, 0)) << "no turn at nothing within reach keeps the pair in view";
  run("frames 2\nexpect active ShaveSystem.PickButton == true\nexpect enabled name:ShaveGlasses.Outline == "
      "true");
  const engine::Vec2 at = on_screen(glasses);
  const media::Image left_on = frame();
  outline->set_enabled(false);
  EXPECT_EQ(changed(left_on, frame(), at, 60), 0) << "no glow around the glasses";
  outline->set_enabled(true);
  mover->look(-turn.x, -turn.y);  // back at the pair: the same outline glows again
  run("frames 2");
  const media::Image lit = frame();
  outline->set_enabled(false);
  EXPECT_GT(changed(lit, frame(), on_screen(glasses), 60), 40);
}

// The stand pair shows again the moment glasses go on the customer (the game's rule: stand glasses are
// never used up); drawn, it is set out afresh a moment later rather than jumping back at once.
TEST_F(GameplaySceneTest, AStandItemThatShowsAgainIsSetOutAfreshAMomentLater) {
  run("set pref Tutorial 3\nset pref TutorialComplete 1\nset pref MissionNumber 3\nlaunch ShaveGamePlay\n"
      "until active MissionManager.ObjectivePanel == true 60\npress control:MissionManager.Objectiveok\n"
      "walk-to name:ShaveGlasses\nuntil field FirstPersonController.velocity == 0,0,0 2\n"
      "aim name:ShaveGlasses\nframes 2\npress ShaveSystem.PickButton\nframes 2");
  auto r = ScriptReference::resolve(engine(), "RayCastSystem.ToolSave");
  ASSERT_EQ(r.status, ScriptReference::Status::Found);
  engine::SceneObject& pair = *r.target.as_object();
  auto drawn_here = [&] {  // pixels around the pair that it changes, drawn or not
    const media::Image with = frame();
    for (engine::Renderer* renderer : pair.get_components_in_children<engine::Renderer>())
      renderer->visible = false;
    const media::Image without = frame();
    for (engine::Renderer* renderer : pair.get_components_in_children<engine::Renderer>())
      renderer->visible = true;
    return changed(with, without, on_screen(pair), 40);
  };
  run("press ShaveSystem.UseButton\nframes 3\nexpect field RayCastSystem.ToolSave == none");
  ASSERT_TRUE(pair.active_in_hierarchy()) << "the game shows the stand pair again at once";
  EXPECT_EQ(drawn_here(), 0) << "not set out yet";
  run("seconds 1.2");
  EXPECT_GT(drawn_here(), 30) << "set out on the stand again";
}

TEST_F(GameplaySceneTest, ARefusedSaveShowsAShortNoticeAndPlayGoesOn) {
  // The objective panel is left open on purpose: it is in both frames compared below, and pressing
  // it later shows that play goes on.
  run("until active MissionManager.ObjectivePanel == true 60");
  const media::Image before = frame();
  // The data directory gives way to a file: no commit can be written from now on.
  const std::filesystem::path data = game.data_dir();
  const std::filesystem::path moved = data.string() + ".moved";
  std::filesystem::rename(data, moved);
  { std::ofstream(data) << "in the way"; }
  // A changed preference gives the game something to save, and the next frame meets the blocked
  // directory.
  engine().prefs().set_int("Coin", 5);
  run("frames 1");
  const media::Image shown = frame();
  // The notice's band at the top edge, with its orange line along the bottom and white text.
  const float scale = engine().ui().scale();
  // With a UI scale of 1/3, for example, 7.2 + 17.3 gives row 24.
  const int line_y = static_cast<int>(kHeight * 0.02f + 52 * scale);  // the band's bottom edge
  // Returns the count of the fullest row, not a sum, over five rows around the computed edge, so a
  // row or two of rounding does not matter.
  auto orange_on_line = [&](const media::Image& image) {
    int most = 0;
    for (int y = line_y - 3; y <= line_y + 1; ++y) {
      int n = 0;
      for (int x = 0; x < kWidth; ++x) {
        const auto p = image.at(x, y);
        n += p.r > 200 && p.g > 100 && p.g < 170 && p.b < 90 ? 1 : 0;
      }
      most = std::max(most, n);
    }
    return most;
  };
  // A quarter of the width: some single row needs more than 160 orange pixels.
  EXPECT_GT(orange_on_line(shown), kWidth / 4) << "the notice is drawn";
  int ink = 0;
  // Stops at row line_y - 5, above the rows searched for the orange line, whose strong red would
  // otherwise pass for ink.
  for (int y = static_cast<int>(kHeight * 0.02f + 12 * scale); y < line_y - 4; ++y)
    for (int x = kWidth / 2 - 80; x <= kWidth / 2 + 80; ++x) ink += shown.at(x, y).r > 150 ? 1 : 0;
  EXPECT_GT(ink, 50) << "with white text on it";
  // The box spans rows 230 to 310, well below the notice.
  EXPECT_EQ(changed(shown, before, {kWidth * 0.5f, kHeight * 0.75f}, 40), 0) << "nothing below it changes";

  // Play goes on under it, and it goes away by itself.
  run("press control:MissionManager.Objectiveok\nseconds 5\nexpect active MissionManager.ObjectivePanel == "
      "false");
  EXPECT_EQ(orange_on_line(frame()), 0) << "gone after a few seconds";
  // The file must go first, as a directory can't be renamed onto it. Putting the directory back
  // lets the clean-up of ScriptedGame find it; under its other name it would be left behind.
  std::filesystem::remove(data);
  std::filesystem::rename(moved, data);
}

// Work shows while it happens: the fixture draws every frame, as the game does.
class WorkInProgressTest : public GameplaySceneTest {
 protected:
  void SetUp() override {
    GameplaySceneTest::SetUp();
    run("until active MissionManager.ObjectivePanel == true 60\npress control:MissionManager.Objectiveok");
    customer = media::read_game_view(engine()).customer;
    ASSERT_NE(customer, nullptr);
    look = customer->get_component<Customer>();
  }
  /// Takes a tool from the stand and starts on the customer with it.
  void start_with(const std::string& stand_item) {
    run("walk-to name:" + stand_item + "\naim name:" + stand_item +
        "\nframes 2\npress ShaveSystem.PickButton\npress ShaveSystem.UseButton\naim tag:Beard\nframes 3");
  }
  float fill() { return engine().find_single<ShaveSystem>()->TaskFillImage->fill_amount(); }
  const media::WorkProgress& work() { return app->renderer().collector().work(); }

  const engine::SceneObject* customer = nullptr;
  const Customer* look = nullptr;
};

TEST_F(WorkInProgressTest, ScissorsCutTheHairShorterWithTheBarAndClippingsDropFromTheCut) {
  engine::SceneObject& hair = *look->DefaultHair;
  EXPECT_EQ(work().wear(hair), 0);
  EXPECT_EQ(work().untidiness(hair), 1) << "the customer comes in untidy";
  start_with("scissor0");
  run("until field ShaveSystem.TaskFillImage.UiImage.fill_amount >= 0.5 10");
  EXPECT_TRUE(hair.active_self()) << "the game switches the hair only at the end";
  // A cut wears the hair by a share of the bar: at a fill of 0.5 the wear must be within 0.02 of
  // half kCutWear.
  EXPECT_NEAR(work().wear(hair), media::WorkProgress::kCutWear * fill(), 0.02f);
  // The clippings are the hair's colour and come off the head, not the shoulders.
  const engine::Vec3 head = hair.parent()->transform().position();
  int clippings = 0, at_the_head = 0;
  for (const media::Particle& p : app->renderer().last_draw_list().particles) {
    if (p.look != media::ParticleLook::Clipping) continue;
    ++clippings;
    EXPECT_EQ(p.colour.r, look->DefaultHairMat->colour().r);
    EXPECT_LT(p.position.y, head.y + 0.15f) << "nothing rises above the head";
    // Clippings already falling are further away; those within 0.16 units were let go a moment
    // ago.
    if (glm::length(p.position - head) < 0.16f) ++at_the_head;
  }
  EXPECT_GT(clippings, 10);
  EXPECT_GT(at_the_head, 3) << "some have only just been cut off at the head";
  // At the end the game gives a new style: drawn as it comes, whole and tidy.
  run("until active name:scissor0 == true 10\nframes 1");
  EXPECT_FALSE(hair.active_self());
  for (const auto& style : look->hair)
    if (style->active_self()) {
      EXPECT_EQ(work().wear(*style), 0);
      EXPECT_EQ(work().untidiness(*style), 0);
    }
}

TEST_F(WorkInProgressTest, TheRazorTakesTheBeardOffStrokeByStrokeAndItStaysOff) {
  engine::SceneObject& beard = *look->DefaultBeard;
  ASSERT_TRUE(beard.active_self()) << "the first customer has a beard of their own";
  const std::uint16_t beard_mesh = media::MeshLibrary::id_of(beard.get_component<engine::Renderer>()->mesh);
  // Draws first, so that the list read is that of the present state, then counts the items that
  // use the beard's mesh.
  auto beards_drawn = [&] {
    app->draw(engine(), 0);
    int n = 0;
    for (const media::DrawItem& i : app->renderer().last_draw_list().items) n += i.mesh == beard_mesh;
    return n;
  };
  EXPECT_EQ(beards_drawn(), 1);
  start_with("razor1");
  run("until field ShaveSystem.TaskFillImage.UiImage.fill_amount >= 0.5 10");
  // Shaving follows the bar one to one, with no kCutWear factor: half a bar is half the beard.
  EXPECT_NEAR(work().wear(beard), fill(), 0.02f);
  run("until active name:razor1 == true 10\nframes 2");
  EXPECT_TRUE(beard.active_self()) << "a razor job switches no object";
  EXPECT_EQ(work().wear(beard), 1);
  // The object is still active, so only the draw list can show that a fully worn beard is left out
  // of the picture.
  EXPECT_EQ(beards_drawn(), 0);
  // A customer who comes in again grows it back: the drawing starts afresh with the object.
  engine().find_single<ClientSystem>()->ClientOff();
  // The wear is kept by the drawing side, so frames have to be drawn before it can start afresh.
  run("frames 2");
  EXPECT_EQ(work().wear(beard), 0);
}

TEST_F(WorkInProgressTest, TheCombSettlesUntidyHairAsTheBarFills) {
  engine::SceneObject& hair = *look->DefaultHair;
  start_with("comb3");
  run("until field ShaveSystem.TaskFillImage.UiImage.fill_amount >= 0.6 10");
  // Runs against the bar: at a fill of 0.6 the hair is still 0.4 untidy.
  EXPECT_NEAR(work().untidiness(hair), 1 - fill(), 0.02f);
  EXPECT_EQ(work().wear(hair), 0) << "combing cuts nothing";
}

}  // namespace
}  // namespace app
