#pragma once
// Gathers one frame's DrawList from the engine: every active object with a
// live, visible Renderer as its generated mesh or primitive shape in the
// colour of the material it draws with (a renderer's own copies included),
// outlines of the live Outline components (one with no renderers registered
// lights its own object and children), and the particles of playing particle
// systems. World matrices are rebuilt here so that animation poses can be
// added on the way down, and work in progress (WorkProgress) wears hair and
// beards as it goes; the engine is only read.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "media/AnimationPoser.h"
#include "media/DrawList.h"
#include "media/HeldGrip.h"
#include "media/TargetLook.h"
#include "media/WorkProgress.h"
#include "platform/object/Ref.h"
#include "platform/render/Renderer.h"

namespace engine {
class Engine;
class ParticleSystem;
class SceneObject;
}  // namespace engine

namespace app::media {

class SceneCollector {
 public:
  /// Fills `list` for a screen `screen_height` pixels high; `now` is the front end's clock.
  void collect(engine::Engine& engine, double now, float screen_height, DrawList& list);
  /// Adds `root` and everything under it to `list` as the picture `look` shows them, placed by `placement`
  /// (the root's own place in the scene is left out): no motion, no outlines, no particles.
  void collect_look(engine::Engine& engine, const engine::SceneObject& root, const engine::Mat4& placement,
                    const TargetLook& look, DrawList& list);
  /// The work in progress drawn this frame (for tests).
  const WorkProgress& work() const { return work_; }
  /// Where the hand holding an item is drawn this frame (for tests).
  const HeldGrip& grip() const { return grip_; }
  /// The motion poses of this frame (for tests).
  const AnimationPoser& poser() const { return poser_; }

 private:
  struct Outlined {
    engine::Colour colour;
    float pixels;
  };
  /// Adds an object and its children: as they are in the scene, or as `look` shows them.
  void visit(engine::Engine& engine, const engine::SceneObject& object, const engine::Mat4& parent,
             double now, DrawList& list, const TargetLook* look = nullptr);
  void outline_subtree(const engine::SceneObject& object, const Outlined& look);
  /// Lights one renderer; a later outline over the same one wins.
  void outline_one(const void* renderer, const Outlined& look);
  /// How large a stand item is drawn, 0 to 1: one that shows again on the stand (a pair of glasses put on
  /// the customer, a tool back after its job) is set out afresh, growing into place after a moment, so
  /// that it reads as another of its kind on the stand rather than the one just used jumping back.
  float set_out(const engine::SceneObject& item, double now);
  /// The MeshLibrary id of a Renderer's mesh name (0 for none), warning once about a name it does not know.
  std::uint16_t mesh_id(engine::Engine& engine, const std::string& name);

  AnimationPoser poser_;
  WorkProgress work_;
  HeldGrip grip_;
  std::vector<std::pair<const void*, Outlined>> outlined_;  // by Renderer, this frame: few, and room kept
  std::vector<engine::Ref<engine::Renderer>> registered_;   // an outline's renderers, room kept
  std::vector<engine::Component*> found_;                   // the outlines of this frame, room kept
  std::unordered_map<std::string, std::uint16_t> mesh_ids_;
  const engine::SceneObject* root_of_look_ = nullptr;  // while collect_look runs
  // Stand items by object: the front end's clock when last drawn, and when they were last set out afresh.
  // Stale when an item goes away; a new one at the same address only looks set out once.
  struct StandItem {
    double drawn = -1;
    double set_out = -1e9;
  };
  std::unordered_map<const engine::SceneObject*, StandItem> stand_;
  double last_collect_ = -1;
  // A particle system playing, since when, and how its particles look (from its object's name). Stale when
  // the system goes away or stops: the reference then no longer leads to it, or it is not drawn again.
  struct Playing {
    const engine::ParticleSystem* key;
    engine::Ref<const engine::ParticleSystem> system;
    double since;
    ParticleLook look;
  };
  // Lists rather than maps: a handful of systems play at once, and the lists keep their room.
  std::vector<Playing> playing_;
  std::vector<Playing> still_playing_;
};

}  // namespace app::media
