#include "platform/object/Scheduler.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/log/Printable.h"
#include "platform/object/Component.h"
#include "platform/time/GameTime.h"

namespace engine {

namespace {
// Game time is a sum of frame times; a wait of 0.05 s at 1/60 s per frame must
// end on the third frame although three frame times add up to 0.0499999.
constexpr double kTimeEpsilon = 1e-7;

bool due(const GameTime& t, double wake_time, std::uint64_t wake_frame) {
  return t.frame() >= wake_frame && t.time() + kTimeEpsilon >= wake_time;
}
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wake_time = p.scheduler->time().time() + seconds;
  p.wake_frame = p.scheduler->time().frame() + 1;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wake_time = 0;
  p.wake_frame = p.scheduler->time().frame() + 1;
}

Scheduler::~Scheduler() = default;

void Scheduler::invoke(Component& owner, const std::string& name, double seconds) {
  const OperationInfo* op = owner.description().operation(name);
  if (!op) {
    log_.error("Invoke: " + owner.description().name + " has no operation '" + printable(name) + "'");
    return;
  }
  if (op->takes_argument) {
    log_.error("Invoke: " + owner.description().name + "." + printable(name) + " takes an argument");
    return;
  }
  invokes_.push_back({time_.time() + std::max(0.0, seconds), time_.frame(), sequence_++,
                      Ref<Component>(&owner), &owner, op});
}

void Scheduler::cancel_invokes(const Component& owner) {
  std::erase_if(invokes_, [&](const Invoke& i) { return i.owner_key == &owner; });
}

std::size_t Scheduler::pending_invokes(const Component& owner) const {
  return std::count_if(invokes_.begin(), invokes_.end(),
                       [&](const Invoke& i) { return i.owner_key == &owner; });
}

void Scheduler::start(Component& owner, Routine routine) {
  if (!routine.valid()) return;
  routine.handle().promise().scheduler = this;
  routines_.push_back({Ref<Component>(&owner), &owner, std::move(routine)});
  ++owner.running_routines_;
  // The first step runs now, as part of the call that started the routine.
  std::size_t index = routines_.size() - 1;
  if (!resume(routines_[index])) drop(routines_[index]);
}

void Scheduler::drop(Running& r) {
  if (!r.owner_key) return;
  if (Component* owner = r.owner.get()) --owner->running_routines_;
  r.owner_key = nullptr;
}

void Scheduler::stop_routines(const Component& owner) {
  // Only marked here: the routine being stopped may be the one running now,
  // and a running coroutine must not be destroyed. run_due() frees them.
  if (owner.running_routines_ == 0) return;  // most components run none: no walk over everyone's
  for (Running& r : routines_)
    if (r.owner_key == &owner) drop(r);
}

std::size_t Scheduler::running_routines(const Component& owner) const {
  return std::count_if(routines_.begin(), routines_.end(),
                       [&](const Running& r) { return r.owner_key == &owner; });
}

bool Scheduler::resume(Running& r) {
  Routine::Handle h = r.routine.handle();
  // The class is named only if the routine fails; descriptions outlive every component.
  const ClassDescription* owner_class = r.owner ? &r.owner->description() : nullptr;
  h.resume();  // may start or stop routines: `r` must not be used after this line
  if (h.promise().failure) {
    const std::string owner_name = owner_class ? owner_class->name : std::string();
    try {
      std::rethrow_exception(h.promise().failure);
    } catch (const std::exception& e) {
      log_.error("Routine of " + owner_name + " failed: " + e.what());
    } catch (...) {
      log_.error("Routine of " + owner_name + " failed");
    }
    return false;
  }
  return !h.done();
}

void Scheduler::run_due() {
  // Routines: only those started before this pass; new ones wait for the next frame.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!routines_[i].owner_key) continue;
    if (!routines_[i].owner) {  // its component is gone
      routines_[i].owner_key = nullptr;
      continue;
    }
    const auto& p = routines_[i].routine.handle().promise();
    if (!due(time_, p.wake_time, p.wake_frame)) continue;
    if (!resume(routines_[i])) drop(routines_[i]);
  }
  std::erase_if(routines_, [](const Running& r) { return r.owner_key == nullptr; });

  // Delayed calls, earliest first; a call may schedule or cancel others.
  for (;;) {
    auto next = invokes_.end();
    for (auto it = invokes_.begin(); it != invokes_.end(); ++it) {
      if (it->frame >= time_.frame() || time_.time() + kTimeEpsilon < it->due) continue;
      if (next == invokes_.end() || it->due < next->due ||
          (it->due == next->due && it->sequence < next->sequence))
        next = it;
    }
    if (next == invokes_.end()) break;
    Invoke call = *next;
    invokes_.erase(next);
    if (Component* owner = call.owner.get()) call.operation->invoke(*owner, 0);
  }
}

}  // namespace engine
