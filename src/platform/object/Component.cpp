/*
 * Carries a component's requests to its object's world, whose scheduler holds the delayed calls
 * and routines. Methods that need the world follow object_ unchecked, so the component must be
 * attached first; set_enabled alone copes without.
 */
#include "platform/object/Component.h"

#include "platform/log/Log.h"
#include "platform/log/Printable.h"
#include "platform/object/SceneObject.h"
#include "platform/object/Scheduler.h"
#include "platform/object/World.h"
#include "platform/time/Routine.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
  return object_->transform();
}

Engine& Component::engine() const {
  return object_->world()->engine();
}

World& Component::world() const {
  return *object_->world();
}

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Inside a world the world makes the switch, and receives the component while enabled_ still has
  // its old value.
  if (object_ && object_->world()) {
    object_->world()->set_component_enabled(*this, enabled);
  } else {
    enabled_ = enabled;
  }
}

void Component::invoke(const std::string& name, double seconds) {
  world().scheduler().invoke(*this, name, seconds);
}

void Component::cancel_invokes() {
  world().scheduler().cancel_invokes(*this);
}

void Component::start_routine(Routine routine) {
  // On an inactive object the routine is dropped after the logged error, not kept for later. The
  // component's own enabled_ is not tested.
  if (!object_->active_in_hierarchy()) {
    world().log().error("Routine of " + description().name + " not started: object '" +
                        printable(object_->name()) + "' is inactive");
    return;
  }
  world().scheduler().start(*this, std::move(routine));
}

void Component::stop_routines() {
  world().scheduler().stop_routines(*this);
}

}  // namespace engine
