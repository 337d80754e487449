// Screen rectangles: reference units scaled by the screen's height, anchored
// on the parent's rectangle, on wide, reference and 4:3 screens; narrower and
// portrait screens keep 1440 units of width, unless a small upright one needs
// a larger unit (half a point at least), where rectangles take their upright
// placement.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/UiSystem.h"

namespace engine {
namespace {

using Anchor = UiRect::Anchor;

// Offsets and sizes are multiples of 45 so that every screen below gives round pixels:
// 1280x720 scales by 2/3, 1920x1080 by 1 and 1024x768 by 32/45.
constexpr Vec2 kSize{450, 225};

struct LayoutCase {
  Vec2 screen;
  Anchor anchor;
  Vec2 offset;
  Vec2 min;  // expected, in pixels
  Vec2 size;
};

void expect_rect(const UiSystem::ScreenRect& r, Vec2 min, Vec2 size, const std::string& what) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3) << what;
  EXPECT_NEAR(r.min.y, min.y, 1e-3) << what;
  EXPECT_NEAR(r.size.x, size.x, 1e-3) << what;
  EXPECT_NEAR(r.size.y, size.y, 1e-3) << what;
}

class UiLayoutTest : public ui_test::UiTest {};

TEST_F(UiLayoutTest, TopLevelRectanglesHangOffTheirAnchorOnTheScreen) {
  const LayoutCase cases[] = {
      // 1280x720: 45 -> 30, 90 -> 60, the rectangle 300x150.
      {{1280, 720}, Anchor::TopLeft, {45, 90}, {30, 60}, {300, 150}},
      {{1280, 720}, Anchor::Top, {0, 90}, {490, 60}, {300, 150}},
      {{1280, 720}, Anchor::TopRight, {-45, 90}, {950, 60}, {300, 150}},
      {{1280, 720}, Anchor::Left, {45, 0}, {30, 285}, {300, 150}},
      {{1280, 720}, Anchor::Centre, {0, 0}, {490, 285}, {300, 150}},
      {{1280, 720}, Anchor::Centre, {45, 90}, {520, 345}, {300, 150}},
      {{1280, 720}, Anchor::Right, {-45, 0}, {950, 285}, {300, 150}},
      {{1280, 720}, Anchor::BottomLeft, {45, -90}, {30, 510}, {300, 150}},
      {{1280, 720}, Anchor::Bottom, {0, -90}, {490, 510}, {300, 150}},
      {{1280, 720}, Anchor::BottomRight, {-45, -90}, {950, 510}, {300, 150}},
      // The reference resolution: units are pixels.
      {{1920, 1080}, Anchor::TopLeft, {45, 90}, {45, 90}, {450, 225}},
      {{1920, 1080}, Anchor::Centre, {0, 0}, {735, 427.5f}, {450, 225}},
      {{1920, 1080}, Anchor::BottomRight, {-45, -90}, {1425, 765}, {450, 225}},
      // 4:3: corners stay in corners; 45 -> 32, 90 -> 64, the rectangle 320x160.
      {{1024, 768}, Anchor::TopLeft, {45, 90}, {32, 64}, {320, 160}},
      {{1024, 768}, Anchor::TopRight, {-45, 90}, {672, 64}, {320, 160}},
      {{1024, 768}, Anchor::Centre, {0, 0}, {352, 304}, {320, 160}},
      {{1024, 768}, Anchor::BottomLeft, {45, -90}, {32, 544}, {320, 160}},
      {{1024, 768}, Anchor::BottomRight, {-45, -90}, {672, 544}, {320, 160}},
      // Portrait, 720x1280: 1440 units across, so 45 -> 22.5 and the canvas is 2560 units high.
      {{720, 1280}, Anchor::TopLeft, {45, 90}, {22.5f, 45}, {225, 112.5f}},
      {{720, 1280}, Anchor::BottomRight, {-45, -90}, {472.5f, 1122.5f}, {225, 112.5f}},
      {{720, 1280}, Anchor::Centre, {0, 0}, {247.5f, 583.75f}, {225, 112.5f}},
      // 21:9 is as wide as it likes: the height rules.
      {{2520, 1080}, Anchor::TopRight, {-45, 90}, {2025, 90}, {450, 225}},
  };
  SceneObject& o = engine.create_object("Panel");
  for (const LayoutCase& c : cases) {
    engine.ui().set_screen_size(c.screen);
    o.set_rect(UiRect{c.anchor, c.offset, kSize});
    expect_rect(engine.ui().screen_rect(o), c.min, c.size,
                "anchor " + std::to_string(static_cast<int>(c.anchor)) + " on " +
                    std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y)));
  }
}

TEST_F(UiLayoutTest, TheCanvasIsNeverNarrowerThanFourByThreeButOnASmallUprightScreen) {
  const struct {
    Vec2 screen;
    float pixel_ratio;
    Vec2 canvas;
    bool upright;
  } cases[] = {
      {{1920, 1080}, 1, {1920, 1080}, false},
      {{1024, 768}, 1, {1440, 1080}, false},
      {{2560, 1080}, 1, {2560, 1080}, false},
      {{1000, 1000}, 1, {1440, 1440}, false},
      {{1688, 780}, 2, {2337.23f, 1080}, false},  // a phone held sideways: as any landscape screen
      {{720, 1280}, 1, {1440, 2560}, false},      // half a point a unit already
      {{1500, 2000}, 2, {1440, 1920}, false},     // a tablet held upright: more than half a point
      // A phone held upright (390x844 points): half a point a unit.
      {{780, 1688}, 2, {780, 1688}, true},
      {{390, 844}, 1, {780, 1688}, true},
      // Shorter or narrower ones: the canvas keeps 750x1600 units, and the unit less than half a point.
      {{720, 1280}, 2, {900, 1600}, true},
      {{500, 700}, 1, {1142.86f, 1600}, true},
      {{300, 1000}, 1, {750, 2500}, true},
  };
  for (const auto& c : cases) {
    engine.ui().set_pixel_ratio(c.pixel_ratio);
    engine.ui().set_screen_size(c.screen);
    const std::string what = std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y)) +
                             " at " + std::to_string(c.pixel_ratio);
    EXPECT_NEAR(engine.ui().canvas_size().x, c.canvas.x, 0.01f) << what;
    EXPECT_NEAR(engine.ui().canvas_size().y, c.canvas.y, 0.01f) << what;
    EXPECT_EQ(engine.ui().upright(), c.upright) << what;
  }
}

TEST_F(UiLayoutTest, ARatioThatIsNotPositiveReadsAsOnePixelAPoint) {
  engine.ui().set_screen_size({390, 844});
  for (const float ratio : {0.0f, -2.0f}) {
    engine.ui().set_pixel_ratio(ratio);
    EXPECT_NEAR(engine.ui().scale(), 0.5f, 1e-6f) << ratio;
  }
}

TEST_F(UiLayoutTest, AnUprightPlacementIsTakenOnlyOnAnUprightCanvas) {
  SceneObject& panel = engine.create_object("Panel");
  panel.set_rect(
      UiRect{Anchor::TopRight, {-45, 90}, kSize, UiRect::Placement{Anchor::Bottom, {0, -40}, {600, 100}}});
  SceneObject& plain = ui_object("Plain", Anchor::TopLeft, {45, 90}, kSize);
  engine.ui().set_pixel_ratio(2);
  engine.ui().set_screen_size({780, 1688});  // upright: a unit is a pixel
  expect_rect(engine.ui().screen_rect(panel), {90, 1548}, {600, 100}, "upright");
  expect_rect(engine.ui().screen_rect(plain), {45, 90}, kSize,
              "a rectangle with no upright placement, upright");
  engine.ui().set_screen_size({1920, 1080});
  expect_rect(engine.ui().screen_rect(panel), {1425, 90}, kSize, "wide");
  engine.ui().set_screen_size({1440, 3120});  // upright but a unit is half a point already
  expect_rect(engine.ui().screen_rect(panel), {945, 90}, kSize, "upright, as wide as 4:3");
}

TEST_F(UiLayoutTest, NestedRectanglesHangOffTheirParentsAndPlainObjectsPassTheScreenThrough) {
  // A plain root (no rectangle), a centred panel, a piece in the panel's bottom-right
  // corner, and a small badge at that piece's top left.
  SceneObject& canvas = engine.create_object("Canvas");
  SceneObject& panel = ui_object("Panel", Anchor::Centre, {0, 0}, {900, 450}, &canvas);
  SceneObject& piece = ui_object("Piece", Anchor::BottomRight, {-45, -90}, kSize, &panel);
  SceneObject& badge = ui_object("Badge", Anchor::TopLeft, {45, 90}, {90, 45}, &piece);
  const struct {
    Vec2 screen;
    Vec2 panel_min, panel_size, piece_min, piece_size, badge_min, badge_size;
  } cases[] = {
      {{1280, 720}, {340, 210}, {600, 300}, {610, 300}, {300, 150}, {640, 360}, {60, 30}},
      {{1920, 1080}, {510, 315}, {900, 450}, {915, 450}, {450, 225}, {960, 540}, {90, 45}},
      {{1024, 768}, {192, 224}, {640, 320}, {480, 320}, {320, 160}, {512, 384}, {64, 32}},
  };
  for (const auto& c : cases) {
    engine.ui().set_screen_size(c.screen);
    const std::string on = " on " + std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y));
    expect_rect(engine.ui().screen_rect(canvas), {0, 0}, c.screen, "canvas" + on);
    expect_rect(engine.ui().screen_rect(panel), c.panel_min, c.panel_size, "panel" + on);
    expect_rect(engine.ui().screen_rect(piece), c.piece_min, c.piece_size, "piece" + on);
    expect_rect(engine.ui().screen_rect(badge), c.badge_min, c.badge_size, "badge" + on);
  }
}

}  // namespace
}  // namespace engine
