// Shared materials and a renderer's own copies.
#include <memory>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"

namespace engine {
namespace {

// Checks when a renderer draws with shared materials and when with its own copies. Drawing follows
// the shared materials until `own_materials` is first called; from then on it uses the copies,
// until `set_materials` drops them or the renderer is destroyed. The tests tell the two apart by
// colour and by pointer.
const Colour kBrown{0.4f, 0.25f, 0.1f, 1};
const Colour kBlond{0.9f, 0.8f, 0.4f, 1};
const Colour kGreen{0.1f, 0.8f, 0.2f, 1};
const Colour kSkin{0.9f, 0.7f, 0.6f, 1};

class RendererTest : public ::testing::Test {
 protected:
  Renderer& make_renderer(const std::string& name) {
    Renderer& r = engine.create_object(name).add_component<Renderer>();
    // Slot 0 is hair and slot 1 is skin, the order the tests index by.
    r.set_materials({hair.get(), skin.get()});
    return r;
  }
  Engine engine;
  // The scene owns its materials; here the test stands in for it.
  std::unique_ptr<Material> hair = std::make_unique<Material>("Hair", kBrown);
  std::unique_ptr<Material> skin = std::make_unique<Material>("Skin", kSkin);
};

TEST_F(RendererTest, SharedChangesShowUntilTheRendererOwnsCopies) {
  Renderer& a = make_renderer("ClientA");
  Renderer& b = make_renderer("ClientB");
  // Set after both renderers were given the material, so they must read it through the reference
  // and not from an earlier colour.
  hair->set_colour(kBlond);
  EXPECT_EQ(a.material_for_drawing(0)->colour(), kBlond);
  EXPECT_EQ(b.material_for_drawing(0)->colour(), kBlond);

  const std::vector<Ref<Material>>& own = a.own_materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_EQ(own[0]->name(), "Hair (Instance)");
  EXPECT_EQ(own[1]->name(), "Skin (Instance)");
  EXPECT_EQ(own[0]->colour(), kBlond) << "a copy starts as the shared material is now";
  EXPECT_NE(own[0].get(), hair.get());

  hair->set_colour(kGreen);
  EXPECT_EQ(a.material_for_drawing(0)->colour(), kBlond) << "the copy no longer follows the shared material";
  EXPECT_EQ(b.material_for_drawing(0)->colour(), kGreen);
  EXPECT_EQ(a.materials()[0].get(), hair.get()) << "materials() still names the shared ones";

  // Tinting A's copy must reach neither the shared material nor B, which still draws with it.
  own[0]->set_colour(kBrown);
  EXPECT_EQ(a.material_for_drawing(0)->colour(), kBrown);
  EXPECT_EQ(b.material_for_drawing(0)->colour(), kGreen);
  EXPECT_EQ(hair->colour(), kGreen);
}

TEST_F(RendererTest, OwnMaterialsCopiesOnlyOnce) {
  Renderer& a = make_renderer("Client");
  Material* first = a.own_materials()[0].get();
  first->set_colour(kGreen);
  Material* again = a.own_materials()[0].get();
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->colour(), kGreen) << "a second call must not copy the shared material over the tint";
  EXPECT_TRUE(a.has_own_materials());
}

TEST_F(RendererTest, DrawingMaterialIsNullForBadIndexEmptySlotOrGoneMaterial) {
  Renderer& r = engine.create_object("Chair").add_component<Renderer>();
  // Three slots cover three cases: a live material, an empty slot and one whose material is about
  // to go.
  r.set_materials({hair.get(), nullptr, skin.get()});
  EXPECT_EQ(r.material_for_drawing(3), nullptr);
  EXPECT_EQ(r.material_for_drawing(1), nullptr);
  skin.reset();  // the scene that owned it went away
  EXPECT_EQ(r.material_for_drawing(2), nullptr);
  const auto& own = r.own_materials();
  // Copying keeps a place for each slot, even for those with nothing to copy, so indices mean the
  // same before and after.
  ASSERT_EQ(own.size(), 3u);
  EXPECT_TRUE(own[0]);
  EXPECT_FALSE(own[1]);
  EXPECT_FALSE(own[2]);
  EXPECT_EQ(r.material_for_drawing(0), own[0].get());
  EXPECT_EQ(r.material_for_drawing(7), nullptr);
}

TEST_F(RendererTest, NewSharedMaterialsDropTheCopies) {
  Renderer& r = make_renderer("Client");
  // Held as a `Ref` so that the test can see the copy disappear; a plain pointer would dangle
  // after the next call.
  Ref<Material> copy = r.own_materials()[0];
  r.set_materials({skin.get()});
  EXPECT_FALSE(copy) << "references to a dropped copy read as empty";
  EXPECT_FALSE(r.has_own_materials());
  EXPECT_EQ(r.material_for_drawing(0), skin.get());
}

TEST_F(RendererTest, CopiesGoWithTheirRenderer) {
  Renderer& r = make_renderer("Client");
  Ref<Material> copy = r.own_materials()[0];
  engine.destroy(r.object());
  // The copies go once the frame has carried out the destruction, while the shared material stays
  // with its owner.
  engine.step(1.0 / 60);
  EXPECT_FALSE(copy);
  EXPECT_EQ(hair->colour(), kBrown);
}

}  // namespace
}  // namespace engine
