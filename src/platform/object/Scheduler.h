#pragma once
// Delayed calls by operation name and timed routines, both run after the
// per-frame updates (see the frame order in Engine.h).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/object/Ref.h"
#include "platform/time/Routine.h"

namespace engine {

class Component;
class GameTime;
class Log;
struct OperationInfo;

class Scheduler {
 public:
  Scheduler(const GameTime& time, Log& log) : time_(time), log_(log) {}
  ~Scheduler();

  /// Calls `owner`'s operation `name` once `seconds` of game time have passed.
  /// An unknown name is logged as an error and nothing is scheduled.
  void invoke(Component& owner, const std::string& name, double seconds);
  void cancel_invokes(const Component& owner);
  std::size_t pending_invokes(const Component& owner) const;

  /// Takes over the routine and runs its first step at once.
  void start(Component& owner, Routine routine);
  void stop_routines(const Component& owner);
  std::size_t running_routines(const Component& owner) const;

  /// Resumes routines and runs delayed calls that are due, in the order they were started.
  void run_due();

  const GameTime& time() const { return time_; }

 private:
  struct Invoke {
    double due;
    std::uint64_t frame;  // frame it was scheduled in; never runs within it
    std::uint64_t sequence;
    Ref<Component> owner;
    const Component* owner_key;
    const OperationInfo* operation;
  };
  struct Running {
    Ref<Component> owner;
    const Component* owner_key;
    Routine routine;
  };
  bool resume(Running& r);  // false when the routine has ended
  /// The routine no longer counts as running (it ended or was stopped); freed by run_due().
  void drop(Running& r);

  const GameTime& time_;
  Log& log_;
  std::vector<Invoke> invokes_;
  std::vector<Running> routines_;
  std::uint64_t sequence_ = 0;
};

}  // namespace engine
