/*
 * Turns a tap on the object named "Finish" into the shop's completion check and then rebinds that
 * object's animation controller; taps on other objects do nothing.
 */
#include "gameplay/MouseClick.h"

#include "gameplay/ShaveSystem.h"
#include "platform/animation/AnimationController.h"
#include "platform/engine/Engine.h"

void MouseClick::describe(engine::ClassBuilder<MouseClick>& c) {
  c.state("shaveSystem", &MouseClick::shaveSystem);
}

void MouseClick::on_enable() {
  engine().find_partners(shaveSystem);
}

void MouseClick::on_tap() {
  if (object().name() != "Finish") return;
  if (shaveSystem) shaveSystem->CheckMissionComplete();
  if (auto* anim = object().get_component<engine::AnimationController>()) anim->rebind();
}
