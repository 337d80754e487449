// A target picture's name is read once into what it asks for, before any customer is held against it.
#include "media/TargetRecipe.h"

#include <gtest/gtest.h>

namespace {

using app::media::TargetRecipe;
using Part = TargetRecipe::Part;

// Filler such as "customer" and "male" must leave nothing behind, and "part" must not become a
// second style beside "side". "pink" colours the hair alone, so one colouring is expected though a
// beard and glasses are named too.
TEST(TargetRecipeTest, TheNameSaysStylesBeardGlassesAndColours) {
  const TargetRecipe r = TargetRecipe::parse("customer male pink hair side part beard round glasses");
  EXPECT_EQ(r.styles, (std::vector<std::string>{"side"}));
  EXPECT_FALSE(r.shaven);
  EXPECT_EQ(r.beards, (std::vector<std::string_view>{"beard"}));
  ASSERT_EQ(r.glasses.size(), 1u);
  EXPECT_EQ(r.glasses[0].which, "round");
  EXPECT_TRUE(r.glasses[0].plain);
  ASSERT_EQ(r.colourings.size(), 1u);
  EXPECT_EQ(r.colourings[0].part, Part::Hair);
  EXPECT_EQ(r.colourings[0].said, "pink hair");

  // Underscores part the words as spaces do, and "sunglasses", one word, still yields the kind
  // "sun".
  const TargetRecipe sun = TargetRecipe::parse("customer_blue_shirt_sunglasses_no_beard");
  EXPECT_TRUE(sun.shaven) << "no beard";
  ASSERT_EQ(sun.glasses.size(), 1u);
  EXPECT_EQ(sun.glasses[0].which, "sun");
  EXPECT_FALSE(sun.glasses[0].plain);
  ASSERT_EQ(sun.colourings.size(), 1u);
  EXPECT_EQ(sun.colourings[0].part, Part::Shirt);
}

TEST(TargetRecipeTest, KeysOfObjectsAndWordsMeetWithoutTheirEndings) {
  EXPECT_EQ(TargetRecipe::key_of("BuzzCut"), "buzz");
  EXPECT_EQ(TargetRecipe::key_of("CatMask"), "cat");
  EXPECT_TRUE(TargetRecipe::same("curly", "curls"));
  // A shared beginning, here "bu", is not enough to match.
  EXPECT_FALSE(TargetRecipe::same("bun", "buzz"));
  // Empty keys never match, not even each other.
  EXPECT_FALSE(TargetRecipe::same("", ""));
}

}  // namespace
