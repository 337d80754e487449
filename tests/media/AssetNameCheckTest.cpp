// The live scene's asset names, read as the drawing reads them when the scene goes live: a word nothing
// reads is named with the object's path, a name whose words are all read passes, arrays included.
#include "media/AssetNameCheck.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiImage.h"

namespace app::media {
namespace {

TEST(AssetNameCheckTest, EveryUnreadWordAndUnknownMeshIsNamedWithItsPlace) {
  engine::Engine engine;
  engine::SceneObject& canvas = engine.create_object("Canvas");
  engine.create_object("Good", &canvas).add_component<engine::UiImage>().picture = {"icon chair up"};
  engine.create_object("Bad", &canvas).add_component<engine::UiImage>().picture = {"icon chiar up"};
  engine.create_object("Chair").add_component<engine::AudioSource>().set_clip({"chair lfit"});
  engine.create_object("Hair").add_component<engine::Renderer>().mesh = "hair mohwak";
  engine.create_object("Head").add_component<engine::Renderer>().mesh = "head";

  const std::vector<std::string> faults = AssetNameCheck::check(engine);
  EXPECT_EQ(faults, (std::vector<std::string>{
                        "/Canvas/Bad: UiImage.picture: unknown word 'chiar' in the picture 'icon chiar up'",
                        "/Chair: AudioSource.clip: unknown word 'lfit' in the sound 'chair lfit'",
                        "/Hair: Renderer.mesh: no mesh named 'hair mohwak'",
                    }));
}

}  // namespace
}  // namespace app::media
