#pragma once
// Draws a DrawList: primitive shapes and generated meshes lit by ambient
// light and one directional light with distance fog, transparent colours
// after opaque ones, outlines as a hull pushed out by a fixed number of pixels
// and masked by the stencil so only the rim around the object shows (a dark
// rim outside a coloured one, so it shows on any colour), and particles as
// camera-facing quads.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "media/CameraView.h"
#include "media/DrawList.h"
#include "media/GpuMesh.h"
#include "media/ShaderProgram.h"

namespace app::media {

struct Lighting {
  /// Unit vector towards the sun, from above, front and a little right of a camera looking along +Z.
  engine::Vec3 to_light = glm::normalize(engine::Vec3(0.35f, 0.9f, -0.45f));
  /// Warm direct light, and ambient light that is cooler from above than from below.
  engine::Colour light{0.75f, 0.72f, 0.66f, 1};
  engine::Colour sky_ambient{0.48f, 0.5f, 0.55f, 1};
  engine::Colour ground_ambient{0.3f, 0.28f, 0.26f, 1};
  /// Fog colour (also the clear colour) and the distances it starts and is complete at.
  engine::Colour fog{0.62f, 0.7f, 0.78f, 1};
  float fog_start = 18;
  float fog_end = 60;
};

class SceneRenderer {
 public:
  SceneRenderer() = default;
  // Owns GL objects of the context it was made in.
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Builds shaders and meshes for the current context; false with `error` set.
  bool init(const std::string& shader_header, std::string& error);
  /// Clears to the fog colour (or to `background`) and draws the list; a mirror in view shows the list
  /// reflected in it, drawn first into a picture of its own.
  void draw(const DrawList& list, const CameraView& view, const engine::Colour* background = nullptr);
  /// Reflections drawn for the last frame (0 or 1), for tests and benchmarks.
  int mirrors_drawn() const { return mirrors_drawn_; }

 private:
  /// An object ready to draw: its mesh, whether it is mirrored (turning its winding) or outlined, and its
  /// data.
  struct Batched {
    const GpuMesh* mesh;
    bool mirrored;
    bool outlined;
    MeshInstance instance;
  };
  /// What an instance is drawn as: the object itself, the dark outer rim of its outline, or the outline.
  enum class Pass { Body, OutlineRim, Outline };
  const GpuMesh& mesh(const DrawItem& item);
  /// One pass over the list through `view`; mirror glass shows the reflection drawn before when
  /// `show_reflection`, its own colour otherwise.
  void draw_scene(const DrawList& list, const CameraView& view, const engine::Colour* background,
                  bool show_reflection);
  bool make_mirror_target(int width, int height);
  void drop_mirror_target();
  static MeshInstance instance(const DrawItem& item, Pass pass);
  void draw_batches(std::vector<Batched>& batched, bool keep_order);
  /// Orders `list` as std::stable_sort does, through the kept lists below, so that sorting allocates nothing.
  template <class Less>
  void stable_sort_kept(std::vector<Batched>& list, const Less& less);
  engine::Vec2 fog_distances(const CameraView& view) const;
  void draw_particles(const std::vector<Particle>& particles, const CameraView& view);

  Lighting lighting_;
  ShaderProgram lit_;
  ShaderProgram particle_;
  ShaderProgram mirror_;
  // Each shape in two levels of detail: small things (tools, bottles, hands) are many and cheap, large
  // ones (walls, floors) get finer faces so that light and fog, worked out per vertex, stay right on them.
  struct Detail {
    std::unique_ptr<GpuMesh> box, sphere, cylinder, plane;
    std::map<int, std::unique_ptr<GpuMesh>> capsules;  // by height in eighths of the diameter
  };
  Detail small_, large_;
  std::vector<std::unique_ptr<GpuMesh>>
      named_;  // generated meshes by MeshLibrary id, uploaded when first drawn
  GLuint particle_vao_ = 0, particle_vbo_ = 0;
  GLuint instance_vbo_ = 0;
  struct Uniforms {
    GLint view_projection, viewport, unlit;
    GLint to_light, light, sky, ground, eye, fog, fog_range;
  } u_{};
  struct MirrorUniforms {
    GLint view_projection, reflection, viewport;
  } mu_{};
  // The picture the mirror's reflection is drawn into, and whether the pass being drawn is that reflection.
  GLuint mirror_fbo_ = 0, mirror_texture_ = 0, mirror_depth_ = 0;
  glm::ivec2 mirror_size_{0, 0};
  bool view_mirrored_ = false;
  int mirrors_drawn_ = 0;
  // A pass's lists, a batch's instances and the particles' vertices, grown once and reused every frame.
  std::vector<Batched> opaque_, transparent_, rims_, outlines_, glass_, sorted_;
  std::vector<std::pair<float, std::size_t>> nearness_order_;
  std::vector<std::size_t> sort_order_;
  std::vector<Batched> sort_copy_;
  std::vector<MeshInstance> instances_;
  std::vector<float> particle_vertices_;
  struct ParticleUniforms {
    GLint view_projection, eye, fog, fog_range;
  } pu_{};
};

}  // namespace app::media
