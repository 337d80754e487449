/*
 * Fills an engine with a small barber room and the canvas over it: furniture, a customer,
 * particles, music, a camera and samples of UI components. build first makes the materials, then
 * the solids that use them, then the effects and at last the canvas. The scene objects are created
 * in the engine, while materials_ owns the materials, so the DemoScene has to stay alive as long
 * as its renderers are drawn. A second build on the same engine would add everything again.
 */
#include "DemoScene.h"

#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Outline.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"

namespace app::desktop {

using engine::Colour;
using engine::SceneObject;
using engine::UiRect;
using engine::Vec2;
using engine::Vec3;

// Each material is held through its own pointer, so the returned reference stays valid when
// materials_ grows; build keeps several such references at once.
engine::Material& DemoScene::material(const std::string& name, const Colour& colour) {
  materials_.push_back(std::make_unique<engine::Material>(name, colour));
  return *materials_.back();
}

// The position is local to parent, or to the world when parent is null; shape has to be the number
// of a RenderShape, since it is cast back to one.
SceneObject& DemoScene::solid(engine::Engine& engine, const std::string& name, int shape, const Vec3& at,
                              const Vec3& size, engine::Material& m, SceneObject* parent) {
  SceneObject& o = engine.create_object(name, parent);
  o.transform().set_local_position(at);
  auto& r = o.add_component<engine::Renderer>();
  r.shape = static_cast<engine::RenderShape>(shape);
  r.size = size;
  r.set_materials({&m});
  return o;
}

void DemoScene::build(engine::Engine& engine) {
  using S = engine::RenderShape;
  auto box = static_cast<int>(S::Box), sphere = static_cast<int>(S::Sphere),
       cylinder = static_cast<int>(S::Cylinder), capsule = static_cast<int>(S::Capsule),
       plane = static_cast<int>(S::Plane);
  engine::Material& floor = material("Floor", {0.82f, 0.78f, 0.7f, 1});
  engine::Material& wall = material("Wall", {0.55f, 0.72f, 0.8f, 1});
  engine::Material& leather = material("Leather", {0.6f, 0.12f, 0.12f, 1});
  engine::Material& chrome = material("Chrome", {0.78f, 0.8f, 0.84f, 1});
  engine::Material& skin = material("Skin", {0.93f, 0.75f, 0.62f, 1});
  engine::Material& shirt = material("Shirt", {0.25f, 0.45f, 0.8f, 1});
  engine::Material& hair = material("Hair", {0.3f, 0.18f, 0.1f, 1});
  engine::Material& trousers = material("Trousers", {0.2f, 0.2f, 0.25f, 1});
  // The only material here with an alpha below 1, which makes the mirror see-through.
  engine::Material& glass = material("Mirror", {0.7f, 0.85f, 0.95f, 0.45f});

  // Floor and left wall are both centred on z 3 and 12 long, so they both run from z -3 to 9.
  solid(engine, "Floor", plane, {0, 0, 3}, {12, 1, 12}, floor);
  solid(engine, "BackWall", box, {0, 1.5f, 7}, {12, 3, 0.2f}, wall);
  solid(engine, "LeftWall", box, {-4, 1.5f, 3}, {0.2f, 3, 12}, wall);
  // The mirror's back face lies at 6.85 + 0.025 = 6.875, just before the wall's front face at 7 -
  // 0.1 = 6.9, so the two surfaces do not coincide and flicker.
  solid(engine, "Mirror", box, {0, 1.6f, 6.85f}, {2.2f, 1.2f, 0.05f}, glass);

  // The empty parent carries the position and the animation for its parts: the seat at {0, 0.6, 0}
  // ends up at {0.8, 0.6, 4}.
  SceneObject* chair = &engine.create_object("Chair");
  chair->transform().set_local_position({0.8f, 0, 4});
  solid(engine, "Base", cylinder, {0, 0.05f, 0}, {0.7f, 0.1f, 0.7f}, chrome, chair);
  solid(engine, "Post", cylinder, {0, 0.3f, 0}, {0.15f, 0.5f, 0.15f}, chrome, chair);
  solid(engine, "Seat", box, {0, 0.6f, 0}, {0.8f, 0.15f, 0.8f}, leather, chair);
  solid(engine, "Back", box, {0, 1.05f, 0.35f}, {0.8f, 0.8f, 0.12f}, leather, chair);
  auto& chair_motion = chair->add_component<engine::AnimationController>();
  chair_motion.states = {"Idle", "ChairUp", "ChairDown"};
  // The motions are keyed by state name, so each key has to repeat a name from states.
  chair_motion.motions = {{"Idle", engine::AnimationMotion::Idle},
                          {"ChairUp", engine::AnimationMotion::Raise},
                          {"ChairDown", engine::AnimationMotion::Lower}};
  engine::Outline& outline = chair->add_component<engine::Outline>();
  // This has to follow the calls that make the parts, because the loop adds only the renderers
  // that exist now.
  for (auto* r : chair->get_components_in_children<engine::Renderer>()) outline.add_renderer(*r);

  SceneObject* customer = &engine.create_object("Customer");
  customer->transform().set_local_position({-1.2f, 0, 4.5f});
  customer->transform().set_local_euler_angles({0, 90, 0});
  // The parts stack up from the floor: the legs reach 0.8, the body runs from 0.75 to 1.55 and the
  // head starts at 1.56.
  solid(engine, "Body", capsule, {0, 1.15f, 0}, {0.5f, 0.8f, 0.35f}, shirt, customer);
  solid(engine, "Head", sphere, {0, 1.75f, 0}, {0.34f, 0.38f, 0.34f}, skin, customer);
  solid(engine, "Hair", sphere, {0, 1.85f, 0.02f}, {0.36f, 0.22f, 0.36f}, hair, customer);
  solid(engine, "LeftLeg", capsule, {-0.12f, 0.4f, 0}, {0.16f, 0.8f, 0.16f}, trousers, customer);
  solid(engine, "RightLeg", capsule, {0.12f, 0.4f, 0}, {0.16f, 0.8f, 0.16f}, trousers, customer);
  solid(engine, "LeftArm", capsule, {-0.33f, 1.15f, 0}, {0.12f, 0.65f, 0.12f}, shirt, customer);
  solid(engine, "RightArm", capsule, {0.33f, 1.15f, 0}, {0.12f, 0.65f, 0.12f}, shirt, customer);
  auto& walk = customer->add_component<engine::AnimationController>();
  walk.states = {"Walk", "Sit", "Happy"};
  walk.motions = {{"Walk", engine::AnimationMotion::Walk},
                  {"Sit", engine::AnimationMotion::Sit},
                  {"Happy", engine::AnimationMotion::Cheer}};

  SceneObject& spray = engine.create_object("WaterSpray");
  spray.transform().set_local_position({1.6f, 1.3f, 3.6f});
  spray.transform().set_local_euler_angles({10, -60, 0});
  auto& water = spray.add_component<engine::ParticleSystem>();
  water.start_colour = {0.55f, 0.8f, 1, 0.8f};
  water.cone_angle = 12;
  water.range = 1.2f;
  SceneObject& confetti = engine.create_object("Confetti");
  confetti.transform().set_local_position({-0.5f, 0.2f, 5});
  confetti.transform().set_local_euler_angles({-80, 0, 0});
  auto& burst = confetti.add_component<engine::ParticleSystem>();
  burst.cone_angle = 30;
  burst.range = 1.2f;

  SceneObject& music = engine.create_object("Music");
  auto& source = music.add_component<engine::AudioSource>();
  source.set_clip({"music_loop"});
  source.loop = true;
  source.set_volume(0.5f);
  source.play();

  SceneObject* camera = &engine.create_object("Camera");
  camera->transform().set_local_position({0, 1.6f, 0.5f});
  camera->transform().set_local_euler_angles({8, 0, 0});
  camera->add_component<engine::Camera>();

  // The canvas.
  auto ui = [&](const std::string& name, UiRect::Anchor anchor, Vec2 offset, Vec2 size) -> SceneObject& {
    // Made without a parent, so the rectangle is placed on the screen itself; elements inside
    // another are created directly below.
    SceneObject& o = engine.create_object(name);
    o.set_rect(UiRect{anchor, offset, size});
    return o;
  };
  SceneObject& card = ui("TargetCard", UiRect::Anchor::TopLeft, {30, 30}, {300, 360});
  auto& card_bg = card.add_component<engine::UiImage>();
  card_bg.picture = {"panel"};
  card_bg.colour = {1, 1, 1, 0.9f};
  SceneObject& portrait = engine.create_object("Portrait", &card);
  portrait.set_rect(UiRect{UiRect::Anchor::Top, {0, 20}, {260, 260}});
  portrait.add_component<engine::UiImage>().picture = {"customer_blond_beard_glasses"};
  // In the 360 high card the portrait takes 20 to 280 from the top and the caption 285 to 345,
  // which leaves 5 between them.
  SceneObject& caption = engine.create_object("Caption", &card);
  caption.set_rect(UiRect{UiRect::Anchor::Bottom, {0, -15}, {280, 60}});
  auto& caption_text = caption.add_component<engine::UiText>();
  caption_text.text = "Target look";
  caption_text.font_size = 34;
  caption_text.colour = {0.15f, 0.15f, 0.2f, 1};
  caption_text.alignment = engine::UiText::Alignment::Centre;

  SceneObject& objective = ui("Objective", UiRect::Anchor::Top, {0, 30}, {1000, 90});
  auto& objective_text = objective.add_component<engine::UiText>();
  objective_text.text = "Give him a <size=52>short</size> cut and trim the beard";
  objective_text.font_size = 40;
  objective_text.alignment = engine::UiText::Alignment::Centre;

  SceneObject& progress_back = ui("ProgressBack", UiRect::Anchor::Top, {0, 130}, {800, 30});
  progress_back.add_component<engine::UiImage>().colour = {0, 0, 0, 0.45f};
  // Same rectangle as the backing and made after it, so the green fill lies on top and the dark
  // backing shows in the remaining 40 percent.
  SceneObject& progress = ui("Progress", UiRect::Anchor::Top, {0, 130}, {800, 30});
  auto& fill = progress.add_component<engine::UiImage>();
  fill.colour = {0.35f, 0.85f, 0.4f, 1};
  fill.filled = true;
  fill.set_fill_amount(0.6f);

  SceneObject* button = &ui("DoneButton", UiRect::Anchor::BottomRight, {-40, -40}, {300, 110});
  button->add_component<engine::UiButton>().colour = {0.95f, 0.6f, 0.15f, 1};
  SceneObject& label = engine.create_object("Label", button);
  auto& label_text = label.add_component<engine::UiText>();
  label_text.text = "Done!";
  label_text.font_size = 48;
  label_text.alignment = engine::UiText::Alignment::Centre;
  // The label lies over the button, so it has to let presses through to it.
  label_text.raycast_target = false;

  // The button below takes 40 to 150 from the bottom edge, so the slider at 180 keeps 30 clear.
  SceneObject& volume = ui("Volume", UiRect::Anchor::BottomRight, {-40, -180}, {300, 50});
  auto& slider = volume.add_component<engine::UiSlider>();
  slider.colour = {0.4f, 0.7f, 1, 1};
  slider.set_value(0.7f);

  SceneObject& stick = ui("Joystick", UiRect::Anchor::BottomLeft, {60, -60}, {260, 260});
  auto& joystick = stick.add_component<engine::Joystick>();
  joystick.colour = {1, 1, 1, 0.8f};
  // Stays within half the width of the 260 wide rectangle, which is 130.
  joystick.radius = 100;

  SceneObject& coins = ui("Coins", UiRect::Anchor::TopRight, {-30, 30}, {250, 80});
  SceneObject& coin_icon = engine.create_object("CoinIcon", &coins);
  coin_icon.set_rect(UiRect{UiRect::Anchor::Left, {0, 0}, {80, 80}});
  coin_icon.add_component<engine::UiImage>().picture = {"coin"};
  SceneObject& coin_text = engine.create_object("CoinText", &coins);
  // The icon covers 0 to 80 and the text 90 to 250 of the 250 wide parent, so the two do not
  // overlap.
  coin_text.set_rect(UiRect{UiRect::Anchor::Right, {0, 0}, {160, 80}});
  auto& coin_label = coin_text.add_component<engine::UiText>();
  coin_label.text = "1250";
  coin_label.font_size = 44;
  coin_label.colour = {1, 0.9f, 0.4f, 1};
}

}  // namespace app::desktop
