/*
 * Maps each mesh name to a builder function through one constant table, in which an entry's place
 * fixes its id. A name becomes an id by a linear search, and the id then reaches the mesh, which
 * the builder makes on the first request. Id 0 stands for no mesh and leads to a shared empty one,
 * so the result of id_of() can go to mesh() unchecked.
 */
#include "media/MeshLibrary.h"

#include <array>
#include <functional>
#include <memory>
#include <mutex>

#include "media/CharacterMeshes.h"
#include "media/ToolMeshes.h"

namespace app::media {

namespace {

using C = CharacterMeshes;
using T = ToolMeshes;

struct Entry {
  std::string_view name;
  // A lambda without captures converts to this plain function pointer, which lets the whole table
  // be constexpr.
  MeshData (*build)();
};

// Index + 1 is the id. New names go at the end; nothing outside a run stores an id.
constexpr std::array<Entry, 39> kMeshes = {{
    {"head", [] { return C::head(false); }},
    {"head female", [] { return C::head(true); }},
    {"brows", [] { return C::brows(false); }},
    {"brows female", [] { return C::brows(true); }},
    {"hair short", [] { return C::hair(C::Hair::Short); }},
    {"hair long", [] { return C::hair(C::Hair::Long); }},
    {"hair buzz", [] { return C::hair(C::Hair::Buzz); }},
    {"hair mohawk", [] { return C::hair(C::Hair::Mohawk); }},
    {"hair side part", [] { return C::hair(C::Hair::SidePart); }},
    {"hair bob", [] { return C::hair(C::Hair::Bob); }},
    {"hair bun", [] { return C::hair(C::Hair::Bun); }},
    {"hair curls", [] { return C::hair(C::Hair::Curls); }},
    {"hair pixie", [] { return C::hair(C::Hair::Pixie); }},
    {"beard full", [] { return C::beard(C::Beard::Full); }},
    {"beard moustache", [] { return C::beard(C::Beard::Moustache); }},
    {"beard goatee", [] { return C::beard(C::Beard::Goatee); }},
    {"mask cat", [] { return C::mask(C::Mask::Cat); }},
    {"mask dog", [] { return C::mask(C::Mask::Dog); }},
    {"mask panda", [] { return C::mask(C::Mask::Panda); }},
    {"glasses round", [] { return C::glasses(C::Glasses::Round, false); }},
    {"glasses round lenses", [] { return C::glasses(C::Glasses::Round, true); }},
    {"glasses aviator", [] { return C::glasses(C::Glasses::Aviator, false); }},
    {"glasses aviator lenses", [] { return C::glasses(C::Glasses::Aviator, true); }},
    {"glasses star", [] { return C::glasses(C::Glasses::Star, false); }},
    {"glasses star lenses", [] { return C::glasses(C::Glasses::Star, true); }},
    {"torso", [] { return C::torso(); }},
    {"hand", [] { return C::hand(); }},
    {"shoe", [] { return C::shoe(); }},
    {"tool scissor blade left", [] { return T::scissor_blade(true); }},
    {"tool scissor blade right", [] { return T::scissor_blade(false); }},
    {"tool razor handle", [] { return T::razor_handle(); }},
    {"tool razor blade", [] { return T::razor_blade(); }},
    {"tool shaver", [] { return T::shaver(); }},
    {"tool shaver head", [] { return T::shaver_head(); }},
    {"tool comb", [] { return T::comb(); }},
    {"tool spray can", [] { return T::spray_can(); }},
    {"tool spray cap", [] { return T::spray_cap(); }},
    {"tool dryer", [] { return T::dryer(); }},
    {"tool clipper", [] { return T::clipper(); }},
}};

// A function-local static is built on the first call, so the lock is ready even if a mesh is asked
// for while other static objects are still being set up.
std::mutex& cache_mutex() {
  static std::mutex m;
  return m;
}

}  // namespace

std::uint16_t MeshLibrary::id_of(std::string_view name) {
  if (name.empty()) return 0;
  // The first match wins, so a repeated name further down would never be reached. "head" at index
  // 0 gives 1 and "tool clipper" at index 38 gives 39.
  for (std::size_t i = 0; i < kMeshes.size(); ++i)
    if (kMeshes[i].name == name) return static_cast<std::uint16_t>(i + 1);
  return 0;
}

const MeshData& MeshLibrary::mesh(std::uint16_t id) {
  static const MeshData empty;
  // A null slot means not built yet. A filled slot is never replaced, so references handed out
  // earlier stay valid.
  static std::array<std::unique_ptr<MeshData>, kMeshes.size()> built;
  if (id == 0 || id > kMeshes.size()) return empty;
  // Held while building, so two threads cannot build one mesh twice; a builder must not call
  // mesh() itself, as this mutex is not recursive.
  const std::lock_guard<std::mutex> lock(cache_mutex());
  std::unique_ptr<MeshData>& slot = built[id - 1u];
  if (!slot) slot = std::make_unique<MeshData>(kMeshes[id - 1u].build());
  return *slot;
}

// The views point at the table's string literals and so never dangle.
std::vector<std::string_view> MeshLibrary::names() {
  std::vector<std::string_view> out;
  for (const Entry& e : kMeshes) out.push_back(e.name);
  return out;
}

}  // namespace app::media
