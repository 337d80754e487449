#pragma once
// One frame of the game in a window, the same for every windowed front end and
// stepped as the headless runner steps it: the surface's size read, what the
// player did fed into the engine, the screen size set, step(seconds); then the
// frame's sounds, the pointer, and the drawing with the shared renderer.
//
// A front end hands over only what is its own, through a FrameHost: its
// surface, its input, its pointer and its help line. It keeps its clock (the
// seconds it passes to each frame), its sound output (fed from mixer()), and
// what comes after the drawing (presenting the frame, a screenshot, storage).
#include <string>

#include "media/AudioBridge.h"
#include "media/FrameRenderer.h"
#include "media/Mixer.h"
#include "media/SoundLibrary.h"
#include "platform/base/Math.h"

namespace engine {
class Engine;
}

namespace app::window {

/// What a front end supplies to each frame the FrameDriver runs.
class FrameHost {
 public:
  virtual ~FrameHost() = default;
  /// The drawing surface's size in pixels for this frame (a page fits its canvas to the page here).
  virtual engine::Vec2 screen_size() = 0;
  /// Feeds what the player did since the last frame into the engine, mapped onto `screen`; false when the
  /// player asked to leave. A front end told of input as it happens has nothing to do here.
  virtual bool take_input(engine::Engine& /*engine*/, engine::Vec2 /*screen*/) { return true; }
  /// Mouse look and the cursor follow what the step left (a menu opened, an ad over the app).
  virtual void update_pointer(engine::Engine& engine) = 0;
  /// Whether buttons show the keys that press them (not to a player on a touch screen).
  virtual bool show_shortcuts() const { return true; }
  /// Framebuffer pixels per screen pixel (a page draws fewer on a phone that cannot fill its screen).
  virtual float pixel_scale() const { return 1; }
  /// Screen pixels per point (a page's CSS pixel), as of the last screen_size(): the UI's smallest unit.
  virtual float pixels_per_point() const { return 1; }
  /// The line of help for the player over the UI, if any, as the pointer stands after update_pointer().
  virtual std::string hint(engine::Engine& engine) const = 0;
};

/// Runs the frames of a windowed front end: the engine's step, its sounds and its drawing, in one order.
class FrameDriver {
 public:
  /// Takes the front end's pieces from `host`, which outlives the driver.
  explicit FrameDriver(FrameHost& host) : host_(host) {}

  /// What draws the frames: the front end init()s it once its GL context exists (tests read what was drawn).
  media::FrameRenderer& renderer() { return renderer_; }
  /// What the front end's sound output plays.
  media::Mixer& mixer() { return mixer_; }

  /// One frame of play lasting `seconds`: input, step, sounds, pointer, drawing. False when the player or
  /// the game has ended the run; that frame is drawn all the same, so that it can be shown or kept.
  bool frame(engine::Engine& engine, double seconds);
  /// Draws the engine's current frame without stepping it or reading the player (a driver other than the
  /// front end steps it), its clock and sounds moved on by `seconds`.
  void draw(engine::Engine& engine, double seconds);
  /// Stops every sound for good and forgets the engine's sources: the run is over.
  void stop_sound();

 private:
  /// Moves the drawing clock on by a frame of `seconds`, bounded as the engine bounds its frames.
  void advance_clock(double seconds);
  /// Draws the frame with the host's drawing settings.
  void render(engine::Engine& engine, engine::Vec2 screen, const std::string& hint);

  FrameHost& host_;
  media::FrameRenderer renderer_;
  media::Mixer mixer_;
  media::SoundLibrary sounds_;
  media::AudioBridge bridge_{mixer_, sounds_};
  double now_ = 0;  // the drawing clock: the sum of the frame times run, each bounded as the engine's
};

}  // namespace app::window
