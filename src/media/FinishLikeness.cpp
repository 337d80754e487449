/*
 * Scores the customer against a target picture and paints the result over the complete panel. The
 * update step keeps the customer, the picture's name and the target resolved from them, and the
 * draw step reads these, so update has to run first. The score and its text are worked out on the
 * first frame the panel is open and reused until it closes.
 */
#include "media/FinishLikeness.h"

#include <algorithm>
#include <cmath>

#include "gameplay/Customer.h"
#include "media/GameViewReader.h"
#include "media/TextLayout.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

namespace app::media {

using engine::Vec2;

void FinishLikeness::update(const engine::Engine& engine) {
  const GameView view = read_game_view(engine);
  const std::string* picture = view.finish_picture;
  // With no picture showing, the last target is kept, so it is still there when the panel opens.
  if (!view.customer || !picture || picture->empty()) return;
  // One resolve for each change of customer or picture. Without this return the target would be
  // resolved from the customer's look again on each frame, after cuts had changed it.
  if (view.customer == customer_.get() && *picture == picture_) return;
  customer_ = view.customer;
  picture_ = *picture;
  target_ = TargetLook::resolve(engine, *view.look, picture_);
}

void FinishLikeness::draw(UiBatch& batch, GlyphAtlas& atlas, const Font& font, engine::Engine& engine,
                          Vec2 screen) {
  const engine::SceneObject* panel = read_game_view(engine).complete_panel;
  const bool open = panel && panel->active_in_hierarchy() && customer_ && panel->child_count() > 0;
  if (!open) {
    // Makes the next opening score afresh.
    showing_ = false;
    return;
  }
  if (!showing_) {
    // Worked out once as the panel opens: what the player left is final by then.
    likeness_ = Likeness::of(target_, *customer_);
    // Rounded to the nearest whole number: a score of 0.856 gives 85.6 and reads 86%.
    text_ = "Likeness " + std::to_string(static_cast<int>(std::lround(likeness_.score() * 100))) + "%";
    showing_ = true;
  }
  const engine::UiSystem::ScreenRect card = engine.ui().screen_rect(*panel->child(0));
  const float s = engine.ui().scale();
  // Between the reward (about the card's middle) and Next (at its bottom).
  const Vec2 centre = card.centre() + Vec2(0, 64 * s);
  const float face = 64 * s;
  // At scale 1 the face spans 190 to 126 pixels left of the centre, and the bar starts at 100
  // left, which leaves a gap of 26.
  const Vec2 face_min = centre + Vec2(-190 * s, -face * 0.5f);
  const bool pleased = likeness_.pleased();
  batch.begin(screen);
  batch.rounded_rect(face_min, {face, face}, face * 0.5f,
                     pleased ? engine::Colour{0.98f, 0.8f, 0.25f, 1} : engine::Colour{0.62f, 0.7f, 0.8f, 1});
  const engine::Colour ink{0.18f, 0.14f, 0.12f, 1};
  const float eye = face * 0.13f;
  for (float side : {-1.0f, 1.0f})
    batch.rounded_rect(face_min + Vec2(face * 0.5f + side * face * 0.18f - eye * 0.5f, face * 0.3f),
                       {eye, eye}, eye * 0.5f, ink);
  // The mouth: dots along an arc, turned up in a smile or down when displeased.
  const float dot = face * 0.08f;
  for (int i = 0; i <= 6; ++i) {
    const float t = static_cast<float>(i) / 6.0f * 2 - 1;  // -1..1 across the mouth
    // The bend is zero at both corners and 0.12 of the face in the middle. As y grows downwards,
    // adding it lowers the middle into a smile and subtracting it gives a frown.
    const float bend = (1 - t * t) * face * 0.12f;
    const Vec2 at = face_min + Vec2(face * 0.5f + t * face * 0.24f, face * 0.66f + (pleased ? bend : -bend));
    batch.rounded_rect(at - Vec2(dot * 0.5f), {dot, dot}, dot * 0.5f, ink);
  }
  // The likeness as a bar and in words.
  const Vec2 bar_min = centre + Vec2(-100 * s, 8 * s), bar_size(300 * s, 14 * s);
  batch.rounded_rect(bar_min, bar_size, 7 * s, {0.25f, 0.25f, 0.3f, 1});
  // The fill is at least as wide as it is high, so its rounded ends still fit at a score near 0.
  batch.rounded_rect(
      bar_min, {std::max(bar_size.x * likeness_.score(), 14 * s), bar_size.y}, 7 * s,
      pleased ? engine::Colour{0.36f, 0.72f, 0.38f, 1} : engine::Colour{0.9f, 0.55f, 0.25f, 1});
  const TextLayout layout = TextLayout::lay_out(font, {{text_, 32 * s}}, centre + Vec2(-100 * s, -38 * s),
                                                {300 * s, 42 * s}, TextAlign::Left);
  batch.text(atlas, layout, {0.16f, 0.16f, 0.2f, 1});
  batch.flush();
}

}  // namespace app::media
