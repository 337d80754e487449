// The ads on screen: drawn where the layout puts them, in their game's colour,
// and a press lands where it is drawn: on a full-screen ad a click, or the
// close once its countdown is over; on a banner a click on it.
#include <gtest/gtest.h>

#include "UiCanvasFixture.h"
#include "media/AdOverlay.h"
#include "platform/services/AdMediationService.h"
#include "platform/services/AppServices.h"
#include "platform/ui/UiSystem.h"

namespace app::media {
namespace {

using engine::AdFormat;
using engine::Vec2;

class AdOverlayTest : public UiCanvasFixture {
 protected:
  void SetUp() override {
    UiCanvasFixture::SetUp();
    overlay = std::make_unique<AdOverlay>(batch, *atlas, font, *drawer);
    engine.app().set_url_opener({});
    engine::AdNetworkSettings settings;
    settings.house_ads = {{"Barber Shop Two", "https://store.example.com/apps/barber-shop-two"}};
    for (engine::AdFormatSettings& f : settings.formats) f = {1, 0.5, 0.5, 0.01, 0.01, 5, 3, 30};
    engine.services().ad_network().configure(settings, 1);
    engine.ads().set_sdk_key("key");
    engine.ads().initialize();
    seconds(2);
  }
  void seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) engine.step(1.0 / 60);
  }
  Image draw() {
    return capture([this] { overlay->draw(engine); });
  }
  static bool reddish(const Rgba& p) { return p.r > p.g + 40 && p.r > p.b + 40; }
  const AdLayout layout() {
    return AdLayout::of(engine.services().ad_network(), {kWidth, kHeight}, engine.ui().scale());
  }

  std::unique_ptr<AdOverlay> overlay;
};

TEST_F(AdOverlayTest, ABannerIsDrawnInItsCornerAtItsSizeAndAPressOnItIsAClick) {
  const Image nothing = draw();
  EXPECT_EQ(nothing.at(10, 10).r, 0) << "no ad, nothing drawn";
  engine.ads().create_banner("left", engine::AdViewPosition::TopLeft);
  engine.ads().set_banner_width("left", 300);
  engine.ads().show_banner("left");
  engine.ads().create_mrec("rect", engine::AdViewPosition::BottomLeft);
  engine.ads().show_mrec("rect");
  seconds(0.6);
  const AdLayout l = layout();
  ASSERT_EQ(l.views.size(), 2u);
  // 300 x 50 points at 1.5 reference units a point, a sixth of a pixel each.
  EXPECT_FLOAT_EQ(l.views[0].rect.size.x, 75);
  EXPECT_FLOAT_EQ(l.views[0].rect.size.y, 12.5f);
  EXPECT_EQ(l.views[0].rect.min, Vec2(0, 0));
  EXPECT_EQ(l.views[1].rect.min, Vec2(0, kHeight - 62.5f));
  const Image shown = draw();
  EXPECT_TRUE(reddish(shown.at(40, 11))) << "the promoted game's colour";
  EXPECT_EQ(shown.at(160, 6).r, 0) << "nothing beside the banner";

  EXPECT_FALSE(AdLayout::press(engine, {160, 90}, {kWidth, kHeight})) << "the game's";
  EXPECT_TRUE(AdLayout::press(engine, {40, 6}, {kWidth, kHeight}));
  EXPECT_EQ(engine.app().opened_urls(),
            std::vector<std::string>{"https://store.example.com/apps/barber-shop-two"});
}

TEST_F(AdOverlayTest, BannersSideBySideShrinkTogetherOnAScreenTooNarrowForBoth) {
  engine.ads().create_banner("left", engine::AdViewPosition::TopLeft);
  engine.ads().create_banner("right", engine::AdViewPosition::TopRight);
  engine.ads().show_banner("left");
  engine.ads().show_banner("right");
  seconds(0.6);
  const engine::SimulatedAdNetwork& network = engine.services().ad_network();
  const float scale = engine.ui().scale();
  const AdLayout wide = AdLayout::of(network, {kWidth, kHeight}, scale);
  ASSERT_EQ(wide.views.size(), 2u);
  const float banner = wide.views[0].rect.size.x;
  // A screen with room for both keeps them at their size; one narrower than the two shares its width.
  for (const float width : {2 * banner + 10, 1.5f * banner, 0.8f * banner}) {
    const AdLayout l = AdLayout::of(network, {width, kHeight}, scale);
    const AdRect& a = l.views[0].rect;
    const AdRect& b = l.views[1].rect;
    EXPECT_LE(a.min.x + a.size.x, b.min.x + 0.01f) << "on a screen " << width << " wide";
    EXPECT_GE(b.min.x + b.size.x, width - 0.01f) << "the right one in its corner";
    EXPECT_FLOAT_EQ(a.size.x / a.size.y, wide.views[0].rect.size.x / wide.views[0].rect.size.y)
        << "shrunk, not squeezed";
    EXPECT_FLOAT_EQ(a.size.x, std::min(banner, width / 2));
  }
}

TEST_F(AdOverlayTest, AFullScreenAdTakesEveryPressAndClosesOnlyByItsControlAfterTheCountdown) {
  engine.ads().load(AdFormat::Interstitial, "inter");
  seconds(0.6);
  engine.ads().show(AdFormat::Interstitial, "inter");
  const Image shown = draw();
  int red = 0;
  for (int y = 0; y < kHeight; y += 4)
    for (int x = 0; x < kWidth; x += 4) red += reddish(shown.at(x, y));
  EXPECT_GT(red, (kWidth / 4) * (kHeight / 4) * 3 / 4) << "the ad covers the screen";

  const AdLayout l = layout();
  const Vec2 close = l.close.min + l.close.size * 0.5f;
  EXPECT_GT(close.x, kWidth * 0.8f);
  EXPECT_LT(close.y, kHeight * 0.2f);
  // A tap meant for the control the ad replaced, in its first moments, is the ad's and does nothing.
  EXPECT_TRUE(AdLayout::press(engine, {kWidth * 0.5f, kHeight * 0.5f}, {kWidth, kHeight}));
  seconds(0.5);
  EXPECT_TRUE(AdLayout::press(engine, close, {kWidth, kHeight}));
  EXPECT_NE(engine.services().ad_network().fullscreen(), nullptr);
  EXPECT_TRUE(engine.app().opened_urls().empty()) << "no click before 0.6 s on screen";
  seconds(0.2);
  EXPECT_TRUE(AdLayout::press(engine, close, {kWidth, kHeight}));
  EXPECT_NE(engine.services().ad_network().fullscreen(), nullptr)
      << "before the countdown the control is not there";
  EXPECT_EQ(engine.app().opened_urls().size(), 1u) << "a press there is a click on the ad";
  EXPECT_TRUE(engine.in_background()) << "the click took the player to the promoted game's page";
  EXPECT_TRUE(AdLayout::press(engine, close, {kWidth, kHeight}));
  EXPECT_FALSE(engine.in_background()) << "the next press is the player back, and nothing more";
  EXPECT_EQ(engine.app().opened_urls().size(), 1u);
  seconds(3);
  EXPECT_TRUE(AdLayout::press(engine, close, {kWidth, kHeight}));
  EXPECT_EQ(engine.services().ad_network().fullscreen(), nullptr);
  EXPECT_EQ(engine.app().opened_urls().size(), 1u);
}

TEST_F(AdOverlayTest, AFullScreenAdsCardHasRoundCornersNotStretchedOnes) {
  engine.ads().load(AdFormat::Interstitial, "inter");
  seconds(0.6);
  engine.ads().show(AdFormat::Interstitial, "inter");
  const Image shown = draw();
  // The card sits from 8 % to 92 % of the width and 16 % to 84 % of the height, in the game's red, far wider
  // than high: a corner stretched with it would be cut much further along the top than down the side.
  const Vec2 min{kWidth * 0.08f, kHeight * 0.16f}, max{kWidth * 0.92f, kHeight * 0.84f};
  auto card = [&](float x, float y) {
    const Rgba p = shown.at(static_cast<int>(x), static_cast<int>(y));
    return p.r > 150 && reddish(p);
  };
  ASSERT_TRUE(card((min.x + max.x) / 2, min.y + 1.5f)) << "the card where it should be";
  float along = 0, down = 0;
  while (along < (max.x - min.x) / 2 && !card(min.x + 1.5f + along, min.y + 1.5f)) ++along;
  while (down < (max.y - min.y) / 2 && !card(min.x + 1.5f, min.y + 1.5f + down)) ++down;
  EXPECT_GT(along, 1) << "the corner is cut round";
  EXPECT_NEAR(along, down, 2) << "as far along the top as down the side";
}

TEST(AdOverlayArtTest, EachGameHasItsOwnPictureAndTheMakersPageTheStar) {
  EXPECT_EQ(AdOverlay::art_of({"Barber Shop Two", ""}).icon, "scissor");
  EXPECT_EQ(AdOverlay::art_of({"Hair Salon Rush", ""}).icon, "dryer");
  EXPECT_EQ(AdOverlay::art_of({"Corner Barber Games", ""}).icon, "star");
}

}  // namespace
}  // namespace app::media
