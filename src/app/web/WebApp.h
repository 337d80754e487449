#pragma once
// The browser front end: the game in a page. The shared frame driver
// (app/window/FrameDriver.h) runs its frames as it runs the desktop's, once per
// animation frame of the browser, as a step that returns to the browser; the
// page's own pieces are the canvas fitted to the page, input told as it
// happens, Web Audio, and after the drawing the data directory's changes handed
// to the browser's storage, the phone's vibration and the drawing resolution
// fitted to the frame rate.
#include <string>

#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "app/web/WebAudio.h"
#include "app/web/WebCanvas.h"
#include "app/web/WebInput.h"
#include "app/window/FrameDriver.h"
#include "media/DrawScale.h"

namespace app::web {

class WebApp : private window::FrameHost {
 public:
  /// The data directory inside the page's file system, kept in IndexedDB.
  static constexpr const char* kDataDir = "/data";
  /// The page's own settings over the shared ones (WebMain.cpp).
  static constexpr const char* kPageSettings = "/config/web-settings.json";

  /// Makes the canvas's context, the renderer and the sound; see ok().
  explicit WebApp(AppOptions options);
  /// The canvas and renderer work (sound may be missing: then the game is silent).
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

  /// Starts the game at build index 0 on the data directory as the storage left it; false with `error`.
  bool launch(std::string& error);
  /// One animation frame: the step, the sounds, the drawing, the storage. False once the game has ended.
  bool frame(double now_ms);
  /// The page went to the background (hidden tab, locked phone, a frozen or closing page) or came back: the
  /// app's pause callbacks run and the store is committed, the sound is held, and the page's storage
  /// written. The page stops asking for frames meanwhile (WebMain.cpp).
  void set_hidden(bool hidden);
  bool hidden() const { return hidden_; }
  /// Stops the game for good, as a quit does, its store committed: another tab has taken the save over.
  void end();
  /// The game has ended (a quit, or end()).
  bool ended() const { return ended_; }

  /// The running game, or nullptr before launch.
  engine::Engine* engine() const { return session_.engine(); }
  const WebCanvas& canvas() const { return canvas_; }
  /// Frames a second over the last whole second drawn.
  double frame_rate() const { return frame_rate_; }
  /// Frames drawn since launch.
  std::uint64_t frames() const { return frames_; }
  /// Milliseconds the page itself spent in each frame (the step, the sounds and the drawing calls, not the
  /// browser's rasterising), on average over the last whole second.
  double frame_work_ms() const { return frame_work_ms_; }
  bool sound_playing() const { return audio_.playing(); }

 private:
  /// The screen's size in device pixels, the canvas's buffer fitted to the page first.
  engine::Vec2 screen_size() override;
  /// Mouse look follows the game and the page, and the pointer lock follows it.
  void update_pointer(engine::Engine& engine) override;
  /// Keys are shown to a player with a mouse and keyboard, not to one on a touch screen.
  bool show_shortcuts() const override;
  /// Drawing-buffer pixels per device pixel (fewer on a phone that cannot draw them all).
  float pixel_scale() const override;
  /// Device pixels per CSS pixel, as the canvas was fitted.
  float pixels_per_point() const override;
  /// The input's help line.
  std::string hint(engine::Engine& engine) const override;

  GameSession session_;
  WebCanvas canvas_;
  window::FrameDriver driver_{*this};  // after the canvas: its renderer goes before the GL context
  WebAudio audio_{driver_.mixer()};
  WebInput input_;
  media::DrawScale draw_scale_{WebCanvas::kMaxPixelRatio};
  int vibrations_seen_ = 0;
  bool ok_ = false;
  bool ended_ = false;
  bool hidden_ = false;
  std::string error_;
  double last_ms_ = -1;  // the last frame's time, -1 when the next frame starts afresh
  std::uint64_t frames_ = 0;
  double rate_start_ms_ = -1;
  std::uint64_t rate_frames_ = 0;
  double frame_rate_ = 0;
  double rate_work_ms_ = 0;  // work summed over the second being counted
  double frame_work_ms_ = 0;
};

}  // namespace app::web
