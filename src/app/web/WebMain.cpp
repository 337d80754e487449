// The page's entry: reads the options the page passes (its query, such as
// ?setting=remote_config_url=http://...), reads the data directory back from
// IndexedDB, then starts the game and hands its frames to the browser's
// animation frames. main() returns at once; the game lives on in the page.
//
// A page may only ask servers that let it (the browser's same-origin rule), so
// its services are those of the server it came from: the settings of
// config/web-settings.json go over config/settings.json, an address there that
// is a path ("/config") naming that path on the page's own server. The page's
// query goes over both.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "app/web/WebApp.h"
#include "app/web/WebQueries.h"
#include "app/web/WebStorage.h"
#include "game/GameTypes.h"
#include "platform/io/RegularFile.h"

namespace {

// A line over the canvas for what the person at the page must know (empty hides it).
// clang-format off
EM_JS(void, barber_page_message, (const char* text), {
  var box = document.getElementById("message");
  if (!box) return;
  var message = UTF8ToString(text);
  box.textContent = message;
  box.style.display = message ? "flex" : "none";
});
// clang-format on

// The page's own server: "http://192.168.1.20:8765".
// clang-format off
EM_JS(char*, barber_page_origin, (), {
  var text = location.origin;
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
// clang-format on

std::unique_ptr<app::web::WebApp> running;

/// The settings of `file` ahead of those in `options`, paths made addresses on the page's own server; false
/// with `error` when the file is there but unreadable.
bool add_page_settings(const std::filesystem::path& file, app::AppOptions& options, std::string& error) {
  const engine::FileText text = engine::read_regular_file(file);
  if (text.missing) return true;  // a page without settings of its own uses the shared ones
  if (!text.ok()) {
    error = file.string() + ": " + text.error;
    return false;
  }
  const nlohmann::json settings = nlohmann::json::parse(text.bytes, nullptr, false);
  if (!settings.is_object()) {
    error = file.string() + ": not a JSON object";
    return false;
  }
  char* origin_text = barber_page_origin();
  const std::string origin = origin_text ? origin_text : "";
  free(origin_text);
  std::vector<std::pair<std::string, std::string>> page;
  for (const auto& [key, value] : settings.items()) {
    if (value.is_string() && value.get<std::string>().starts_with("/"))
      page.emplace_back(key, origin + value.get<std::string>());
    else
      page.emplace_back(key, value.dump());
  }
  options.settings.insert(options.settings.begin(), page.begin(), page.end());
  return true;
}

void fail(const std::string& message) {
  std::cerr << message << '\n';
  barber_page_message(message.c_str());
}

void frame(void* app) {
  if (static_cast<app::web::WebApp*>(app)->frame(emscripten_get_now())) return;
  emscripten_cancel_main_loop();
  barber_page_message("The game has ended. Reload the page to play again.");
}

EM_BOOL visibility(int /*type*/, const EmscriptenVisibilityChangeEvent* event, void* app) {
  static_cast<app::web::WebApp*>(app)->set_hidden(event->hidden);
  return EM_FALSE;
}

void start(const app::AppOptions& options, const std::string& storage_error) {
  if (!storage_error.empty())
    std::cerr << "storage: " << storage_error << "; this visit starts afresh and may not be kept\n";
  running = std::make_unique<app::web::WebApp>(options);
  if (!running->ok()) return fail("This browser cannot show the game: " + running->error());
  std::string error;
  if (!running->launch(error)) return fail("The game cannot start:\n" + error);
  barber_page_message("");
  app::web::WebQueries::install(*running);
  emscripten_set_visibilitychange_callback(running.get(), EM_FALSE, &visibility);
  // 0: the browser's animation frame sets the pace; the call returns instead of looping.
  emscripten_set_main_loop_arg(&frame, running.get(), 0, EM_FALSE);
}

}  // namespace

int main(int argc, char** argv) {
  register_game_types();
  app::AppOptions options;
  std::string error;
  if (!options.parse(argc, argv, error)) {
    fail("The page's options are wrong: " + error);
    return 0;
  }
  if (options.mode != app::AppOptions::Mode::Play) {
    fail("A page plays the game: headless runs, scripts, autoplay and validation are the desktop's.");
    return 0;
  }
  options.data_dir = app::web::WebApp::kDataDir;
  options.log_file = false;  // the log goes to the browser's console
  options.platform = "web";
  if (!add_page_settings(app::web::WebApp::kPageSettings, options, error)) {
    fail("The page's settings are wrong: " + error);
    return 0;
  }
  app::web::WebStorage::open(options.data_dir.string(),
                             [options](const std::string& storage_error) { start(options, storage_error); });
  return 0;
}
