#pragma once
// The name a player knows a scene object by ("Scissors", "Glasses stand"),
// shown when the view is aimed at it (AimCaption). Parts of an object (a
// child collider) show the caption of the nearest object above them that has one.
#include <string>

#include "platform/core/Component.h"
#include "platform/reflect/ClassBuilder.h"

namespace engine {

class Caption : public Component {
 public:
  static void describe(ClassBuilder<Caption>& c) { c.field("text", &Caption::text); }

  std::string text;

  /// The caption of the object or of its nearest ancestor that has one; nullptr when none has.
  static const Caption* of(const SceneObject& object);
};

}  // namespace engine
