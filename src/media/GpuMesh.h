#pragma once
// A mesh uploaded once to the GPU: one vertex array per shape. Its per-object
// data (pose, colour, outline, wear) comes from an instance buffer, so every
// object of one shape is drawn with a single call.
#include <cstdint>

#include "media/Gl.h"
#include "media/MeshData.h"

namespace app::media {

/// What one drawn object adds to its mesh, laid out as the instance attributes read it.
struct MeshInstance {
  float model[16];         // object to world, column by column
  float normal_matrix[9];  // for normals, column by column
  float colour[4];         // lit colour, or the outline's
  float outline_pixels;    // 0, or how far an outline hull is pushed out
  float wear;              // 0..1: how far worn vertices have gone towards their worn place
  float untidiness;        // 0..1: how far untidy hair sticks out of place
  float depth_pull = 0;    // metres the depth is drawn nearer the eye: a mask worn over the hair
};

class GpuMesh {
 public:
  /// Attribute slots the shaders read: per vertex, then per instance (see MeshInstance).
  static constexpr GLuint kPosition = 0, kNormal = 1, kSmoothNormal = 2;
  static constexpr GLuint kModel = 3, kNormalMatrix = 7, kColour = 10, kParameters = 11;
  static constexpr GLuint kPaint = 12, kWorn = 13, kUntidy = 14;

  /// Uploads the mesh to the current context; instance attributes are read from `instances`.
  GpuMesh(const MeshData& data, GLuint instances);
  ~GpuMesh();
  // One owner per set of GL buffers.
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  /// One draw call for the first `count` instances in the instance buffer.
  void draw(int count) const;
  /// A sphere round every vertex, in the mesh's own space (for leaving out what the view cannot see).
  const engine::Vec3& centre() const { return centre_; }
  float radius() const { return radius_; }
  /// Counts meshes in the order they were made: what draw batching sorts by, so that a frame's draw order
  /// (and with it every pixel where two draws tie) is the same in every run, which addresses are not.
  std::uint64_t serial() const { return serial_; }

 private:
  std::uint64_t serial_;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLsizei count_ = 0;
  engine::Vec3 centre_{0, 0, 0};
  float radius_ = 0;
};

}  // namespace app::media
