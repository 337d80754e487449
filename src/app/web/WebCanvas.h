#pragma once
// The page's canvas and its WebGL 2 context: the browser's counterpart of the
// desktop window. The canvas fills the page (its style does that); its
// drawing buffer follows the size the page gives it, in device pixels, so the
// frame is sharp on a phone's screen in either orientation, or in fewer pixels
// when the phone cannot draw that many 60 times a second (set_draw_ratio).
#include <string>

#include "platform/base/Math.h"

namespace app::web {

class WebCanvas {
 public:
  /// Device pixels per CSS pixel are capped here: a phone's 3x screen would cost more than twice the
  /// pixels of 2x for a picture that looks the same at arm's length.
  static constexpr double kMaxPixelRatio = 2.0;

  /// Makes the WebGL 2 context on the canvas `selector` ("#canvas") and loads its GL functions.
  explicit WebCanvas(std::string selector);
  ~WebCanvas();
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  /// The context exists and has every GL function the front end uses.
  bool ok() const { return context_ > 0; }
  /// Why not.
  const std::string& error() const { return error_; }
  /// "WebGL 2.0 (OpenGL ES 3.0 Chromium) / ...", for the log.
  std::string describe() const;
  const std::string& selector() const { return selector_; }

  /// Sets the drawing buffer to the canvas's size on the page now; returns the screen's size in device
  /// pixels, which the game lays out, hits and draws at (the buffer may hold fewer: buffer_scale()).
  engine::Vec2 fit_to_page();
  /// The screen's size in device pixels, as of the last fit.
  const engine::Vec2& size() const { return size_; }
  /// The drawing buffer's size, as of the last fit.
  const engine::Vec2& buffer_size() const { return buffer_; }
  /// Drawing-buffer pixels per device pixel, as of the last fit (1, or less on a phone drawing fewer).
  float buffer_scale() const { return size_.x > 0 ? buffer_.x / size_.x : 1.0f; }
  /// Device pixels per CSS pixel, as of the last fit (events come in CSS pixels).
  double pixel_ratio() const { return ratio_; }
  /// Draws at most `ratio` buffer pixels per CSS pixel from the next fit on (the frame rate picks it:
  /// DrawScale); never more than the screen's own.
  void set_draw_ratio(double ratio) { draw_ratio_ = ratio; }

 private:
  std::string selector_;
  int context_ = 0;
  engine::Vec2 size_{0, 0};
  engine::Vec2 buffer_{0, 0};
  double ratio_ = 1;
  double draw_ratio_ = kMaxPixelRatio;
  std::string error_;
};

}  // namespace app::web
