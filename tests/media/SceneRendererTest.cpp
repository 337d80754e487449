// Drawing hand-made scenes into a real offscreen context and checking pixels.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "../support/GlFixture.h"
#include "PixelColours.h"
#include "media/FrameCapture.h"
#include "media/MeshLibrary.h"
#include "media/SceneRenderer.h"

namespace app::media {
namespace {

using engine::Colour;
using engine::Mat4;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

class SceneRendererTest : public GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    std::string error;
    ASSERT_TRUE(renderer.init(window->shader_header(), error)) << error;
  }
  Image draw(const DrawList& list) {
    renderer.draw(list, view);
    return capture_frame(kWidth, kHeight);
  }
  // Pixel where a world point lands.
  Vec2 project(const Vec3& p) const {
    const glm::vec4 c = view.view_projection() * glm::vec4(p, 1);
    return {(c.x / c.w + 1) * 0.5f * kWidth, (1 - c.y / c.w) * 0.5f * kHeight};
  }
  static DrawItem item(PrimitiveShape shape, const Vec3& at, const Colour& colour, float size = 1) {
    DrawItem i;
    i.shape = shape;
    i.model = glm::scale(glm::translate(Mat4(1.0f), at), Vec3(size));
    i.colour = colour;
    return i;
  }
  SceneRenderer renderer;
  // At the origin looking along +Z (forward), Y up.
  CameraView view = CameraView::look({0, 0, 0}, Quat(1, 0, 0, 0), 60, 0.1f, 100, {kWidth, kHeight});
};

TEST_F(SceneRendererTest, EachShapeInFrontIsDrawnInItsColourAndPlusXIsOnTheRight) {
  for (PrimitiveShape shape :
       {PrimitiveShape::Box, PrimitiveShape::Sphere, PrimitiveShape::Cylinder, PrimitiveShape::Capsule}) {
    SCOPED_TRACE(static_cast<int>(shape));
    DrawList list;
    list.items.push_back(item(shape, {1.2f, 0, 5}, {0.9f, 0.1f, 0.1f, 1}));
    const Image frame = draw(list);
    const Vec2 at = project({1.2f, 0, 5});
    ASSERT_GT(at.x, kWidth / 2 + 10);
    const Rgba right = frame.at(static_cast<int>(at.x), static_cast<int>(at.y));
    const Rgba left = frame.at(kWidth - static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_TRUE(reddish(right)) << int(right.r) << "," << int(right.g) << "," << int(right.b);
    EXPECT_FALSE(reddish(left));
  }
}

TEST_F(SceneRendererTest, NearerObjectHidesFartherOneAndBackFacesAreCulled) {
  DrawList list;
  list.items.push_back(item(PrimitiveShape::Box, {0, 0, 8}, {0.1f, 0.1f, 0.9f, 1}, 2));
  list.items.push_back(item(PrimitiveShape::Box, {0, 0, 4}, {0.9f, 0.1f, 0.1f, 1}, 0.5f));
  Image frame = draw(list);
  EXPECT_TRUE(reddish(frame.at(kWidth / 2, kHeight / 2)));
  // Drawn in the other order, the depth test still keeps the near one in front.
  std::swap(list.items[0], list.items[1]);
  frame = draw(list);
  EXPECT_TRUE(reddish(frame.at(kWidth / 2, kHeight / 2)));
  // From inside a box, its faces point away: nothing of it is drawn.
  list.items = {item(PrimitiveShape::Box, {0, 0, 0}, {0.9f, 0.1f, 0.1f, 1}, 3)};
  frame = draw(list);
  EXPECT_FALSE(reddish(frame.at(kWidth / 2, kHeight / 2)));
}

TEST_F(SceneRendererTest, OutlineDrawsARimAroundTheObjectOnlyWhileOn) {
  DrawList list;
  DrawItem box = item(PrimitiveShape::Box, {0, 0, 5}, {0.2f, 0.2f, 0.8f, 1});
  box.outline_colour = {1, 1, 0, 1};
  box.outline_pixels = 6;
  list.items.push_back(box);
  // The box spans about +-0.5 at 5 units: find its right edge on the centre row.
  Image frame = draw(list);
  int edge = kWidth / 2;
  while (edge < kWidth && bluish(frame.at(edge, kHeight / 2))) ++edge;
  ASSERT_GT(edge, kWidth / 2 + 5);
  ASSERT_LT(edge, kWidth * 3 / 4);
  EXPECT_FALSE(yellowish(frame.at(edge + 4, kHeight / 2)));

  list.items[0].outlined = true;
  frame = draw(list);
  EXPECT_TRUE(yellowish(frame.at(edge + 4, kHeight / 2)));
  // Above and below too: the rim goes all the way round.
  int top = kHeight / 2;
  while (top > 0 && bluish(frame.at(kWidth / 2, top))) --top;
  EXPECT_TRUE(yellowish(frame.at(kWidth / 2, top - 4)));
  EXPECT_TRUE(bluish(frame.at(kWidth / 2, kHeight / 2))) << "the outline must not cover the object itself";
  // Outside the coloured rim a dark one, so the outline shows on light colours too.
  const Rgba beyond = frame.at(edge + 8, kHeight / 2);
  EXPECT_LT(beyond.r + beyond.g + beyond.b, 120)
      << int(beyond.r) << "," << int(beyond.g) << "," << int(beyond.b);
  EXPECT_FALSE(yellowish(frame.at(edge + 20, kHeight / 2)));
}

TEST_F(SceneRendererTest, AGeneratedMeshShowsItsMaterialWithItsPaintedPartsInTheirOwnColours) {
  // A spray can in a red material: a red body round a white label, whatever the material.
  DrawList list;
  DrawItem can;
  can.mesh = MeshLibrary::id_of("tool spray can");
  ASSERT_NE(can.mesh, 0);
  can.model = glm::translate(Mat4(1.0f), {0, 0, 0.3f});
  can.colour = {0.9f, 0.1f, 0.1f, 1};
  list.items.push_back(can);
  const Image frame = draw(list);
  const Vec2 body = project({0, 0.045f, 0.27f}), label = project({0, 0.01f, 0.27f});
  const Rgba b = frame.at(static_cast<int>(body.x), static_cast<int>(body.y));
  const Rgba l = frame.at(static_cast<int>(label.x), static_cast<int>(label.y));
  EXPECT_TRUE(reddish(b)) << int(b.r) << "," << int(b.g) << "," << int(b.b);
  EXPECT_GT(std::min({l.r, l.g, l.b}), 120) << int(l.r) << "," << int(l.g) << "," << int(l.b);
}

TEST_F(SceneRendererTest, WornHairCoversLessAndAShavedBeardIsGoneUnderTheSkin) {
  // A head facing the camera, in a white skin, with hair and a beard in pure blue.
  auto count_blue = [&](const char* part, float wear) {
    DrawList list;
    const Mat4 facing = glm::translate(Mat4(1.0f), {0, 0, 0.5f}) *
                        glm::mat4_cast(glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0)));
    DrawItem head, worn;
    head.mesh = MeshLibrary::id_of("head");
    head.model = facing;
    head.colour = {0.9f, 0.9f, 0.9f, 1};
    worn = head;
    worn.mesh = MeshLibrary::id_of(part);
    worn.colour = {0, 0, 1, 1};
    worn.wear = wear;
    list.items = {head, worn};
    const Image im = draw(list);
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) n += bluish(im.at(x, y));
    return n;
  };
  const int long_hair = count_blue("hair long", 0);
  EXPECT_GT(long_hair, 500);
  EXPECT_LT(count_blue("hair long", 0.35f), long_hair);
  EXPECT_LT(count_blue("hair long", 0.7f), count_blue("hair long", 0.35f));
  const int beard = count_blue("beard full", 0);
  EXPECT_GT(beard, 300);
  EXPECT_LT(count_blue("beard full", 0.5f), beard * 3 / 4) << "half a shave, half a beard";
  EXPECT_EQ(count_blue("beard full", 1), 0);
}

TEST_F(SceneRendererTest, FogFadesFarObjectsTowardsTheSky) {
  DrawList list;
  list.items.push_back(item(PrimitiveShape::Box, {0, 0, 5}, {0.9f, 0.1f, 0.1f, 1}));
  const Rgba near = draw(list).at(kWidth / 2, kHeight / 2);
  list.items = {item(PrimitiveShape::Box, {0, 0, 50}, {0.9f, 0.1f, 0.1f, 1}, 10)};
  const Rgba far = draw(list).at(kWidth / 2, kHeight / 2);
  EXPECT_GT(far.b, near.b + 60);
}

TEST_F(SceneRendererTest, ParticlesShowInTheirColour) {
  DrawList list;
  for (int i = 0; i < 5; ++i)
    list.particles.push_back({Vec3(0.2f * static_cast<float>(i) - 0.4f, 0, 3),
                              0.3f,
                              {0.1f, 0.9f, 0.1f, 1},
                              ParticleLook::Confetti,
                              0.4f});
  const Image frame = draw(list);
  const Rgba centre = frame.at(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.g, 150);
  EXPECT_LT(centre.r, 100);
}

}  // namespace
}  // namespace app::media
