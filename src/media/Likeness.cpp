#include "media/Likeness.h"

#include <algorithm>
#include <cmath>

#include "gameplay/Customer.h"
#include "media/TargetLook.h"
#include "platform/object/Material.h"
#include "platform/render/Renderer.h"

namespace app::media {

using engine::SceneObject;

namespace {

// Colours a player cannot tell apart count as one: a spray gives its colour exactly.
bool same_colour(const engine::Colour& a, const engine::Colour& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.08f;
}

// The colour a material of the customer is drawn in now: a spray gives the renderer it hits a copy of its
// own, so an active renderer of theirs with its own copy of that material shows it; else the material does.
const engine::Colour* sprayed_colour(const SceneObject& o, const engine::Material* material) {
  if (!o.active_self()) return nullptr;
  for (const engine::Renderer* r : o.get_components<engine::Renderer>())
    if (r->has_own_materials() && r->material_count() > 0 && r->materials()[0].get() == material)
      if (const engine::Material* m = r->material_for_drawing(0)) return &m->colour();
  for (std::size_t i = 0; i < o.child_count(); ++i)
    if (const SceneObject* c = o.child(i))
      if (const engine::Colour* colour = sprayed_colour(*c, material)) return colour;
  return nullptr;
}

}  // namespace

float Likeness::score() const {
  if (parts.empty()) return 1;
  const auto matched = std::count_if(parts.begin(), parts.end(), [](const Part& p) { return p.matches; });
  return static_cast<float>(matched) / static_cast<float>(parts.size());
}

Likeness Likeness::of(const TargetLook& look, const SceneObject& customer) {
  Likeness out;
  const Customer* c = customer.get_component<Customer>();
  if (!c) return out;
  // Each group of the customer's objects is one part: it matches when every object of the group the
  // picture decides is shown or hidden as the picture has it.
  auto group = [&](const std::string& name, std::vector<const SceneObject*> objects) {
    bool decided = false, matches = true;
    for (const SceneObject* o : objects) {
      if (!o || std::find(look.decided.begin(), look.decided.end(), o) == look.decided.end()) continue;
      decided = true;
      matches = matches && look.shows(*o) == o->active_self();
    }
    if (decided) out.parts.push_back({name, matches});
  };
  std::vector<const SceneObject*> hair{c->DefaultHair.get()}, beard{c->DefaultBeard.get()}, masks, glasses;
  for (const auto& h : c->hair) hair.push_back(h.get());
  for (const auto& b : c->beard) beard.push_back(b.get());
  for (const auto& m : c->animalface) masks.push_back(m.get());
  for (const auto& g : c->glasses) glasses.push_back(g.get());
  group("hair style", hair);
  group("beard", beard);
  group("mask", masks);
  group("glasses", glasses);
  auto colour = [&](const std::string& name, const engine::Material* material) {
    const engine::Colour* asked = material ? look.tint_of(material) : nullptr;
    const engine::Colour* sprayed = material ? sprayed_colour(customer, material) : nullptr;
    const engine::Colour* now = sprayed ? sprayed : material ? &material->colour() : nullptr;
    if (asked && now) out.parts.push_back({name, same_colour(*asked, *now)});
  };
  colour("hair colour", c->DefaultHairMat.get());
  colour("skin colour", c->DefaultBodyMat.get());
  colour("shirt colour", c->DefaultShirtMat.get());
  return out;
}

}  // namespace app::media
