#pragma once
// Checked access for indices that come from scene data or stored keys. In C++
// an index outside an array is undefined behaviour, which players see as a
// crash; here it is a logged data fault that names the field and the index,
// and the caller skips the step.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/log/Log.h"

namespace engine {

class SceneObject;

/// The entry, or nullptr after logging "<field>[<index>]: outside the array (<n> entries)".
template <class T>
T* checked(std::vector<T>& v, std::int64_t index, std::string_view field, Log& log) {
  if (index >= 0 && static_cast<std::uint64_t>(index) < v.size()) return &v[static_cast<std::size_t>(index)];
  log.error(std::string(field) + "[" + std::to_string(index) + "]: outside the array (" +
            std::to_string(v.size()) + " entries)");
  return nullptr;
}

/// The object an array entry names, or nullptr after logging an index outside the array or an empty entry.
template <class T>
T* checked_ref(const std::vector<Ref<T>>& v, std::int64_t index, std::string_view field, Log& log) {
  if (index < 0 || static_cast<std::uint64_t>(index) >= v.size()) {
    log.error(std::string(field) + "[" + std::to_string(index) + "]: outside the array (" +
              std::to_string(v.size()) + " entries)");
    return nullptr;
  }
  T* target = v[static_cast<std::size_t>(index)].get();
  if (!target) log.error(std::string(field) + "[" + std::to_string(index) + "]: the entry is empty");
  return target;
}

/// Shows or hides the object a reference names; an empty reference changes nothing.
void set_active(const Ref<SceneObject>& object, bool active);

}  // namespace engine
