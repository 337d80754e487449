#include "media/WorkProgress.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gameplay/Customer.h"
#include "media/GameViewReader.h"
#include "platform/animation/AnimationController.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiImage.h"

namespace app::media {

using engine::SceneObject;

WorkProgress::Look& WorkProgress::look_of(const SceneObject& object, float untidiness) {
  auto [it, added] = looks_.try_emplace(&object);
  if (added || it->second.object.get() != &object) it->second = {&object, 0, untidiness, false};
  return it->second;
}

void WorkProgress::update(const engine::Engine& engine, double now) {
  // What was switched off starts afresh when the game switches it on again.
  std::erase_if(looks_, [](const auto& entry) {
    const SceneObject* o = entry.second.object.get();
    return !o || !o->active_in_hierarchy();
  });
  has_hair_colour_ = false;
  flutter_ = 0;
  const GameView view = read_game_view(engine);
  const SceneObject* customer = view.customer;
  if (!customer || !customer->active_in_hierarchy()) return;
  const Customer& c = *view.look;
  // A customer on the way in has just been set up afresh (perhaps the same one again, switched off and
  // on within one frame): whatever was done to them before is gone.
  if (const auto* anim = customer->get_component<engine::AnimationController>();
      anim && anim->get_bool("walk"))
    std::erase_if(looks_, [&](const auto& entry) {
      return entry.second.object->transform().is_descendant_of(customer->transform());
    });
  if (c.DefaultHairMat) {
    hair_colour_ = c.DefaultHairMat->colour();
    has_hair_colour_ = true;
  }
  // The customer's hair and beards as they are drawn now; their own hair comes in untidy.
  hair_.clear();
  beards_.clear();
  auto add = [](std::vector<Look*>& to, Look& look) { to.push_back(&look); };
  if (c.DefaultHair && c.DefaultHair->active_in_hierarchy()) add(hair_, look_of(*c.DefaultHair, 1));
  for (const auto& h : c.hair)
    if (h && h.get() != c.DefaultHair.get() && h->active_in_hierarchy()) add(hair_, look_of(*h, 0));
  if (c.DefaultBeard && c.DefaultBeard->active_in_hierarchy()) add(beards_, look_of(*c.DefaultBeard, 0));
  for (const auto& b : c.beard)
    if (b && b.get() != c.DefaultBeard.get() && b->active_in_hierarchy()) add(beards_, look_of(*b, 0));
  for (Look* l : hair_) l->blown = false;

  // The tool that works on the customer: the live hand tool whose effect is on.
  if (!view.task_fill || !view.at_work) return;
  const float fill = std::clamp(view.task_fill->fill_amount(), 0.0f, 1.0f);
  switch (view.tool) {
    case ToolUse::scissor:
    case ToolUse::cutter:
      for (Look* l : hair_) l->wear = std::max(l->wear, kCutWear * fill);
      break;
    case ToolUse::razor:
    case ToolUse::shaverazor:
      for (Look* l : beards_) l->wear = std::max(l->wear, fill);
      break;
    case ToolUse::hairdry:
      flutter_ = 0.3f * (0.5f + 0.5f * static_cast<float>(std::sin(now * 2 * 3.14159265 * 5)));
      for (Look* l : hair_) l->blown = true;
      [[fallthrough]];
    case ToolUse::comb:
      for (Look* l : hair_) l->untidiness = std::min(l->untidiness, 1 - fill);
      break;
    default:
      break;
  }
}

float WorkProgress::wear(const SceneObject& object) const {
  auto it = looks_.find(&object);
  return it == looks_.end() || it->second.object.get() != &object ? 0 : it->second.wear;
}

float WorkProgress::untidiness(const SceneObject& object) const {
  auto it = looks_.find(&object);
  if (it == looks_.end() || it->second.object.get() != &object) return 0;
  return std::min(1.0f, it->second.untidiness + (it->second.blown ? flutter_ : 0));
}

}  // namespace app::media
