// Generated pictures: chosen by name, deterministic, never blank.
#include <gtest/gtest.h>

#include "media/NameWords.h"
#include "media/PictureLibrary.h"

namespace app::media {
namespace {

using Kind = PictureLibrary::Kind;
using Look = PortraitLook;

// Loads the default font before each test. The libraries are given a pointer to it and are locals
// of the test bodies, so the font, a member of the fixture, outlives them. If loading fails, the
// fatal assertion keeps the body from running.
class PictureLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(font.load(Font::default_file(), error)) << error;
  }
  Font font;
};

TEST_F(PictureLibraryTest, EveryKindIsPaintedWithContentAndTheSameNameGivesTheSamePixels) {
  // Two separate libraries, so that equal pixels show the painting repeats itself and not that one
  // library handed back the same stored image.
  PictureLibrary a(&font), b(&font);
  for (const char* name : {"customer_blond_beard",
                           "target_female_long_red",
                           "scissors",
                           "razor",
                           "clipper",
                           "spray",
                           "hairdryer",
                           "comb",
                           "coin",
                           "star",
                           "heart",
                           "lock",
                           "settings",
                           "pause",
                           "play",
                           "sound",
                           "music",
                           "home",
                           "close",
                           "check",
                           "checkbox unticked",
                           "checkbox ticked",
                           "toggle switch on",
                           "toggle switch off",
                           "vibration",
                           "menu backdrop",
                           "arrow_next",
                           "hand",
                           "logo",
                           "circle",
                           "panel",
                           "Zorblax_17"}) {
    SCOPED_TRACE(name);
    const Image& first = a.picture(name);
    ASSERT_FALSE(first.empty());
    // A real picture has many pixels unlike its corner, not a flat square.
    EXPECT_GT(first.count_differing_from_first(),
              static_cast<std::size_t>(first.width() * first.height() / 20));
    // Compares whole pixel buffers, so a single differing byte fails.
    EXPECT_EQ(first.bytes(), b.picture(name).bytes());
  }
}

TEST_F(PictureLibraryTest, NamesChooseTheirKind) {
  // Several names hold more than one clue. "BeardTrimmer" is the tool although "blond_beard" is a
  // portrait, "unticked" must not be taken for "ticked", and "PanelBackground" is a panel. A word
  // like "icon" does not decide by itself: "icon_razor" is still a razor. Unknown and empty names
  // share the placeholder.
  const std::vector<std::pair<const char*, Kind>> cases = {
      {"Scissors", Kind::Scissors},
      {"icon_razor", Kind::Razor},
      {"BeardTrimmer", Kind::Clipper},
      {"customer_3", Kind::Portrait},
      {"mission one", Kind::Portrait},
      {"TargetLook", Kind::Portrait},
      {"blond_beard", Kind::Portrait},
      {"coin_icon", Kind::Coin},
      {"PauseButton", Kind::Pause},
      {"joystick_knob", Kind::Circle},
      {"PanelBackground", Kind::Panel},
      {"splash_logo", Kind::Logo},
      {"checkbox unticked", Kind::CheckBox},
      {"checkbox ticked", Kind::CheckBoxTicked},
      {"toggle switch on", Kind::ToggleOn},
      {"toggle switch off", Kind::ToggleOff},
      {"vibration phone icon", Kind::Vibration},
      {"menu backdrop", Kind::Backdrop},
      {"title logo barber shop", Kind::Logo},
      {"icon quit", Kind::Quit},
      {"icon stay", Kind::Stay},
      {"close cross white", Kind::Close},
      {"qwzx", Kind::Placeholder},
      {"", Kind::Placeholder},
  };
  // The name is printed on failure, as the kinds alone would not tell which row was wrong.
  for (const auto& [name, kind] : cases) EXPECT_EQ(PictureLibrary::kind_for(name), kind) << name;
}

TEST_F(PictureLibraryTest, TheMenusPicturesShowWhatTheyStandFor) {
  PictureLibrary library(&font);
  // An icon named "white" is white wherever it has ink, to sit on a coloured button; the plain one is not.
  const Image& white = library.picture("check mark white");
  std::size_t ink = 0, not_white = 0;
  for (int y = 0; y < white.height(); ++y)
    for (int x = 0; x < white.width(); ++x) {
      const Rgba p = white.at(x, y);
      // A fully transparent pixel shows no colour, so whatever it stores does not count against
      // the icon.
      if (p.a == 0) continue;
      ++ink;
      if (p.r != 255 || p.g != 255 || p.b != 255) ++not_white;
    }
  // Without this, a blank picture would have no pixel that is not white and would pass the next
  // check.
  EXPECT_GT(ink, 1000u);
  EXPECT_EQ(not_white, 0u);
  EXPECT_LT(library.picture("check mark").at(52, 98).r, 200) << "the plain tick keeps its green";
  // A switch shows its knob (white) on the right when on and on the left when off, over its track.
  const Image& on = library.picture("toggle switch on");
  // The reference to the "on" picture is still read after this request, so the library has to keep
  // earlier pictures in place when it adds new ones.
  const Image& off = library.picture("toggle switch off");
  // Both knobs are read on row 61: at x 197 for on, at x 59 for off.
  EXPECT_EQ(on.at(197, 61), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(off.at(59, 61), (Rgba{255, 255, 255, 255}));
  // x 40 lies on the side the knob has left, so this pixel is bare track. Green must beat red by
  // more than 60, which neither white nor grey can do.
  EXPECT_GT(on.at(40, 40).g, on.at(40, 40).r + 60) << "on: a green track where the knob is not";
  EXPECT_NE(off.at(220, 40), (Rgba{255, 255, 255, 255})) << "off: the track where the knob is not";
  // The tick box is empty (white inside) until ticked (green inside).
  EXPECT_EQ(library.picture("checkbox unticked").at(40, 40), (Rgba{255, 255, 255, 255}));
  EXPECT_GT(library.picture("checkbox ticked").at(30, 100).g,
            library.picture("checkbox ticked").at(30, 100).r);
  // The title board is wider than tall and has its words on it: white ink on the navy.
  const Image& title = library.picture("splash title barber shop");
  EXPECT_EQ(title.width(), 2 * title.height());
  std::size_t letters = 0;
  // Asking for both red and blue above 240 picks out white: navy fails on red and a yellow or gold
  // fails on blue. The box is 540 by 150, 81000 pixels, of which about 6 percent must be letters.
  for (int y = 90; y < 240; ++y)
    for (int x = 220; x < 760; ++x) letters += title.at(x, y).r > 240 && title.at(x, y).b > 240 ? 1 : 0;
  EXPECT_GT(letters, 5000u) << "\"Barber\" in white";
}

TEST_F(PictureLibraryTest, AnUnknownNameGetsACardWithTheNameWrittenOnIt) {
  PictureLibrary library(&font);
  const Image& card = library.picture("Zorblax_17");
  // The label sits on a white strip across the middle; text makes dark pixels there.
  std::size_t dark = 0;
  // The box stays inside the strip, 216 by 48 or 10368 pixels. Low red stands for dark ink, and
  // 150 such pixels is little more than 1 percent, as thin letters cover little of the strip.
  for (int y = 56; y < 104; ++y)
    for (int x = 20; x < 236; ++x) dark += card.at(x, y).r < 90 ? 1 : 0;
  EXPECT_GT(dark, 150u);
  // A different unknown name writes different text.
  EXPECT_NE(card.bytes(), library.picture("Qwerty_99").bytes());
}

TEST_F(PictureLibraryTest, APortraitShowsTheLookItsNameAsksFor) {
  const Look plain = Look::from_name("customer_black_short_nobeard");
  // Each variant is a copy of the plain look with one field changed, so a difference in pixels can
  // come only from that feature.
  Look bearded = plain;
  bearded.beard = Look::Beard::Full;
  Look glasses = plain;
  glasses.glasses = true;
  Look masked = plain;
  masked.mask = Look::Mask::Panda;
  const Image base = PictureLibrary::paint_portrait(plain);
  // The chin region changes with a beard, the eye region with glasses, the whole face with a mask.
  auto differing = [&](const Image& other, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += base.at(x, y) == other.at(x, y) ? 0 : 1;
    return n;
  };
  EXPECT_GT(differing(PictureLibrary::paint_portrait(bearded), 70, 160, 186, 190), 500);
  // Exactly zero over the 96 by 30 eye box: a beard must leave the eyes alone, and two paintings
  // must agree wherever the looks do.
  EXPECT_EQ(differing(PictureLibrary::paint_portrait(bearded), 80, 95, 176, 125), 0);
  EXPECT_GT(differing(PictureLibrary::paint_portrait(glasses), 80, 95, 176, 125), 200);
  // The box holds 116 by 120, 13920 pixels, so a mask has to change more than a fifth of them.
  EXPECT_GT(differing(PictureLibrary::paint_portrait(masked), 70, 60, 186, 180), 3000);
  // Hair colour: the top of the head is painted in the colour named.
  const Image blond = PictureLibrary::paint_portrait(Look::from_name("customer_blond_short"));
  // One pixel at the top of the head. High red and green with low blue make the yellow of blond
  // hair.
  const Rgba top = blond.at(128, 50);
  EXPECT_GT(top.r, 200);
  EXPECT_GT(top.g, 160);
  EXPECT_LT(top.b, 140);
}

TEST(PortraitLookTest, WordsOfTheNameSetTheLook) {
  struct Case {
    const char* name;
    Look::Hair hair;
    Look::Beard beard;
    bool glasses;
    Look::Mask mask;
  };
  // The rows mix ways of writing a name: "nobeard" runs the refusal into the word, "NoGlasses"
  // marks it by a capital, and "sunglasses" counts as glasses. A feature the name does not mention
  // comes out as None or false.
  const std::vector<Case> cases = {
      {"customer_blond_short_beard_glasses", Look::Hair::Short, Look::Beard::Full, true, Look::Mask::None},
      {"client_bald_moustache", Look::Hair::Bald, Look::Beard::Moustache, false, Look::Mask::None},
      {"target_mohawk_nobeard", Look::Hair::Mohawk, Look::Beard::None, false, Look::Mask::None},
      {"Customer_LongHair_NoGlasses", Look::Hair::Long, Look::Beard::None, false, Look::Mask::None},
      {"customer_curly_goatee_cat_mask", Look::Hair::Curly, Look::Beard::Goatee, false, Look::Mask::Cat},
      {"face_short_sunglasses_panda", Look::Hair::Short, Look::Beard::None, true, Look::Mask::Panda},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Look look = Look::from_name(c.name);
    EXPECT_EQ(look.hair, c.hair);
    EXPECT_EQ(look.beard, c.beard);
    EXPECT_EQ(look.glasses, c.glasses);
    EXPECT_EQ(look.mask, c.mask);
  }
  EXPECT_TRUE(Look::from_name("target_female_bun").female);
  // "female" contains "male", so the two names are tried as a pair to show that neither is
  // mistaken for the other.
  EXPECT_FALSE(Look::from_name("target_male_bun").female);
  // A "beard" is not a bear mask.
  EXPECT_EQ(Look::from_name("customer_beard").mask, Look::Mask::None);
}

TEST(NameWordsTest, SplitsAtSeparatorsAndCaseChanges) {
  const NameWords w("Customer_BlondBeard2-no glasses");
  // Words come out in lower case and in order. The digit 2 is dropped, and the capital inside
  // "BlondBeard" splits it as a separator would.
  EXPECT_EQ(w.words(), (std::vector<std::string>{"customer", "blond", "beard", "no", "glasses"}));
  EXPECT_TRUE(w.has("blond"));
  // has() accepts part of a word, so "bear" is found in "beard"; is() wants the whole word. The
  // choice matters for names where one word hides in another.
  EXPECT_TRUE(w.has("bear"));
  EXPECT_FALSE(w.is("bear"));
  EXPECT_TRUE(w.is("beard"));
  // is() also lets a plural through: "cats" answers to "cat".
  EXPECT_TRUE(NameWords("two_cats").is("cat"));
  // A refusal is a "no" standing just before the word, or joined to its front as in "nobeard"
  // below. The "no" here belongs to the glasses and does not reach back to the beard.
  EXPECT_TRUE(w.negated("glasses"));
  EXPECT_FALSE(w.negated("beard"));
  EXPECT_TRUE(NameWords("nobeard").negated("beard"));
}

}  // namespace
}  // namespace app::media
