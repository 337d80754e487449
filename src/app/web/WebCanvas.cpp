/*
 * Creates a WebGL 2 context for a canvas selector, loads the GL functions and keeps the canvas's
 * drawing buffer matched to its place on the page. When either of the first two steps fails,
 * context_ stays 0 and error_ holds the reason that describe() then returns. Each fit_to_page()
 * refreshes ratio_, size_ and buffer_ together.
 */
#include "app/web/WebCanvas.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "media/Gl.h"

namespace app::web {

WebCanvas::WebCanvas(std::string selector) : selector_(std::move(selector)) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_TRUE;  // the outlines are drawn through the stencil
  attributes.antialias = EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  attributes.failIfMajorPerformanceCaveat = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(selector_.c_str(), &attributes);
  if (context <= 0) {
    error_ = "the browser gives no WebGL 2 context (error " + std::to_string(static_cast<int>(context)) + ")";
    return;
  }
  emscripten_webgl_make_context_current(context);
  const char* missing = nullptr;
  if (!media::gl().load(&emscripten_webgl_get_proc_address, &missing)) {
    error_ = std::string("the WebGL 2 context lacks ") + missing;
    // context_ is still 0 here, so the destructor would not free this context.
    emscripten_webgl_destroy_context(context);
    return;
  }
  context_ = static_cast<int>(context);
  fit_to_page();
}

WebCanvas::~WebCanvas() {
  if (context_ > 0) emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

std::string WebCanvas::describe() const {
  return ok() ? media::describe_context() : error_;
}

engine::Vec2 WebCanvas::fit_to_page() {
  double css_width = 0, css_height = 0;
  emscripten_get_element_css_size(selector_.c_str(), &css_width, &css_height);
  ratio_ = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
  // ratio_ is at least 1, so the clamp's bounds are in order. With 390 CSS pixels, a screen ratio
  // of 3 and a draw ratio of 1.5, ratio_ is 2, size_.x is 780 and the buffer is 585 wide.
  const double drawn = std::clamp(draw_ratio_, 1.0, ratio_);
  // A hidden or collapsed canvas still gets a drawing buffer the renderer can use.
  const auto pixels = [](double css, double ratio) {
    return std::max(1, static_cast<int>(std::lround(css * ratio)));
  };
  size_ = {static_cast<float>(pixels(css_width, ratio_)), static_cast<float>(pixels(css_height, ratio_))};
  const int width = pixels(css_width, drawn), height = pixels(css_height, drawn);
  // Setting a canvas's size clears it even when the numbers are the same, so an unchanged fit
  // leaves it alone.
  if (width != static_cast<int>(buffer_.x) || height != static_cast<int>(buffer_.y)) {
    emscripten_set_canvas_element_size(selector_.c_str(), width, height);
    buffer_ = {static_cast<float>(width), static_cast<float>(height)};
  }
  return size_;
}

}  // namespace app::web
