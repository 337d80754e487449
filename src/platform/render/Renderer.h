#pragma once
// What is drawn for an object: a primitive shape of a size, or a mesh the
// front end generates by name (a head, a hair style, a tool), in its materials'
// colours. Materials are shared by name between renderers of a scene until a
// renderer asks for its own copies; from then on it draws the copies, so that
// tinting one customer's hair leaves every other renderer as it was.
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"
#include "platform/render/RenderShape.h"

namespace engine {

class Renderer : public Component {
 public:
  static void describe(ClassBuilder<Renderer>& c) {
    c.field("shape", &Renderer::shape)
        .field("mesh", &Renderer::mesh)
        .field("size", &Renderer::size)
        .field("materials", &Renderer::materials_)
        .field("skinned", &Renderer::skinned)
        .field("visible", &Renderer::visible);
  }

  RenderShape shape = RenderShape::Box;
  /// A generated mesh drawn in place of the shape when not empty ("head", "hair mohawk"); its units are
  /// the object's own, scaled by `size`. A name the front end does not know draws the shape instead.
  std::string mesh;
  /// Extent of the shape along the object's local axes, before the object's scale.
  Vec3 size{1, 1, 1};
  /// A skinned mesh (a character's body or hair), which outline code treats apart from rigid meshes.
  bool skinned = false;
  /// Drawn at all; an invisible renderer keeps its materials and outline registration.
  bool visible = true;

  /// The scene's shared materials, as scene data names them.
  const std::vector<Ref<Material>>& materials() const { return materials_; }
  /// New shared materials; copies made before are dropped, and references to them read as empty.
  void set_materials(std::vector<Ref<Material>> materials);
  /// This renderer's own copies ("<name> (Instance)"), made on the first call; later calls return the same
  /// ones.
  const std::vector<Ref<Material>>& own_materials();
  /// True once own_materials() has made the copies.
  bool has_own_materials() const { return owns_copies_; }
  /// Material slots; the own copies, once made, have one per slot too.
  std::size_t material_count() const { return materials_.size(); }
  /// The material slot `index` is drawn with: the own copy once made, else the shared one; nullptr when
  /// the index is out of range or the slot is empty.
  Material* material_for_drawing(std::size_t index) const;

 private:
  std::vector<Ref<Material>> materials_;
  bool owns_copies_ = false;
  std::vector<std::unique_ptr<Material>> copies_;  // one per slot; null where the shared slot was empty
  std::vector<Ref<Material>> copy_refs_;
};

}  // namespace engine
