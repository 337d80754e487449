#pragma once
// Work on the customer shown while it happens, in the drawing only. While the
// held hand tool works on the current customer (its effect is on), the task
// bar's fill wears the customer's hair shorter under scissors and clippers,
// takes the beard off under the razor and the shaver, and settles untidy hair
// under the comb and the dryer (which also blows it about). The game's objects
// switch only when the game switches them: what is drawn keeps the work done
// on an object until the object is switched off or its customer walks in
// again, and a customer's own hair comes in untidy, the hair a cut gives tidy.
#include <unordered_map>
#include <vector>

#include "platform/base/Math.h"
#include "platform/object/Ref.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace app::media {

class WorkProgress {
 public:
  /// Takes this frame's work from the game; `now` is the front end's clock (seconds).
  void update(const engine::Engine& engine, double now);
  /// How far an object is drawn worn down (0 as it is, 1 cut short or shaved off) and how untidy (0..1).
  float wear(const engine::SceneObject& object) const;
  float untidiness(const engine::SceneObject& object) const;
  /// The colour the current customer's hair has now, for the clippings; nullptr without a customer.
  const engine::Colour* hair_colour() const { return has_hair_colour_ ? &hair_colour_ : nullptr; }

  /// How short the bar's full length of cutting leaves hair, as a wear: short, not gone.
  static constexpr float kCutWear = 0.85f;

 private:
  struct Look {
    engine::Ref<const engine::SceneObject> object;
    float wear = 0;
    float untidiness = 0;
    bool blown = false;  // hair in the dryer's air this frame
  };
  Look& look_of(const engine::SceneObject& object, float untidiness);

  // By object; an entry is made when an object is first drawn and goes when the object is switched off, so
  // frames that switch nothing add or drop nothing.
  std::unordered_map<const engine::SceneObject*, Look> looks_;
  // This frame's hair and beards of the customer, kept with their room from frame to frame.
  std::vector<Look*> hair_;
  std::vector<Look*> beards_;
  engine::Colour hair_colour_;
  bool has_hair_colour_ = false;
  float flutter_ = 0;  // how far the dryer blows hair about this frame
};

}  // namespace app::media
