/*
 * Keeps the descriptions of component classes and finds them by name or by C++ type. The name map
 * owns each description and the type map only points at the same object, so add() fills both
 * together. listing() walks the name map, so classes come out in name order.
 */
#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "platform/reflect/ClassDescription.h"

namespace engine {

ClassRegistry& ClassRegistry::instance() {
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

std::string ClassRegistry::listing() const {
  std::string out;
  for (const auto& [name, d] : by_name_) {
    out += name + (d->create ? "" : " (abstract)") + "\n";
    for (const FieldInfo& f : d->fields.fields) {
      out += std::string(f.scene_data ? "  field " : "  state ") + f.name + ": " + f.type->describe();
      if (!f.range.empty()) out += "; " + f.range;
      if (!f.unit.empty()) out += "; " + f.unit;
      if (!f.doc.empty()) out += " -- " + f.doc;
      out += '\n';
    }
    for (const OperationInfo& op : d->operations)
      out += "  operation " + op.name + (op.takes_argument ? "(int)" : "") + "\n";
  }
  return out;
}

const ClassDescription& ClassRegistry::add(std::unique_ptr<ClassDescription> description) {
  if (by_name_.count(description->name)) {
    // Two classes under one name would make scene files ambiguous; this is a build fault.
    std::fprintf(stderr, "class '%s' is registered twice\n", description->name.c_str());
    std::abort();
  }
  description->id = count_++;
  // Taken before the move below empties `description`. Moving the unique_ptr leaves the object
  // where it is, so `d` and the type map's pointer stay valid.
  const ClassDescription& d = *description;
  by_type_[d.type] = &d;
  by_name_[d.name] = std::move(description);
  return d;
}

}  // namespace engine
