// The names scene files and scripts use for the UI classes resolve, with
// run-time state kept out of scene data.
#include <gtest/gtest.h>

#include "platform/reflect/ClassDescription.h"
#include "platform/reflect/FieldType.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiAnimation.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"

namespace engine {
namespace {

// Looks up UI classes and their fields by text name in the class registry and checks what the
// descriptions say. The first test compares each field's scene_data flag with a table, so run-time
// fields such as hovered must still be found but carry false. The second passes enumerator names
// through the field's type and compares the resulting integers with the C++ enumerators. Renaming
// a registered class, field or enumerator therefore fails here until the matching row changes too.
TEST(UiDescription, FieldsAreSceneDataAndStateIsNot) {
  const struct {
    const char* cls;
    const char* field;
    bool scene_data;
  } cases[] = {
      {"UiElement", "raycast_target", true},
      {"UiElement", "colour", true},
      {"UiText", "text", true},
      {"UiText", "font_size", true},
      {"UiText", "alignment", true},
      {"UiText", "colour", true},
      {"UiImage", "picture", true},
      {"UiImage", "filled", true},
      {"UiImage", "fill_amount", true},
      {"UiImage", "fill_origin", true},
      {"UiSlider", "min_value", true},
      {"UiSlider", "max_value", true},
      {"UiSlider", "value", true},
      {"UiSlider", "whole_numbers", true},
      {"UiSlider", "on_value_changed", true},
      {"UiButton", "interactable", true},
      {"UiButton", "on_press", true},
      {"UiButton", "hovered", false},
      {"UiButton", "held", false},
      {"Joystick", "radius", true},
      {"Joystick", "value", false},
      {"UiAnimation", "kind", true},
      {"UiAnimation", "speed", true},
      {"UiAnimation", "elapsed", false},
  };
  for (const auto& c : cases) {
    const ClassDescription* d = ClassRegistry::instance().find(c.cls);
    // A missing class or field ends the test here, because the following lines dereference the
    // pointer.
    ASSERT_NE(d, nullptr) << c.cls;
    const FieldInfo* f = d->field(c.field);
    ASSERT_NE(f, nullptr) << c.cls << "." << c.field;
    EXPECT_EQ(f->scene_data, c.scene_data) << c.cls << "." << c.field;
  }
  // The loop has already asserted that UiButton is registered, so the result of find can be used
  // directly.
  EXPECT_NE(ClassRegistry::instance().find("UiButton")->operation("press"), nullptr);
}

TEST(UiDescription, EnumerationsReadTheirNames) {
  const struct {
    const char* cls;
    const char* field;
    const char* name;
    // Held as a plain int so that one table can cover three unrelated enumeration types.
    int value;
  } cases[] = {
      {"UiText", "alignment", "left", int(UiText::Alignment::Left)},
      {"UiText", "alignment", "centre", int(UiText::Alignment::Centre)},
      {"UiText", "alignment", "right", int(UiText::Alignment::Right)},
      {"UiImage", "fill_origin", "left", int(UiImage::FillOrigin::Left)},
      {"UiImage", "fill_origin", "right", int(UiImage::FillOrigin::Right)},
      {"UiImage", "fill_origin", "bottom", int(UiImage::FillOrigin::Bottom)},
      {"UiImage", "fill_origin", "top", int(UiImage::FillOrigin::Top)},
      {"UiAnimation", "kind", "pulse", int(UiAnimation::Kind::Pulse)},
      {"UiAnimation", "kind", "shake", int(UiAnimation::Kind::Shake)},
      {"UiAnimation", "kind", "slide_in", int(UiAnimation::Kind::SlideIn)},
  };
  for (const auto& c : cases) {
    const FieldInfo* f = ClassRegistry::instance().find(c.cls)->field(c.field);
    ASSERT_NE(f, nullptr) << c.cls << "." << c.field;
    // A failed lookup does not stop the test, so the comparison below needs a defined value even
    // if enum_value writes nothing.
    int value = -1;
    EXPECT_TRUE(f->type->enum_value(c.name, value)) << c.name;
    EXPECT_EQ(value, c.value) << c.cls << "." << c.field << " " << c.name;
  }
}

}  // namespace
}  // namespace engine
