/*
 * Checks each object from the given one upwards against the table; among entries of the same name
 * the first wins. The result points into `entries`, so changing that list can invalidate it.
 */
#include "platform/ui/Captions.h"

#include "platform/object/SceneObject.h"

namespace engine {

const std::string* Captions::of(const SceneObject& object) const {
  for (const SceneObject* o = &object; o; o = o->parent())
    for (const CaptionEntry& e : entries)
      if (e.name == o->name()) return &e.text;
  return nullptr;
}

}  // namespace engine
