/*
 * Words the errors for bad array entries, naming the field through its owner's class description,
 * and switches objects through references that may be empty.
 */
#include "platform/object/Checked.h"

#include "platform/object/Component.h"
#include "platform/object/SceneObject.h"

namespace engine {

std::string field_label(const Component& owner, const void* member) {
  const ClassDescription& d = owner.description();
  // The description reaches fields from the component's own address, as the scene loader does.
  const FieldInfo* f = d.fields.find_at(const_cast<Component*>(&owner), member);
  // A member missing from the description still gets a label, so the error is logged all the same.
  return d.name + "." + (f ? f->name : std::string("(undescribed field)"));
}

namespace detail {

// The index is signed, so -1 is reported as [-1].
void log_outside(const Component& owner, const void* member, std::int64_t index, std::size_t size, Log& log) {
  log.error(field_label(owner, member) + "[" + std::to_string(index) + "]: outside the array (" +
            std::to_string(size) + " entries)");
}

void log_empty_entry(const Component& owner, const void* member, std::int64_t index, Log& log) {
  log.error(field_label(owner, member) + "[" + std::to_string(index) + "]: the entry is empty");
}

}  // namespace detail

void set_active(const Ref<SceneObject>& object, bool active) {
  // An empty reference is passed over silently.
  if (SceneObject* o = object.get()) o->set_active(active);
}

}  // namespace engine
