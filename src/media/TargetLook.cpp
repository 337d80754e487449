/*
 * Works out how a customer should look to match a picture, without changing the customer or the
 * scene. resolve() takes hair, beard, mask, glasses and colours in turn, recording the objects it
 * ruled on in decided, the visible ones among them in shown, and material colours in tints.
 * Whatever the picture asks for that cannot be had goes into unmet as text, and the rest is still
 * resolved. shows() and tint_of() then answer from those lists.
 */
#include "media/TargetLook.h"

#include <algorithm>
#include <array>

#include "gameplay/Customer.h"
#include "media/NameWords.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"

namespace app::media {

using engine::SceneObject;

namespace {

// Null when the object, its renderer or its first material is missing. The result points into the
// live material, so callers copy the colour.
const engine::Colour* can_colour(const engine::Engine& engine, std::string_view can) {
  const SceneObject* o = engine.find_object(can);
  const engine::Renderer* r = o ? o->get_component<engine::Renderer>() : nullptr;
  const engine::Material* m = r && r->material_count() > 0 ? r->materials()[0].get() : nullptr;
  return m ? &m->colour() : nullptr;
}

}  // namespace

TargetLook TargetLook::resolve(const engine::Engine& engine, const Customer& customer,
                               std::string_view picture) {
  return resolve(engine, customer, TargetRecipe::of(picture));
}

TargetLook TargetLook::resolve(const engine::Engine& engine, const Customer& customer,
                               const TargetRecipe& recipe) {
  using R = TargetRecipe;
  TargetLook look;
  // Hidden objects must be listed too: shows() falls back to the object's own active flag for
  // anything not in decided. Null entries are skipped.
  auto decide = [&](const SceneObject* o, bool show) {
    if (!o) return;
    look.decided.push_back(o);
    if (show) look.shown.push_back(o);
  };

  // Hair: the first style the picture names among the customer's own hair objects, else the hair they have.
  std::vector<const SceneObject*> styles;
  if (customer.DefaultHair) styles.push_back(customer.DefaultHair.get());
  for (const auto& h : customer.hair)
    if (h && h.get() != customer.DefaultHair.get()) styles.push_back(h.get());
  const SceneObject* hair = customer.DefaultHair.get();
  bool style_found = false;
  // Wanted styles are tried in the recipe's order, and each one missed before the first match is
  // reported. With styles A and B and a customer who only has B, A goes to unmet and B is shown;
  // with no match the default hair stays.
  for (const std::string& w : recipe.styles) {
    for (const SceneObject* s : styles)
      if (R::same(w, R::key_of(s->name()))) {
        hair = s;
        style_found = true;
        break;
      }
    if (style_found) break;
    look.unmet.push_back("the hair style '" + w + "'");
  }
  for (const SceneObject* s : styles) decide(s, s == hair);

  // The beard: the customer's own one stays unless the picture has it shaved off; none can be grown.
  const SceneObject* own =
      customer.DefaultBeard && customer.DefaultBeard->active_self() ? customer.DefaultBeard.get() : nullptr;
  for (const auto& b : customer.beard) decide(b.get(), false);
  // The default beard may also be in the beard list and so already be decided as hidden. Adding it
  // to shown here still wins, because shows() looks only for presence in shown.
  decide(customer.DefaultBeard.get(), own && !recipe.shaven);
  for (const std::string_view kind : recipe.beards) {
    if (recipe.shaven) continue;
    const engine::Renderer* r = own ? own->get_component<engine::Renderer>() : nullptr;
    // Plain "beard" is met by whichever beard the customer wears; another kind has to appear in
    // the mesh name of that beard.
    if (!own || (kind != "beard" && (!r || r->mesh.find(kind) == std::string::npos)))
      look.unmet.push_back("a " + std::string(kind) + " the customer does not have");
  }

  // A mask: the one whose name's key the picture says.
  const SceneObject* mask = nullptr;
  for (const auto& m : customer.animalface)
    if (m && std::any_of(recipe.words.begin(), recipe.words.end(),
                         [&](const std::string& w) { return R::same(w, R::key_of(m->name())); }))
      mask = m.get();
  if (recipe.mask && !mask) look.unmet.push_back("a mask the customer cannot wear");
  for (const auto& m : customer.animalface) decide(m.get(), m.get() == mask);

  // Glasses: "sunglasses", "round glasses", or the first pair for plain "glasses".
  const SceneObject* glasses = nullptr;
  // Stops at the first request that is met, so later alternatives are neither tried nor reported.
  // A plain request takes the front pair only after the match by name has failed.
  for (std::size_t i = 0; i < recipe.glasses.size() && !glasses; ++i) {
    const R::Glasses& asked = recipe.glasses[i];
    for (const auto& g : customer.glasses)
      if (g && R::same(asked.which, R::key_of(g->name()))) glasses = g.get();
    if (!glasses && asked.plain && !customer.glasses.empty()) glasses = customer.glasses.front().get();
    if (!glasses) look.unmet.push_back("the glasses '" + asked.word + "'");
  }
  for (const auto& g : customer.glasses) decide(g.get(), g.get() == glasses);

  // Colours: the customer's own, or a spray's for a part the picture colours.
  auto part = [&](const engine::Material* material, const engine::Colour& own_colour, R::Part which,
                  std::string_view can) {
    if (!material) return;
    engine::Colour colour = own_colour;
    for (const R::Colouring& c : recipe.colourings) {
      if (c.part != which) continue;
      if (const engine::Colour* spray = can_colour(engine, can))
        colour = *spray;
      else
        look.unmet.push_back(c.said + " without the spray '" + std::string(can) + "'");
    }
    // Recorded even when the picture leaves the part alone, so the tint then holds the customer's
    // own colour.
    look.tints.push_back({material, colour});
  };
  part(customer.DefaultHairMat.get(), customer.DefaultHairColor, R::Part::Hair, kHairSpray);
  part(customer.DefaultBodyMat.get(), customer.DefaultBodyColor, R::Part::Body, kBodySpray);
  part(customer.DefaultShirtMat.get(), customer.DefaultShirtColor, R::Part::Shirt, kShirtSpray);
  return look;
}

bool TargetLook::shows(const SceneObject& object) const {
  if (std::find(decided.begin(), decided.end(), &object) == decided.end()) return object.active_self();
  return std::find(shown.begin(), shown.end(), &object) != shown.end();
}

// Null means this look has no tint for the material. Otherwise the pointer leads into tints and
// lasts only as long as that list is unchanged.
const engine::Colour* TargetLook::tint_of(const engine::Material* material) const {
  for (const Tint& t : tints)
    if (t.material == material) return &t.colour;
  return nullptr;
}

}  // namespace app::media
