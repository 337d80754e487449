/*
 * Reaches the engine through the owning object and hands it enabling, delayed calls and routines;
 * only set_enabled copes with having neither yet.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Printable.h"
#include "platform/time/Routine.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
  return object_->transform();
}

Engine& Component::engine() const {
  return *object_->engine();
}

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  if (object_ && object_->engine()) {
    object_->engine()->set_component_enabled(*this, enabled);
  } else {
    // Engine::wake reads this flag later, so a component disabled before then gets on_create but
    // no on_enable.
    enabled_ = enabled;
  }
}

void Component::invoke(const std::string& name, double seconds) {
  engine().scheduler().invoke(*this, name, seconds);
}

void Component::cancel_invokes() {
  engine().scheduler().cancel_invokes(*this);
}

void Component::start_routine(Routine routine) {
  // Engine::refresh_activation stops routines at the moment an object goes inactive; one started
  // afterwards would miss that stop.
  if (!object_->active_in_hierarchy()) {
    engine().log().error("Routine of " + description().name + " not started: object '" +
                         printable(object_->name()) + "' is inactive");
    return;
  }
  engine().scheduler().start(*this, std::move(routine));
}

void Component::stop_routines() {
  engine().scheduler().stop_routines(*this);
}

}  // namespace engine
