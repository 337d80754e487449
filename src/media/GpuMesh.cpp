/*
 * Copies a mesh's vertices and 16-bit indices into GL buffers of its own and records in a vertex
 * array how these and a shared instance buffer are read. The constructor also measures a bounding
 * sphere from the vertex data. After that draw() only has to bind the vertex array and issue one
 * instanced call. The instance buffer belongs to the caller: it is neither filled nor deleted
 * here, and must hold the instances by the time draw() runs.
 */
#include "media/GpuMesh.h"

#include <cstddef>

namespace app::media {

namespace {
// Meshes are made on the drawing thread only.
std::uint64_t meshes_made = 0;
}  // namespace

GpuMesh::GpuMesh(const MeshData& data, GLuint instances)
    : serial_(meshes_made++), count_(static_cast<GLsizei>(data.indices.size())) {
  // Starting from the first vertex keeps the origin out of the box of a mesh that lies away from
  // it; an empty mesh gets radius 0 at the origin.
  engine::Vec3 lo(0), hi(0);
  if (!data.vertices.empty()) lo = hi = data.vertices.front().position;
  for (const MeshVertex& v : data.vertices) {
    // Worn and untidy places count too: hair drawn out of place is still drawn.
    for (const engine::Vec3& p : {v.position, v.position + v.worn, v.position + v.untidy}) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  centre_ = (lo + hi) * 0.5f;
  // Half the box's diagonal reaches its corners, so the sphere holds every point measured: a 2 by
  // 2 by 1 box has diagonal 3 and radius 1.5.
  radius_ = glm::length(hi - lo) * 0.5f;
  gl().GenVertexArrays(1, &vao_);
  gl().GenBuffers(1, &vbo_);
  gl().GenBuffers(1, &ibo_);
  // Bound before the index buffer, because the vertex array remembers which element buffer is
  // bound while it is current.
  gl().BindVertexArray(vao_);
  gl().BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl().BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                  data.vertices.data(), GL_STATIC_DRAW);
  gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  gl().BufferData(GL_ELEMENT_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)), data.indices.data(),
                  GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  gl().EnableVertexAttribArray(kPosition);
  gl().VertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  gl().EnableVertexAttribArray(kNormal);
  gl().VertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  gl().EnableVertexAttribArray(kSmoothNormal);
  gl().VertexAttribPointer(kSmoothNormal, 3, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(MeshVertex, smooth_normal)));
  gl().EnableVertexAttribArray(kPaint);
  gl().VertexAttribPointer(kPaint, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(MeshVertex, paint)));
  // The worn place and the wear it starts at are read as one vec4.
  static_assert(offsetof(MeshVertex, worn_from) == offsetof(MeshVertex, worn) + 3 * sizeof(float));
  gl().EnableVertexAttribArray(kWorn);
  gl().VertexAttribPointer(kWorn, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(MeshVertex, worn)));
  gl().EnableVertexAttribArray(kUntidy);
  gl().VertexAttribPointer(kUntidy, 3, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(MeshVertex, untidy)));

  // Each VertexAttribPointer call captures the array buffer bound at that moment, so the
  // attributes above stay on the mesh's own vertices while those below read the instances.
  gl().BindBuffer(GL_ARRAY_BUFFER, instances);
  const auto instance_stride = static_cast<GLsizei>(sizeof(MeshInstance));
  // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
  auto per_instance = [&](GLuint slot, GLint size, std::size_t offset) {
    gl().EnableVertexAttribArray(slot);
    gl().VertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, instance_stride,
                             reinterpret_cast<const void*>(offset));
    gl().VertexAttribDivisor(slot, 1);
  };
  // A matrix attribute takes one slot per column: the model fills slots 3 to 6, and its column 2
  // starts 32 bytes into the matrix.
  for (GLuint c = 0; c < 4; ++c)
    per_instance(kModel + c, 4, offsetof(MeshInstance, model) + c * 4 * sizeof(float));
  for (GLuint c = 0; c < 3; ++c)
    per_instance(kNormalMatrix + c, 3, offsetof(MeshInstance, normal_matrix) + c * 3 * sizeof(float));
  per_instance(kColour, 4, offsetof(MeshInstance, colour));
  static_assert(offsetof(MeshInstance, depth_pull) ==
                offsetof(MeshInstance, outline_pixels) + 3 * sizeof(float));
  per_instance(kParameters, 4, offsetof(MeshInstance, outline_pixels));
  // Unbound so that a later element buffer binding does not change this vertex array.
  gl().BindVertexArray(0);
}

GpuMesh::~GpuMesh() {
  gl().DeleteVertexArrays(1, &vao_);
  gl().DeleteBuffers(1, &vbo_);
  gl().DeleteBuffers(1, &ibo_);
}

void GpuMesh::draw(int count) const {
  gl().BindVertexArray(vao_);
  // The null pointer means offset 0 in the bound index buffer.
  gl().DrawElementsInstanced(GL_TRIANGLES, count_, GL_UNSIGNED_SHORT, nullptr, count);
}

}  // namespace app::media
