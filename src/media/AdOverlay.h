#pragma once
// Draws the ads on screen over the game's frame, where AdLayout puts them: a
// full-screen house ad (the promoted game's picture and name, a countdown that
// turns into a close control, and for a rewarded ad how long until the reward),
// and the banners and rectangle, each promoting its game. The art is made here
// from the game's own pictures, in the colours of the menu's game links.
#include <string>

#include "media/AdLayout.h"
#include "media/Font.h"
#include "media/GlyphAtlas.h"
#include "media/UiBatch.h"
#include "media/UiDrawer.h"

namespace engine {
class Engine;
}

namespace app::media {

class AdOverlay {
 public:
  /// Draws through `batch`, with pictures from `pictures` and text from `atlas`; all must outlive it.
  AdOverlay(UiBatch& batch, GlyphAtlas& atlas, const Font& font, UiDrawer& pictures)
      : batch_(batch), atlas_(atlas), font_(font), pictures_(pictures) {}

  /// Draws whatever ad `engine`'s network shows (nothing when none does).
  void draw(engine::Engine& engine);

  /// How a promoted game looks: its icon picture and its colour.
  struct Art {
    std::string icon;
    engine::Colour colour;
  };
  static Art art_of(const engine::HouseAd& ad);

 private:
  void draw_fullscreen(const engine::SimulatedAdNetwork::FullscreenAd& ad, const engine::HouseAd& game,
                       const AdLayout& layout, float scale);
  void draw_view(const AdLayout::View& view, const engine::HouseAd& game, float scale);
  void text(const std::string& text, float pixels, engine::Vec2 min, engine::Vec2 size, TextAlign align,
            const engine::Colour& colour);
  void panel(engine::Vec2 min, engine::Vec2 size, const engine::Colour& colour);

  UiBatch& batch_;
  GlyphAtlas& atlas_;
  const Font& font_;
  UiDrawer& pictures_;
};

}  // namespace app::media
