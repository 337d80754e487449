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

BARBER_ENUM_NAMED(AnimationMotion, (Idle, "idle"), (Walk, "walk"), (Sit, "sit"), (Cheer, "cheer"),
                  (Sad, "sad"), (Clap, "clap"), (Punch, "punch"), (Raise, "raise"), (Lower, "lower"),
                  (Work, "work"));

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
