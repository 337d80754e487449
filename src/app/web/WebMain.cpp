// The page's entry: takes its settings, reads the data directory back from
// IndexedDB once this tab is the save's one writer, then starts the game and
// hands its frames to the browser's animation frames. main() returns at once;
// the game lives on in the page.
//
// A page may only ask servers that let it (the browser's same-origin rule), so
// its services are those of the server it came from: the settings of
// config/web-settings.json go over config/settings.json, an address there that
// is a path ("/config") naming that path on the page's own server. Anyone can
// send a player a link, so the address of the shipped page sets nothing: a
// link that named the collector or the remote configuration would send that
// player's reports, or the game's settings, wherever it liked. Only a
// development build (BARBER_WEB_DEVELOPMENT) takes the page's query as its
// command line (?setting=KEY=VALUE, ?seed=N, ?dev).
//
// The page follows a phone's life: hidden (another app, a locked screen) or
// frozen, it pauses the game and asks for no frames; shown, it resumes; as it
// goes away (pagehide) the save and the outboxes are written.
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

// A panel over the canvas for what the person at the page must know (empty hides it), with a button
// that reloads the page when `action` names one.
// clang-format off
EM_JS(void, barber_page_message, (const char* text, const char* action), {
  var label = UTF8ToString(action);
  window.barberPage.say(UTF8ToString(text), label, label ? function() { location.reload(); } : null);
});
// clang-format on

// The page's life as the browser tells it, to barber_page_life: 0 shown, 1 hidden or frozen, 2 going away.
// clang-format off
EM_JS(void, barber_page_watch_life, (), {
  var tell = function(state) { _barber_page_life(state); };
  document.addEventListener("visibilitychange", function() { tell(document.hidden ? 1 : 0); });
  document.addEventListener("freeze", function() { tell(1); });
  document.addEventListener("resume", function() { tell(document.hidden ? 1 : 0); });
  window.addEventListener("pagehide", function() { tell(2); });
  window.addEventListener("pageshow", function(event) {
    if (event.persisted) tell(document.hidden ? 1 : 0);
  });
  if (document.hidden) tell(1);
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
  std::cerr << "error: " << message << '\n';
  barber_page_message(message.c_str(), "");
}

void frame(void* app) {
  if (static_cast<app::web::WebApp*>(app)->frame(emscripten_get_now())) return;
  emscripten_cancel_main_loop();
  barber_page_message("The game has ended.", "Play again");
}

/// Another tab plays now: this one stops, and offers to take the game back.
void released() {
  if (!running || running->ended()) return;
  running->end();
  emscripten_cancel_main_loop();
}

/// The options the page's address asked for, where this build takes them; the game's own otherwise.
bool page_options(int argc, char** argv, app::AppOptions& options, std::string& error) {
#ifndef BARBER_WEB_DEVELOPMENT
  if (argc > 1)
    std::cerr << "warning: web: this page takes no options from its address (" << argc - 1
              << " ignored); a development build does\n";
  argc = 1;
#endif
  return options.parse(argc, argv, error);
}

void start(const app::AppOptions& options, const std::string& storage_error) {
  if (!storage_error.empty())
    std::cerr << "warning: storage: " << storage_error
              << "; this visit starts afresh and is not saved, so that what is there stays\n";
  running = std::make_unique<app::web::WebApp>(options);
  if (!running->ok()) return fail("This browser cannot show the game: " + running->error());
  std::string error;
  if (!running->launch(error)) return fail("The game cannot start:\n" + error);
  barber_page_message("", "");
  app::web::WebQueries::install(*running);
  // 0: the browser's animation frame sets the pace; the call returns instead of looping.
  emscripten_set_main_loop_arg(&frame, running.get(), 0, EM_FALSE);
  barber_page_watch_life();
}

}  // namespace

extern "C" {

/// The page was shown (0), hidden or frozen (1), or is going away (2).
EMSCRIPTEN_KEEPALIVE void barber_page_life(int state) {
  if (!running || running->ended()) return;
  running->set_hidden(state != 0);
  if (state == 0)
    emscripten_resume_main_loop();
  else
    emscripten_pause_main_loop();
}
}

int main(int argc, char** argv) {
  register_game_types();
  app::AppOptions options;
  std::string error;
  if (!page_options(argc, argv, options, error)) {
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
  app::web::WebStorage::open(
      options.data_dir.string(),
      [options](const std::string& storage_error) { start(options, storage_error); }, &released);
  return 0;
}
