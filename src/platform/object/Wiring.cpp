#include "platform/object/Wiring.h"

namespace engine {

bool Wiring::invoke() const {
  Component* c = target.get();
  if (!c || !operation) return false;
  operation->invoke(*c, argument);
  return true;
}

std::string Wiring::describe() const {
  if (!operation) return "(nothing)";
  const Component* c = target.get();
  std::string s = (c ? c->description().name : std::string("(gone)")) + "." + operation->name;
  if (operation->takes_argument) s += "(" + std::to_string(argument) + ")";
  return s;
}

void invoke_all(const std::vector<Wiring>& wirings) {
  // A wired operation may reload the scene or destroy the list's owner; work on a copy.
  const std::vector<Wiring> copy = wirings;
  for (const Wiring& w : copy) w.invoke();
}

}  // namespace engine
