#pragma once
// Where the ads on screen are: a full-screen ad covers the whole screen with
// its close control in the top-right corner; banners and the medium rectangle
// sit at their screen position (corner, edge centre or centre) at the size the
// game asked for. An ad point is 1.5 reference units of the UI (a 1920-wide
// reference screen is 1280 points across, a phone held sideways), scaled with
// the UI to the window's height. The drawing and the pointer share this one
// layout, so what is hit is what is drawn.
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace engine {
class Engine;
}

namespace app::media {

struct AdRect {
  engine::Vec2 min, size;
  bool contains(engine::Vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
  }
};

struct AdLayout {
  static constexpr float kReferenceUnitsPerPoint = 1.5f;
  /// Seconds after a full-screen ad appears during which a press on it does nothing.
  static constexpr double kPressGuardSeconds = 0.6;

  struct View {
    const engine::SimulatedAdNetwork::AdView* view;
    AdRect rect;
  };
  /// The whole screen when a full-screen ad shows (else empty), and its close control.
  AdRect fullscreen, close;
  /// The views on screen, in drawing order (later ones on top).
  std::vector<View> views;

  /// The layout of what `network` shows on a screen of `screen` pixels, `ui_scale` pixels per reference unit.
  static AdLayout of(const engine::SimulatedAdNetwork& network, engine::Vec2 screen, float ui_scale);
  /// A rectangle of `size` at `position` of the screen.
  static AdRect place(engine::AdViewPosition position, engine::Vec2 size, engine::Vec2 screen);

  /// The player's press at `at` (pixels) on what `engine` shows: while a full-screen ad is up every
  /// press is the ad's (the close control once it shows, anywhere else a click that opens the
  /// promoted game's page), but a press in its first kPressGuardSeconds does nothing; a press on a banner or
  /// the rectangle is a click on it. True when an ad took the press, and the game must not see it. In the
  /// background (after such a click) a press only brings the app back.
  static bool press(engine::Engine& engine, engine::Vec2 at, engine::Vec2 screen);
  /// A press or a key on the window while the app is in the background (after an ad click opened
  /// a page) is the player back: the app resumes and the press or key does nothing else. True then.
  static bool player_back(engine::Engine& engine);
};

}  // namespace app::media
