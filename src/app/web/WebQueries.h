#pragma once
// What the page tells about the running game, for tests and for a person at
// the browser's console: `barbershop.find(REFERENCE)` answers for anything a
// scenario script can name (`ShaveSystem.PickButton`, `name:scissor0`,
// `control:MissionManager.Objectiveok`) where it is on the screen, in CSS
// pixels of the page, whether it is shown and what text it holds;
// `barbershop.hit(x, y)` names the control a touch there would land on, or
// else the thing in the shop it would tap; `barbershop.state()` tells the
// scene, the frame rate, whether the storage has everything written, and the
// smallest control and text on the screen. It only looks: nothing in it
// changes the game, so a test that plays through it still plays by touch alone.
#include <string>

namespace app::web {

class WebApp;

class WebQueries {
 public:
  /// Puts `barbershop` on the page's window for `app`, which must outlive the page's use of it.
  static void install(WebApp& app);

  /// The answer to find(reference), as JSON text.
  static std::string find(WebApp& app, const std::string& reference);
  /// The answer to hit(x, y): the UI element a touch at that CSS point would land on, else the thing in the
  /// shop it would tap, as JSON text.
  static std::string hit(WebApp& app, double x, double y);
  /// The answer to state(), as JSON text.
  static std::string state(WebApp& app);
};

}  // namespace app::web
