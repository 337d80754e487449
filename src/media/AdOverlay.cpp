/*
 * Paints the ad network's current ads over the frame as coloured shapes, pictures and text. draw()
 * gets the rectangles from AdLayout, opens one batch, draws the small views, then the full-screen
 * ad on top of them, and flushes. Both painters take icon and colour from art_of, which goes by
 * words in the game's title. Sizes are shares of the ad's own rectangle or pixels times the UI
 * scale. Nothing is remembered between frames: countdown and reward texts are read afresh from the
 * network's ad.
 */
#include "media/AdOverlay.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/ui/UiSystem.h"

namespace app::media {

using engine::Colour;
using engine::Vec2;

namespace {
const Colour kWhite{1, 1, 1, 1};

// Matches anywhere in the title, not whole words, so "Chair" mentions "hair". Only the title is
// lowered, so `words` must be given in lower case. The lambda takes unsigned char because tolower
// is undefined for negative values, which UTF-8 bytes can be as plain char.
bool mentions(const std::string& title, std::initializer_list<const char*> words) {
  std::string lower = title;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* w : words)
    if (lower.find(w) != std::string::npos) return true;
  return false;
}

// `by` is the share of brightness removed: 0.35 turns a channel of 0.16 into 0.104. Alpha is kept.
Colour darker(const Colour& c, float by) {
  return {c.r * (1 - by), c.g * (1 - by), c.b * (1 - by), c.a};
}

// A game the network serves with no store page known: still an ad, for the maker's other games.
const engine::HouseAd kMoreGames{"More games", ""};
}  // namespace

AdOverlay::Art AdOverlay::art_of(const engine::HouseAd& ad) {
  // The first match wins: "Barber Games" gets the star, and "Hair and Beard" the scissors, not the
  // dryer.
  if (mentions(ad.title, {"games"})) return {"star", {0.16f, 0.43f, 0.73f, 1}};
  if (mentions(ad.title, {"barber", "shave", "beard"})) return {"scissor", {0.79f, 0.27f, 0.24f, 1}};
  if (mentions(ad.title, {"salon", "hair"})) return {"dryer", {0.56f, 0.27f, 0.68f, 1}};
  return {"star", {0.16f, 0.43f, 0.73f, 1}};
}

void AdOverlay::text(const std::string& line, float pixels, Vec2 min, Vec2 size, TextAlign align,
                     const Colour& colour) {
  const TextLayout layout = TextLayout::lay_out(font_, {{line, pixels}}, min, size, align);
  batch_.text(atlas_, layout, colour);
}

// Drawn as a shape, not a stretched picture: a picture's corners smear when its sides are stretched unevenly.
void AdOverlay::panel(Vec2 min, Vec2 size, const Colour& colour) {
  // Small panels get corners of 30% of the shorter side, larger ones a slower growing radius, so
  // big cards do not look like pills. Side 20 gives min(6, 9.2) = 6; side 100 gives min(30, 14) =
  // 14.
  const float side = std::min(size.x, size.y);
  batch_.rounded_rect(min, size, std::min(0.3f * side, 0.06f * side + 8), colour);
}

void AdOverlay::draw(engine::Engine& engine) {
  const engine::SimulatedAdNetwork& network = engine.services().ad_network();
  const float scale = engine.ui().scale();
  const AdLayout layout = AdLayout::of(network, engine.ui().screen_size(), scale);
  if (layout.views.empty() && !network.fullscreen()) return;
  // A creative index past the end of the list falls back to kMoreGames, whose title contains
  // "games" and so gets the star art.
  const auto game_of = [&network](std::size_t creative) -> const engine::HouseAd& {
    return creative < network.house_ads().size() ? network.house_ads()[creative] : kMoreGames;
  };
  batch_.begin(engine.ui().screen_size());
  for (const AdLayout::View& v : layout.views) draw_view(v, game_of(v.view->creative), scale);
  if (const auto* ad = network.fullscreen()) draw_fullscreen(*ad, game_of(ad->creative), layout, scale);
  batch_.flush();
}

void AdOverlay::draw_view(const AdLayout::View& v, const engine::HouseAd& game, float scale) {
  const Art art = art_of(game);
  const Vec2 min = v.rect.min, size = v.rect.size;
  // The border is the darker rectangle showing around a smaller one: 2 units in on each side,
  // hence 4 off the size.
  batch_.rect(min, size, darker(art.colour, 0.35f));
  batch_.rect(min + Vec2(2 * scale), size - Vec2(4 * scale), art.colour);
  const float unit = size.y;
  if (v.view->format == engine::AdFormat::MRec) {
    // A card: the picture, the name, and a play button.
    const float icon = size.y * 0.42f;
    // Down the card's height the picture takes 10% to 52%, the name 55% to 71% and the button 76%
    // to 92%, so they never overlap.
    batch_.quad(pictures_.picture_texture(art.icon), {min.x + (size.x - icon) / 2, min.y + size.y * 0.1f},
                {min.x + (size.x + icon) / 2, min.y + size.y * 0.1f + icon}, {0, 0}, {1, 1}, kWhite);
    text(game.title, size.y * 0.11f, {min.x, min.y + size.y * 0.55f}, {size.x, size.y * 0.16f},
         TextAlign::Centre, kWhite);
    const Vec2 button{size.x * 0.5f, size.y * 0.16f};
    const Vec2 at{min.x + (size.x - button.x) / 2, min.y + size.y * 0.76f};
    panel(at, button, {0.30f, 0.69f, 0.31f, 1});
    text("Play now", button.y * 0.55f, at, button, TextAlign::Centre, kWhite);
  } else {
    // A strip: the picture, the name, and a play button at the end.
    const float pad = unit * 0.12f;
    // For a 320 by 50 strip: pad 6, icon 38, button 75 by 30 starting at x 239, and the name gets
    // the 183 left between x 50 and 233.
    const float icon = unit - 2 * pad;
    batch_.quad(pictures_.picture_texture(art.icon), {min.x + pad, min.y + pad},
                {min.x + pad + icon, min.y + pad + icon}, {0, 0}, {1, 1}, kWhite);
    const Vec2 button{unit * 1.5f, unit * 0.6f};
    const Vec2 at{min.x + size.x - button.x - pad, min.y + (unit - button.y) / 2};
    panel(at, button, {0.30f, 0.69f, 0.31f, 1});
    text("Play", button.y * 0.6f, at, button, TextAlign::Centre, kWhite);
    const float text_x = min.x + pad * 2 + icon;
    text(game.title, unit * 0.34f, {text_x, min.y}, {at.x - text_x - pad, unit}, TextAlign::Left, kWhite);
  }
  // Every ad says it is one.
  const Vec2 badge{std::min(42 * scale, size.x * 0.2f), std::min(28 * scale, size.y * 0.4f)};
  batch_.rect(min, badge, {0.98f, 0.80f, 0.18f, 1});
  text("Ad", badge.y * 0.8f, min, badge, TextAlign::Centre, {0.1f, 0.1f, 0.1f, 1});
}

void AdOverlay::draw_fullscreen(const engine::SimulatedAdNetwork::FullscreenAd& ad,
                                const engine::HouseAd& game, const AdLayout& layout, float scale) {
  const Art art = art_of(game);
  const Vec2 screen = layout.fullscreen.size;
  // The paused game shows faintly around the poster.
  Colour backdrop = darker(art.colour, 0.55f);
  // Set after darker(), which would hand on the art colour's full alpha and hide the game.
  backdrop.a = 0.86f;
  batch_.rect({0, 0}, screen, backdrop);
  // The poster: a big picture of the game on the left, its name and a call to play on the right.
  const float h = screen.y;
  const Vec2 card_min{screen.x * 0.08f, h * 0.16f}, card_size{screen.x * 0.84f, h * 0.68f};
  panel(card_min, card_size, art.colour);
  // Height limits the picture on a wide screen, width on a narrow one. At 1600 by 900 the card is
  // 1344 by 612 and the icon min(489.6, 537.6) = 489.6.
  const float icon = std::min(card_size.y * 0.8f, card_size.x * 0.4f);
  const Vec2 icon_min{card_min.x + card_size.x * 0.06f, card_min.y + (card_size.y - icon) / 2};
  batch_.quad(pictures_.picture_texture(art.icon), icon_min, icon_min + Vec2(icon), {0, 0}, {1, 1}, kWhite);
  const float text_x = icon_min.x + icon + card_size.x * 0.05f;
  // What remains right of the picture, less a 4% margin. As the icon takes at most 40% of the
  // card, this is at least 45% of its width.
  const float text_w = card_min.x + card_size.x - text_x - card_size.x * 0.04f;
  text(game.title, 96 * scale, {text_x, card_min.y + card_size.y * 0.10f}, {text_w, card_size.y * 0.36f},
       TextAlign::Left, kWhite);
  // The same word that gives the star in art_of, so this wording and that picture go together.
  const bool maker = mentions(game.title, {"games"});
  text(maker ? "More games from the makers of Barber Shop" : "A new game from the makers of Barber Shop",
       36 * scale, {text_x, card_min.y + card_size.y * 0.46f}, {text_w, card_size.y * 0.14f}, TextAlign::Left,
       {1, 1, 1, 0.85f});
  const Vec2 button{std::min(text_w, 420 * scale), 110 * scale};
  const Vec2 at{text_x, card_min.y + card_size.y * 0.68f};
  panel(at, button, {0.30f, 0.69f, 0.31f, 1});
  text("Play free", 54 * scale, at, button, TextAlign::Centre, kWhite);

  // Top left: what kind of ad it is; for a rewarded ad, the time left to the reward.
  std::string note = "Ad";
  if (ad.format == engine::AdFormat::Rewarded) {
    // Rounded up, so 4.2 s left reads 5 and the text turns to "Reward granted" only at the end.
    // The 1e-6 stops a rounding error just above a whole second from showing one second too many.
    const int left = static_cast<int>(std::ceil(ad.duration - ad.shown_for - 1e-6));
    note = left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward granted";
  }
  // Only the plain "Ad" has two characters; the reward texts need the wide plate.
  const Vec2 note_size{note.size() > 2 ? 420 * scale : 110 * scale, 64 * scale};
  panel({layout.close.size.x * 0.4f, layout.close.min.y}, note_size, {0, 0, 0, 0.45f});
  text(note, 40 * scale, {layout.close.size.x * 0.4f, layout.close.min.y}, note_size, TextAlign::Centre,
       kWhite);

  // Top right: the countdown, then the close control.
  const AdRect& c = layout.close;
  batch_.quad(pictures_.picture_texture("circle"), c.min, c.min + c.size, {0, 0}, {1, 1}, {0, 0, 0, 0.55f});
  if (ad.closable()) {
    // 22% off each side leaves the cross the middle 56% of the circle.
    const Vec2 inset = c.size * 0.22f;
    batch_.quad(pictures_.picture_texture("close"), c.min + inset, c.min + c.size - inset, {0, 0}, {1, 1},
                kWhite);
  } else {
    text(std::to_string(ad.countdown()), c.size.y * 0.6f, c.min, c.size, TextAlign::Centre, kWhite);
  }
}

}  // namespace app::media
