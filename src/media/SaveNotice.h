#pragma once
// A short notice on the desktop when progress cannot be saved: each time the
// preference store reports a refused save it shows "Progress could not be
// saved" for a few seconds at the top edge of the screen. It takes no input
// and covers none of the controls, so play goes on under it.
#include "media/Font.h"
#include "media/GlyphAtlas.h"
#include "media/UiBatch.h"
#include "platform/base/Math.h"

namespace engine {
class PreferenceStore;
}

namespace app::media {

class SaveNotice {
 public:
  static constexpr const char* kText = "Progress could not be saved";
  static constexpr double kSeconds = 4;

  /// Notes the refusals the store reported since the last call; `now` is the front end's clock.
  void update(const engine::PreferenceStore& prefs, double now);
  /// Whether the notice shows at `now`.
  bool visible(double now) const { return now < until_; }
  /// Draws the notice when it shows, at the top of a screen of `screen` pixels at the UI's `scale`.
  void draw(UiBatch& batch, GlyphAtlas& atlas, const Font& font, engine::Vec2 screen, float scale,
            double now);

 private:
  int seen_ = 0;
  double until_ = -1;
};

}  // namespace app::media
