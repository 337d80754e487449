// Pointer routing: which element a press lands on, when a button runs its
// wiring, and how sliders and joysticks follow a held pointer.
#include <cmath>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/input/Input.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace engine {
namespace {

using Anchor = UiRect::Anchor;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The screen is 1920x1080, so reference units are pixels.
class UiPointerTest : public ui_test::UiTest {
 protected:
  // The reference member must be bound in the constructor, so the recorder is created here rather
  // than in SetUp. It sits on an object of its own, which keeps it alive and able to record while
  // tests switch off or destroy the buttons wired to it.
  UiPointerTest() : recorder(engine.create_object("Recorder").add_component<ui_test::CallRecorder>()) {}

  /// A button whose press records `id`.
  UiButton& button(const std::string& name, Vec2 min, Vec2 size, int id, SceneObject* parent = nullptr) {
    // `min` is measured from the parent's top left corner when a parent is given, and from the
    // screen's otherwise.
    SceneObject& o = ui_object(name, Anchor::TopLeft, min, size, parent);
    o.add_component<UiImage>();
    UiButton& b = o.add_component<UiButton>();
    // Appended rather than assigned, so wiring that a test adds later runs after this one.
    b.on_press.push_back(ui_test::wire(recorder, "record", id));
    return b;
  }

  /// A press and a release, as a tap.
  bool click(Vec2 at) {
    // The result tells whether the UI took the press, not whether a button ran: a click on a
    // covering popup returns true and records nothing.
    const bool taken = engine.ui().pointer_pressed(at);
    engine.ui().pointer_released(at);
    return taken;
  }

  // Calls pile up for the whole test and are not cleared between steps, so each expected list is
  // the full history so far, in order.
  ui_test::CallRecorder& recorder;
};

TEST_F(UiPointerTest, TheTopmostElementTakesThePress) {
  // Two overlapping top-level buttons, and a child button inside the first.
  button("Under", {100, 100}, {400, 400}, 1);
  // On screen, Under spans 100 to 500 both ways, Over 300 to 700 and Child 120 to 220. So (400,
  // 400) is on Under and Over, (150, 150) on Under and Child, and (250, 250) on Under alone.
  button("Over", {300, 300}, {400, 400}, 2);
  button("Child", {20, 20}, {100, 100}, 3, engine.find_object("Under"));

  EXPECT_TRUE(click({400, 400}));
  EXPECT_TRUE(click({150, 150}));
  EXPECT_TRUE(click({250, 250}));
  EXPECT_THAT(recorder.calls, ElementsAre(2, 3, 1)) << "later roots over earlier, children over parents";
}

// The order is depth first: an object's own components as they were added, then its children, then
// the next root. First's components are added last here and still lead the list.
TEST_F(UiPointerTest, ElementsAreListedInHierarchyOrderWhateverTheOrderTheyWentLive) {
  SceneObject& first = engine.create_object("First");
  SceneObject& second = engine.create_object("Second");
  auto& second_image = second.add_component<UiImage>();
  SceneObject& child = engine.create_object("Child", &first);
  auto& child_text = child.add_component<UiText>();
  auto& first_image = first.add_component<UiImage>();
  auto& first_button = first.add_component<UiButton>();
  EXPECT_THAT(engine.ui().elements(), ElementsAre(&first_image, &first_button, &child_text, &second_image));

  child.set_parent(&second);
  EXPECT_THAT(engine.ui().elements(), ElementsAre(&first_image, &first_button, &second_image, &child_text));

  // The order is kept between changes: it follows objects switched off and on, and destroyed.
  first.set_active(false);
  EXPECT_THAT(engine.ui().elements(), ElementsAre(&second_image, &child_text));
  first.set_active(true);
  EXPECT_THAT(engine.ui().elements(), ElementsAre(&first_image, &first_button, &second_image, &child_text));
  SceneObject& late = engine.create_object("Late", &first);
  auto& late_image = late.add_component<UiImage>();
  EXPECT_THAT(engine.ui().elements(),
              ElementsAre(&first_image, &first_button, &late_image, &second_image, &child_text));
  // Late is a child of First and leaves the list with it. The list is read only after a step has
  // run, so nothing is claimed about it between the two calls.
  engine.destroy(first);
  engine.step(1.0 / 60);
  EXPECT_THAT(engine.ui().elements(), ElementsAre(&second_image, &child_text));
}

TEST_F(UiPointerTest, AButtonPressesOnceOnReleaseOverItAndNotOnReleaseElsewhere) {
  UiButton& b = button("Play", {100, 100}, {200, 100}, 1);
  UiSystem& ui = engine.ui();

  EXPECT_TRUE(ui.pointer_pressed({150, 150}));
  EXPECT_TRUE(b.held());
  EXPECT_THAT(recorder.calls, IsEmpty()) << "nothing runs on the press itself";
  // Still inside the button, though not where the press was: the release only has to be over the
  // same button.
  ui.pointer_released({160, 140});
  EXPECT_THAT(recorder.calls, ElementsAre(1));
  EXPECT_FALSE(b.held());

  ui.pointer_pressed({150, 150});
  ui.pointer_dragged({900, 900});
  ui.pointer_released({900, 900});
  EXPECT_THAT(recorder.calls, ElementsAre(1)) << "released elsewhere: cancelled";

  // Leaving the button does not end the hold; only the place of the release decides whether it
  // presses.
  ui.pointer_pressed({150, 150});
  ui.pointer_dragged({900, 900});
  ui.pointer_dragged({150, 150});
  ui.pointer_released({150, 150});
  EXPECT_THAT(recorder.calls, ElementsAre(1, 1)) << "dragged off and back on before the release";

  EXPECT_FALSE(ui.pointer_pressed({900, 900}));
  ui.pointer_released({150, 150});
  EXPECT_THAT(recorder.calls, ElementsAre(1, 1)) << "a press that began elsewhere";
}

TEST_F(UiPointerTest, AHeldButtonRunsItsHoldWiringEveryFrameUntilReleased) {
  UiButton& b = button("Turn", {100, 100}, {200, 100}, 1);
  // The hold wiring records 7 and the press wiring 1, so the recorded list tells the two apart.
  b.on_hold = {wire(recorder, "record", 7)};
  engine.step(1.0 / 60);
  EXPECT_THAT(recorder.calls, IsEmpty()) << "not held: nothing";
  engine.ui().pointer_pressed({150, 150});
  for (int i = 0; i < 3; ++i) engine.step(1.0 / 60);
  EXPECT_THAT(recorder.calls, ElementsAre(7, 7, 7));
  engine.ui().pointer_released({150, 150});
  // One more frame after the release: a hold that had not ended would add a fourth 7 after the 1.
  engine.step(1.0 / 60);
  EXPECT_THAT(recorder.calls, ElementsAre(7, 7, 7, 1)) << "the release still presses it once";
}

TEST_F(UiPointerTest, InactiveOrNonInteractableButtonsPressNothing) {
  UiButton& greyed = button("Greyed", {100, 100}, {200, 100}, 1);
  greyed.interactable = false;
  UiButton& hidden = button("Hidden", {500, 100}, {200, 100}, 2);
  hidden.object().set_active(false);
  UiButton& disabled = button("Disabled", {900, 100}, {200, 100}, 3);
  disabled.set_enabled(false);
  // The image takes presses in its own right, so with the button alone disabled it would still
  // catch the click expected to fall through at (950, 150).
  disabled.object().get_component<UiImage>()->set_enabled(false);

  EXPECT_TRUE(engine.ui().pointer_pressed({150, 150}))
      << "a greyed-out button still keeps the tap from the scene";
  EXPECT_FALSE(greyed.held());
  engine.ui().pointer_released({150, 150});
  EXPECT_FALSE(click({550, 150}));
  EXPECT_FALSE(click({950, 150}));
  // Calling press() directly obeys the same conditions as a pointer does, and its result tells
  // whether the button was pressed.
  EXPECT_FALSE(greyed.press());
  EXPECT_FALSE(hidden.press());
  EXPECT_FALSE(disabled.press());
  EXPECT_THAT(recorder.calls, IsEmpty());

  greyed.interactable = true;
  EXPECT_TRUE(greyed.press());
  EXPECT_THAT(recorder.calls, ElementsAre(1));
}

TEST_F(UiPointerTest, OnlyRaycastTargetsTakePresses) {
  SceneObject& panel = ui_object("Panel", Anchor::TopLeft, {0, 0}, {400, 400});
  UiImage& background = panel.add_component<UiImage>();
  EXPECT_FALSE(engine.ui().pointer_pressed({1000, 1000})) << "empty screen";
  // Ends the press even though nothing took it, so the click that follows starts with no pointer
  // down.
  engine.ui().pointer_released({1000, 1000});
  EXPECT_TRUE(click({200, 200}));
  background.raycast_target = false;
  EXPECT_FALSE(click({200, 200})) << "a decoration lets the tap through to the scene";
}

TEST_F(UiPointerTest, ALabelPressesItsButtonAndAnImageAboveAButtonBlocksIt) {
  UiButton& play = button("Play", {100, 100}, {400, 100}, 1);
  // The button spans (100, 100) to (500, 200) and the label, centred in it, (200, 125) to (400,
  // 175). The click at (300, 150) therefore meets the label first, and the press has to pass from
  // there to the button it belongs to.
  SceneObject& label = ui_object("Label", Anchor::Centre, {0, 0}, {200, 50}, &play.object());
  label.add_component<UiText>().text = "Play";
  EXPECT_TRUE(click({300, 150}));
  EXPECT_THAT(recorder.calls, ElementsAre(1));

  // A later root lies over earlier ones, and this one has no button among its parents to hand the
  // press to, so the press is taken and goes no further.
  SceneObject& popup = ui_object("Popup", Anchor::TopLeft, {0, 0}, {1920, 1080});
  popup.add_component<UiImage>();
  EXPECT_TRUE(click({300, 150}));
  EXPECT_THAT(recorder.calls, ElementsAre(1)) << "the popup covers the button";
}

TEST_F(UiPointerTest, AButtonThatGoesAwayWhileHeldIsNotPressedLater) {
  UiButton& b = button("Shop", {100, 100}, {200, 100}, 1);
  engine.ui().pointer_pressed({150, 150});
  b.object().set_active(false);
  EXPECT_FALSE(b.held());
  // Switched on again before the release, so the button is live and under the pointer; only the
  // dropped hold keeps it from being pressed.
  b.object().set_active(true);
  engine.ui().pointer_released({150, 150});
  EXPECT_THAT(recorder.calls, IsEmpty());
}

TEST_F(UiPointerTest, AButtonMayCloseItsOwnPanelWhenPressed) {
  SceneObject& panel = ui_object("Popup", Anchor::TopLeft, {0, 0}, {600, 600});
  panel.add_component<UiImage>();
  auto& closer = panel.add_component<ui_test::CallRecorder>();
  UiButton& close = button("Close", {500, 0}, {100, 100}, 1, &panel);
  // Runs second, after the wiring that records 1, and switches off the panel that holds the button
  // while that button is still working through its list. Both calls must still be made.
  close.on_press.push_back(ui_test::wire(closer, "hide_object"));

  EXPECT_TRUE(click({550, 50}));
  EXPECT_FALSE(panel.active_self());
  EXPECT_THAT(recorder.calls, ElementsAre(1));
  EXPECT_THAT(closer.calls, ElementsAre(-1));
  EXPECT_FALSE(click({550, 50})) << "the closed panel no longer takes presses";
}

TEST_F(UiPointerTest, HoverFollowsThePointer) {
  UiButton& b = button("Play", {100, 100}, {200, 100}, 1);
  engine.ui().pointer_moved({150, 150});
  EXPECT_TRUE(b.hovered());
  engine.ui().pointer_moved({50, 50});
  EXPECT_FALSE(b.hovered());
  engine.ui().pointer_moved({150, 150});
  // The pointer does not move again, so the hover has to be cleared by the switching off itself.
  b.object().set_active(false);
  EXPECT_FALSE(b.hovered());
}

TEST_F(UiPointerTest, PressesThroughTheFrameReachTheUiBeforeTheScene) {
  button("Play", {100, 100}, {200, 100}, 1);
  engine.input().pointer_pressed({150, 150});
  engine.step(1.0 / 60);
  EXPECT_THAT(recorder.calls, IsEmpty());
  // The release carries no position; it counts at the pointer's last known place, still over the
  // button.
  engine.input().pointer_released();
  engine.step(1.0 / 60);
  EXPECT_THAT(recorder.calls, ElementsAre(1));
}

TEST_F(UiPointerTest, ASliderFollowsTheDragAcrossItsWidth) {
  SceneObject& o = ui_object("Volume", Anchor::TopLeft, {100, 100}, {400, 40});
  UiSlider& slider = o.add_component<UiSlider>();
  slider.set_range(0, 20);
  // The slider spans x from 100 to 500, so 200 is a quarter of the way: 0.25 of 20 is 5.
  engine.ui().pointer_pressed({200, 120});
  EXPECT_FLOAT_EQ(slider.value(), 5);
  engine.ui().pointer_dragged({1500, 900});
  EXPECT_FLOAT_EQ(slider.value(), 20) << "the drag goes on outside the slider and clamps";
  engine.ui().pointer_dragged({0, 120});
  EXPECT_FLOAT_EQ(slider.value(), 0);
  engine.ui().pointer_released({0, 120});
  // At x 400 a slider still being dragged would read 15.
  engine.ui().pointer_dragged({400, 120});
  EXPECT_FLOAT_EQ(slider.value(), 0) << "released: no longer follows";
}

class JoystickTest : public ui_test::UiTest {
 protected:
  /// A stick of radius 100 centred at (300, 700) on the reference screen.
  Joystick& stick() {
    // The bottom edge is at 1080 - 230 = 850 and the height 300, so y runs from 550 to 850 and x
    // from 150 to 450.
    SceneObject& o = ui_object("Stick", Anchor::BottomLeft, {150, -230}, {300, 300});
    Joystick& j = o.add_component<Joystick>();
    j.radius = 100;
    return j;
  }
};

TEST_F(JoystickTest, ValueFollowsTheDragFromTheCentreAndResetsOnRelease) {
  Joystick& j = stick();
  const Vec2 centre{300, 700};
  // Every drag below is measured from this centre, so the test stops here if the layout puts the
  // stick elsewhere.
  ASSERT_NEAR(glm::length(engine.ui().screen_rect(j.object()).centre() - centre), 0, 1e-3);

  EXPECT_TRUE(engine.ui().pointer_pressed(centre + Vec2{50, 0}));
  EXPECT_TRUE(j.held());
  const float d = std::sqrt(0.5f);
  const struct {
    Vec2 drag, value;
  } cases[] = {
      {{50, 0}, {0.5f, 0}}, {{0, -100}, {0, 1}},     {{0, 40}, {0, -0.4f}},
      {{300, 0}, {1, 0}},   {{-500, 500}, {-d, -d}}, {{0, 0}, {0, 0}},
  };
  // The value is the distance from the stick's centre, not from the press, divided by the radius,
  // with up positive although screen y grows downwards: 40 pixels down gives -0.4. Beyond the
  // radius only the direction counts, so (-500, 500) gives about -0.707 on both axes.
  for (const auto& c : cases) {
    engine.ui().pointer_dragged(centre + c.drag);
    EXPECT_NEAR(j.value().x, c.value.x, 1e-5) << "drag " << c.drag.x << "," << c.drag.y;
    EXPECT_NEAR(j.value().y, c.value.y, 1e-5) << "drag " << c.drag.x << "," << c.drag.y;
  }
  // The table ends at zero, so the stick is pushed to full deflection first; otherwise the reset
  // on release would prove nothing.
  engine.ui().pointer_dragged(centre + Vec2{0, -100});
  engine.ui().pointer_released(centre + Vec2{0, -100});
  EXPECT_EQ(j.value(), Vec2(0, 0));
  EXPECT_FALSE(j.held());
}

TEST_F(JoystickTest, TheRadiusScalesWithTheScreen) {
  engine.ui().set_screen_size({1280, 720});
  Joystick& j = stick();
  const Vec2 centre = engine.ui().screen_rect(j.object()).centre();
  // The radius is in reference units: 100 becomes 66.7 pixels here, and 33.3 pixels is half of it.
  engine.ui().pointer_pressed(centre + Vec2{-100.0f / 3, 0});  // half of 100 units at a scale of 2/3
  EXPECT_NEAR(j.value().x, -0.5f, 1e-5);
  EXPECT_NEAR(j.value().y, 0, 1e-5);
}

TEST_F(JoystickTest, SetValueClampsToTheUnitCircle) {
  Joystick& j = stick();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // A vector longer than 1 is scaled to length 1, keeping its direction: (3, 4) has length 5 and
  // gives (0.6, 0.8). A NaN component counts as 0 without spoiling the other. An infinite one
  // gives a full push, which plain division by the length could not, as infinity over infinity is
  // NaN.
  const struct {
    Vec2 given, kept;
  } cases[] = {{{0.3f, -0.4f}, {0.3f, -0.4f}}, {{3, 4}, {0.6f, 0.8f}}, {{-2, 0}, {-1, 0}},
               {{nan, 0.5f}, {0, 0.5f}},       {{0, -inf}, {0, -1}},   {{nan, nan}, {0, 0}}};
  for (const auto& c : cases) {
    j.set_value(c.given);
    EXPECT_NEAR(j.value().x, c.kept.x, 1e-6) << c.given.x << "," << c.given.y;
    EXPECT_NEAR(j.value().y, c.kept.y, 1e-6) << c.given.x << "," << c.given.y;
  }
}

TEST_F(JoystickTest, ANonPositiveRadiusIsLoggedAndTheStickStaysAtZero) {
  SceneObject& o = ui_object("Stick", Anchor::Centre, {0, 0}, {300, 300});
  // Kept inactive until the field is set, so the stick first goes live with the zero radius
  // already in place.
  o.set_active(false);
  Joystick& j = o.add_component<Joystick>();
  ui_test::set_scene_field(j, "radius", 0.0f);
  o.set_active(true);
  EXPECT_EQ(engine.log().memory().records().back().level, LogLevel::Error);
  // The stick covers (810, 390) to (1110, 690), so this press lands on it and off its centre,
  // where dividing by a zero radius would not give zero.
  engine.ui().pointer_pressed({1000, 600});
  EXPECT_EQ(j.value(), Vec2(0, 0));
}

// Several fingers at once: each holds what it pressed until it lets go, and a control one finger holds
// takes no press of another (which then reaches nothing, the 3D scene included).
TEST_F(UiPointerTest, EachFingerHoldsWhatItPressed) {
  UiButton& pick = button("Pick", {100, 100}, {200, 200}, 1);
  UiButton& use = button("Use", {500, 100}, {200, 200}, 2);
  UiSystem& ui = engine.ui();
  EXPECT_TRUE(ui.pointer_pressed({150, 150}, 0));
  EXPECT_TRUE(ui.pointer_pressed({550, 150}, 4));
  EXPECT_TRUE(pick.held());
  EXPECT_TRUE(use.held());
  EXPECT_TRUE(ui.pointer_pressed({160, 160}, 5)) << "on a held control: taken, so no tap goes through";
  // This finger never held the button, so lifting it over the button neither presses it nor ends
  // finger 0's hold.
  ui.pointer_released({160, 160}, 5);
  EXPECT_THAT(recorder.calls, IsEmpty());
  ui.pointer_released({560, 160}, 4);
  EXPECT_THAT(recorder.calls, ElementsAre(2));
  EXPECT_TRUE(pick.held()) << "the other finger's release is not this one's";
  ui.pointer_released({150, 150}, 0);
  EXPECT_THAT(recorder.calls, ElementsAre(2, 1));

  // A control that goes away lets go of every finger on it.
  EXPECT_TRUE(ui.pointer_pressed({150, 150}, 6));
  pick.object().set_active(false);
  EXPECT_FALSE(pick.held());
  // The hold went with the object, so the release adds nothing to the calls.
  ui.pointer_released({150, 150}, 6);
  EXPECT_THAT(recorder.calls, ElementsAre(2, 1));
}

}  // namespace
}  // namespace engine
