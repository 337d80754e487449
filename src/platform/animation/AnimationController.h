#pragma once
// Drives an object's animation by state name: bool parameters, triggers and
// states declared in scene data. Drawing poses is the front end's; game code
// and scenario scripts only see states and parameters, so the controller also
// keeps a bounded record of everything set on it.
//
// A trigger whose name is also a state's moves the controller to that state
// at the controller's next update and is consumed then; any other trigger
// stays set until it is reset. A disabled controller still takes parameters
// but does not advance.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationMotion.h"
#include "platform/animation/AnimatorParameter.h"
#include "platform/base/RingBuffer.h"
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"

namespace engine {

class AnimationController : public Component {
 public:
  static void describe(ClassBuilder<AnimationController>& c) {
    c.field("parameters", &AnimationController::parameters)
        .field("states", &AnimationController::states)
        .field("motions", &AnimationController::motions)
        .state("state", &AnimationController::state_)
        .operation("rebind", &AnimationController::rebind);
  }

  /// Declared parameters; after changing the list at run time, call rebind().
  std::vector<AnimatorParameter> parameters;
  /// Declared state names; the first is the default state.
  std::vector<std::string> states;
  /// How a front end shows each state and bool parameter (AnimationMotion.h); the game never reads it.
  std::vector<NamedMotion> motions;

  /// One thing set on the controller, as tests and the scenario runner read it.
  struct Entry {
    enum class Kind { Bool, Trigger, ResetTrigger, Play, Entered, Rebind };
    Kind kind;
    std::string name;  // parameter or state; empty for Rebind
    bool value;        // the bool's new value; true otherwise
    std::uint64_t frame;
    /// Set while the controller was not advancing (switched off or on an inactive object).
    bool while_disabled;
  };
  /// The record keeps the newest entries only, so that a long session cannot grow it without bound.
  static constexpr std::size_t kRecordCapacity = 512;

  /// Sets a bool parameter, by name or by string_hash of the name.
  void set_bool(std::string_view name, bool value);
  void set_bool(std::int32_t hash, bool value);
  /// A bool's value, or whether a trigger is set; false (with a warning) for an unknown name.
  bool get_bool(std::string_view name) const;
  bool get_bool(std::int32_t hash) const;
  /// Sets a trigger; it stays set until a state takes it or it is reset.
  void set_trigger(std::string_view name);
  void set_trigger(std::int32_t hash);
  /// Clears a trigger that no state has taken yet.
  void reset_trigger(std::string_view name);
  void reset_trigger(std::int32_t hash);
  /// Switches to a declared state at once.
  void play(std::string_view state);
  /// Back to the default state, bools to their defaults, triggers cleared.
  void rebind();

  /// The state the controller is in; empty when it declares none.
  const std::string& current_state() const { return state_; }

  /// Everything set on the controller, oldest first, up to kRecordCapacity entries.
  const RingBuffer<Entry>& record() const { return record_; }
  /// Forgets the record, so that a test or a script step reads only what follows.
  void clear_record() { record_.clear(); }
  /// The state was entered by play() or by a consumed trigger, as far back as the record reaches.
  bool was_played(std::string_view state) const;
  /// The trigger was set, as far back as the record reaches.
  bool was_triggered(std::string_view name) const;
  /// The value last given to a bool through set_bool, if the record holds one.
  std::optional<bool> last_bool(std::string_view name) const;
  /// The motion scene data gives a state or parameter, or nullptr when it gives none.
  const AnimationMotion* motion_of(std::string_view name) const;

  void on_create() override;
  void on_update() override;

 private:
  /// Index of the parameter, or -1.
  int index_of(std::string_view name) const;
  int index_of(std::int32_t hash) const;
  /// `index` when it names a parameter of `kind` (any kind when empty), else -1 after a warning naming
  /// `shown`.
  int checked(int index, std::string_view shown, std::optional<AnimatorParameterKind> kind) const;
  bool is_state(std::string_view name) const;
  void set_bool_at(int index, std::string_view shown, bool value);
  bool get_bool_at(int index) const;
  void set_trigger_at(int index, std::string_view shown, bool set);
  void reset_values();
  void enter(const std::string& state, Entry::Kind why);
  void note(Entry::Kind kind, std::string_view name, bool value);
  void warn(const std::string& text) const;

  std::string state_;
  RingBuffer<Entry> record_{kRecordCapacity};
};

}  // namespace engine
