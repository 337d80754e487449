#include "media/SceneCollector.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "gameplay/Customer.h"
#include "media/GameViewReader.h"
#include "media/MeshLibrary.h"
#include "media/ParticleEmitter.h"
#include "platform/animation/StringHash.h"
#include "platform/engine/Engine.h"
#include "platform/log/Printable.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Mirror.h"
#include "platform/render/Outline.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiSystem.h"

namespace app::media {

using engine::Mat4;
using engine::Vec3;

namespace {

constexpr engine::Colour kNoMaterial{0.75f, 0.75f, 0.75f, 1};

PrimitiveShape shape_of(engine::RenderShape s) {
  switch (s) {
    case engine::RenderShape::Sphere:
      return PrimitiveShape::Sphere;
    case engine::RenderShape::Cylinder:
      return PrimitiveShape::Cylinder;
    case engine::RenderShape::Capsule:
      return PrimitiveShape::Capsule;
    case engine::RenderShape::Plane:
      return PrimitiveShape::Plane;
    case engine::RenderShape::Box:
    case engine::RenderShape::None:
      break;
  }
  return PrimitiveShape::Box;
}

/// The game leaves the last outline on while its aim ray meets nothing (so that looking back lights the
/// same one, and Pick stays offered): drawn, that glow would sit on a stand item while the player looks
/// at a wall. The glow follows the ring instead: it shows only while the aim ray meets something.
bool aim_meets_something(engine::Engine& engine) {
  const GameView view = read_game_view(engine);
  const engine::Camera* camera = view.aim_camera;
  if (!camera) return true;
  const engine::Transform& t = camera->transform();
  return engine.physics().raycast(t.position(), t.forward(), view.aim_reach).has_value();
}

// How far a worn mask is drawn over the hair it meets: curls and long hair stand this far off the skin.
constexpr float kMaskOverHair = 0.06f;

// A customer's mask (one of its `animalface`), which goes on over the hair.
bool worn_over_hair(const engine::SceneObject& o) {
  const engine::SceneObject* head = o.parent();
  const engine::SceneObject* root = head ? head->parent() : nullptr;
  const Customer* customer = root ? root->get_component<Customer>() : nullptr;
  if (!customer) return false;
  return std::any_of(customer->animalface.begin(), customer->animalface.end(),
                     [&](const auto& m) { return m.get() == &o; });
}

}  // namespace

void SceneCollector::collect(engine::Engine& engine, double now, float screen_height, DrawList& list) {
  list.clear();
  poser_.update(engine, now);
  work_.update(engine, now);
  grip_.update(engine);
  outlined_.clear();
  const float px_per_unit = screen_height / engine::UiSystem::kReferenceResolution.y;
  const bool glow = aim_meets_something(engine);
  engine.find_all(*engine::ClassRegistry::instance().of<engine::Outline>(), found_);
  for (engine::Component* c : found_) {
    const auto* outline = static_cast<const engine::Outline*>(c);
    if (!glow || !outline->is_active_and_enabled()) continue;
    const Outlined look{outline->colour, std::max(1.0f, outline->width * px_per_unit)};
    outline->renderers_into(registered_);
    for (const engine::Ref<engine::Renderer>& r : registered_)
      if (const engine::Renderer* renderer = r.get()) outline_one(renderer, look);
    // An outline nothing was registered with lights its own object, children included: what it was
    // attached to is what the player looks at.
    if (registered_.empty()) outline_subtree(outline->object(), look);
  }
  still_playing_.clear();
  for (const engine::SceneObject* root : engine.roots()) visit(engine, *root, Mat4(1.0f), now, list);
  playing_.swap(still_playing_);
  last_collect_ = now;
}

float SceneCollector::set_out(const engine::SceneObject& item, double now) {
  constexpr double kPause = 0.35, kGrow = 0.45;  // seconds
  StandItem& s = stand_[&item];
  // Missed by the last drawing while it had been drawn before: it just showed again.
  if (s.drawn >= 0 && s.drawn != last_collect_) s.set_out = now;
  s.drawn = now;
  const double t = std::clamp((now - s.set_out - kPause) / kGrow, 0.0, 1.0);
  return static_cast<float>(t * t * (3 - 2 * t));
}

void SceneCollector::outline_one(const void* renderer, const Outlined& look) {
  for (auto& [r, l] : outlined_)
    if (r == renderer) {
      l = look;
      return;
    }
  outlined_.emplace_back(renderer, look);
}

void SceneCollector::outline_subtree(const engine::SceneObject& o, const Outlined& look) {
  o.each_component<engine::Renderer>([&](const engine::Renderer* r) { outline_one(r, look); });
  for (std::size_t i = 0; i < o.child_count(); ++i)
    if (const engine::SceneObject* c = o.child(i)) outline_subtree(*c, look);
}

std::uint16_t SceneCollector::mesh_id(engine::Engine& engine, const std::string& name) {
  if (name.empty()) return 0;
  if (auto it = mesh_ids_.find(name); it != mesh_ids_.end()) return it->second;
  const std::uint16_t id = MeshLibrary::id_of(name);
  if (id == 0)
    engine.log().warning("no mesh named '" + engine::printable(name) + "': its object is drawn as its shape");
  mesh_ids_.emplace(name, id);
  return id;
}

void SceneCollector::collect_look(engine::Engine& engine, const engine::SceneObject& root,
                                  const Mat4& placement, const TargetLook& look, DrawList& list) {
  const engine::Transform& t = root.transform();
  const Mat4 own = glm::translate(Mat4(1.0f), t.local_position()) * glm::mat4_cast(t.local_rotation());
  root_of_look_ = &root;
  visit(engine, root, placement * glm::inverse(own), 0, list, &look);
  root_of_look_ = nullptr;
}

void SceneCollector::visit(engine::Engine& engine, const engine::SceneObject& o, const Mat4& parent,
                           double now, DrawList& list, const TargetLook* look) {
  if (o.rect()) return;  // UI objects are the canvas's
  // A picture shows its customer whether or not it is in the shop at the moment.
  if (look ? !look->shows(o) && &o != root_of_look_ : !o.active_in_hierarchy()) return;
  const engine::Transform& t = o.transform();
  Mat4 local = glm::translate(Mat4(1.0f), t.local_position()) * glm::mat4_cast(t.local_rotation());
  if (!look && &o == grip_.hand()) local = glm::inverse(parent) * grip_.hand_world();
  if (const PoseOffset* pose = look ? nullptr : poser_.offset(o))
    local = local * glm::translate(Mat4(1.0f), pose->translation) * glm::mat4_cast(pose->rotation);
  Mat4 world = parent * local * glm::scale(Mat4(1.0f), t.local_scale());
  if (!look && o.tag() == "Pick") {
    const float size = set_out(o, now);
    if (size <= 0) return;  // not set out yet
    world = world * glm::scale(Mat4(1.0f), Vec3(size));
  }

  o.each_component<engine::Renderer>([&](const engine::Renderer* r) {
    if (!(look ? r->enabled() : r->is_active_and_enabled()) || !r->visible ||
        r->shape == engine::RenderShape::None)
      return;
    DrawItem item;
    item.shape = shape_of(r->shape);
    item.mesh = mesh_id(engine, r->mesh);
    Vec3 size = r->size;
    if (item.mesh == 0 && item.shape == PrimitiveShape::Capsule) {
      // The mesh is one unit across; its height over its width keeps the caps round.
      const float across = std::max(std::max(std::abs(size.x), std::abs(size.z)), 1e-4f);
      item.capsule_height = std::max(1.0f, std::abs(size.y) / across);
      size.y = size.y / item.capsule_height;
    }
    item.model = world * glm::scale(Mat4(1.0f), size);
    if (worn_over_hair(o)) item.depth_pull = kMaskOverHair;
    const engine::Material* m = r->material_count() > 0 ? r->material_for_drawing(0) : nullptr;
    item.colour = m ? m->colour() : kNoMaterial;
    if (look) {
      // A picture shows the customer's own materials in its colours, whatever was sprayed on since.
      if (const engine::Colour* c =
              r->material_count() > 0 ? look->tint_of(r->materials()[0].get()) : nullptr)
        item.colour = *c;
      list.items.push_back(item);
      return;
    }
    if (const engine::Mirror* mirror = o.get_component<engine::Mirror>();
        mirror && mirror->is_active_and_enabled()) {
      item.mirror = true;
      item.mirror_resolution = mirror->resolution;
      item.colour = mirror->tint;
    }
    // Work in progress: hair cut shorter, a beard shaved off, hair combed flat.
    item.wear = work_.wear(o);
    item.untidiness = work_.untidiness(o);
    if (item.wear >= 0.999f) return;  // all gone under the skin
    for (const auto& [lit, outlined] : outlined_)
      if (lit == r) {
        item.outlined = true;
        item.outline_colour = outlined.colour;
        item.outline_pixels = outlined.pixels;
      }
    list.items.push_back(item);
  });

  o.each_component<engine::ParticleSystem>([&](const engine::ParticleSystem* ps) {
    if (look || !ps->is_active_and_enabled() || !ps->playing()) return;
    auto it = std::find_if(playing_.begin(), playing_.end(), [&](const Playing& p) { return p.key == ps; });
    const bool known = it != playing_.end() && it->system.get() == ps;
    const double since = known ? it->since : now;
    const ParticleLook particles = known ? it->look : ParticleEmitter::look_for(o.name());
    if (auto again = std::find_if(still_playing_.begin(), still_playing_.end(),
                                  [&](const Playing& p) { return p.key == ps; });
        again != still_playing_.end())
      *again = {ps, ps, since, particles};
    else
      still_playing_.push_back({ps, ps, since, particles});
    Emitter e;
    e.origin = Vec3(world[3]);
    const Vec3 forward = Vec3(world * glm::vec4(engine::kForward, 0));
    e.forward = glm::length(forward) > 1e-6f ? glm::normalize(forward) : engine::kForward;
    e.cone_degrees = ps->cone_angle;
    e.range = ps->range;
    e.colour = ps->start_colour;
    e.look = particles;
    if (e.look == ParticleLook::Clipping)
      if (const engine::Colour* hair = work_.hair_colour()) e.colour = *hair;  // what falls is what is cut
    e.seed = static_cast<std::uint32_t>(engine::string_hash(o.name()));
    ParticleEmitter::emit(e, now - since, list.particles);
  });

  for (std::size_t i = 0; i < o.child_count(); ++i)
    if (const engine::SceneObject* c = o.child(i)) visit(engine, *c, world, now, list, look);
}

}  // namespace app::media
