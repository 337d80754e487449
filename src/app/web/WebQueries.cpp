/*
 * Lets the page's JavaScript ask about the running game and get JSON back. A call on
 * window.barbershop passes a question number and text to barber_inspect(), which picks the
 * WebQueries method, keeps its reply in the shared answer string and returns a pointer that the
 * script parses at once. Places on the screen go out in CSS pixels, and hit() takes them the same
 * way, so a point from find() can be handed straight to it. Until install() has run there is no
 * app to ask.
 */
#include "app/web/WebQueries.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/script/ScriptReference.h"
#include "app/web/WebApp.h"
#include "app/web/WebStorage.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AppServices.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace app::web {

// clang-format off
EM_JS(void, barber_inspector_install, (), {
  var ask = function(what, text) {
    // lengthBytesUTF8 leaves out the closing zero byte, which stringToUTF8 also writes.
    var size = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    // UTF8ToString copies the reply, so the next question may overwrite it; the question's buffer
    // can go too, since barber_inspect() keeps its own copy.
    var reply = UTF8ToString(_barber_inspect(what, buffer));
    _free(buffer);
    return JSON.parse(reply);
  };
  window.barbershop = {
    find : function(reference) { return ask(0, String(reference)); },
    state : function() { return ask(1, ""); },
    hit : function(x, y) { return ask(2, x + " " + y); }
  };
});
// clang-format on

namespace {

// Not owned: the app given to install() must live as long as the page may ask.
WebApp* inspected = nullptr;
std::string answer;  // kept until the page has read it

double rounded(double v) {
  return std::round(v * 10.0) / 10.0;
}

}  // namespace

void WebQueries::install(WebApp& app) {
  inspected = &app;
  barber_inspector_install();
}

// The reply takes one of two shapes: "found" false with a "why", or "found" true with what is
// known of the object. An object with a UI rect gets "rect"; another is measured through the main
// camera, and without a camera it has no position at all.
std::string WebQueries::find(WebApp& app, const std::string& reference) {
  nlohmann::json out = nlohmann::json::object();
  engine::Engine* engine = app.engine();
  if (!engine) {
    out["found"] = false;
    out["why"] = "the game has not started";
    return out.dump();
  }
  const ScriptReference::Result r = ScriptReference::resolve(*engine, reference);
  // A reference can resolve to something other than an object, so Found alone is not enough; that
  // case gets its own reason below.
  engine::SceneObject* o = r.status == ScriptReference::Status::Found ? r.target.as_object() : nullptr;
  out["found"] = o != nullptr;
  if (!o) {
    out["why"] = r.status == ScriptReference::Status::Found ? reference + " names no object" : r.message;
    return out.dump();
  }
  out["active"] = o->active_in_hierarchy();
  out["path"] = o->path();
  // Device pixels to CSS pixels: at a ratio of 2, 780 becomes 390.
  const double css = 1.0 / app.canvas().pixel_ratio();
  if (o->rect()) {
    const engine::UiSystem::ScreenRect rect = engine->ui().screen_rect(*o);
    out["rect"] = {rounded(rect.min.x * css), rounded(rect.min.y * css), rounded(rect.size.x * css),
                   rounded(rect.size.y * css)};
  } else if (engine::Camera* camera = engine->main_camera()) {
    const engine::Vec3 centre = ScriptReference::centre_of(*o);
    const engine::Vec2 screen = engine->ui().screen_size();
    engine::Vec2 point;
    const bool in_front = camera->world_to_screen(centre, screen, point);
    if (in_front) out["point"] = {rounded(point.x * css), rounded(point.y * css)};
    // Where its collider shows on the screen: the box round its corners, when all are in front.
    if (const auto* collider = o->get_component<engine::Collider>()) {
      const auto b = collider->world_bounds();
      // Starts inside out, so that the first corner sets both ends.
      engine::Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
      bool all_in_front = true;
      for (int corner = 0; corner < 8 && all_in_front; ++corner) {
        // Each bit of the number picks the low or high end of one axis: corner 5 (binary 101) is
        // max x, min y, max z.
        const engine::Vec3 c{corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y,
                             corner & 4 ? b.max.z : b.min.z};
        engine::Vec2 p;
        // One corner behind the camera ends the loop and leaves "box" out, as such a corner has no
        // usable place on the screen.
        all_in_front = camera->world_to_screen(c, screen, p);
        low = glm::min(low, p);
        high = glm::max(high, p);
      }
      if (all_in_front)
        out["box"] = {rounded(low.x * css), rounded(low.y * css), rounded((high.x - low.x) * css),
                      rounded((high.y - low.y) * css)};
    }
    // Compared in device pixels, before the change to CSS. The right and bottom edges are outside,
    // and point is read only when the centre is in front. Whether something hides the object is
    // not tested.
    out["on_screen"] = in_front && point.x >= 0 && point.y >= 0 && point.x < screen.x && point.y < screen.y;
    const engine::Transform& eye = camera->transform();
    const engine::Vec3 to = centre - eye.position();
    out["distance"] = rounded(glm::length(to) * 100.0) / 100.0;
    // How far the view must turn to face it: right and down are positive, as a drag turns them.
    const engine::Vec3 local = glm::inverse(eye.rotation()) * to;
    // In the eye's own axes z points ahead, so local (1, 0, 1) gives 45 and something straight
    // behind gives 180.
    out["bearing"] = rounded(glm::degrees(std::atan2(local.x, local.z)));
    // Measured against the level distance, whatever the bearing: local (3, -5, 4) is 5 away on the
    // level and 5 down, so 45.
    out["elevation"] = rounded(glm::degrees(std::atan2(-local.y, std::hypot(local.x, local.z))));
  }
  if (const auto* text = o->get_component<engine::UiText>()) out["text"] = text->text;
  // Bytes that are not valid UTF-8 become the replacement character; by default dump() would throw
  // on them.
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Both keys are in every reply, null where nothing was reached. The ray is cast only when no UI
// element lies at the point, so at most one of them holds a path.
std::string WebQueries::hit(WebApp& app, double x, double y) {
  nlohmann::json out = nlohmann::json::object();
  engine::Engine* engine = app.engine();
  const double ratio = app.canvas().pixel_ratio();
  const engine::Vec2 point{static_cast<float>(x * ratio), static_cast<float>(y * ratio)};
  const engine::UiElement* element = engine ? engine->ui().element_at(point) : nullptr;
  out["ui"] = element ? nlohmann::json(element->object().path()) : nlohmann::json();
  // What a tap there would reach in the shop when no control takes it, as the engine's tap casts.
  nlohmann::json thing;
  if (engine && !element) {
    if (engine::Camera* camera = engine->main_camera()) {
      const engine::Camera::Ray ray = camera->screen_ray(point, engine->ui().screen_size());
      if (const auto reached = engine->physics().raycast(ray.origin, ray.direction, camera->far_clip))
        thing = reached->object().path();
    }
  }
  out["object"] = thing;
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Works without an engine too: the scene is then empty, and the ad, the smallest sizes and the
// view are left out.
std::string WebQueries::state(WebApp& app) {
  nlohmann::json out = nlohmann::json::object();
  engine::Engine* engine = app.engine();
  out["scene"] = engine ? engine->scenes().active_scene() : "";
  out["fps"] = rounded(app.frame_rate());
  out["frame_work_ms"] = rounded(app.frame_work_ms());
  out["frames"] = app.frames();
  // Unlike the sizes further down, "size" is in device pixels and "drawn" in buffer pixels.
  out["size"] = {app.canvas().size().x, app.canvas().size().y};
  out["pixel_ratio"] = app.canvas().pixel_ratio();
  out["drawn"] = {app.canvas().buffer_size().x, app.canvas().buffer_size().y};
  out["sound"] = app.sound_playing();
  out["stored"] = WebStorage::settled();
  out["storage_failing"] = WebStorage::failing();
  out["hidden"] = app.hidden();
  // The full-screen ad on top, if any, and how long it has shown.
  const engine::SimulatedAdNetwork::FullscreenAd* ad =
      engine ? engine->services().ad_network().fullscreen() : nullptr;
  if (ad)
    out["fullscreen_ad"] = {{"format", engine::ad_format_name(ad->format)}, {"shown_for", ad->shown_for}};
  out["ended"] = engine && engine->app().quit_requested();
  // The smallest control and the smallest text on the screen now, in CSS pixels: what a finger has to hit
  // (a control that takes no press, a progress bar, is not one) and an eye has to read.
  if (engine) {
    const double css = 1.0 / app.canvas().pixel_ratio();
    const float scale = engine->ui().scale();
    // These stay null when the screen has no such control or text.
    nlohmann::json control, text;
    double control_px = 1e9, text_px = 1e9;
    for (const engine::UiElement* e : engine->ui().elements()) {
      if (e->is_control() && e->raycast_target) {
        // Only the height counts; a narrow but tall control is not reported as small.
        const double px = engine->ui().screen_rect(e->object()).size.y * css;
        if (px < control_px) {
          control_px = px;
          control = {{"path", e->object().path()}, {"px", rounded(px)}};
        }
      }
      const auto* t = dynamic_cast<const engine::UiText*>(e);
      if (!t || t->text.empty()) continue;
      // Runs can differ in size, so one small run is enough to make its whole element the smallest
      // text.
      for (const engine::RichText::Run& run : t->rich_text().runs) {
        if (run.text.empty()) continue;
        // A run of size 20 at a UI scale of 1.5 is 30 device pixels, or 15 CSS pixels at a ratio
        // of 2.
        const double px = run.size * scale * css;
        if (px < text_px) {
          text_px = px;
          text = {{"path", e->object().path()}, {"px", rounded(px)}};
        }
      }
    }
    out["smallest_control"] = control;
    out["smallest_text"] = text;
  }
  // Where the player's view is: position in metres, heading (degrees, turning right grows it) and pitch
  // (degrees, looking down grows it).
  if (engine::Camera* camera = engine ? engine->main_camera() : nullptr) {
    const engine::Transform& eye = camera->transform();
    const engine::Vec3 p = eye.position();
    const engine::Vec3 f = eye.forward();
    // Heading is 0 along +z and 90 along +x. The clamp matters when looking straight up or down,
    // where rounding can take f.y just past 1 and asin would give NaN.
    out["view"] = {
        {"position",
         {rounded(p.x * 100.0) / 100.0, rounded(p.y * 100.0) / 100.0, rounded(p.z * 100.0) / 100.0}},
        {"heading", rounded(glm::degrees(std::atan2(f.x, f.z)))},
        {"pitch", rounded(glm::degrees(std::asin(std::clamp(-f.y, -1.0f, 1.0f))))}};
  }
  return out.dump();
}

}  // namespace app::web

extern "C" {

/// The page's questions: 0 find(text), 1 state(), 2 hit("x y"); the answer stays valid until the next
/// question.
EMSCRIPTEN_KEEPALIVE const char* barber_inspect(int what, const char* text) {
  using app::web::WebQueries;
  // Still valid JSON, so the page's parse succeeds and gives an empty object.
  if (!app::web::inspected) return "{}";
  const std::string question = text ? text : "";
  app::web::WebApp& app = *app::web::inspected;
  // These numbers must match those the script passes to ask(); anything but 0 and 1 is taken as a
  // hit.
  if (what == 0) {
    app::web::answer = WebQueries::find(app, question);
  } else if (what == 1) {
    app::web::answer = WebQueries::state(app);
  } else {
    // A number that does not parse keeps its -1: "12 undefined" asks about (12, -1), just above
    // the screen.
    double x = -1, y = -1;
    std::sscanf(question.c_str(), "%lf %lf", &x, &y);
    app::web::answer = WebQueries::hit(app, x, y);
  }
  return app::web::answer.c_str();
}
}
