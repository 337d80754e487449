// The UI canvas drawn from engine components, checked pixel by pixel.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "UiCanvasFixture.h"
#include "media/CanvasLayout.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiAnimation.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace app::media {
namespace {

using engine::Colour;
using engine::SceneObject;
using engine::UiRect;
using engine::Vec2;

class UiDrawerTest : public UiCanvasFixture {
 protected:
  // A UI object; rectangles are in reference units (1920x1080), here a sixth of a pixel each.
  SceneObject& ui_object(const std::string& name, Vec2 offset, Vec2 size, SceneObject* parent = nullptr) {
    SceneObject& o = engine.create_object(name, parent);
    o.set_rect(UiRect{UiRect::Anchor::TopLeft, offset, size});
    return o;
  }
  Image draw() {
    return capture([this] { drawer->draw(engine); });
  }
  static Rgba at(const Image& im, Vec2 p) { return im.at(static_cast<int>(p.x), static_cast<int>(p.y)); }
};

TEST_F(UiDrawerTest, AButtonFillsItsRectangleWithRoundCornersAndShowsHoverPressAndDisabled) {
  SceneObject& o = ui_object("Button", {600, 300}, {600, 300});
  auto& button = o.add_component<engine::UiButton>();
  button.colour = {0, 0, 1, 1};
  const auto r = engine.ui().screen_rect(o);
  ASSERT_NEAR(r.min.x, 100, 0.5f);
  ASSERT_NEAR(r.size.x, 100, 0.5f);
  Image frame = draw();
  const Rgba inside = at(frame, r.centre());
  EXPECT_EQ(inside, (Rgba{0, 0, 255, 255}));
  for (const Vec2 outside : {r.min - Vec2(2, 2), r.min + r.size + Vec2(2, 2), Vec2(r.min.x - 2, r.centre().y),
                             Vec2(r.min.x + r.size.x + 2, r.centre().y)})
    EXPECT_EQ(at(frame, outside), (Rgba{0, 0, 0, 255})) << outside.x << "," << outside.y;
  // Full to its edges along the sides, round at the corners: the very corner pixel is left out.
  EXPECT_EQ(at(frame, {r.min.x + 1, r.centre().y}).b, 255);
  EXPECT_EQ(at(frame, {r.centre().x, r.min.y + 1}).b, 255);
  EXPECT_LT(at(frame, r.min + Vec2(0.5f, 0.5f)).b, 60);

  // Hover lightens nothing of a full channel but a grey button shows it; press darkens and sinks the face
  // onto its lip; a button that does nothing is grey and faded.
  button.colour = {0.5f, 0.5f, 0.5f, 1};
  const Image idle_frame = draw();
  const Rgba idle = at(idle_frame, r.centre());
  button.pointer_hover(true);
  const Rgba hover = at(draw(), r.centre());
  button.pointer_down(r.centre());
  const Image held_frame = draw();
  const Rgba held = at(held_frame, r.centre());
  EXPECT_GT(hover.r, idle.r + 10);
  EXPECT_LT(held.r, idle.r - 10);
  const Vec2 top_edge{r.centre().x, r.min.y + 2};
  EXPECT_GT(at(idle_frame, top_edge).r, 100);
  EXPECT_LT(at(held_frame, top_edge).r, 10) << "a pressed face sinks below its top edge";
  button.pointer_up(r.centre(), false);
  button.pointer_hover(false);
  button.interactable = false;
  const Rgba disabled = at(draw(), r.centre());
  EXPECT_LT(disabled.r, idle.r - 20);
}

TEST_F(UiDrawerTest, PanelCornersStayRoundAndCrispAtAnySizeAndABackdropHasNone) {
  for (const Vec2 size : {Vec2{300, 180}, Vec2{1500, 900}}) {
    SceneObject& card = ui_object("Card", {120, 60}, size);
    card.add_component<engine::UiImage>().colour = {1, 1, 1, 1};
    card.get_component<engine::UiImage>()->picture = {"panel background"};
    const auto r = engine.ui().screen_rect(card);
    const Image frame = draw();
    // Within one pixel of the corner's curve the edge goes from background to face: no smear.
    int soft = 0;
    for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.min.y + 8); ++y)
      for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.min.x + 8); ++x) {
        const int v = frame.at(x, y).r;
        soft += v > 40 && v < 215 ? 1 : 0;
      }
    EXPECT_LE(soft, 8) << size.x << ": a crisp curve crosses each row of the corner once";
    EXPECT_LT(at(frame, r.min + Vec2(0.5f, 0.5f)).r, 40) << "round, not square";
    EXPECT_EQ(at(frame, r.centre()).r, 255);
    card.set_active(false);
  }
  // A backdrop over the whole screen is the screen: its corners are full, nothing shows through them.
  SceneObject& backdrop = engine.create_object("Loading");
  backdrop.add_component<engine::UiImage>().picture = {"loading background"};
  const Image frame = draw();
  EXPECT_EQ(frame.at(0, 0).r, 255);
  EXPECT_EQ(frame.at(kWidth - 1, kHeight - 1).r, 255);
}

TEST_F(UiDrawerTest, WhatSitsOnAButtonSinksAndFadesWithItAndItsShortcutShowsOnAChip) {
  SceneObject& o = ui_object("Punch", {600, 300}, {600, 600});
  o.add_component<engine::UiImage>().colour = {0.8f, 0.2f, 0.2f, 1};
  auto& button = o.add_component<engine::UiButton>();
  button.shortcut = "Space";
  button.on_create();  // as scene loading would, to read the shortcut
  SceneObject& icon = ui_object("Icon", {150, 100}, {300, 300}, &o);
  icon.add_component<engine::UiImage>().picture = {"icon punch fist"};
  const auto pieces = [&] { return CanvasLayout::lay_out(engine, font, "", true); };
  auto find = [&](const std::vector<CanvasPiece>& all, CanvasPiece::Kind kind) {
    for (const CanvasPiece& p : all)
      if (p.kind == kind) return p;
    ADD_FAILURE() << "no piece of kind " << static_cast<int>(kind);
    return CanvasPiece{};
  };
  // On a full-size screen the key shows on a chip in the top-right corner; on one where its name would be
  // too small to read (this test's own screen) there is no chip.
  engine.ui().set_screen_size({1920, 1080});
  const CanvasPiece chip = find(pieces(), CanvasPiece::Kind::Shortcut);
  const auto big = engine.ui().screen_rect(o);
  EXPECT_GT(chip.rect.min.x, big.centre().x) << "the chip sits in the top-right corner";
  EXPECT_LT(chip.rect.min.y, big.centre().y);
  ASSERT_FALSE(chip.text.glyphs.empty());
  EXPECT_GE(chip.text.glyphs.front().pixel_size, 9);
  engine.ui().set_screen_size({kWidth, kHeight});
  for (const CanvasPiece& p : pieces())
    EXPECT_NE(p.kind, CanvasPiece::Kind::Shortcut) << "an unreadable chip";
  const CanvasPiece up = find(pieces(), CanvasPiece::Kind::Picture);
  const auto r = engine.ui().screen_rect(o);
  button.pointer_down(r.centre());
  const CanvasPiece down = find(pieces(), CanvasPiece::Kind::Picture);
  EXPECT_GT(down.rect.min.y, up.rect.min.y) << "the icon goes down with the pressed face";
  button.pointer_up(r.centre(), false);
  button.interactable = false;
  EXPECT_LT(find(pieces(), CanvasPiece::Kind::Picture).colour.a, 0.7f);
  // And it is drawn: the icon's white shows on the red face.
  button.interactable = true;
  const Image frame = draw();
  EXPECT_GT(at(frame, r.centre() + Vec2(0, -r.size.y * 0.1f)).g, 150);
}

TEST_F(UiDrawerTest, FilledImagesShowOnlyTheirFractionFromTheirOrigin) {
  struct Case {
    engine::UiImage::FillOrigin origin;
    Vec2 filled_point, empty_point;  // as fractions of the rectangle
  };
  const std::vector<Case> cases = {
      {engine::UiImage::FillOrigin::Left, {0.1f, 0.5f}, {0.9f, 0.5f}},
      {engine::UiImage::FillOrigin::Right, {0.9f, 0.5f}, {0.1f, 0.5f}},
      {engine::UiImage::FillOrigin::Top, {0.5f, 0.1f}, {0.5f, 0.9f}},
      {engine::UiImage::FillOrigin::Bottom, {0.5f, 0.9f}, {0.5f, 0.1f}},
  };
  SceneObject& o = ui_object("Bar", {300, 180}, {1200, 600});
  auto& image = o.add_component<engine::UiImage>();
  image.colour = {0, 1, 0, 1};
  image.filled = true;
  image.set_fill_amount(0.4f);
  const auto r = engine.ui().screen_rect(o);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.origin));
    image.fill_origin = c.origin;
    const Image frame = draw();
    EXPECT_EQ(at(frame, r.min + r.size * c.filled_point).g, 255);
    EXPECT_EQ(at(frame, r.min + r.size * c.empty_point).g, 0);
  }
}

TEST_F(UiDrawerTest, PicturesAreDrawnFromTheLibraryAndTextPutsInkInItsRectangle) {
  SceneObject& pic = ui_object("Target", {0, 0}, {540, 540});
  pic.add_component<engine::UiImage>().picture = {"customer_blond_beard"};
  SceneObject& label = ui_object("Label", {960, 0}, {960, 540});
  auto& text = label.add_component<engine::UiText>();
  text.text = "<size=120>Cut!</size> ok";
  text.colour = {1, 1, 1, 1};
  text.alignment = engine::UiText::Alignment::Centre;
  const Image frame = draw();
  // The portrait has many colours in it, not one flat tint.
  std::set<std::uint32_t> colours;
  for (int y = 0; y < 90; y += 3)
    for (int x = 0; x < 90; x += 3) {
      const Rgba p = frame.at(x, y);
      colours.insert(static_cast<std::uint32_t>(p.r) << 16 | static_cast<std::uint32_t>(p.g) << 8 | p.b);
    }
  EXPECT_GT(colours.size(), 8u);
  int ink = 0, stray = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = kWidth / 2; x < kWidth; ++x)
      (y < kHeight / 2 ? ink : stray) += frame.at(x, y).r > 128 ? 1 : 0;
  EXPECT_GT(ink, 100);
  EXPECT_EQ(stray, 0);
}

TEST_F(UiDrawerTest, SliderKnobAndJoystickKnobFollowTheirValues) {
  SceneObject& s = ui_object("Slider", {300, 300}, {1200, 120});
  auto& slider = s.add_component<engine::UiSlider>();
  slider.colour = {1, 0, 0, 1};
  slider.set_value(0.25f);
  const auto r = engine.ui().screen_rect(s);
  Image frame = draw();
  // Filled (red) left of the value, track (dark) right of the knob.
  EXPECT_GT(at(frame, {r.min.x + r.size.x * 0.1f, r.centre().y}).r, 200);
  EXPECT_LT(at(frame, {r.min.x + r.size.x * 0.7f, r.centre().y}).r, 80);
  // The white knob sits at a quarter of the width.
  const Rgba knob = at(frame, {r.min.x + r.size.x * 0.25f, r.centre().y});
  EXPECT_GT(knob.g, 200);
  s.set_active(false);

  SceneObject& j = ui_object("Stick", {600, 300}, {480, 480});
  auto& stick = j.add_component<engine::Joystick>();
  stick.colour = {1, 1, 1, 1};
  stick.radius = 200;
  const auto jr = engine.ui().screen_rect(j);
  stick.set_value({1, 0});
  frame = draw();
  const float reach = 200 * engine.ui().scale();
  EXPECT_GT(at(frame, jr.centre() + Vec2(reach, 0)).r, 200);
  EXPECT_LT(at(frame, jr.centre() - Vec2(reach, 0)).r, 150);
  stick.set_value({0, 1});  // forward is up on the screen
  frame = draw();
  EXPECT_GT(at(frame, jr.centre() - Vec2(0, reach)).r, 200);
}

TEST_F(UiDrawerTest, AnimationsMoveTheDrawnRectangleWithoutTouchingTheLayout) {
  SceneObject& panel = ui_object("Panel", {600, 300}, {600, 300});
  auto& image = panel.add_component<engine::UiImage>();
  image.colour = {1, 1, 1, 1};
  const auto layout = engine.ui().screen_rect(panel);
  auto& slide = panel.add_component<engine::UiAnimation>();
  slide.kind = engine::UiAnimation::Kind::SlideIn;
  slide.speed = 1;
  // Just switched on: the panel starts below the screen, and its layout rectangle stays put.
  EXPECT_GT(CanvasLayout::animated_rect(engine, panel).min.y, layout.min.y + kHeight * 0.9f);
  EXPECT_EQ(at(draw(), layout.centre()).r, 0);
  for (int i = 0; i < 90; ++i) engine.step(1.0 / 60);
  EXPECT_NEAR(CanvasLayout::animated_rect(engine, panel).min.y, layout.min.y, 0.5f);
  EXPECT_EQ(at(draw(), layout.centre()).r, 255);
  EXPECT_EQ(engine.ui().screen_rect(panel).min, layout.min);
}

// The drawer lays the canvas out into last frame's pieces, keeping a text's layout while nothing it was laid
// out from changed: after each change the kept pieces are what a fresh layout gives.
TEST_F(UiDrawerTest, PiecesLaidOutAgainInTheirOwnRoomMatchAFreshLayout) {
  SceneObject& o = ui_object("Label", {300, 300}, {900, 300});
  auto& label = o.add_component<engine::UiText>();
  label.text = "Cut the <size=40>beard</size>";
  SceneObject& key = ui_object("Key", {1200, 300}, {600, 600});
  key.add_component<engine::UiButton>().shortcut = "Escape";
  key.get_component<engine::UiButton>()->on_create();
  std::string hint;
  engine.ui().set_screen_size({1920, 1080});
  const struct {
    const char* change;
    std::function<void()> make;
  } kChanges[] = {
      {"nothing", [] {}},
      {"the text", [&] { label.text = "Shave the beard off, all of it"; }},
      {"its size", [&] { label.font_size = 48; }},
      {"its alignment", [&] { label.alignment = engine::UiText::Alignment::Right; }},
      {"its box",
       [&] {
         o.set_rect(UiRect{UiRect::Anchor::TopLeft, {300, 360}, {500, 300}});
       }},
      {"the screen's scale",
       [&] {
         engine.ui().set_screen_size({1280, 720});
       }},
      {"a hint", [&] { hint = "Press E"; }},
      {"the text gone", [&] { label.text.clear(); }},
      {"an image where the text was", [&] { o.add_component<engine::UiImage>(); }},
      {"the text back over it", [&] { label.text = "Next"; }},
  };
  std::vector<CanvasPiece> kept;
  for (const auto& c : kChanges) {
    c.make();
    CanvasLayout::lay_out(engine, font, hint, true, kept);
    const std::vector<CanvasPiece> fresh = CanvasLayout::lay_out(engine, font, hint, true);
    ASSERT_EQ(kept.size(), fresh.size()) << c.change;
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      const TextLayout &a = kept[i].text, &b = fresh[i].text;
      EXPECT_EQ(kept[i].kind, fresh[i].kind) << c.change << ", piece " << i;
      ASSERT_EQ(a.glyphs.size(), b.glyphs.size()) << c.change << ", piece " << i;
      for (std::size_t g = 0; g < b.glyphs.size(); ++g) {
        EXPECT_EQ(a.glyphs[g].codepoint, b.glyphs[g].codepoint) << c.change << ", piece " << i;
        EXPECT_EQ(a.glyphs[g].pixel_size, b.glyphs[g].pixel_size) << c.change << ", piece " << i;
        EXPECT_EQ(a.glyphs[g].pen, b.glyphs[g].pen) << c.change << ", piece " << i;
      }
      EXPECT_EQ(a.line_count, b.line_count) << c.change << ", piece " << i;
      EXPECT_EQ(a.extent, b.extent) << c.change << ", piece " << i;
      EXPECT_EQ(kept[i].ink().min, fresh[i].ink().min) << c.change << ", piece " << i;
    }
  }
}

}  // namespace
}  // namespace app::media
