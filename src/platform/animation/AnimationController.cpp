/*
 * Keeps the parameter values and current state of an animation, and logs what is done to them.
 * Calls by name or by hash are first resolved to an index and checked for kind; a failed check
 * warns and leaves everything unchanged. Valid calls change the value and append an entry to the
 * record. Triggers named after a state wait for the next update to change the state, while play()
 * changes it at once, and both go through enter().
 */
#include "platform/animation/AnimationController.h"

#include "platform/animation/StringHash.h"
#include "platform/log/Log.h"
#include "platform/log/Printable.h"
#include "platform/object/SceneObject.h"
#include "platform/object/World.h"
#include "platform/time/GameTime.h"

namespace engine {

namespace {
std::string quoted(std::string_view name) {
  // Callers pass the resulting temporary as a string_view; it lives until the end of the full call
  // expression, which is long enough for checked() but must not be stored.
  return "'" + std::string(name) + "'";
}
std::string hash_shown(std::int32_t hash) {
  return "with hash " + std::to_string(hash);
}
std::string_view kind_name(AnimatorParameterKind kind) {
  return kind == AnimatorParameterKind::Bool ? "a bool" : "a trigger";
}
}  // namespace

void AnimationController::on_create() {
  reset_values();
}

void AnimationController::on_update() {
  // Every set trigger that names a state is consumed, in declaration order; the last one decides the state.
  for (AnimatorParameter& p : parameters) {
    // A bool that shares its name with a state never causes a move; only triggers do. If triggers
    // "Sit" and "Walk" are both set and declared in that order, the record gets an Entered entry
    // for each and the state ends as "Walk".
    if (p.kind != AnimatorParameterKind::Trigger || !p.value || !is_state(p.name)) continue;
    p.value = false;
    enter(p.name, Entry::Kind::Entered);
  }
}

// ---------------------------------------------------------------- parameters

void AnimationController::set_bool(std::string_view name, bool value) {
  // An index of -1 can be passed straight on, because set_bool_at ignores it.
  set_bool_at(checked(index_of(name), quoted(name), AnimatorParameterKind::Bool), name, value);
}

void AnimationController::set_bool(std::int32_t hash, bool value) {
  const int i = checked(index_of(hash), hash_shown(hash), AnimatorParameterKind::Bool);
  // The guard is needed here because the name is read from the list before set_bool_at can reject
  // the index. Looking the name up lets the record hold names even for calls made by hash.
  if (i >= 0) set_bool_at(i, parameters[static_cast<std::size_t>(i)].name, value);
}

bool AnimationController::get_bool(std::string_view name) const {
  // No kind is demanded, so the same call reads a bool or tells whether a trigger is still
  // waiting.
  return get_bool_at(checked(index_of(name), quoted(name), std::nullopt));
}

bool AnimationController::get_bool(std::int32_t hash) const {
  return get_bool_at(checked(index_of(hash), hash_shown(hash), std::nullopt));
}

void AnimationController::set_trigger(std::string_view name) {
  set_trigger_at(checked(index_of(name), quoted(name), AnimatorParameterKind::Trigger), name, true);
}

void AnimationController::set_trigger(std::int32_t hash) {
  const int i = checked(index_of(hash), hash_shown(hash), AnimatorParameterKind::Trigger);
  if (i >= 0) set_trigger_at(i, parameters[static_cast<std::size_t>(i)].name, true);
}

void AnimationController::reset_trigger(std::string_view name) {
  set_trigger_at(checked(index_of(name), quoted(name), AnimatorParameterKind::Trigger), name, false);
}

void AnimationController::reset_trigger(std::int32_t hash) {
  const int i = checked(index_of(hash), hash_shown(hash), AnimatorParameterKind::Trigger);
  if (i >= 0) set_trigger_at(i, parameters[static_cast<std::size_t>(i)].name, false);
}

void AnimationController::set_bool_at(int index, std::string_view name, bool value) {
  if (index < 0) return;
  parameters[static_cast<std::size_t>(index)].value = value;
  // Noted even when the value did not change, so the record counts calls rather than changes.
  note(Entry::Kind::Bool, name, value);
}

bool AnimationController::get_bool_at(int index) const {
  return index >= 0 && parameters[static_cast<std::size_t>(index)].value;
}

void AnimationController::set_trigger_at(int index, std::string_view name, bool set) {
  if (index < 0) return;
  parameters[static_cast<std::size_t>(index)].value = set;
  // The entry's value is true for a reset too; the kind alone tells setting from clearing.
  note(set ? Entry::Kind::Trigger : Entry::Kind::ResetTrigger, name, true);
}

int AnimationController::index_of(std::string_view name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// If two names share a hash, the one declared first is found.
int AnimationController::index_of(std::int32_t hash) const {
  // Hashed on each call: the list is short, and a cache would go stale when game code edits the list.
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (string_hash(parameters[i].name) == hash) return static_cast<int>(i);
  return -1;
}

int AnimationController::checked(int index, std::string_view shown,
                                 std::optional<AnimatorParameterKind> kind) const {
  if (index < 0) {
    warn("no parameter " + std::string(shown));
    return -1;
  }
  const AnimatorParameter& p = parameters[static_cast<std::size_t>(index)];
  // Asking for the bool "Sit" when it is declared as a trigger warns "parameter 'Sit' is a
  // trigger, not a bool" and returns -1, as for an unknown name.
  if (kind && p.kind != *kind) {
    warn("parameter '" + p.name + "' is " + std::string(kind_name(p.kind)) + ", not " +
         std::string(kind_name(*kind)));
    return -1;
  }
  return index;
}

// ---------------------------------------------------------------- states

void AnimationController::play(std::string_view state) {
  if (!is_state(state)) {
    warn("no state " + quoted(state));
    return;
  }
  enter(std::string(state), Entry::Kind::Play);
}

void AnimationController::rebind() {
  // on_create makes the same reset without a record entry; only an explicit rebind is noted.
  reset_values();
  note(Entry::Kind::Rebind, {}, true);
}

void AnimationController::reset_values() {
  // The kind test makes triggers start cleared even if scene data gives one a default of true.
  for (AnimatorParameter& p : parameters) p.value = p.kind == AnimatorParameterKind::Bool && p.default_value;
  state_ = states.empty() ? std::string() : states.front();
}

bool AnimationController::is_state(std::string_view name) const {
  for (const std::string& s : states)
    if (s == name) return true;
  return false;
}

void AnimationController::enter(const std::string& state, Entry::Kind why) {
  state_ = state;
  note(why, state, true);
}

// ---------------------------------------------------------------- record

void AnimationController::note(Entry::Kind kind, std::string_view name, bool value) {
  const SceneObject& o = object();
  // An object that is not in a world has no clock, so its entries carry frame 0.
  const std::uint64_t frame = o.world() ? o.world()->time().frame() : 0;
  // Each field is assigned below, so nothing an earlier entry may have left in the slot can show
  // through. A new field in Entry needs its own assignment here.
  Entry& e = record_.push_slot();
  e.kind = kind;
  e.name.assign(name);
  e.value = value;
  e.frame = frame;
  e.while_disabled = !is_active_and_enabled();
}

bool AnimationController::was_played(std::string_view state) const {
  // The default state set by reset_values() makes no entry, so it does not count as played until
  // something enters it.
  for (const Entry& e : record_)
    if ((e.kind == Entry::Kind::Play || e.kind == Entry::Kind::Entered) && e.name == state) return true;
  return false;
}

bool AnimationController::was_triggered(std::string_view name) const {
  // A later reset or consumption does not undo this: the Trigger entry stays in the record.
  for (const Entry& e : record_)
    if (e.kind == Entry::Kind::Trigger && e.name == name) return true;
  return false;
}

std::optional<bool> AnimationController::last_bool(std::string_view name) const {
  // Searches from the newest entry back. A rebind can change the bool without a Bool entry, so
  // this may differ from get_bool().
  for (auto it = record_.rbegin(); it != record_.rend(); ++it)
    if (it->kind == Entry::Kind::Bool && it->name == name) return it->value;
  return std::nullopt;
}

void AnimationController::warn(const std::string& text) const {
  // A staged object has no engine yet, and so nowhere to log; nothing changes either way.
  if (World* e = object().world())
    e->log().warning("AnimationController on '" + printable(object().name()) + "': " + printable(text));
}

const AnimationMotion* AnimationController::motion_of(std::string_view name) const {
  for (const NamedMotion& m : motions)
    if (m.name == name) return &m.motion;
  return nullptr;
}

}  // namespace engine
