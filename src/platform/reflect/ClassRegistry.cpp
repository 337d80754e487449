/*
 * Holds the process-wide table of class descriptions. The map by name owns them; the map by type
 * only points at them.
 */
#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "platform/reflect/ClassDescription.h"

namespace engine {

ClassRegistry& ClassRegistry::instance() {
  // Built on first use, so static registrations in other files find it ready whatever order they
  // run in.
  static ClassRegistry registry;
  return registry;
}

const ClassDescription* ClassRegistry::find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second.get();
}

const ClassDescription* ClassRegistry::of(std::type_index type) const {
  auto it = by_type_.find(type);
  return it == by_type_.end() ? nullptr : it->second;
}

const ClassDescription& ClassRegistry::add(std::unique_ptr<ClassDescription> description) {
  if (by_name_.count(description->name)) {
    // Two classes under one name would make scene files ambiguous; this is a build fault.
    std::fprintf(stderr, "class '%s' is registered twice\n", description->name.c_str());
    std::abort();
  }
  description->id = count_++;
  // Refers to the heap object, so it stays valid when the pointer moves into by_name_.
  const ClassDescription& d = *description;
  by_type_[d.type] = &d;
  by_name_[d.name] = std::move(description);
  return d;
}

}  // namespace engine
