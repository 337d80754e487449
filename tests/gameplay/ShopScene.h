#pragma once
// The real gameplay scene (scenes/ShaveGamePlay.json) loaded into an engine, with
// the helpers its tests share: the behaviours by class, objects by name, the
// stand items the game picks by name, and the player's view turned the way the
// scenario runner's `aim` and `walk-to` turn it.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "gameplay/ClientSystem.h"
#include "gameplay/Customer.h"
#include "gameplay/MissionManager.h"
#include "gameplay/RayCastSystem.h"
#include "gameplay/ShaveSystem.h"
#include "gameplay/SoundSystem.h"
#include "gameplay/ToolUse.h"
#include "platform/animation/AnimationController.h"
#include "platform/movement/FirstPersonController.h"
#include "platform/movement/WalkRoute.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiButton.h"

/// The stand items the game knows by name, with the tool each one is.
using StandItem = RayCastSystem::PickEntry;
inline constexpr const auto& kStandItems = RayCastSystem::kPickTable;

class ShopScene : public GameplayFixture {
 protected:
  static constexpr const char* kSceneFile = BARBER_SCENES "/ShaveGamePlay.json";
  /// How far the scenario runner's walk-to brings the eye to its target: 0.9 of the reach of 2.
  static constexpr float kWalkToDistance = 1.8f;

  void SetUp() override { load_shop(); }

  void load_shop() {
    engine::SceneLoadResult result = engine::SceneLoader::load_file(kSceneFile);
    std::string errors;
    for (const auto& e : result.errors) errors += e + "\n";
    ASSERT_TRUE(result.ok()) << errors;
    engine.adopt(std::move(result.scene));
  }

  ShaveSystem& shave() { return *engine.find_single<ShaveSystem>(); }
  RayCastSystem& raycaster() { return *engine.find_single<RayCastSystem>(); }
  ClientSystem& clients() { return *engine.find_single<ClientSystem>(); }
  MissionManager& missions() { return *engine.find_single<MissionManager>(); }
  SoundSystem& sounds() { return *engine.find_single<SoundSystem>(); }
  engine::FirstPersonController& mover() { return *engine.find_single<engine::FirstPersonController>(); }
  engine::Camera& eye() { return *raycaster().fpsCamera; }

  /// Every object of the scene with that name, active or not, in hierarchy order.
  std::vector<engine::SceneObject*> all_named(std::string_view name) {
    std::vector<engine::SceneObject*> out;
    for (engine::SceneObject* root : engine.roots()) collect_named(*root, name, out);
    return out;
  }
  /// Every object of the scene, depth first.
  std::vector<engine::SceneObject*> all_objects() {
    std::vector<engine::SceneObject*> out;
    for (engine::SceneObject* root : engine.roots()) collect_named(*root, {}, out);
    return out;
  }

  static engine::Collider* collider_of(const engine::SceneObject& o) {
    return o.get_component<engine::Collider>();
  }
  /// The centre of an object's collider bounds, where the runner's `aim` looks.
  static engine::Vec3 centre_of(const engine::SceneObject& o) {
    const engine::Collider* c = collider_of(o);
    if (!c) return o.transform().position();
    const auto b = c->world_bounds();
    return (b.min + b.max) * 0.5f;
  }

  /// Puts the player rig at a pose, as ShaveSystem's poses do.
  void place_player(const engine::SceneObject& pose) {
    shave().Player->transform().set_position(pose.transform().position());
    shave().Player->transform().set_rotation(pose.transform().rotation());
  }
  void place_player_at(const engine::Vec3& floor_point, float yaw = 0) {
    shave().Player->transform().set_position(floor_point);
    mover().set_view(yaw, mover().pitch());
  }
  /// Turns the view onto a world point, as the runner's `aim` does.
  void aim_at(const engine::Vec3& point, float extra_yaw = 0) {
    const engine::Vec3 d = point - eye().transform().position();
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    const float pitch = glm::degrees(-std::asin(std::clamp(d.y / glm::length(d), -1.0f, 1.0f)));
    mover().set_view(yaw + extra_yaw, pitch);
  }
  /// Walks the rig round whatever stands in the way until the eye is within walk-to's distance of the
  /// object, as `walk-to` does.
  void walk_to(const engine::SceneObject& target) {
    engine::Transform& rig = shave().Player->transform();
    const float eye_height = eye().transform().position().y - rig.position().y;
    const auto route =
        engine::WalkRoute::find(mover(), centre_of(target), eye_height, kWalkToDistance * 0.97f);
    ASSERT_TRUE(route) << "no way to walk to " << target.path();
    for (std::size_t leg = 1; leg < route->size(); ++leg)
      for (;;) {
        if (glm::length(centre_of(target) - eye().transform().position()) <= kWalkToDistance) return;
        const engine::Vec3 d = (*route)[leg] - rig.position();
        if (glm::length(d) < 0.02f) break;
        rig.set_position(rig.position() + d * std::min(1.0f, 0.02f / glm::length(d)));
      }
    if (glm::length(centre_of(target) - eye().transform().position()) > kWalkToDistance)
      ADD_FAILURE() << "the walk to " << target.path() << " never came within reach";
  }
  /// The object the player's aim ray meets first, or nullptr.
  engine::SceneObject* aimed_object() {
    const engine::Transform& t = eye().transform();
    const auto hit = engine.physics().raycast(t.position(), t.forward(), raycaster().raycastDistance);
    return hit ? &hit->object() : nullptr;
  }

  /// Steps until Client[0] has walked in and been seated (ClientSystem logs it); false after 30 s of game
  /// time.
  bool walk_customer_to_chair() {
    for (int frame = 0; frame < 30 * 60; ++frame) {
      if (logged("StatucCheck;")) return true;
      engine.step(1.0 / 60);
    }
    return logged("StatucCheck;");
  }

  /// The customer's trigger zone with that tag (a descendant of the customer), or nullptr.
  static engine::SceneObject* zone_of(const engine::SceneObject& customer, std::string_view tag) {
    for (engine::Collider* c : customer.get_components_in_children<engine::Collider>())
      if (c->trigger() && c->object().tag() == tag) return &c->object();
    return nullptr;
  }
  /// The trigger collider of a hand tool: its working tip.
  static engine::Collider* tip_of(const engine::SceneObject& tool) {
    for (engine::Collider* c : tool.get_components<engine::Collider>())
      if (c->trigger()) return c;
    return nullptr;
  }

 private:
  static void collect_named(engine::SceneObject& o, std::string_view name,
                            std::vector<engine::SceneObject*>& out) {
    if (name.empty() || o.name() == name) out.push_back(&o);
    for (std::size_t i = 0; i < o.child_count(); ++i) collect_named(*o.child(i), name, out);
  }
};

/// The first mission with Client[0] seated and the objective closed through its OK control, as the
/// player finds it, and the moves a player makes with the on-screen controls.
class SeatedShop : public ShopScene {
 protected:
  void SetUp() override {
    ShopScene::SetUp();
    ASSERT_TRUE(walk_customer_to_chair()) << "Client[0] never sat down";
    press_control_under(*missions().ObjectivePanel, "MissionManager.Objectiveok");
  }
  engine::SceneObject& customer() { return *clients().current_customer(); }
  Customer& look() { return *customer().get_component<Customer>(); }

  /// Presses the button in the subtree that runs `wiring`, as a tap on it would.
  void press_control_under(engine::SceneObject& root, const std::string& wiring) {
    for (engine::UiButton* b : root.get_components_in_children<engine::UiButton>())
      for (const engine::Wiring& w : b->on_press)
        if (w.describe() == wiring) {
          EXPECT_TRUE(b->press()) << wiring << " did not take the press";
          return;
        }
    ADD_FAILURE() << "no control runs " << wiring;
  }
  /// Presses a shown control.
  void press(const engine::Ref<engine::SceneObject>& control) {
    ASSERT_TRUE(control && control->active_in_hierarchy()) << "the control is not shown";
    EXPECT_TRUE(control->get_component<engine::UiButton>()->press());
  }
  /// Walks to a stand item, looks at it and presses Pick; fails unless the aim ray meets that very item.
  void pick(engine::SceneObject& item) {
    walk_to(item);
    aim_at(centre_of(item));
    frames(2);
    ASSERT_EQ(aimed_object(), &item) << "the view onto " << item.path() << " meets something else";
    press(shave().PickButton);
  }
};

/// True when the controller declares a parameter of that name and kind.
inline bool declares(const engine::AnimationController& c, std::string_view name,
                     engine::AnimatorParameterKind kind) {
  for (const auto& p : c.parameters)
    if (p.name == name && p.kind == kind) return true;
  return false;
}
inline bool has_state(const engine::AnimationController& c, std::string_view state) {
  for (const auto& s : c.states)
    if (s == state) return true;
  return false;
}
