// Picture names are read once into recipes: which kind each name asks for, and which of its words nothing
// reads, so that a misspelt word is named rather than painted as something else.
#include "media/PictureRecipe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::media::PictureKind;
using app::media::PictureRecipe;

TEST(PictureRecipeTest, AMisspeltWordIsNamedAndOnlyDescribingWordsPass) {
  struct Case {
    const char* name;
    std::vector<std::string> unknown;
  };
  const Case cases[] = {
      {"icon chair up", {}},
      {"icon chiar up", {"chiar"}},
      {"customer male brown buzz beard", {}},
      {"customer male bruwn buzz beerd", {"bruwn", "beerd"}},
      {"emoji crying sad", {}},
      {"Customer_BlondBeard2", {}},
      {"toggle swich on", {"swich"}},
  };
  for (const Case& c : cases) EXPECT_EQ(PictureRecipe::parse(c.name).unknown_words, c.unknown) << c.name;
}

TEST(PictureRecipeTest, TheRecipeCarriesWhatThePainterNeeds) {
  const PictureRecipe white = PictureRecipe::parse("check mark white");
  EXPECT_EQ(white.kind, PictureKind::Check);
  EXPECT_TRUE(white.white);
  EXPECT_FALSE(PictureRecipe::parse("button panel white").white) << "a panel is no icon";
  EXPECT_TRUE(PictureRecipe::parse("tutorial hand right").pointing_right);
  const PictureRecipe portrait = PictureRecipe::parse("customer female long");
  EXPECT_EQ(portrait.kind, PictureKind::Portrait);
  EXPECT_TRUE(portrait.look.female);
  EXPECT_EQ(&PictureRecipe::of("icon pause"), &PictureRecipe::of("icon pause")) << "read once and kept";
}

}  // namespace
