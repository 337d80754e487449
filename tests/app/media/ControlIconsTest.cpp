// The icons of the on-screen controls: each painted by code, each its own
// picture, and every control of every scene shows one.
#include <gtest/gtest.h>

#include <set>

#include "app/media/ControlIcons.h"
#include "app/media/PictureLibrary.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"

namespace app::media {
namespace {

using Kind = PictureLibrary::Kind;

TEST(ControlIconsTest, EachIconIsPaintedAndUnlikeTheOthers) {
  const Kind kinds[] = {Kind::Fist,    Kind::Use,       Kind::Grab,     Kind::Throw,
                        Kind::ChairUp, Kind::ChairDown, Kind::TurnLeft, Kind::TurnRight,
                        Kind::Restart, Kind::MusicOff,  Kind::Crosshair};
  // The set holds whole pixel buffers, so only an exact byte-for-byte match counts as a repeat;
  // two icons that differ in one pixel both pass.
  std::set<std::vector<std::uint8_t>> seen;
  for (const Kind k : kinds) {
    SCOPED_TRACE(static_cast<int>(k));
    ASSERT_TRUE(ControlIcons::paints(k));
    const Image icon = ControlIcons::paint(k, 128);
    ASSERT_EQ(icon.width(), 128);
    // White shapes on a clear ground: enough of both, and the icon does not touch its edges.
    std::size_t ink = 0, edge = 0;
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        // Alpha 128 and below counts as clear ground, so a faint, smoothed rim on the border does
        // not fail the edge check.
        const bool on = icon.at(x, y).a > 128;
        ink += on;
        edge += on && (x == 0 || y == 0 || x == 127 || y == 127);
      }
    // Of 128 x 128 = 16384 pixels, more than 655 and fewer than 8192 must be ink.
    EXPECT_GT(ink, 128u * 128u / 25) << "too little to read";
    EXPECT_LT(ink, 128u * 128u / 2) << "a blot, not a shape";
    EXPECT_EQ(edge, 0u) << "cut off at the edge";
    EXPECT_TRUE(seen.insert(icon.bytes()).second) << "the same picture as another icon";
  }
  EXPECT_FALSE(ControlIcons::paints(Kind::Panel));
  // A kind without a painter gives an empty image rather than a blank one of the default size.
  EXPECT_TRUE(ControlIcons::paint(Kind::Panel).empty());
}

TEST(ControlIconsTest, EveryControlOfEveryScreenShowsAnIcon) {
  for (const char* file : {"FirstLaunch.json", "ShaveMainMenu.json", "ShaveGamePlay.json"}) {
    engine::SceneLoadResult scene = engine::SceneLoader::load_file(std::string(BARBER_SCENES) + "/" + file);
    ASSERT_TRUE(scene.ok()) << file;
    int controls = 0;
    for (const auto& o : scene.scene->objects) {
      if (!o->get_component<engine::UiButton>()) continue;
      ++controls;
      bool icon = false;
      // The picture may sit on an object below the button, so the search takes in its children.
      std::vector<engine::UiImage*> images = o->get_components_in_children<engine::UiImage>();
      for (const engine::UiImage* image : images) {
        if (image->picture.empty()) continue;
        const Kind k = PictureLibrary::kind_for(image->picture.name);
        // One real icon is enough: plain shapes, placeholders, backdrops and portraits neither
        // count nor cancel one already found.
        icon = icon || !(PictureLibrary::is_shape(k) || k == Kind::Placeholder || k == Kind::Backdrop ||
                         k == Kind::Portrait);
      }
      EXPECT_TRUE(icon) << file << ": " << o->path() << " shows no icon";
    }
    // Without this, a scene in which no button is found would pass with nothing checked.
    EXPECT_GT(controls, 0) << file;
  }
}

}  // namespace
}  // namespace app::media
