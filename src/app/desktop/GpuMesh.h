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

  explicit GpuMesh(const MeshData& data);
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  void draw() const;

 private:
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLsizei count_ = 0;
};

}  // namespace app::desktop
