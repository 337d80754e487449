// The icons of the on-screen controls: each painted by code, each its own
// picture, and every control of every scene shows one.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "media/ControlIcons.h"
#include "media/PictureLibrary.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"

namespace app::media {
namespace {

using Kind = PictureLibrary::Kind;

TEST(ControlIconsTest, EachIconIsPaintedAndUnlikeTheOthers) {
  const Kind kinds[] = {Kind::Fist,      Kind::Use,      Kind::Grab,      Kind::Throw,   Kind::ChairUp,
                        Kind::ChairDown, Kind::TurnLeft, Kind::TurnRight, Kind::Restart, Kind::MusicOff,
                        Kind::Crosshair, Kind::Quit,     Kind::Stay};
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
        const bool on = icon.at(x, y).a > 128;
        ink += on;
        edge += on && (x == 0 || y == 0 || x == 127 || y == 127);
      }
    EXPECT_GT(ink, 128u * 128u / 25) << "too little to read";
    EXPECT_LT(ink, 128u * 128u / 2) << "a blot, not a shape";
    EXPECT_EQ(edge, 0u) << "cut off at the edge";
    EXPECT_TRUE(seen.insert(icon.bytes()).second) << "the same picture as another icon";
  }
  EXPECT_FALSE(ControlIcons::paints(Kind::Panel));
  EXPECT_TRUE(ControlIcons::paint(Kind::Panel).empty());
}

// How much of a picture's ink, as tinted, stands clearly apart from a face of colour `face`.
double standing_out(const Image& picture, const engine::Colour& tint, const engine::Colour& face) {
  int ink = 0, apart = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (const Rgba p = picture.at(x, y); p.a > 128) {
        ++ink;
        apart += std::abs(p.r / 255.0f * tint.r - face.r) + std::abs(p.g / 255.0f * tint.g - face.g) +
                     std::abs(p.b / 255.0f * tint.b - face.b) >
                 0.4f;
      }
  return ink ? double(apart) / ink : 0;
}

TEST(ControlIconsTest, EveryControlOfEveryScreenShowsAnIconThatStandsOutOfItsFace) {
  PictureLibrary pictures{nullptr};
  for (const char* file : {"FirstLaunch.json", "ShaveMainMenu.json", "ShaveGamePlay.json"}) {
    engine::SceneLoadResult scene = engine::SceneLoader::load_file(std::string(BARBER_SCENES) + "/" + file);
    ASSERT_TRUE(scene.ok()) << file;
    int controls = 0;
    for (const auto& o : scene.scene->objects) {
      if (!o->get_component<engine::UiButton>()) continue;
      ++controls;
      // The face is a panel in a colour, or a whole control drawn as one picture (a toggle, a tick box).
      const engine::UiImage* face = o->get_component<engine::UiImage>();
      const Kind face_kind =
          face && !face->picture.empty() ? PictureLibrary::kind_for(face->picture.name) : Kind::Panel;
      const bool whole = face_kind == Kind::ToggleOn || face_kind == Kind::ToggleOff ||
                         face_kind == Kind::CheckBox || face_kind == Kind::CheckBoxTicked;
      bool icon = whole;
      for (const engine::UiImage* image : o->get_components_in_children<engine::UiImage>()) {
        if (image == face || image->picture.empty()) continue;
        const Kind k = PictureLibrary::kind_for(image->picture.name);
        if (PictureLibrary::is_shape(k) || k == Kind::Placeholder || k == Kind::Backdrop ||
            k == Kind::Portrait)
          continue;
        icon = true;
        if (!face || !PictureLibrary::is_shape(face_kind)) continue;
        EXPECT_GT(standing_out(pictures.picture(image->picture.name), image->colour, face->colour), 0.3)
            << file << ": " << image->object().path() << " hardly shows on its face";
      }
      EXPECT_TRUE(icon) << file << ": " << o->path() << " shows no icon";
    }
    EXPECT_GT(controls, 0) << file;
  }
}

// The quit panel's faces say what its answers do: "Yes" leaves the game, "No" stays in it.
TEST(ControlIconsTest, TheQuitPanelsAnswersShowQuittingAndStaying) {
  engine::SceneLoadResult scene =
      engine::SceneLoader::load_file(std::string(BARBER_SCENES) + "/ShaveMainMenu.json");
  ASSERT_TRUE(scene.ok());
  std::map<std::string, Kind> icons;
  for (const auto& o : scene.scene->objects) {
    if (o->name() != "YesButton" && o->name() != "NoButton") continue;
    if (!o->parent() || o->parent()->name() != "ExitpanelCard") continue;
    for (const engine::UiImage* image : o->get_components_in_children<engine::UiImage>())
      if (&image->object() != o.get()) icons[o->name()] = PictureLibrary::kind_for(image->picture.name);
  }
  EXPECT_EQ(icons, (std::map<std::string, Kind>{{"NoButton", Kind::Stay}, {"YesButton", Kind::Quit}}));
}

}  // namespace
}  // namespace app::media
