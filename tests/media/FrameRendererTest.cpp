// Whole frames drawn from engine components: a small scene built in code.
#include <gtest/gtest.h>

#include "../support/GlFixture.h"
#include "PixelColours.h"
#include "media/FrameCapture.h"
#include "media/FrameRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Outline.h"
#include "platform/render/Renderer.h"
#include "platform/services/AppServices.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSystem.h"

namespace app::media {
namespace {

using engine::Colour;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// Draws real frames into a hidden-size test window and reads the pixels back. A test places
// objects with coloured materials, draws a frame, and looks at the pixel where the engine's camera
// says a world point lands. Engine, renderer and clock are shared by the frames of one test, so
// later frames see what earlier ones left. The engine is never stepped here; only the drawing time
// moves on.
class FrameRendererTest : public GlFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first: the renderer's shaders need the header of the window it
    // provides.
    GlFixture::SetUp();
    std::string error;
    ASSERT_TRUE(renderer.init(window->shader_header(), error)) << error;
    SceneObject& cam = engine.create_object("Camera");
    cam.add_component<engine::Camera>();
    camera = &cam;
  }
  engine::Renderer& thing(const std::string& name, const Vec3& at, engine::Material& m,
                          engine::RenderShape shape = engine::RenderShape::Box) {
    SceneObject& o = engine.create_object(name);
    o.transform().set_local_position(at);
    auto& r = o.add_component<engine::Renderer>();
    r.shape = shape;
    // The renderer is given the material's address, so the material must outlive it; the fixture's
    // red and green do.
    r.set_materials({&m});
    return r;
  }
  Image frame() {
    engine.ui().set_screen_size({kWidth, kHeight});
    // Each call moves the time on by a sixtieth of a second, which is what spreads particles and
    // ends a shake over repeated frames.
    renderer.render(engine, {kWidth, kHeight}, time += 1.0 / 60);
    return capture_frame(kWidth, kHeight);
  }
  // Where a world point lands, by the engine camera's own projection.
  Vec2 screen_of(const Vec3& p) {
    Vec2 out;
    // The projection comes from the engine's camera, not from the renderer under test, so a
    // mirrored or shifted picture fails. A point the camera can't project fails the test too.
    EXPECT_TRUE(camera->get_component<engine::Camera>()->world_to_screen(p, {kWidth, kHeight}, out));
    return out;
  }
  static Rgba at(const Image& im, Vec2 p) { return im.at(static_cast<int>(p.x), static_cast<int>(p.y)); }

  FrameRenderer renderer;
  engine::Engine engine;
  SceneObject* camera = nullptr;
  engine::Material red{"Red", {0.9f, 0.1f, 0.1f, 1}};
  engine::Material green{"Green", {0.1f, 0.9f, 0.1f, 1}};
  double time = 0;
};

TEST_F(FrameRendererTest, ObjectsAppearInTheirMaterialColourWherePlusXIsOnTheRight) {
  thing("Right", {1.5f, 0, 5}, red);
  thing("Left", {-1.5f, 0, 5}, green, engine::RenderShape::Sphere);
  const Image im = frame();
  const Vec2 right = screen_of({1.5f, 0, 5}), left = screen_of({-1.5f, 0, 5});
  // Checks the projection itself first: if the camera put +X on the left, the colour checks could
  // agree with a mirrored picture.
  ASSERT_GT(right.x, kWidth / 2);
  EXPECT_TRUE(reddish(at(im, right)));
  EXPECT_TRUE(greenish(at(im, left)));
  // Turning the camera right (yaw +90) looks along +X: the red box is now ahead, the green one behind.
  camera->transform().set_position({0, 0, 5});
  // From {0, 0, 5} looking along +X, the red box at x 1.5 is straight ahead and so fills the
  // middle pixel.
  camera->transform().set_local_euler_angles({0, 90, 0});
  const Image turned = frame();
  EXPECT_TRUE(reddish(at(turned, {kWidth / 2.0f, kHeight / 2.0f})));
}

TEST_F(FrameRendererTest, OwnMaterialCopiesAreDrawnInsteadOfTheSharedOne) {
  engine::Renderer& r = thing("Box", {0, 0, 4}, red);
  const Vec2 centre{kWidth / 2.0f, kHeight / 2.0f};
  EXPECT_TRUE(reddish(at(frame(), centre)));
  // Asking for its own materials gives this renderer a copy, so the shared red must still be red
  // afterwards.
  r.own_materials()[0]->set_colour({0.1f, 0.9f, 0.1f, 1});
  EXPECT_TRUE(greenish(at(frame(), centre)));
  EXPECT_EQ(red.colour(), (Colour{0.9f, 0.1f, 0.1f, 1}));
  // Hidden, disabled, shapeless and inactive renderers draw nothing.
  const std::vector<std::function<void(bool)>> hide = {
      [&](bool h) { r.visible = !h; }, [&](bool h) { r.set_enabled(!h); },
      [&](bool h) { r.shape = h ? engine::RenderShape::None : engine::RenderShape::Box; },
      [&](bool h) { r.object().set_active(!h); }};
  // Each way of hiding is undone and the box seen again before the next, so no case passes because
  // an earlier one left it hidden.
  for (std::size_t i = 0; i < hide.size(); ++i) {
    hide[i](true);
    EXPECT_FALSE(greenish(at(frame(), centre))) << i;
    hide[i](false);
    EXPECT_TRUE(greenish(at(frame(), centre))) << i;
  }
}

TEST_F(FrameRendererTest, AnOutlineWhileOnDrawsAClearRimAroundItsRegisteredRenderers) {
  engine::Renderer& box = thing("Box", {0, 0, 5}, red);
  engine::Renderer& other = thing("Other", {1.5f, 0, 5}, red);
  // The child keeps its world place at {1.5, 0, 5} when it gets a parent; the rim points below
  // count on that.
  other.object().set_parent(&box.object());
  auto& outline = box.object().add_component<engine::Outline>();
  outline.colour = {1, 1, 1, 1};
  outline.width = 30;  // reference pixels: 5 pixels at this height
  // The box's near face is at z 4.5 and ends at x 0.5. Three pixels right of that edge is off the
  // box but inside the 5 pixel rim.
  const Vec2 box_rim = screen_of({0.5f, 0, 4.5f}) + Vec2(3, 0);
  const Vec2 other_rim = screen_of({2.0f, 0, 4.5f}) + Vec2(3, 0);
  auto white = [](Rgba p) { return p.r > 240 && p.g > 240 && p.b > 240; };
  // Nothing registered: the outline lights what it is attached to, children included.
  EXPECT_TRUE(white(at(frame(), box_rim)));
  EXPECT_TRUE(white(at(frame(), other_rim)));
  // Registered renderers: only those.
  outline.add_renderer(other);
  // One registered renderer replaces the default: the outline's own object loses its rim, though
  // it carries the component.
  EXPECT_FALSE(white(at(frame(), box_rim)));
  EXPECT_TRUE(white(at(frame(), other_rim)));
  outline.add_renderer(box);
  EXPECT_TRUE(white(at(frame(), box_rim)));
  // The rim must stay outside the shape and leave its face red.
  EXPECT_TRUE(reddish(at(frame(), {kWidth / 2.0f, kHeight / 2.0f})));
  outline.set_enabled(false);
  EXPECT_FALSE(white(at(frame(), box_rim)));
  EXPECT_FALSE(white(at(frame(), other_rim)));
}

TEST_F(FrameRendererTest, APlayingParticleSystemSpraysItsColourAlongItsForwardAxis) {
  SceneObject& nozzle = engine.create_object("Spray");
  nozzle.transform().set_local_position({-1, 0, 4});
  // The nozzle at x -1 with a range of 2 sprays across the middle of the screen, so green in the
  // right half shows that particles travel along the forward axis.
  nozzle.transform().set_local_euler_angles({0, 90, 0});  // spraying towards +X
  auto& ps = nozzle.add_component<engine::ParticleSystem>();
  ps.start_colour = {0, 1, 0, 1};
  ps.range = 2;
  ps.cone_angle = 5;
  auto count_green = [&](const Image& im, bool right_half) {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = right_half ? kWidth / 2 : 0; x < (right_half ? kWidth : kWidth / 2); ++x)
        n += greenish(im.at(x, y)) ? 1 : 0;
    return n;
  };
  // Half a second of drawing time, so that particles have been emitted and have spread before they
  // are counted.
  for (int i = 0; i < 30; ++i) frame();
  const Image im = frame();
  EXPECT_GT(count_green(im, true), 30);
  EXPECT_GT(renderer.last_draw_list().particles.size(), 10u);
  // Stopping also clears particles already in flight: the very next frame has none, on screen or
  // in the draw list.
  ps.stop();
  EXPECT_EQ(count_green(frame(), true), 0);
  EXPECT_TRUE(renderer.last_draw_list().particles.empty());
}

TEST_F(FrameRendererTest, TheUiIsDrawnOverTheSceneAndAVibrationShakesTheCamera) {
  thing("Box", {0, 0, 5}, red);
  SceneObject& b = engine.create_object("Button");
  // Centred and 200 units square, the button covers the middle pixel, where the red box would
  // otherwise show.
  b.set_rect({engine::UiRect::Anchor::Centre, {0, 0}, {200, 200}});
  b.add_component<engine::UiButton>().colour = {0, 0, 1, 1};
  const Image im = frame();
  // An exact match, unlike the loose colour tests for the scene: the button's blue reaches the
  // screen unlit and unblended.
  EXPECT_EQ(at(im, {kWidth / 2.0f, kHeight / 2.0f}), (Rgba{0, 0, 255, 255}));
  b.set_active(false);

  // The comma draws a frame first and then reads the view that frame used.
  const engine::Mat4 still = (frame(), renderer.last_view().view);
  engine.app().vibrate();
  frame();
  const engine::Mat4 shaken = (frame(), renderer.last_view().view);
  EXPECT_NE(still, shaken);
  // Forty frames are two thirds of a second, by which time the shake is over. The view must equal
  // the still one exactly, so no drift is left behind.
  for (int i = 0; i < 40; ++i) frame();
  EXPECT_EQ(renderer.last_view().view, still);
}

// The same drawing code on the other kind of context.
TEST(ContextTest, BothContextKindsBuildTheShadersAndDrawTheSameScene) {
  // The captured images are kept outside the loop because each window, with its context, is gone
  // at the end of its turn.
  std::vector<Image> frames;
  for (const bool es : {true, false}) {
    SCOPED_TRACE(es);
    desktop::WindowSettings settings;
    settings.width = 160;
    settings.height = 120;
    settings.hidden = true;
    settings.try_es = es;
    desktop::DesktopWindow window(settings);
    ASSERT_TRUE(window.ok()) << window.error();
    // The kind of context must be the one asked for, or the comparison below could set one kind
    // against itself.
    EXPECT_EQ(window.is_es(), es);
    // A search that may only match at position 0, so this tests how the header begins.
    EXPECT_EQ(window.shader_header().rfind(es ? "#version 300 es" : "#version 330 core", 0), 0u);
    // Declared after the window, so it is destroyed before it, while the context still exists.
    FrameRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.init(window.shader_header(), error)) << error;
    engine::Engine engine;
    engine.create_object("Camera").add_component<engine::Camera>();
    engine::Material red{"Red", {0.9f, 0.1f, 0.1f, 1}};
    engine::SceneObject& box = engine.create_object("Box");
    box.transform().set_local_position({0, 0, 3});
    box.add_component<engine::Renderer>().set_materials({&red});
    engine.ui().set_screen_size({160, 120});
    renderer.render(engine, {160, 120}, 0);
    frames.push_back(capture_frame(160, 120));
    EXPECT_TRUE(reddish(frames.back().at(80, 60)));
  }
  ASSERT_EQ(frames.size(), 2u);
  int differing = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) {
      const Rgba a = frames[0].at(x, y), b = frames[1].at(x, y);
      // A pixel differs when any colour channel is more than 3 apart. Under 40 of the 19200 pixels
      // may, which leaves room for small differences in rasterising between the contexts.
      differing += std::abs(a.r - b.r) > 3 || std::abs(a.g - b.g) > 3 || std::abs(a.b - b.b) > 3 ? 1 : 0;
    }
  EXPECT_LT(differing, 40);
}

}  // namespace
}  // namespace app::media
