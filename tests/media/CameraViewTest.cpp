// The drawn view and the engine's camera agree on every screen shape, so a tap
// lands on what the player sees there, upright phones included.
#include <gtest/gtest.h>

#include "media/CameraView.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

namespace app::media {
namespace {

TEST(CameraViewTest, PointsAreDrawnWhereTheCameraSaysTheyAre) {
  engine::Engine engine;
  auto& camera = engine.create_object("Camera").add_component<engine::Camera>();
  camera.transform().set_position({0.5f, 1.6f, -1});
  camera.transform().set_rotation(glm::angleAxis(glm::radians(-20.0f), engine::kUp));
  const engine::Vec3 point{1.2f, 1.1f, 2.5f};
  for (const engine::Vec2 screen :
       {engine::Vec2{1280, 720}, engine::Vec2{390, 844}, engine::Vec2{200, 900}}) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    engine::Vec2 expected;
    ASSERT_TRUE(camera.world_to_screen(point, screen, expected));
    const glm::vec4 clip = CameraView::of(camera, screen).view_projection() * glm::vec4(point, 1);
    const engine::Vec2 ndc{clip.x / clip.w, clip.y / clip.w};
    EXPECT_NEAR((ndc.x + 1) * 0.5f * screen.x, expected.x, 0.05f);
    EXPECT_NEAR((1 - ndc.y) * 0.5f * screen.y, expected.y, 0.05f);
  }
}

}  // namespace
}  // namespace app::media
