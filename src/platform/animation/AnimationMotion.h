#pragma once
// The motion a front end shows for a state or a bool parameter of an
// AnimationController. The controller plays no clips, so scene data gives each
// name it declares one of these kinds of motion, and the drawing makes the
// motion up:
//   "motions": [{"name": "chairup", "motion": "raise"}, {"name": "sitman", "motion": "sit"}]
// Naming the motion in data means renaming a state can never change how it moves.
#include <cstdint>
#include <string>

#include "platform/object/FieldTypes.h"

namespace engine {

enum class AnimationMotion : std::int32_t { Idle, Walk, Sit, Cheer, Sad, Clap, Punch, Raise, Lower, Work };

}  // namespace engine

BARBER_ENUM_NAMES(engine::AnimationMotion, {"idle", 0}, {"walk", 1}, {"sit", 2}, {"cheer", 3}, {"sad", 4},
                  {"clap", 5}, {"punch", 6}, {"raise", 7}, {"lower", 8}, {"work", 9});

namespace engine {

/// The name scene data writes for a motion ("raise").
inline std::string_view motion_name(AnimationMotion motion) {
  for (const EnumEntry& e : EnumNames<AnimationMotion>::entries)
    if (e.value == static_cast<int>(motion)) return e.name;
  return "?";
}

/// The motion of one state or parameter, by its name.
struct NamedMotion {
  static constexpr const char* kStructName = "NamedMotion";
  static void describe(StructBuilder<NamedMotion>& s) {
    s.field("name", &NamedMotion::name).field("motion", &NamedMotion::motion);
  }

  std::string name;
  AnimationMotion motion = AnimationMotion::Idle;
};

}  // namespace engine
