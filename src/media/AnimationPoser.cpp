#include "media/AnimationPoser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <string>

#include "media/NameWords.h"
#include "platform/animation/AnimationController.h"
#include "platform/engine/Engine.h"
#include "platform/log/Printable.h"

namespace app::media {

using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

namespace {

constexpr float kTwoPi = 6.28318530718f;

Quat about(const Vec3& axis, float degrees) {
  return glm::angleAxis(glm::radians(degrees), axis);
}

// -1 for a left limb, +1 for a right one, 0 when the name says neither.
float side_of(const NameWords& w) {
  if (w.has("left") || w.is("l")) return -1;
  if (w.has("right") || w.is("r")) return 1;
  return 0;
}

bool is_leg(const NameWords& w) {
  return w.has_any({"leg", "foot", "feet", "thigh", "knee", "shin"});
}
bool is_arm(const NameWords& w) {
  return w.has_any({"arm", "hand", "fist", "elbow", "palm"});
}

}  // namespace

const AnimationPoser::Limb& AnimationPoser::limb(const std::string& name) {
  if (auto it = limbs_.find(name); it != limbs_.end()) return it->second;
  const NameWords w(name);
  Limb l;
  l.side = side_of(w);
  l.leg = is_leg(w);
  l.arm = is_arm(w);
  l.calf = w.has("calf");
  l.blade = w.has_any({"blade", "jaw"});
  l.finger = w.has("finger");
  return limbs_.emplace(name, l).first->second;
}

template <class F>
void AnimationPoser::each_descendant(const SceneObject& root, const F& f) {
  for (std::size_t i = 0; i < root.child_count(); ++i) {
    const SceneObject* c = root.child(i);
    if (!c || !c->active_in_hierarchy()) continue;
    f(*c, limb(c->name()), static_cast<int>(i));
    each_descendant(*c, f);
  }
}

AnimationPoser::Motion AnimationPoser::motion_for(std::string_view name) {
  // Scene authors glue words together ("sitman", "rightpunch", "chairup"), so keywords are found anywhere
  // in the name; the order settles overlaps ("chairup" is the chair going up, not a tool at work).
  std::string n(name);
  for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto any = [&](std::initializer_list<const char*> words) {
    for (const char* w : words)
      if (n.find(w) != std::string::npos) return true;
    return false;
  };
  auto ends_with = [&](std::string_view tail) { return n.size() >= tail.size() && n.ends_with(tail); };
  if (any({"walk", "run", "move", "step"})) return Motion::Walk;
  if (any({"sit", "seat"})) return Motion::Sit;
  if (any({"clap", "applau"})) return Motion::Clap;
  if (any({"punch", "hit", "angry", "fight", "slap", "point", "poke", "hint"})) return Motion::Punch;
  if (any({"happy", "cheer", "complete", "finish", "done", "celebrat", "jump", "win", "react", "like",
           "satisf", "dance", "thank"}))
    return Motion::Cheer;
  if (any({"sad", "unhappy", "disappoint", "cry", "fail", "upset"})) return Motion::Sad;
  if (any({"raise", "lift"}) || ends_with("up")) return Motion::Raise;
  if (any({"lower", "drop"}) || ends_with("down")) return Motion::Lower;
  if (any({"use",     "work",  "cut",     "shav",    "trim",   "spray", "dry",  "drie",
           "buzz",    "snip",  "comb",    "brush",   "active", "hold",  "grab", "pose",
           "scissor", "razor", "clipper", "glasses", "mask",   "hand",  "tool"}))
    return Motion::Work;
  return Motion::Idle;
}

AnimationPoser::Motion AnimationPoser::motion_of(const engine::AnimationController& controller,
                                                 const std::string& name, engine::Log& log) {
  if (name.empty()) return Motion::Idle;  // a controller without states has nothing to show
  if (const Motion* given = controller.motion_of(name)) return *given;
  const Motion guessed = motion_for(name);
  const std::string path = controller.object().path();
  if (guessed_.insert(path + "|" + name).second)
    log.warning("AnimationPoser: " + engine::printable(path) + " has no motion for '" +
                engine::printable(name) + "' in its motions; drawn as " +
                std::string(engine::motion_name(guessed)) + " by its name");
  return guessed;
}

const PoseOffset* AnimationPoser::offset(const SceneObject& object) const {
  for (const auto& [o, pose] : offsets_)
    if (o == &object) return &pose;
  return nullptr;
}

void AnimationPoser::add(const SceneObject& object, const Vec3& translation, const Quat& rotation) {
  auto it = std::find_if(offsets_.begin(), offsets_.end(), [&](const auto& e) { return e.first == &object; });
  PoseOffset& o = it != offsets_.end() ? it->second : offsets_.emplace_back(&object, PoseOffset{}).second;
  o.translation += translation;
  o.rotation = rotation * o.rotation;
}

void AnimationPoser::update(engine::Engine& engine, double now) {
  offsets_.clear();
  std::size_t seen = 0;  // controllers tracked this frame, into the room of those two frames ago
  engine.find_all(*engine::ClassRegistry::instance().of<engine::AnimationController>(), found_);
  for (engine::Component* c : found_) {
    auto* controller = static_cast<engine::AnimationController*>(c);
    // A switched-off controller does not advance, so its object holds still.
    if (!controller->is_active_and_enabled()) continue;
    if (seen == seen_.size()) seen_.emplace_back();
    Tracked& t = seen_[seen++];
    const auto before = std::find_if(tracked_.begin(), tracked_.end(),
                                     [&](const Tracked& k) { return k.controller.get() == controller; });
    t.controller = controller;
    if (before != tracked_.end() && before->state == controller->current_state()) {
      t.since = before->since;
      t.previous = before->previous;
    } else {
      t.since = now;
      // Down from where "up" left it.
      t.previous =
          before != tracked_.end() ? motion_of(*controller, before->state, engine.log()) : Motion::Idle;
    }
    t.state.assign(controller->current_state());
    const double in_state = now - t.since;
    const SceneObject& root = controller->object();
    pose(root, motion_of(*controller, controller->current_state(), engine.log()), now, in_state, 1,
         t.previous);
    // True bools (and triggers no state has taken) show too: a customer walks while "walk" is on, and a
    // hand pose or a tool with a name of its own moves, a little, even while the state is idle.
    for (const engine::AnimatorParameter& p : controller->parameters)
      if (p.value) {
        const Motion m = motion_of(*controller, p.name, engine.log());
        pose(root, m == Motion::Idle ? Motion::Work : m, now, in_state, m == Motion::Idle ? 0.5f : 1.0f,
             Motion::Idle);
      }
  }
  seen_.resize(seen);
  tracked_.swap(seen_);
}

void AnimationPoser::pose(const SceneObject& root, Motion motion, double now, double in_state, float weight,
                          Motion previous) {
  const float t = static_cast<float>(now);
  const float ease = std::clamp(static_cast<float>(in_state) / 0.35f, 0.0f, 1.0f);  // settle into a state
  const float k = weight * ease * (3 - 2 * ease);
  switch (motion) {
    case Motion::Idle:
      break;  // at rest: chairs and hands hold still
    case Motion::Walk: {
      const float phase = kTwoPi * 1.8f * t;
      add(root, Vec3(0, 0.05f * k * std::abs(std::sin(phase)), 0), about({0, 0, 1}, 3 * k * std::sin(phase)));
      each_descendant(root, [&](const SceneObject& c, const Limb& w, int index) {
        float side = w.side;
        if (side == 0) side = index % 2 ? 1.0f : -1.0f;
        if (w.leg)
          add(c, Vec3(0), about({1, 0, 0}, 28 * k * side * std::sin(phase)));
        else if (w.arm)
          add(c, Vec3(0), about({1, 0, 0}, -22 * k * side * std::sin(phase)));
      });
      break;
    }
    case Motion::Sit: {
      // The game itself puts a seated object on its seat: only the legs bend, so the body drawn is
      // where its colliders (the work zones) are.
      each_descendant(root, [&](const SceneObject& c, const Limb& w, int) {
        if (w.leg)
          add(c, Vec3(0), about({1, 0, 0}, -80 * k));  // thighs forward, onto the seat
        else if (w.calf)
          add(c, Vec3(0), about({1, 0, 0}, 85 * k));  // and the knees bent, feet down
      });
      break;
    }
    case Motion::Cheer: {
      const float hop = std::abs(std::sin(kTwoPi * 1.5f * t));
      add(root, Vec3(0, 0.18f * k * hop, 0), about({0, 1, 0}, 12 * k * std::sin(kTwoPi * 0.75f * t)));
      each_descendant(root, [&](const SceneObject& c, const Limb& w, int index) {
        float side = w.side;
        if (side == 0) side = index % 2 ? 1.0f : -1.0f;
        if (w.arm) add(c, Vec3(0), about({0, 0, 1}, side * (120 + 20 * hop) * k));  // arms up
      });
      break;
    }
    case Motion::Sad: {
      add(root, Vec3(0, -0.03f * k, 0),
          about({0, 1, 0}, 18 * k * std::sin(kTwoPi * 2.2f * t)) * about({1, 0, 0}, 10 * k));
      break;
    }
    case Motion::Clap: {
      const float beat = std::abs(std::sin(kTwoPi * 2.5f * t));
      bool any = false;
      each_descendant(root, [&](const SceneObject& c, const Limb& w, int index) {
        if (!w.arm) return;
        any = true;
        float side = w.side;
        if (side == 0) side = index % 2 ? 1.0f : -1.0f;
        add(c, Vec3(-side * 0.08f * k * beat, 0, 0), about({0, 1, 0}, side * 35 * k * beat));
      });
      if (!any) add(root, Vec3(0, 0.03f * k * beat, 0), Quat(1, 0, 0, 0));
      break;
    }
    case Motion::Punch: {
      // A jab every 0.8 s: fast out, slower back.
      const float cycle = std::fmod(t, 0.8f) / 0.8f;
      const float jab = cycle < 0.25f ? cycle / 0.25f : std::max(0.0f, 1 - (cycle - 0.25f) / 0.5f);
      bool any = false;
      each_descendant(root, [&](const SceneObject& c, const Limb& w, int) {
        if (!w.arm || w.side < 0) return;
        any = true;
        add(c, Vec3(0, 0, 0.35f * k * jab), about({1, 0, 0}, -20 * k * jab));
      });
      // A hand on its own jabs a short way: from where it is held it reaches the face, not through it.
      if (!any) add(root, Vec3(0, 0, 0.1f * k * jab), Quat(1, 0, 0, 0));
      break;
    }
    case Motion::Raise:
    case Motion::Lower: {
      // Up from rest, back down to rest after being up, else down below rest; eased over 0.8 s.
      const float travel = std::clamp(static_cast<float>(in_state) / 0.8f, 0.0f, 1.0f);
      const float eased = travel * travel * (3 - 2 * travel);
      float height = 0.18f * eased;
      if (motion == Motion::Lower) height = previous == Motion::Raise ? 0.18f * (1 - eased) : -0.12f * eased;
      add(root, Vec3(0, weight * height, 0), Quat(1, 0, 0, 0));
      break;
    }
    case Motion::Work: {
      // A tool at work: a fine fast buzz, and blades that snip.
      const float buzz = std::sin(kTwoPi * 14 * t);
      add(root, Vec3(0.004f * k * buzz, 0.003f * k * std::sin(kTwoPi * 11 * t), 0),
          about({0, 0, 1}, 3 * k * buzz));
      each_descendant(root, [&](const SceneObject& c, const Limb& w, int index) {
        if (w.blade) {
          float side = w.side;
          if (side == 0) side = index % 2 ? 1.0f : -1.0f;
          add(c, Vec3(0), about({0, 1, 0}, side * 14 * k * (0.5f + 0.5f * std::sin(kTwoPi * 3 * t))));
        } else if (w.finger) {
          add(c, Vec3(0), about({1, 0, 0}, -45 * k));  // a closed grip
        }
      });
      break;
    }
  }
}

}  // namespace app::media
