// The outline highlight: switched on at once, and the renderers it outlines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/Outline.h"

namespace engine {
namespace {

// Checks that an outline follows its enabled flag and keeps an ordered list of renderers without
// repeats. This helper turns the outline's references into plain pointers, so the tests can
// compare both identity and order. The list test adds, destroys and removes renderers in turn, and
// each expectation builds on the list left by the one before.
std::vector<Renderer*> targets(const Outline& o) {
  std::vector<Renderer*> out;
  for (const Ref<Renderer>& r : o.renderers()) out.push_back(r.get());
  return out;
}

TEST(OutlineTest, AddedAtRunTimeIsOnAtOnceAndSwitchesWithItsEnabledFlag) {
  Engine engine;
  SceneObject& client = engine.create_object("Client");
  Outline& outline = client.add_component<Outline>();
  EXPECT_TRUE(outline.is_active_and_enabled());
  outline.set_enabled(false);
  EXPECT_FALSE(outline.is_active_and_enabled());
  outline.set_enabled(true);
  EXPECT_TRUE(outline.is_active_and_enabled());
}

TEST(OutlineTest, RegistersEachRendererOnceAndForgetsDestroyedOnes) {
  Engine engine;
  SceneObject& client = engine.create_object("Client");
  Renderer& body = engine.create_object("Body", &client).add_component<Renderer>();
  Renderer& hair = engine.create_object("Hair", &client).add_component<Renderer>();
  hair.skinned = true;
  Renderer& hat = engine.create_object("Hat", &client).add_component<Renderer>();
  Outline& outline = client.add_component<Outline>();

  outline.add_renderer(hair);
  outline.add_renderer(body);
  // Adding hair again neither repeats it nor moves it: it keeps its place ahead of body.
  outline.add_renderer(hair);
  EXPECT_THAT(targets(outline), ::testing::ElementsAre(&hair, &body));

  outline.add_renderer(hat);
  engine.destroy(body.object());
  // The destruction is carried out by the frame, after which body must be gone without a call to
  // `remove_renderer`.
  engine.step(1.0 / 60);
  EXPECT_THAT(targets(outline), ::testing::ElementsAre(&hair, &hat));

  outline.remove_renderer(hair);
  EXPECT_THAT(targets(outline), ::testing::ElementsAre(&hat));
  outline.clear_renderers();
  EXPECT_TRUE(outline.renderers().empty());
}

}  // namespace
}  // namespace engine
