// Tools and hands at work meet what they work on: at every working pose the
// drawn tool reaches its zone of the seated customer's head (scissors and
// clippers the hair, razor and shaver the beard, the dryer blowing at the
// hair, each spray's cloud on its part) without poking into the skin, the
// hand holds the tool, and the open hand stays out of the head. Worn items
// (hair, masks, glasses) sit on one another without cutting through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "gameplay/ClientSystem.h"
#include "gameplay/Customer.h"
#include "gameplay/ShaveSystem.h"
#include "media/AnimationPoser.h"
#include "media/HeadShape.h"
#include "media/MeshData.h"
#include "media/MeshLibrary.h"
#include "media/SceneCollector.h"
#include "platform/animation/AnimationController.h"
#include "platform/engine/Engine.h"
#include "platform/movement/FirstPersonController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneLoader.h"

namespace app::media {
namespace {

using engine::Mat4;
using engine::SceneObject;
using engine::Vec3;

// The world matrix every generated mesh of an object is drawn with.
Mat4 drawn_matrix(const SceneObject& o, const engine::Renderer& r) {
  return o.transform().world_matrix() * glm::scale(Mat4(1.0f), r.size);
}

// Every vertex of the meshes drawn under `root` (active objects only), in the space of `into`.
std::vector<Vec3> drawn_points(const SceneObject& root, const Mat4& into) {
  std::vector<Vec3> out;
  auto visit = [&](auto& self, const SceneObject& o) -> void {
    if (!o.active_self()) return;
    for (const engine::Renderer* r : o.get_components<engine::Renderer>()) {
      const std::uint16_t id = MeshLibrary::id_of(r->mesh);
      if (id == 0 || !r->visible) continue;
      const Mat4 m = into * drawn_matrix(o, *r);
      for (const MeshVertex& v : MeshLibrary::mesh(id).vertices)
        out.emplace_back(m * glm::vec4(v.position, 1));
    }
    for (std::size_t i = 0; i < o.child_count(); ++i)
      if (const SceneObject* c = o.child(i)) self(self, *c);
  };
  visit(visit, root);
  return out;
}

class WorkPoseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneLoadResult scene = engine::SceneLoader::load_file(BARBER_SCENES "/ShaveGamePlay.json");
    ASSERT_TRUE(scene.ok()) << scene.errors.front();
    engine.adopt(std::move(scene.scene));
    engine.step(1.0 / 60);
    clients = engine.find_single<ClientSystem>();
    shave = engine.find_single<ShaveSystem>();
    ASSERT_NE(clients, nullptr);
    ASSERT_NE(shave, nullptr);
  }

  /// Seats customer `index` in the chair, as its arrival would.
  SceneObject& seat(int index) {
    clients->boolTestingClient = true;
    clients->TestingClient = index;
    clients->ClientOff();
    SceneObject& customer = *clients->Client[static_cast<std::size_t>(index)];
    const auto* anim = customer.get_component<engine::AnimationController>();
    for (int i = 0; i < 60 * 60 && !anim->get_bool("sitman"); ++i) engine.step(1.0 / 60);
    EXPECT_TRUE(anim->get_bool("sitman"));
    return customer;
  }
  static SceneObject& head_of(SceneObject& customer) {
    SceneObject* head = customer.find_child("Head");
    EXPECT_NE(head, nullptr);
    return *head;
  }
  /// Puts the player at tool `tool`'s working pose with that tool in the hand.
  SceneObject& work_with(std::size_t tool) {
    SceneObject& player = *shave->Player;
    const SceneObject& pose = *shave->PlayerToolPos[tool];
    player.transform().set_position(pose.transform().position());
    player.transform().set_rotation(pose.transform().rotation());
    for (const auto& t : shave->PlayerTool) t->set_active(false);
    shave->PlayerTool[tool]->set_active(true);
    engine.step(1.0 / 60);
    aim_at_zone(tool);
    return *shave->PlayerTool[tool];
  }

  /// Turns the view onto the zone the tool works on, as a player does (and `aim tag:Beard` in scripts): the
  /// head, or the shirt for the shirt spray.
  void aim_at_zone(std::size_t tool) {
    SceneObject& customer = *clients->Client[static_cast<std::size_t>(clients->ClientSpawnRandom)];
    const SceneObject& zone = shave->PlayerTool[tool]->name() == "HeldShirtSpray"
                                  ? *customer.find_child("ShirtZone")
                                  : head_of(customer);
    const Vec3 d = zone.transform().position() - engine.main_camera()->transform().position();
    engine.find_single<engine::FirstPersonController>()->set_view(
        glm::degrees(std::atan2(d.x, d.z)), glm::degrees(-std::asin(d.y / glm::length(d))));
    engine.step(1.0 / 60);
  }

  engine::Engine engine;
  ClientSystem* clients = nullptr;
  ShaveSystem* shave = nullptr;
};

// Every vertex drawn for `root` (its meshes, and its primitive shapes as boxes' corners) under `world`, in
// the space of `into`: the hand is drawn where the collector puts it, not where its transform says.
std::vector<Vec3> hand_points(const SceneObject& hand, const Mat4& world, const Mat4& into) {
  std::vector<Vec3> out;
  auto visit = [&](auto& self, const SceneObject& o, const Mat4& m) -> void {
    if (!o.active_self()) return;
    static const MeshData round = MeshData::sphere(12, 6), box = MeshData::box(1);
    for (const engine::Renderer* r : o.get_components<engine::Renderer>()) {
      const Mat4 d = into * m * glm::scale(Mat4(1.0f), r->size);
      // Spheres and capsules (a palm, fingers) as the round shape they fill, near enough.
      const MeshData& shape = r->shape == engine::RenderShape::Box ? box : round;
      for (const MeshVertex& v : shape.vertices) out.emplace_back(d * glm::vec4(v.position, 1));
    }
    for (std::size_t i = 0; i < o.child_count(); ++i)
      if (const SceneObject* c = o.child(i))
        self(self, *c, m * glm::inverse(o.transform().world_matrix()) * c->transform().world_matrix());
  };
  visit(visit, hand, world);
  return out;
}

float nearest_to_skin(const std::vector<Vec3>& head_space_points, Vec3* at = nullptr) {
  float best = 1e9f;
  for (const Vec3& p : head_space_points)
    if (const float d = HeadShape::distance(p); d < best) {
      best = d;
      if (at) *at = p;
    }
  return best;
}

// Where a ray from `from` along `dir` (head space) first meets the skin within `range`, if it does.
bool hits_head(const Vec3& from, const Vec3& dir, float range, Vec3& hit) {
  for (float t = 0; t < range; t += 0.002f)
    if (HeadShape::distance(from + dir * t) < 0) {
      hit = from + dir * t;
      return true;
    }
  return false;
}

enum class Works { Hair, Beard, BlowsAtHair, SpraysSkin, SpraysShirt };

TEST_F(WorkPoseTest, EveryToolMeetsItsZoneFromItsWorkingPoseWithoutPokingIn) {
  const std::vector<std::pair<std::string, Works>> tools = {
      {"HeldScissors", Works::Hair},         {"HeldRazor", Works::Beard},
      {"HeldShaver", Works::Beard},          {"HeldComb", Works::Hair},
      {"HeldBodySpray", Works::SpraysSkin},  {"HeldHairSpray", Works::BlowsAtHair},
      {"HeldHairDryer", Works::BlowsAtHair}, {"HeldClipper7", Works::Hair},
      {"HeldClipper8", Works::Hair},         {"HeldClipper9", Works::Hair},
      {"HeldClipper10", Works::Hair},        {"HeldShirtSpray", Works::SpraysShirt},
  };
  ASSERT_EQ(shave->PlayerTool.size(), tools.size());
  SceneObject& customer = seat(0);
  SceneObject& head = head_of(customer);
  SceneCollector collector;
  DrawList list;
  for (std::size_t i = 0; i < tools.size(); ++i) {
    const auto& [name, works] = tools[i];
    SCOPED_TRACE(name);
    SceneObject& tool = work_with(i);
    ASSERT_EQ(tool.name(), name);
    const Mat4 to_head = glm::inverse(head.transform().world_matrix());
    const std::vector<Vec3> drawn = drawn_points(tool, to_head);
    ASSERT_FALSE(drawn.empty());
    Vec3 at(0);
    const float nearest = nearest_to_skin(drawn, &at);
    EXPECT_GT(nearest, -0.003f) << "pokes into the head";
    // The game's own contact: the trigger touches the zone it works on.
    const auto* trigger = tool.get_component<engine::SphereCollider>();
    ASSERT_NE(trigger, nullptr);
    const std::string zone_tag = works == Works::SpraysShirt ? "shirt" : "Beard";
    const engine::Collider* zone = nullptr;
    for (std::size_t c = 0; c < customer.child_count(); ++c)
      if (customer.child(c)->tag() == zone_tag) zone = customer.child(c)->get_component<engine::Collider>();
    ASSERT_NE(zone, nullptr);
    const Vec3 contact(tool.transform().world_matrix() * glm::vec4(trigger->center(), 1));
    const engine::Collider::Bounds box = zone->world_bounds();
    EXPECT_LT(glm::length(glm::clamp(contact, box.min, box.max) - contact), trigger->radius())
        << "no contact";
    switch (works) {
      case Works::Hair:  // the working end in the hair, above the ears
        EXPECT_LT(nearest, 0.045f) << "off the head";
        EXPECT_GT(at.y, 0.0f) << "below the hair";
        break;
      case Works::Beard:  // on the jaw and cheeks, in front
        EXPECT_LT(nearest, 0.02f) << "off the beard";
        EXPECT_LT(at.y, 0.01f) << "above the beard";
        EXPECT_GT(at.z, 0.03f) << "behind the face";
        break;
      case Works::BlowsAtHair:
      case Works::SpraysSkin:
      case Works::SpraysShirt: {
        const SceneObject* nozzle = nullptr;
        for (std::size_t c = 0; c < tool.child_count(); ++c)
          if (tool.child(c)->get_component<engine::ParticleSystem>()) nozzle = tool.child(c);
        ASSERT_NE(nozzle, nullptr);
        const auto* ps = nozzle->get_component<engine::ParticleSystem>();
        const Mat4 w = nozzle->transform().world_matrix();
        const Vec3 from(to_head * w[3]);
        const Vec3 dir = glm::normalize(Vec3(to_head * w * glm::vec4(engine::kForward, 0)));
        Vec3 hit(0);
        if (works == Works::SpraysShirt) {
          EXPECT_FALSE(hits_head(from, dir, ps->range, hit)) << "the shirt's colour sprayed on the face";
          const Vec3 end = Vec3(w[3]) + Vec3(w * glm::vec4(engine::kForward, 0)) * ps->range;
          const Vec3 mid = zone->world_bounds().min * 0.5f + zone->world_bounds().max * 0.5f;
          EXPECT_LT(glm::length(end - mid), glm::length(Vec3(w[3]) - mid)) << "sprays away from the shirt";
          break;
        }
        ASSERT_TRUE(hits_head(from, dir, ps->range, hit)) << "the cloud misses the head";
        if (works == Works::BlowsAtHair) {
          EXPECT_GT(hit.y, 0.0f) << "blows below the hair";
        }
        // The cloud ends at the head: it does not reach the shirt below.
        const Vec3 end = from + dir * ps->range;
        EXPECT_GT(end.y, -0.2f) << "the cloud reaches down to the shirt";
        break;
      }
    }
    // The hand holds the tool where it is drawn, outside the head.
    collector.collect(engine, 1.0, 720, list);
    ASSERT_EQ(collector.grip().hand(), &shave->Playerhand->object());
    const std::vector<Vec3> hand =
        hand_points(shave->Playerhand->object(), collector.grip().hand_world(), to_head);
    EXPECT_GT(nearest_to_skin(hand), 0.0f) << "the hand is in the head";
    float gap = 1e9f;
    for (const Vec3& h : hand)
      for (const Vec3& d : drawn) gap = std::min(gap, glm::length(h - d));
    EXPECT_LT(gap, 0.03f) << "the hand is off the tool";
  }
}

// Without a tool, the hand in each of its poses, moving as they move, stays out of the customer's head at
// every working pose.
TEST_F(WorkPoseTest, TheEmptyHandInEveryPoseStaysOutOfTheHead) {
  SceneObject& customer = seat(0);
  SceneObject& head = head_of(customer);
  engine::AnimationController& hand = *shave->Playerhand;
  AnimationPoser poser;
  for (std::size_t i = 0; i < shave->PlayerToolPos.size(); ++i) {
    work_with(i);
    for (const auto& t : shave->PlayerTool) t->set_active(false);
    engine.step(1.0 / 60);
    const Mat4 to_head = glm::inverse(head.transform().world_matrix());
    for (const std::string& state : hand.states) {
      SCOPED_TRACE(shave->PlayerTool[i]->name() + " pose, hand " + state);
      hand.play(state);
      engine.step(1.0 / 60);
      float nearest = 1e9f;
      for (double t = 0; t < 1.6; t += 0.05) {
        poser.update(engine, t);
        const SceneObject& o = hand.object();
        Mat4 local = glm::translate(Mat4(1.0f), o.transform().local_position()) *
                     glm::mat4_cast(o.transform().local_rotation());
        if (const PoseOffset* p = poser.offset(o))
          local = local * glm::translate(Mat4(1.0f), p->translation) * glm::mat4_cast(p->rotation);
        const Mat4 world = o.parent()->transform().world_matrix() * local;
        nearest = std::min(nearest, nearest_to_skin(hand_points(o, world, to_head)));
      }
      EXPECT_GT(nearest, 0.0f);
    }
  }
}

}  // namespace
}  // namespace app::media
