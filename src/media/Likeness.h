#pragma once
// How near the customer came to their target picture, for the finish: each
// look part the picture decides (hair style, beard, mask, glasses, and the
// colours of hair, skin and shirt) is compared with the customer as the
// player left them, and the likeness is the share of parts that match. It is
// the drawing's alone: coins and every stored value stay as the game gives
// them.
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}  // namespace engine

namespace app::media {

struct TargetLook;

struct Likeness {
  /// A look part the picture decides, and whether the customer has it as asked.
  struct Part {
    std::string
        name;  // "hair style", "beard", "mask", "glasses", "hair colour", "skin colour", "shirt colour"
    bool matches;
  };
  std::vector<Part> parts;

  /// The share of parts that match, 0..1 (1 when the picture decides nothing).
  float score() const;
  /// Whether the customer is pleased with it: most of what was asked is there.
  bool pleased() const { return score() >= kPleased; }
  static constexpr float kPleased = 0.75f;

  /// The likeness of `customer` (an object with a Customer) as it is now to `target`, the look its picture
  /// asked for when it was shown (resolved then: a beard shaved since is one the picture still shows).
  static Likeness of(const TargetLook& target, const engine::SceneObject& customer);
};

}  // namespace app::media
