// Nothing on the gameplay canvas overlaps, on a wide, a 4:3, an ultra-wide
// and two upright phone screens (their own upright layout): a first mission and part of a second are
// played through the game's own controls, and on every few frames the pieces
// the drawer would draw (CanvasLayout, with the desktop's shortcut chips and
// its hint whenever a click would start mouse look) are checked. Two pieces may meet only where one sits on
// the other: inside a panel or a button, or inside its own parent or a sibling (a bar's fill in its track). A
// popup over the whole screen starts a new layer, and what it covers is not checked against what is on it,
// except that no text of a lower layer shows through a card of the popup.
// Text stays inside its own rectangle and everything inside the screen.
#include <gtest/gtest.h>

#include "ScriptedGame.h"
#include "app/desktop/InputMapper.h"
#include "app/script/ScriptReference.h"
#include "media/AdLayout.h"
#include "media/CanvasLayout.h"
#include "media/PictureLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiSystem.h"

namespace app {
namespace {

using media::CanvasLayout;
using media::CanvasPiece;
using Rect = engine::UiSystem::ScreenRect;

struct Shape {
  const char* name;
  engine::Vec2 size;
  float pixel_ratio = 1;  // screen pixels per point
};

// The phones are held upright at two pixels a point: a tall one (390x844 points), and one as narrow and short
// as an upright canvas gets (375x800 points: 750x1600 units).
constexpr Shape kShapes[] = {{"16:9", {1920, 1080}},
                             {"4:3", {1024, 768}},
                             {"21:9", {2520, 1080}},
                             {"upright phone", {780, 1688}, 2},
                             {"narrow upright phone", {750, 1600}, 2}};

std::string describe(const CanvasPiece& p) {
  if (!p.element) return "the hint";
  std::string what = p.element->object().path();
  if (p.kind == CanvasPiece::Kind::Text) what += " (text)";
  if (p.kind == CanvasPiece::Kind::Shortcut) what += " (its key)";
  return what;
}

bool inside(const Rect& inner, const Rect& outer, float slack = 1) {
  return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
         inner.min.x + inner.size.x <= outer.min.x + outer.size.x + slack &&
         inner.min.y + inner.size.y <= outer.min.y + outer.size.y + slack;
}

bool overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.min.x + a.size.x, b.min.x + b.size.x) - std::max(a.min.x, b.min.x);
  const float h = std::min(a.min.y + a.size.y, b.min.y + b.size.y) - std::max(a.min.y, b.min.y);
  return w > 1 && h > 1;
}

bool is_background(const CanvasPiece& p) {
  return p.kind == CanvasPiece::Kind::Panel || p.kind == CanvasPiece::Kind::Face ||
         p.kind == CanvasPiece::Kind::Circle;
}

/// B sits on A by design: inside a background, or inside its own parent or a sibling.
bool sits_on(engine::Engine& engine, const CanvasPiece& a, const CanvasPiece& b) {
  if (!a.element || !b.element) return false;
  const engine::SceneObject& oa = a.element->object();
  const engine::SceneObject& ob = b.element->object();
  const Rect outer = CanvasLayout::animated_rect(engine, oa);  // a filled bar's whole track
  if (!inside(b.ink(), outer)) return false;
  if (is_background(a) || &oa == &ob) return true;
  return ob.transform().is_descendant_of(oa.transform()) || (oa.parent() && oa.parent() == ob.parent());
}

// From a customer's arrival to the scissors at work on them.
constexpr const char* kToTheWork = R"(until active MissionManager.ObjectivePanel == true 60
seconds 3
press control:MissionManager.Objectiveok
walk-to name:scissor0
aim name:scissor0
frames 2
press ShaveSystem.PickButton
press ShaveSystem.UseButton
aim tag:Beard
)";

class CanvasOverlapTest : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(font.load(media::Font::default_file(), error)) << error;
    game.session().on_frame = [this](engine::Engine& e) {
      e.ui().set_pixel_ratio(GetParam().pixel_ratio);
      e.ui().set_screen_size(GetParam().size);
      if (++frame % 3 == 0 && every_few_frames) check(e);
    };
  }

  void play(const std::string& text) {
    ASSERT_TRUE(game.play(text, [this](const ScriptLine& line) {
      moment = line.text;
      if (game.session().engine() && every_few_frames) check(game.engine());  // none before the first launch
    }));
  }

  void expect_no_faults() {
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << GetParam().name << " screen:" << all;
  }

  void check(engine::Engine& engine) {
    if (faults.size() >= 12) return;
    const engine::Vec2 screen = engine.ui().screen_size();
    // The hint shows whenever a click would start mouse look, as on the desktop before the first click.
    const std::vector<CanvasPiece> pieces =
        CanvasLayout::lay_out(engine, font, desktop::InputMapper().hint(engine, true), true);
    std::vector<int> layer(pieces.size(), 0);
    std::vector<int> hidden_below{0};  // by layer: the layers under it that an opaque backdrop hides
    int current = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (pieces[i].backdrop) {
        ++current;
        hidden_below.push_back(pieces[i].colour.a >= 0.99f ? current : hidden_below.back());
      }
      layer[i] = current;
    }
    const media::AdLayout ads =
        media::AdLayout::of(engine.services().ad_network(), screen, engine.ui().scale());
    auto visible = [](const CanvasPiece& p) {
      return !p.backdrop && p.colour.a > 0.02f && p.ink().size.x > 0.5f && p.ink().size.y > 0.5f;
    };
    auto fault = [&](const std::string& what) {
      const std::string line = "after '" + moment + "': " + what;
      if (std::find(faults.begin(), faults.end(), line) == faults.end()) faults.push_back(line);
    };
    for (std::size_t i = 0; i < ads.views.size(); ++i)
      for (std::size_t j = i + 1; j < ads.views.size(); ++j)
        if (overlap({ads.views[i].rect.min, ads.views[i].rect.size},
                    {ads.views[j].rect.min, ads.views[j].rect.size}))
          fault("the ads " + ads.views[i].view->ad_unit_id + " and " + ads.views[j].view->ad_unit_id +
                " overlap");
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const CanvasPiece& a = pieces[i];
      if (!visible(a)) continue;
      if (!inside(a.ink(), {{0, 0}, screen}, 2)) fault(describe(a) + " runs off the screen");
      // A picture as a button's face (a toggle switch) is drawn at its own shape; an icon stretched over a
      // wide face is a misnamed panel.
      if (a.button && a.kind == CanvasPiece::Kind::Picture) {
        const media::Image& picture = pictures.picture(a.picture);
        const float drawn = a.rect.size.x / a.rect.size.y, own = float(picture.width()) / picture.height();
        if (std::abs(drawn / own - 1) > 0.25f)
          fault(describe(a) + " has the picture '" + a.picture + "' stretched over its face");
      }
      if (a.kind == CanvasPiece::Kind::Text && !inside(a.ink(), a.rect, 1))
        fault(describe(a) + " does not fit its rectangle");
      for (std::size_t j = i + 1; j < pieces.size(); ++j) {
        const CanvasPiece& b = pieces[j];
        if (!visible(b) || layer[i] != layer[j] || !overlap(a.ink(), b.ink())) continue;
        if (sits_on(engine, a, b)) continue;
        fault(describe(a) + " and " + describe(b) + " overlap");
      }
      // Banners and the medium rectangle are drawn over the canvas: what is live must not be under them (a
      // popup's card may be, where nothing is on it).
      const bool card = layer[i] > 0 && a.kind == CanvasPiece::Kind::Panel;
      if (layer[i] == current && !card && !engine.services().ad_network().fullscreen())
        for (const media::AdLayout::View& ad : ads.views)
          if (overlap(a.ink(), {ad.rect.min, ad.rect.size}))
            fault(describe(a) + " is under an ad at " + std::to_string(static_cast<int>(ad.rect.min.x)) +
                  "," + std::to_string(static_cast<int>(ad.rect.min.y)));
      // A popup's card hides what it covers: text of a layer below must not show through it.
      if (a.kind != CanvasPiece::Kind::Panel || layer[i] == 0 || a.colour.a >= 0.99f) continue;
      for (std::size_t j = 0; j < i; ++j)
        if (pieces[j].kind == CanvasPiece::Kind::Text && visible(pieces[j]) && layer[j] < layer[i] &&
            layer[j] >= hidden_below[layer[i]] && overlap(a.ink(), pieces[j].ink()))
          fault(describe(pieces[j]) + " shows through " + describe(a));
    }
  }

  /// What the player works on, as the view shows it now: no control, text or prompt may cover the part of
  /// it in the middle of the view (the ring, and the caption under it that names it, sit on it by design).
  /// `reference` names it as scripts do.
  /// `aimed`: the view is on it, so it must be in the middle of the view; else (its neighbours on the
  /// stand) it is checked where it shows there.
  void expect_clear_view_of(const std::string& reference, bool aimed = true) {
    engine::Engine& engine = game.engine();
    const auto r = ScriptReference::resolve(engine, reference);
    ASSERT_EQ(r.status, ScriptReference::Status::Found) << reference;
    const engine::SceneObject* target = r.target.as_object();
    ASSERT_NE(target, nullptr) << reference;
    if (!aimed && !target->active_in_hierarchy()) return;
    const engine::Camera* camera = engine.main_camera();
    ASSERT_NE(camera, nullptr);
    const engine::Vec2 screen = engine.ui().screen_size();
    // The screen box of its colliders' bounds (its own and its parts').
    engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const engine::Collider* c : target->get_components_in_children<engine::Collider>()) {
      if (!c->is_active_and_enabled()) continue;
      const auto b = c->world_bounds();
      for (int corner = 0; corner < 8; ++corner) {
        const engine::Vec3 p{corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y,
                             corner & 4 ? b.max.z : b.min.z};
        engine::Vec2 at;
        if (!camera->world_to_screen(p, screen, at)) continue;
        lo = glm::min(lo, at);
        hi = glm::max(hi, at);
      }
    }
    if (!aimed && !(lo.x < hi.x)) return;
    ASSERT_LT(lo.x, hi.x) << reference << " is not in view";
    // Close up a head fills the view: what the player watches is the middle of it, where the tool works.
    lo = glm::max(lo, screen * engine::Vec2(0.25f, 0.2f));
    hi = glm::min(hi, screen * engine::Vec2(0.75f, 0.8f));
    if (!aimed && !(lo.x < hi.x && lo.y < hi.y)) return;
    ASSERT_LT(lo.x, hi.x) << reference << " is not in the middle of the view";
    const Rect seen{lo, hi - lo};
    for (const CanvasPiece& p : CanvasLayout::lay_out(engine, font, {}, true)) {
      if (!p.element || p.backdrop || p.colour.a <= 0.02f) continue;
      // The ring and the caption under it sit on what is aimed at by design.
      if (p.element->object().name() == "AimCaption" || p.element->object().name() == "Crosshair") continue;
      if (overlap(p.ink(), seen))
        faults.push_back(
            "after '" + moment + "': " + describe(p) + " covers " + reference + " (" +
            std::to_string(static_cast<int>(lo.x)) + "," + std::to_string(static_cast<int>(lo.y)) + " to " +
            std::to_string(static_cast<int>(hi.x)) + "," + std::to_string(static_cast<int>(hi.y)) + ")");
    }
  }

  media::Font font;
  media::PictureLibrary pictures{&font};
  // A seed with which every ad the menu asks for is filled.
  ScriptedGame game{"canvas_overlap_" + std::to_string(static_cast<int>(GetParam().size.x)), 1};
  std::vector<std::string> faults;
  std::string moment = "launch";
  int frame = 0;
  bool every_few_frames = true;  // the overlap checks run through play, not only where a test asks
};

TEST_P(CanvasOverlapTest, NothingOverlapsThroughTheTutorialAndALaterMission) {
  play(R"(launch ShaveGamePlay
)" + std::string(kToTheWork) +
       R"(until field ShaveSystem.TaskFillImage.UiImage.fill_amount >= 0.5 10
key Space
until active name:scissor0 == true 10
call ShaveSystem.PausePanelFun 0
frames 20
call ShaveSystem.PausePanelFun 1
walk-to name:Finish
aim name:Finish
tap name:Finish
until active MissionManager.CompletePanel == true 5
frames 20
press control:MissionManager.Next
until active MissionManager.ObjectivePanel == true 60
press control:MissionManager.Objectiveok
walk-to name:stand
aim name:stand
frames 2
expect active ShaveSystem.GlassesStandRotate == true
aim name:ShaveGlasses
frames 2
press ShaveSystem.PickButton
frames 2
expect active ShaveSystem.ThrowButton == true
)");
  expect_no_faults();
}

// What is under each control in the 3D view: at the stand, the item looked at; at a tool's working pose,
// the zone it works on. The first mission's prompts show at the stand; in a later mission each tool works
// until its job is done.
TEST_P(CanvasOverlapTest, NoControlCoversWhatThePlayerLooksAtOrWorksOn) {
  const char* kItems[] = {"scissor0",   "razor1",       "shaverazor2", "comb3",       "bodyspray4",
                          "hairspray5", "hairdryer6",   "cutter7",     "cutter8",     "cutter9",
                          "cutter10",   "shirtspray11", "aniface",     "ShaveGlasses"};
  every_few_frames = false;  // the other tests check the overlaps on the way; this one what is under them
  auto look_at = [&](const std::string& item) {
    play("walk-to name:" + item + "\nuntil field FirstPersonController.velocity == 0,0,0 2\naim name:" +
         item + "\nframes 2\nexpect active ShaveSystem.PickButton == true\n");
    expect_clear_view_of("name:" + item);
    for (const char* other : kItems)  // and the rest of the stand, where it shows in the middle of the view
      if (other != item) expect_clear_view_of(std::string("name:") + other, false);
  };
  play(
      "launch ShaveGamePlay\nuntil active MissionManager.ObjectivePanel == true 60\nseconds 3\n"
      "press control:MissionManager.Objectiveok\n");
  for (const char* item : kItems) look_at(item);
  play(
      "walk-to name:scissor0\nuntil field FirstPersonController.velocity == 0,0,0 2\naim name:scissor0\n"
      "frames 2\npress ShaveSystem.PickButton\npress ShaveSystem.UseButton\naim tag:Beard\nframes 10\n");
  expect_clear_view_of("tag:Beard");

  play(
      "set pref Tutorial 3\nset pref TutorialComplete 1\nset pref MissionNumber 3\nlaunch ShaveGamePlay\n"
      "until active MissionManager.ObjectivePanel == true 60\nseconds 3\npress "
      "control:MissionManager.Objectiveok\n");
  for (const char* item : kItems) {
    const std::string tool = item;
    if (tool == "aniface" || tool == "ShaveGlasses") continue;
    look_at(tool);
    const std::string zone = tool == "shirtspray11" ? "tag:shirt" : "tag:Beard";
    play("press ShaveSystem.PickButton\npress ShaveSystem.UseButton\naim " + zone + "\nframes 10\n");
    expect_clear_view_of(zone);
    play("until active name:" + tool + " == true 12\n");  // the job done, the tool back on the stand
  }
  expect_no_faults();
}

TEST_P(CanvasOverlapTest, NothingOverlapsInTheMenusFromTheFirstLaunchOn) {
  play(R"(launch
expect scene FirstLaunch
frames 10
press control:AdsConsentFirstController.On_tickbutton
frames 5
press control:AdsConsentFirstController.Okbutton
seconds 2
press control:AdsConsentFirstController.On_withdraw
frames 10
until scene ShaveMainMenu 10
frames 30
press control:ShaveMenuManager.SettingOnoff(0)
frames 10
press control:ShaveMenuManager.SettingOnoff(1)
press control:ShaveMenuManager.ExitOn(0)
frames 10
press control:ShaveMenuManager.ExitOn(1)
until active ShaveMenuManager.LoadingInterstitial == false 4
press control:ShaveMenuManager.Play
frames 10
until scene ShaveGamePlay 2
)");
  expect_no_faults();
}

TEST_P(CanvasOverlapTest, NothingLiveIsUnderTheBannersOrTheRectangle) {
  // Ads on, started by the remote configuration and then allowed (no server answers it here): two banners
  // and the rectangle in the menu, the banners in the shop.
  play(R"(set pref ConsentAd 1
launch
until field MediationHandler.InitSucceded == true 5
set pref RemoveAds 0
until ad fullscreen == app-open 10
ad close
until scene ShaveMainMenu 1
until ad mrec == 1 5
until ad banners == 2 5
frames 10
press control:ShaveMenuManager.SettingOnoff(0)
frames 10
press control:ShaveMenuManager.SettingOnoff(1)
press control:ShaveMenuManager.Play
until scene ShaveGamePlay 5
)" + std::string(kToTheWork) +
       R"(until field ShaveSystem.TaskFillImage.UiImage.fill_amount >= 0.2 10
expect ad banners == 2
)");
  expect_no_faults();
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasOverlapTest, ::testing::ValuesIn(kShapes), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

}  // namespace
}  // namespace app
