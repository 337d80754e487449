// The camera's view on screens of every shape: taps and drawing agree, and a
// phone held upright sees as wide as a 3:4 screen.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  Camera& camera() {
    Camera& c = engine.create_object("Camera").add_component<Camera>();
    c.field_of_view = 60;
    return c;
  }
  Engine engine;
};

// How far to the side (degrees) the screen's right edge looks, on its middle line.
float half_width_degrees(const Camera& c, const Vec2& screen) {
  const Vec3 d = c.screen_ray({screen.x, screen.y / 2}, screen).direction;
  return glm::degrees(std::atan2(d.x, d.z));
}

TEST_F(CameraTest, AnUprightPhoneSeesAsWideAsAThreeByFourScreen) {
  Camera& c = camera();
  EXPECT_FLOAT_EQ(c.vertical_fov(16.0f / 9.0f), 60);
  EXPECT_FLOAT_EQ(c.vertical_fov(0.75f), 60);
  const float at_three_by_four = half_width_degrees(c, {750, 1000});
  EXPECT_NEAR(half_width_degrees(c, {390, 844}), at_three_by_four, 0.01f);
  EXPECT_NEAR(half_width_degrees(c, {100, 1000}), at_three_by_four, 0.01f);
  EXPECT_GT(c.vertical_fov(390.0f / 844.0f), 60);
  EXPECT_LE(c.vertical_fov(0.001f), 170) << "a sliver of a screen never turns the view inside out";
  EXPECT_FLOAT_EQ(c.vertical_fov(0), 60) << "no screen yet";
}

TEST_F(CameraTest, WhatATapHitsIsWhereThePointIsDrawn) {
  Camera& c = camera();
  c.transform().set_position({1, 1.6f, -2});
  c.transform().set_rotation(glm::angleAxis(glm::radians(30.0f), kUp));
  for (const Vec2 screen : {Vec2{1280, 720}, Vec2{390, 844}, Vec2{844, 390}}) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    const Vec2 tapped{screen.x * 0.8f, screen.y * 0.3f};
    const Camera::Ray ray = c.screen_ray(tapped, screen);
    Vec2 drawn;
    ASSERT_TRUE(c.world_to_screen(ray.origin + ray.direction * 3.0f, screen, drawn));
    EXPECT_NEAR(drawn.x, tapped.x, 0.05f);
    EXPECT_NEAR(drawn.y, tapped.y, 0.05f);
  }
}

}  // namespace
}  // namespace engine
