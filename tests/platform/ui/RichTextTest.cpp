// Size markup: what a player sees for well-formed, nested and broken tags.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiText.h"

namespace engine {
namespace {

using TextRun = RichText::Run;

// One input with the runs it must parse to. Neighbouring pieces of equal size are expected as a
// single run and empty pieces as none, so a row lists what is drawn rather than how the tags split
// the input.
struct MarkupCase {
  // Becomes the test's name suffix, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  std::string input;
  std::vector<TextRun> runs;  // at a base size of 32
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MarkupCase. Failures then print the case name instead of the raw bytes of the struct.
void PrintTo(const MarkupCase& c, std::ostream* os) {
  *os << c.name;
}

class MarkupTest : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupTest, RunsAndPlainText) {
  const MarkupCase& c = GetParam();
  // The base size must stay 32, because the table's untagged runs are written with that number.
  const RichText parsed = RichText::parse(c.input, 32);
  EXPECT_EQ(parsed.runs, c.runs) << c.input;
  std::string joined;
  // Built from the expected runs, not the parsed ones, so a mistake shared by both parser outputs
  // cannot hide itself.
  for (const TextRun& r : c.runs) joined += r.text;
  EXPECT_EQ(parsed.plain, joined) << "the plain text is exactly what the runs show";
}

// Sizes from 1 to 1000 count; with any other number the tag and its closing tag stay visible as
// text at size 32. A closing tag pairs with the innermost open one: in unclosed_outer it ends the
// 20, so "b" is drawn at 20 and the unmatched size=10 tag is shown literally. In nested, closing
// the 20 returns to 40 for "c", and closing the 40 returns to 32 for "d".
INSTANTIATE_TEST_SUITE_P(
    RichText, MarkupTest,
    ::testing::Values(
        MarkupCase{"empty", "", {}}, MarkupCase{"no_tags", "Shave the beard", {{"Shave the beard", 32}}},
        MarkupCase{"whole_text_sized", "<size=35>10%</size>", {{"10%", 35}}},
        MarkupCase{"sized_middle",
                   "Loading <size=35>10%</size> done",
                   {{"Loading ", 32}, {"10%", 35}, {" done", 32}}},
        MarkupCase{
            "nested", "<size=40>a<size=20>b</size>c</size>d", {{"a", 40}, {"b", 20}, {"c", 40}, {"d", 32}}},
        MarkupCase{"nested_twice", "<size=10><size=20><size=30>x</size></size></size>", {{"x", 30}}},
        MarkupCase{"same_size_merges", "a<size=32>b</size>c", {{"abc", 32}}},
        MarkupCase{"empty_tag_body", "<size=50></size>x", {{"x", 32}}},
        MarkupCase{"leading_zeros", "<size=007>x</size>", {{"x", 7}}},
        MarkupCase{"smallest_size", "<size=1>x</size>", {{"x", 1}}},
        MarkupCase{"largest_size", "<size=1000>x</size>", {{"x", 1000}}},
        MarkupCase{"unclosed_open", "<size=40>abc", {{"<size=40>abc", 32}}},
        MarkupCase{"stray_close", "abc</size>", {{"abc</size>", 32}}},
        MarkupCase{"extra_close", "<size=40>a</size></size>", {{"a", 40}, {"</size>", 32}}},
        MarkupCase{"unclosed_outer", "<size=10><size=20>b</size>", {{"<size=10>", 32}, {"b", 20}}},
        MarkupCase{"close_before_open", "</size><size=20>b</size>", {{"</size>", 32}, {"b", 20}}},
        MarkupCase{"no_number", "<size=>x</size>", {{"<size=>x</size>", 32}}},
        MarkupCase{"letters", "<size=abc>x</size>", {{"<size=abc>x</size>", 32}}},
        MarkupCase{"trailing_letters", "<size=12px>x</size>", {{"<size=12px>x</size>", 32}}},
        MarkupCase{"space_for_equals", "<size 12>x</size>", {{"<size 12>x</size>", 32}}},
        MarkupCase{"wrong_case", "<Size=12>x</Size>", {{"<Size=12>x</Size>", 32}}},
        MarkupCase{"cut_off_tag", "x<size=12", {{"x<size=12", 32}}},
        MarkupCase{"lone_brackets", "a < b > c", {{"a < b > c", 32}}},
        MarkupCase{"bracket_before_tag", "<<size=12>a</size>", {{"<", 32}, {"a", 12}}},
        MarkupCase{"zero", "<size=0>x</size>", {{"<size=0>x</size>", 32}}},
        MarkupCase{"negative", "<size=-5>x</size>", {{"<size=-5>x</size>", 32}}},
        MarkupCase{"too_large", "<size=1001>x</size>", {{"<size=1001>x</size>", 32}}},
        MarkupCase{"overflowing",
                   "<size=99999999999999999999999>x</size>",
                   {{"<size=99999999999999999999999>x</size>", 32}}}),
    [](const ::testing::TestParamInfo<MarkupCase>& info) { return std::string(info.param.name); });

// A base of 48 differs from the table's 32, so a parser with a fixed default size would fail here.
TEST(RichTextParse, TextOutsideTagsTakesTheBaseSize) {
  EXPECT_THAT(RichText::parse("a<size=20>b</size>", 48).runs,
              ::testing::ElementsAre(TextRun{"a", 48}, TextRun{"b", 20}));
}

class UiTextTest : public ui_test::UiTest {};

// The component's own font size serves as the base: "Tip: " comes out at 24 while the tagged part
// keeps its 35.
TEST_F(UiTextTest, ParsesWhatGameCodeWritesAtItsFontSize) {
  auto& label = engine.create_object("Label").add_component<UiText>();
  label.font_size = 24;
  label.text = "Tip: <size=35>10%</size>";
  const RichText shown = label.rich_text();
  EXPECT_EQ(shown.plain, "Tip: 10%");
  EXPECT_THAT(shown.runs, ::testing::ElementsAre(TextRun{"Tip: ", 24}, TextRun{"10%", 35}));
}

}  // namespace
}  // namespace engine
