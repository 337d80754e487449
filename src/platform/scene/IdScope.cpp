/*
 * Maps ids to scene objects in nested scopes and resolves references: outward through the
 * enclosing scopes for the first step, then inward through instances.
 */
#include "platform/scene/IdScope.h"

namespace engine {

bool IdScope::add(const std::string& id, SceneObject& object, const IdScope* instance,
                  const std::string& file, const std::string& path, std::string& first_file,
                  std::string& first_path) {
  // A taken id keeps its first entry; the two output strings are written only in that case.
  const auto [it, added] = ids_.try_emplace(id, Entry{&object, instance, file, path});
  if (!added) {
    first_file = it->second.file;
    first_path = it->second.path;
  }
  return added;
}

const IdScope::Entry* IdScope::entry(std::string_view id) const {
  const auto it = ids_.find(id);
  return it == ids_.end() ? nullptr : &it->second;
}

SceneObject* IdScope::find_here(std::string_view reference) const {
  const std::size_t slash = reference.find('/');
  const Entry* e = entry(reference.substr(0, slash));
  if (!e) return nullptr;
  if (slash == std::string_view::npos) return e->object;
  return e->instance ? e->instance->find_here(reference.substr(slash + 1)) : nullptr;
}

SceneObject* IdScope::find(std::string_view reference) const {
  // Only the first step looks outward: "client0/hair" must find "client0" first, wherever it is.
  const std::string_view head = reference.substr(0, reference.find('/'));
  // The nearest scope holding the head decides: if the rest fails there, the result is nullptr
  // even when an outer scope could resolve it.
  for (const IdScope* s = this; s; s = s->outer_)
    if (s->entry(head)) return s->find_here(reference);
  return nullptr;
}

}  // namespace engine
