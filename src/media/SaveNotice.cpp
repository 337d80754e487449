#include "media/SaveNotice.h"

#include <algorithm>

#include "media/TextLayout.h"
#include "platform/state/PreferenceStore.h"

namespace app::media {

void SaveNotice::update(const engine::PreferenceStore& prefs, double now) {
  if (prefs.failures_reported() == seen_) return;
  seen_ = prefs.failures_reported();
  until_ = now + kSeconds;
}

void SaveNotice::draw(UiBatch& batch, GlyphAtlas& atlas, const Font& font, engine::Vec2 screen, float scale,
                      double now) {
  if (!visible(now)) return;
  // Fades out over its last half second.
  const float alpha = static_cast<float>(std::clamp((until_ - now) / 0.5, 0.0, 1.0));
  const float text_size = 28 * scale;
  const engine::Vec2 size(std::min(screen.x * 0.5f, 560 * scale), 52 * scale);
  // At the top edge, between the corners where the game puts its buttons and above its banners.
  const engine::Vec2 min((screen.x - size.x) * 0.5f, 0.02f * screen.y);
  batch.begin(screen);
  batch.rect(min, size, {0.08f, 0.08f, 0.1f, 0.85f * alpha});
  batch.rect(min + engine::Vec2(0, size.y - 3 * scale), {size.x, 3 * scale}, {0.95f, 0.55f, 0.2f, alpha});
  const TextLayout layout = TextLayout::lay_out(font, {{kText, text_size}}, min, size, TextAlign::Centre);
  batch.text(atlas, layout, {1, 1, 1, alpha});
  batch.flush();
}

}  // namespace app::media
