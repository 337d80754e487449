#pragma once
// A mesh uploaded once to the GPU: one vertex array per primitive shape, so
// drawing an object is a uniform update and one draw call.
#include "app/desktop/Gl.h"
#include "app/desktop/MeshData.h"

namespace app::desktop {

class GpuMesh {
 public:
  /// Attribute slots the shaders read.
  static constexpr GLuint kPosition = 0, kNormal = 1, kSmoothNormal = 2;

  /// Uploads the mesh to the current context.
  explicit GpuMesh(const MeshData& data);
  ~GpuMesh();
  // One owner per set of GL buffers.
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  /// One draw call with whatever program and uniforms are set.
  void draw() const;

 private:
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLsizei count_ = 0;
};

}  // namespace app::desktop
