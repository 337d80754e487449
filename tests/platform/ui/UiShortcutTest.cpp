// Keyboard shortcuts of buttons: a key does what a press at the button's
// centre would, on the topmost button bound to it that such a press reaches.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/input/Input.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"

namespace engine {
namespace {

using Anchor = UiRect::Anchor;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test gets its own engine and recorder, and buttons are told apart by the id they record, so
// the list of ids shows which button acted, how often and in what order.
class UiShortcutTest : public ui_test::UiTest {
 protected:
  UiShortcutTest() : recorder(engine.create_object("Recorder").add_component<ui_test::CallRecorder>()) {}

  // Makes a 200 by 100 button at min that records id; at {100, 100} its centre is (200, 150), the
  // point a cover has to hide.
  UiButton& button(const std::string& name, Vec2 min, int id, const std::string& key) {
    SceneObject& o = ui_object(name, Anchor::TopLeft, min, {200, 100});
    // The object stays inactive until the shortcut is written, because scene fields have to be in
    // place before the component is created; activating it comes last.
    o.set_active(false);
    o.add_component<UiImage>();
    UiButton& b = o.add_component<UiButton>();
    b.on_press.push_back(ui_test::wire(recorder, "record", id));
    ui_test::set_scene_field(b, "shortcut", key);
    o.set_active(true);
    return b;
  }
  // The key event is followed by one frame that lets the UI act on it, and the key stays down
  // until release is called.
  void press(Key k) {
    engine.input().key_pressed(k);
    engine.step(1.0 / 60);
  }
  void release(Key k) {
    engine.input().key_released(k);
    engine.step(1.0 / 60);
  }

  ui_test::CallRecorder& recorder;
};

TEST_F(UiShortcutTest, AKeyPressesItsButtonOnceAndHoldsItWhileHeld) {
  UiButton& pause = button("Pause", {100, 100}, 1, "Escape");
  button("Other", {400, 100}, 2, "Space");
  press(Key::Escape);
  EXPECT_THAT(recorder.calls, ElementsAre(1));
  EXPECT_TRUE(pause.held()) << "drawn pressed while the key is down";
  engine.step(1.0 / 60);
  EXPECT_THAT(recorder.calls, ElementsAre(1)) << "a held key is one press";
  release(Key::Escape);
  EXPECT_FALSE(pause.held());
  press(Key::Return);
  EXPECT_THAT(recorder.calls, ElementsAre(1)) << "a key no button is bound to does nothing";
}

TEST_F(UiShortcutTest, OnlyAReachableButtonHearsItsKeyAndOfSeveralTheTopmost) {
  UiButton& pause = button("Pause", {100, 100}, 1, "Escape");
  // A panel comes over the pause button with a resume button of its own on the same key.
  SceneObject& panel = ui_object("Panel", Anchor::TopLeft, {0, 0}, {1920, 1080});
  panel.add_component<UiImage>();
  // Resume is made after the panel and has to lie above it; it has no parent, so hiding the panel
  // later does not hide it.
  button("Resume", {800, 500}, 2, "Escape");
  press(Key::Escape);
  release(Key::Escape);
  EXPECT_THAT(recorder.calls, ElementsAre(2)) << "the covered pause button is out of reach";
  panel.set_active(false);
  engine.find_object("Resume")->set_active(false);
  pause.interactable = false;
  press(Key::Escape);
  release(Key::Escape);
  EXPECT_THAT(recorder.calls, ElementsAre(2)) << "a button that does nothing does nothing by key either";
  pause.interactable = true;
  engine.find_object("Pause")->set_active(false);
  press(Key::Escape);
  EXPECT_THAT(recorder.calls, ElementsAre(2)) << "nor does a hidden one";
}

TEST_F(UiShortcutTest, AHeldKeyHoldsAButtonThatActsWhileHeldUntilLetGoOrCovered) {
  UiButton& turn = button("Turn", {100, 100}, 0, "Comma");
  // Without this the press would also record 0, and the list could not show the hold calls alone.
  turn.on_press.clear();
  turn.on_hold.push_back(ui_test::wire(recorder, "record", 7));
  press(Key::Comma);
  // press already stepped one frame, so this second one brings on_hold to two calls, one per
  // frame.
  engine.step(1.0 / 60);
  EXPECT_THAT(recorder.calls, ElementsAre(7, 7));
  SceneObject& cover = ui_object("Cover", Anchor::TopLeft, {0, 0}, {1920, 1080});
  cover.add_component<UiImage>();
  // The key is still down here, so the end of the hold can come only from the cover.
  engine.step(1.0 / 60);
  engine.step(1.0 / 60);
  EXPECT_THAT(recorder.calls, ElementsAre(7, 7)) << "the hold ends once something covers the button";
  EXPECT_FALSE(turn.held());
}

TEST_F(UiShortcutTest, AnUnknownKeyNameIsLoggedAndBindsNothing) {
  UiButton& b = button("Odd", {100, 100}, 1, "NoSuchKey");
  EXPECT_EQ(b.shortcut_key(), std::nullopt);
  EXPECT_TRUE(engine.log().memory().contains(
      "UiButton.shortcut: 'NoSuchKey' is no key (on /Odd); the button has no shortcut"));
  press(Key::Escape);
  EXPECT_THAT(recorder.calls, IsEmpty());
}

}  // namespace
}  // namespace engine
