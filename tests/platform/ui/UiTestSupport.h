#pragma once
// Shared pieces of the UI tests: an engine with a known screen, objects with
// rectangles, and a component whose wired operation records each call.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/object/ClassBuilder.h"
#include "platform/object/Wiring.h"
#include "platform/ui/UiSystem.h"

namespace engine::ui_test {

/// Records the argument of each wired call, in order.
class CallRecorder : public Component {
 public:
  static void describe(ClassBuilder<CallRecorder>& c) {
    c.operation("record", &CallRecorder::record).operation("hide_object", &CallRecorder::hide_object);
  }
  void record(int argument) { calls.push_back(argument); }
  /// Deactivates the recorder's object, as a popup's close button does to its panel.
  void hide_object() {
    calls.push_back(-1);
    object().set_active(false);
  }
  std::vector<int> calls;
};

/// A wiring to one of the recorder's operations.
Wiring wire(CallRecorder& recorder, const std::string& operation, int argument = 0);

/// Writes a described field the way scene data does, before the component is created.
template <class T, class C>
void set_scene_field(C& component, const std::string& name, const T& value) {
  const FieldInfo* f = component.description().field(name);
  ASSERT_NE(f, nullptr) << name;
  *static_cast<T*>(f->access(&static_cast<Component&>(component))) = value;
}

class UiTest : public ::testing::Test {
 protected:
  UiTest() { engine.ui().set_screen_size({1920, 1080}); }

  SceneObject& ui_object(const std::string& name, UiRect::Anchor anchor, Vec2 offset, Vec2 size,
                         SceneObject* parent = nullptr) {
    SceneObject& o = engine.create_object(name, parent);
    o.set_rect(UiRect{anchor, offset, size});
    return o;
  }

  Engine engine;
};

}  // namespace engine::ui_test
