#pragma once
// A mirror: the renderer on the same object shows the scene reflected in the
// plane of its object's local XY, seen through the front end's camera, live,
// in place of its material's colour. The reflection is drawn each frame the
// mirror is in view, `resolution` pixels high: one smaller second pass.
#include "platform/base/Math.h"
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"

namespace engine {

class Mirror : public Component {
 public:
  static void describe(ClassBuilder<Mirror>& c) {
    c.field("resolution", &Mirror::resolution).field("tint", &Mirror::tint);
  }

  /// Height in pixels of the picture the reflection is drawn into (its width follows the screen's shape).
  int resolution = 360;
  /// How much of the light the glass gives back (silvered glass is a little darker and cooler than what it
  /// shows).
  Colour tint{0.92f, 0.95f, 0.97f, 1};
};

}  // namespace engine
