#pragma once
// Checked access for indices that come from scene data or stored keys. In C++
// an index outside an array is undefined behaviour, which players see as a
// crash; here it is a logged data fault that names the field and the index,
// and the caller skips the step. The field is named as its class's one
// description names it, so that a renamed field cannot leave a stale message.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/object/Ref.h"

namespace engine {

class Component;
class SceneObject;

/// "<Class>.<field>": a member of a described component, named by its class's description
/// ("<Class>.(undescribed field)" for a member the description does not list).
std::string field_label(const Component& owner, const void* member);

namespace detail {
void log_outside(const Component& owner, const void* member, std::int64_t index, std::size_t size, Log& log);
void log_empty_entry(const Component& owner, const void* member, std::int64_t index, Log& log);
}  // namespace detail

/// The entry of an array field of a described component, or nullptr after logging
/// "<Class>.<field>[<index>]: outside the array (<n> entries)".
template <class Owner, class C, class T>
T* checked(Owner& owner, std::vector<T> C::*array, std::int64_t index, Log& log) {
  std::vector<T>& v = owner.*array;
  if (index >= 0 && static_cast<std::uint64_t>(index) < v.size()) return &v[static_cast<std::size_t>(index)];
  detail::log_outside(owner, &v, index, v.size(), log);
  return nullptr;
}

/// The object an entry of an array field names, or nullptr after logging an index outside the array
/// or an empty entry ("<Class>.<field>[<index>]: the entry is empty").
template <class Owner, class C, class T>
T* checked_ref(Owner& owner, std::vector<Ref<T>> C::*array, std::int64_t index, Log& log) {
  const std::vector<Ref<T>>& v = owner.*array;
  if (index < 0 || static_cast<std::uint64_t>(index) >= v.size()) {
    detail::log_outside(owner, &v, index, v.size(), log);
    return nullptr;
  }
  T* target = v[static_cast<std::size_t>(index)].get();
  if (!target) detail::log_empty_entry(owner, &v, index, log);
  return target;
}

/// Shows or hides the object a reference names; an empty reference changes nothing.
void set_active(const Ref<SceneObject>& object, bool active);

}  // namespace engine
