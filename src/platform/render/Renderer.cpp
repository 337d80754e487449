/*
 * Switches a renderer between shared materials and its own copies: owns_copies_ decides which list
 * is drawn, and set_materials() goes back to the shared one.
 */
#include "platform/render/Renderer.h"

namespace engine {

void Renderer::set_materials(std::vector<Ref<Material>> materials) {
  materials_ = std::move(materials);
  owns_copies_ = false;
  copy_refs_.clear();
  copies_.clear();
}

const std::vector<Ref<Material>>& Renderer::own_materials() {
  if (owns_copies_) return copy_refs_;
  owns_copies_ = true;
  copies_.clear();
  copy_refs_.clear();
  for (const Ref<Material>& shared : materials_) {
    std::unique_ptr<Material> copy;
    if (const Material* m = shared.get())
      copy = std::make_unique<Material>(m->name() + " (Instance)", m->colour());
    // An empty slot still gets a null entry, which keeps indexes aligned: material_for_drawing()
    // checks the index against materials_ alone.
    copy_refs_.emplace_back(copy.get());
    copies_.push_back(std::move(copy));
  }
  return copy_refs_;
}

Material* Renderer::material_for_drawing(std::size_t index) const {
  if (index >= materials_.size()) return nullptr;
  return owns_copies_ ? copy_refs_[index].get() : materials_[index].get();
}

}  // namespace engine
