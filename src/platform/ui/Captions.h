#pragma once
// The names a player knows the scene's objects by ("Scissors", "Glasses
// stand"), one table per scene, by exact object name. A part of an object (a
// child collider) goes by the caption of the nearest object above it that has
// one. AimCaption shows them.
#include <string>
#include <vector>

#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"

namespace engine {

struct CaptionEntry {
  static constexpr const char* kStructName = "CaptionEntry";
  static void describe(StructBuilder<CaptionEntry>& s) {
    s.field("name", &CaptionEntry::name).field("text", &CaptionEntry::text);
  }
  /// An object's exact name.
  std::string name;
  /// What the player reads.
  std::string text;
};

class Captions : public Component {
 public:
  static void describe(ClassBuilder<Captions>& c) { c.field("entries", &Captions::entries); }

  std::vector<CaptionEntry> entries;

  /// The caption of the object or of its nearest ancestor that has one; nullptr when none has.
  const std::string* of(const SceneObject& object) const;
};

}  // namespace engine
