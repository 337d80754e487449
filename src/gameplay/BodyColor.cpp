/*
 * Recolours an object when particles from something tagged "spray" hit it. The renderer is looked
 * up on the first frame and kept, and a hit copies the particle system's start colour onto the
 * first of the renderer's own materials.
 */
#include "gameplay/BodyColor.h"

#include "platform/engine/Engine.h"
#include "platform/log/Printable.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/render/Renderer.h"

void BodyColor::describe(engine::ClassBuilder<BodyColor>& c) {
  c.state("customerRenderer", &BodyColor::customerRenderer);
}

void BodyColor::on_first_frame() {
  customerRenderer = object().get_component<engine::Renderer>();
}

void BodyColor::on_particle_hit(engine::SceneObject& other) {
  if (other.tag() != "spray") return;
  engine().log().info("Spray");
  auto* particles = other.get_component<engine::ParticleSystem>();
  if (!particles) return;
  engine().log().info("Spray1");
  engine::Renderer* renderer = customerRenderer.get();
  if (!renderer) {
    engine().log().error("BodyColor on '" + engine::printable(object().name()) + "': no renderer to colour");
    return;
  }
  // The renderer takes its own copies the first time: from then on it no longer follows the shared materials.
  auto& own = renderer->own_materials();
  // Only the first slot is coloured, so an empty list and an empty first slot both stop here,
  // before own[0] is dereferenced.
  if (own.empty() || !own[0]) {
    engine().log().error("BodyColor on '" + engine::printable(object().name()) +
                         "': the renderer has no material");
    return;
  }
  own[0]->set_colour(particles->start_colour);
}
