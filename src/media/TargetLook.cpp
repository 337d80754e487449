#include "media/TargetLook.h"

#include <algorithm>
#include <array>

#include "gameplay/Customer.h"
#include "media/NameWords.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace app::media {

using engine::SceneObject;

namespace {

constexpr std::array<std::string_view, 15> kColourWords = {"black", "brown", "blond",  "blonde", "ginger",
                                                           "red",   "grey",  "gray",   "white",  "blue",
                                                           "pink",  "green", "purple", "orange", "yellow"};
// Words that name a hair style, whether or not a customer has it.
constexpr std::array<std::string_view, 13> kStyleWords = {"short", "long", "buzz",    "mohawk", "side",
                                                          "bob",   "bun",  "curl",    "pixie",  "bald",
                                                          "spiky", "afro", "ponytail"};
constexpr std::array<std::string_view, 6> kNotKeys = {"hair", "cut", "glasses", "mask", "beard", "own"};

// What names an object in a picture: the first word of its name that says more than what it is
// ("BuzzCut" is "buzz", "SunGlasses" is "sun", "CatMask" is "cat").
std::string key_of(const SceneObject& o) {
  const NameWords name(o.name());
  for (const std::string& w : name.words())
    if (std::find(kNotKeys.begin(), kNotKeys.end(), w) == kNotKeys.end()) return w;
  return {};
}

// A word of the picture and a key are the same thing: "curly" and "curls" are one style.
bool same(std::string_view word, std::string_view key) {
  if (key.empty() || word.empty()) return false;
  auto stem = [](std::string_view s) {
    if (s.size() > 3 && (s.back() == 's' || s.back() == 'y')) s.remove_suffix(1);
    return s;
  };
  return stem(word) == stem(key);
}

bool is_colour(std::string_view w) {
  return std::find(kColourWords.begin(), kColourWords.end(), w) != kColourWords.end();
}

const engine::Colour* can_colour(const engine::Engine& engine, std::string_view can) {
  const SceneObject* o = engine.find_object(can);
  const engine::Renderer* r = o ? o->get_component<engine::Renderer>() : nullptr;
  const engine::Material* m = r && r->material_count() > 0 ? r->materials()[0].get() : nullptr;
  return m ? &m->colour() : nullptr;
}

}  // namespace

TargetLook TargetLook::resolve(const engine::Engine& engine, const Customer& customer,
                               std::string_view picture) {
  TargetLook look;
  const NameWords name(picture);
  const std::vector<std::string>& words = name.words();
  auto said = [&](std::string_view w) { return std::find(words.begin(), words.end(), w) != words.end(); };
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
  for (const std::string& w : words) {
    const bool style_word =
        std::any_of(kStyleWords.begin(), kStyleWords.end(), [&](auto s) { return same(w, s); });
    if (!style_word) continue;
    for (const SceneObject* s : styles)
      if (same(w, key_of(*s))) {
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
  const bool shaven = said("shaven") || said("shaved") || said("clean") || name.negated("beard");
  for (const auto& b : customer.beard) decide(b.get(), false);
  decide(customer.DefaultBeard.get(), own && !shaven);
  for (const std::string_view kind : {"beard", "moustache", "goatee"}) {
    if (!said(kind) || shaven) continue;
    const engine::Renderer* r = own ? own->get_component<engine::Renderer>() : nullptr;
    if (!own || (kind != "beard" && (!r || r->mesh.find(kind) == std::string::npos)))
      look.unmet.push_back("a " + std::string(kind) + " the customer does not have");
  }

  // A mask: the one whose name's key the picture says.
  const SceneObject* mask = nullptr;
  for (const auto& m : customer.animalface)
    if (m &&
        std::any_of(words.begin(), words.end(), [&](const std::string& w) { return same(w, key_of(*m)); }))
      mask = m.get();
  if (said("mask") && !mask) look.unmet.push_back("a mask the customer cannot wear");
  for (const auto& m : customer.animalface) decide(m.get(), m.get() == mask);

  // Glasses: "sunglasses", "round glasses", or the first pair for plain "glasses".
  const SceneObject* glasses = nullptr;
  for (std::size_t i = 0; i < words.size() && !glasses; ++i) {
    const std::string& w = words[i];
    const std::size_t at = w.find("glasses");
    if (at == std::string::npos) continue;
    const std::string_view stuck = std::string_view(w).substr(0, at);  // "sun" in "sunglasses"
    const std::string_view before = stuck.empty() && i > 0 ? std::string_view(words[i - 1]) : stuck;
    for (const auto& g : customer.glasses)
      if (g && same(before, key_of(*g))) glasses = g.get();
    if (!glasses && stuck.empty() && !customer.glasses.empty()) glasses = customer.glasses.front().get();
    if (!glasses) look.unmet.push_back("the glasses '" + w + "'");
  }
  for (const auto& g : customer.glasses) decide(g.get(), g.get() == glasses);

  // Colours: the customer's own, or a spray's for a part the picture colours.
  auto part = [&](const engine::Material* material, const engine::Colour& own_colour,
                  std::initializer_list<std::string_view> names, std::string_view can) {
    if (!material) return;
    engine::Colour colour = own_colour;
    for (std::size_t i = 1; i < words.size(); ++i)
      if (std::find(names.begin(), names.end(), words[i]) != names.end() && is_colour(words[i - 1])) {
        if (const engine::Colour* c = can_colour(engine, can))
          colour = *c;
        else
          look.unmet.push_back(words[i - 1] + " " + words[i] + " without the spray '" + std::string(can) +
                               "'");
      }
    look.tints.push_back({material, colour});
  };
  part(customer.DefaultHairMat.get(), customer.DefaultHairColor, {"hair"}, kHairSpray);
  part(customer.DefaultBodyMat.get(), customer.DefaultBodyColor, {"skin", "body"}, kBodySpray);
  part(customer.DefaultShirtMat.get(), customer.DefaultShirtColor, {"shirt"}, kShirtSpray);
  return look;
}

bool TargetLook::shows(const SceneObject& object) const {
  if (std::find(decided.begin(), decided.end(), &object) == decided.end()) return object.active_self();
  return std::find(shown.begin(), shown.end(), &object) != shown.end();
}

const engine::Colour* TargetLook::tint_of(const engine::Material* material) const {
  for (const Tint& t : tints)
    if (t.material == material) return &t.colour;
  return nullptr;
}

}  // namespace app::media
