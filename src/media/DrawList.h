#pragma once
// What one frame of the 3D scene is made of, gathered from the engine's
// components (SceneCollector) and drawn by SceneRenderer. Keeping the two
// apart lets the drawing be tested on scenes made by hand.
#include <cstdint>
#include <vector>

#include "platform/base/Math.h"

namespace app::media {

enum class PrimitiveShape : std::uint8_t { Box, Sphere, Cylinder, Capsule, Plane };

struct DrawItem {
  /// Which mesh is drawn: a generated one (MeshLibrary's id) when `mesh` is not 0, else the shape.
  PrimitiveShape shape = PrimitiveShape::Box;
  std::uint16_t mesh = 0;
  /// Object to world, with the renderer's size already in it.
  engine::Mat4 model{1.0f};
  /// The material's colour; alpha below one is drawn see-through.
  engine::Colour colour;
  /// Full height over diameter, for capsules (a capsule's caps must not stretch).
  float capsule_height = 2;
  /// Drawn with an outline of that colour.
  bool outlined = false;
  engine::Colour outline_colour{1, 1, 1, 1};
  /// Outline thickness in screen pixels.
  float outline_pixels = 0;
  /// How far the mesh's worn vertices have moved (hair cut, beard shaved) and how untidy its hair is, 0..1.
  float wear = 0;
  float untidiness = 0;
  /// Drawn as if this much nearer the eye (metres) where it meets what is under it: a mask worn over the hair
  /// hides the hair it sits on rather than cutting through it.
  float depth_pull = 0;
  /// A mirror's glass: drawn as the reflection of the scene in its plane (its local XY), tinted by `colour`,
  /// with the reflection `mirror_resolution` pixels high.
  bool mirror = false;
  int mirror_resolution = 0;
};

enum class ParticleLook : std::uint8_t { Dot, Confetti, Coin, Clipping };

struct Particle {
  /// Centre in the world.
  engine::Vec3 position;
  float size = 0.05f;  // world units across
  /// Colour and shape of the quad.
  engine::Colour colour;
  ParticleLook look = ParticleLook::Dot;
  float spin = 0;  // radians, for confetti, coins and clippings
};

struct DrawList {
  /// Shapes in scene order, and particles in system order.
  std::vector<DrawItem> items;
  std::vector<Particle> particles;
  /// Empties both lists for the next frame.
  void clear() {
    items.clear();
    particles.clear();
  }
};

}  // namespace app::media
