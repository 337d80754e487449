#pragma once
// At the finish, how near the customer came to their target picture: on the
// complete panel, between the reward and Next, the customer's face pleased or
// not and the likeness in per cent (Likeness). The target is the look the
// picture asked for when it was shown, so a beard shaved off since counts
// against a picture that keeps it. Coins and stored values are not touched:
// this is drawn over the game's own panel.
#include <string>

#include "media/Font.h"
#include "media/GlyphAtlas.h"
#include "media/Likeness.h"
#include "media/TargetLook.h"
#include "media/UiBatch.h"
#include "platform/object/Ref.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace app::media {

class FinishLikeness {
 public:
  /// Keeps the look of the target picture shown for the current customer; call each frame.
  void update(const engine::Engine& engine);
  /// Draws the likeness on the complete panel while it is open, on a screen of `screen` pixels.
  void draw(UiBatch& batch, GlyphAtlas& atlas, const Font& font, engine::Engine& engine, engine::Vec2 screen);
  /// The likeness shown on the open panel, or nullptr when none shows (for tests).
  const Likeness* shown() const { return showing_ ? &likeness_ : nullptr; }

 private:
  engine::Ref<const engine::SceneObject> customer_;
  std::string picture_;
  TargetLook target_;
  Likeness likeness_;
  bool showing_ = false;
  std::string text_;  // "Likeness 86%", built when the panel opens
};

}  // namespace app::media
