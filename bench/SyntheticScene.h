#pragma once
// A generated scene of the game's shape, at any size: groups of ten objects
// (a root and nine items), two colliders per group (boxes, spheres and
// capsules; in every fifth group a trigger sphere that reaches the group's
// other collider) and one behaviour per group, of which every tenth sways its
// object each frame. 100 groups are 1,000 objects, 100 behaviours and 200
// colliders; groups stand on a square grid 4 units apart.
#include <cmath>
#include <cstddef>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/object/ClassBuilder.h"
#include "platform/physics/Collider.h"

namespace bench {

/// Counts its contact calls; a swaying one also moves its object a little every frame.
class BenchBehaviour : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<BenchBehaviour>&) {}
  void on_update() override {
    if (!sways) return;
    phase += 0.1f;
    engine::Vec3 p = transform().local_position();
    p.x = home_x + 0.3f * std::sin(phase);
    transform().set_local_position(p);
  }
  void on_trigger_stay(engine::Collider&) override { ++contacts; }
  void on_trigger_exit(engine::Collider&) override { ++contacts; }
  bool sways = false;
  float home_x = 0;
  float phase = 0;
  long contacts = 0;
};

struct SyntheticScene {
  static constexpr int kObjectsPerGroup = 10;
  static constexpr float kSpacing = 4;

  std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
  std::vector<engine::SceneObject*> objects;
  std::vector<engine::Collider*> colliders;
  int side = 10;  // groups per row of the grid

  explicit SyntheticScene(int groups) {
    side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(groups))));
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> offset(-1.5f, 1.5f);
    std::uniform_real_distribution<float> turn(0, 360);
    for (int g = 0; g < groups; ++g) {
      engine::SceneObject& root = engine->create_object("Group" + std::to_string(g));
      root.transform().set_local_position(
          {kSpacing * static_cast<float>(g % side), 0, kSpacing * static_cast<float>(g / side)});
      objects.push_back(&root);
      for (int i = 1; i < kObjectsPerGroup; ++i) {
        engine::SceneObject& o = engine->create_object("Item" + std::to_string(i), &root);
        o.transform().set_local_position({offset(rng), std::abs(offset(rng)) * 0.5f, offset(rng)});
        o.transform().set_local_euler_angles({0, turn(rng), 0});
        objects.push_back(&o);
      }
      for (int k = 0; k < 2; ++k) {
        engine::SceneObject& o = *objects[static_cast<std::size_t>(g * kObjectsPerGroup + 1 + k)];
        const bool trigger = k == 0 && g % 5 == 0;
        engine::Collider* c = nullptr;
        if (trigger) {
          auto& sphere = o.add_component<engine::SphereCollider>();
          sphere.set_radius(2.5f);
          c = &sphere;
        } else {
          switch (static_cast<int>(colliders.size()) % 3) {
            case 0:
              c = &o.add_component<engine::BoxCollider>();
              static_cast<engine::BoxCollider*>(c)->set_size({0.8f, 1.2f, 0.6f});
              break;
            case 1:
              c = &o.add_component<engine::SphereCollider>();
              break;
            default:
              c = &o.add_component<engine::CapsuleCollider>();
              static_cast<engine::CapsuleCollider*>(c)->set_radius(0.3f);
              static_cast<engine::CapsuleCollider*>(c)->set_height(1.8f);
              break;
          }
        }
        c->set_trigger(trigger);
        colliders.push_back(c);
      }
      auto& b = objects[static_cast<std::size_t>(g * kObjectsPerGroup + 2)]->add_component<BenchBehaviour>();
      b.sways = g % 10 == 3;
      b.home_x = b.transform().local_position().x;
    }
  }

  /// The width of the square the groups stand on.
  float extent() const { return kSpacing * static_cast<float>(side); }

  long contacts() const {
    long n = 0;
    for (engine::SceneObject* o : objects)
      if (auto* b = o->get_component<BenchBehaviour>()) n += b->contacts;
    return n;
  }
};

}  // namespace bench
