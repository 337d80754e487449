// The mirror shows the scene live: what stands in front of it appears in its
// glass where a reflection would be (the wall it hangs on hides nothing), it
// follows changes at once, and the shop's mirror shows the seated customer's
// hair and beard as they are now, seen from the working pose.
#include <gtest/gtest.h>

#include <cmath>

#include "../support/GlFixture.h"
#include "gameplay/ClientSystem.h"
#include "gameplay/Customer.h"
#include "gameplay/ShaveSystem.h"
#include "media/FrameCapture.h"
#include "media/FrameRenderer.h"
#include "platform/animation/AnimationController.h"
#include "platform/engine/Engine.h"
#include "platform/movement/FirstPersonController.h"
#include "platform/object/Material.h"
#include "platform/render/Camera.h"
#include "platform/render/Mirror.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiSystem.h"

namespace app::media {
namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// The mean colour (0..255) of a 5x5 patch.
Vec3 patch(const Image& im, const Vec2& at) {
  Vec3 sum(0);
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const Rgba p = im.at(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy);
      sum += Vec3(p.r, p.g, p.b);
    }
  return sum / 25.0f;
}

// Where a point seen in a mirror (the plane through `glass` with normal `n`) appears: its reflection.
Vec3 reflection_of(const Vec3& p, const Vec3& glass, const Vec3& n) {
  return p - 2 * glm::dot(p - glass, n) * n;
}

class MirrorTest : public GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    std::string error;
    ASSERT_TRUE(renderer.init(window->shader_header(), error)) << error;
  }
  Image frame() {
    engine.ui().set_screen_size({kWidth, kHeight});
    renderer.render(engine, {kWidth, kHeight}, time += 1.0 / 60);
    return capture_frame(kWidth, kHeight);
  }
  Vec2 screen_of(const Vec3& p) {
    Vec2 out;
    EXPECT_TRUE(engine.main_camera()->world_to_screen(p, {kWidth, kHeight}, out));
    return out;
  }

  FrameRenderer renderer;
  engine::Engine engine;
  double time = 0;
};

TEST_F(MirrorTest, ShowsWhatIsInFrontOfItLiveAndNothingOfTheWallBehind) {
  engine::Material glass_colour("Glass", {0.2f, 0.2f, 0.9f, 1}), wall_colour("Wall", {0.9f, 0.9f, 0.9f, 1}),
      red("Red", {0.9f, 0.1f, 0.1f, 1}), green("Green", {0.1f, 0.9f, 0.1f, 1});
  auto add = [&](const std::string& name, const Vec3& at, const Vec3& size,
                 engine::Material& m) -> SceneObject& {
    SceneObject& o = engine.create_object(name);
    o.transform().set_local_position(at);
    auto& r = o.add_component<engine::Renderer>();
    r.size = size;
    r.set_materials({&m});
    return o;
  };
  // A wall at z = 3.1, the mirror on it facing -Z, and a box behind the camera.
  add("Wall", {0, 0, 3.1f}, {8, 8, 0.2f}, wall_colour);
  SceneObject& glass = add("Glass", {0, 0, 2.99f}, {3, 2, 0.02f}, glass_colour);
  glass.add_component<engine::Mirror>();
  SceneObject& box = add("Box", {0.3f, 0, -1.5f}, {0.6f, 0.6f, 0.6f}, red);
  SceneObject& cam = engine.create_object("Camera");
  cam.add_component<engine::Camera>();

  const Vec2 seen = screen_of(reflection_of(box.transform().position(), {0, 0, 2.98f}, {0, 0, -1}));
  Image im = frame();
  EXPECT_EQ(renderer.scene().mirrors_drawn(), 1);
  const Vec3 first = patch(im, seen);
  EXPECT_GT(first.x, 2 * first.y) << "the box is not in the mirror";
  EXPECT_GT(first.x, 2 * first.z);
  box.get_component<engine::Renderer>()->set_materials({&green});
  im = frame();
  const Vec3 then = patch(im, seen);
  EXPECT_GT(then.y, 2 * then.x) << "the mirror did not follow the change";
  // Away from the box the mirror shows the room's fog, not its own colour or the wall behind it.
  const Vec3 empty = patch(im, screen_of({-1.2f, 0.7f, 2.99f}));
  EXPECT_LT(std::abs(empty.x - empty.z), 60.0f) << "the glass's own blue, or the wall";

  // Turned away from the mirror, no reflection is drawn at all.
  cam.transform().set_local_euler_angles({0, 180, 0});
  frame();
  EXPECT_EQ(renderer.scene().mirrors_drawn(), 0);
}

TEST_F(MirrorTest, TheShopMirrorShowsTheSeatedCustomersHairAndBeardAsTheyAreNow) {
  engine::SceneLoadResult scene = engine::SceneLoader::load_file(BARBER_SCENES "/ShaveGamePlay.json");
  ASSERT_TRUE(scene.ok()) << scene.errors.front();
  engine.adopt(std::move(scene.scene));
  engine.ui().set_screen_size({kWidth, kHeight});
  engine.step(1.0 / 60);
  auto* clients = engine.find_single<ClientSystem>();
  auto* shave = engine.find_single<ShaveSystem>();
  ASSERT_TRUE(clients && shave);
  clients->boolTestingClient = true;
  clients->TestingClient = 0;
  clients->ClientOff();
  SceneObject& customer = *clients->Client[0];
  const auto* anim = customer.get_component<engine::AnimationController>();
  for (int i = 0; i < 60 * 60 && !anim->get_bool("sitman"); ++i) engine.step(1.0 / 60);
  ASSERT_TRUE(anim->get_bool("sitman"));
  // Hide every canvas piece: the mirror is what is looked at.
  for (engine::SceneObject* root : engine.roots())
    if (root->name() == "Canvas") root->set_active(false);

  // The player at the scissors' working pose, turned round to the mirror.
  SceneObject& player = *shave->Player;
  player.transform().set_position(shave->PlayerToolPos[0]->transform().position());
  player.transform().set_rotation(shave->PlayerToolPos[0]->transform().rotation());
  engine.step(1.0 / 60);
  SceneObject* mirror = nullptr;
  for (engine::Component* c : engine.find_all(*engine::ClassRegistry::instance().of<engine::Mirror>()))
    mirror = &c->object();
  ASSERT_NE(mirror, nullptr);
  const engine::Mat4& m = mirror->transform().world_matrix();
  const Vec3 centre(m[3]);
  const auto* glass = mirror->get_component<engine::Renderer>();
  Vec3 n = glm::normalize(Vec3(m[2]));
  const Vec3 eye = engine.main_camera()->transform().position();
  if (glm::dot(n, eye - centre) < 0) n = -n;
  const Vec3 surface = centre + n * (0.5f * glass->size.z * glm::length(Vec3(m[2])));
  SceneObject* head = customer.find_child("Head");
  ASSERT_NE(head, nullptr);
  const Vec3 face = head->transform().transform_point({0, 0, 0.1f});
  const Vec3 d = reflection_of(face, surface, n) - eye;
  engine.find_single<engine::FirstPersonController>()->set_view(
      glm::degrees(std::atan2(d.x, d.z)), glm::degrees(-std::asin(d.y / glm::length(d))));
  // Looked at closely (a narrow lens), so that the face in the glass is more than a few pixels.
  engine.main_camera()->field_of_view = 12;
  engine.step(1.0 / 60);

  const Vec2 jaw =
      screen_of(reflection_of(head->transform().transform_point({0, -0.085f, 0.09f}), surface, n));
  const Vec2 crown =
      screen_of(reflection_of(head->transform().transform_point({0, 0.135f, 0.02f}), surface, n));
  const Image before = frame();
  EXPECT_EQ(renderer.scene().mirrors_drawn(), 1);
  // The customer is not in view but for the mirror: nothing of them is drawn outside it.
  const Customer* c = customer.get_component<Customer>();
  ASSERT_TRUE(c->DefaultBeard && c->DefaultBeard->active_self()) << "the first customer has a beard";
  c->DefaultBeard->set_active(false);  // shaved, as the razor's job leaves it
  const Image shaved = frame();
  const Vec3 beard = patch(before, jaw), skin = patch(shaved, jaw);
  EXPECT_GT(glm::length(beard - skin), 40.0f) << "the jaw in the mirror did not change when shaved";
  EXPECT_GT(skin.x, beard.x) << "the shaved jaw should show lighter skin";
  // A new hair style, as the scissors' job gives one.
  const Vec3 hair_before = patch(shaved, crown);
  c->DefaultHair->set_active(false);
  const Image bald = frame();
  EXPECT_GT(glm::length(patch(bald, crown) - hair_before), 30.0f) << "the hair in the mirror did not change";
}

}  // namespace
}  // namespace app::media
