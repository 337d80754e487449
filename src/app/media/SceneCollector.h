#pragma once
// Gathers one frame's DrawList from the engine: every active object with a
// live, visible Renderer as its primitive shape in the colour of the material
// it draws with (a renderer's own copies included), outlines of the live
// Outline components, and the particles of playing particle systems. World
// matrices are rebuilt here so that animation poses can be added on the way
// down; the engine's transforms are only read.
#include <unordered_map>

#include "app/media/AnimationPoser.h"
#include "app/media/DrawList.h"
#include "platform/core/Ref.h"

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
  /// The motion poses of this frame (for tests).
  const AnimationPoser& poser() const { return poser_; }

 private:
  struct Outlined {
    engine::Colour colour;
    float pixels;
  };
  void visit(const engine::SceneObject& object, const engine::Mat4& parent, double now, DrawList& list);

  AnimationPoser poser_;
  std::unordered_map<const void*, Outlined> outlined_;  // by Renderer, this frame
  struct Playing {
    engine::Ref<const engine::ParticleSystem> system;
    double since;
  };
  std::unordered_map<const engine::ParticleSystem*, Playing> playing_;
  std::unordered_map<const engine::ParticleSystem*, Playing> still_playing_;
};

}  // namespace app::media
