// An enumeration declared with its names: the values, the names scene data gives, and the full name
// listings and messages show, for each form of the declaration.
#include <gtest/gtest.h>

#include <string>

#include "platform/object/FieldTypes.h"

namespace enum_names_test {

BARBER_ENUM(Plain, First, second, THIRD);
BARBER_ENUM_NAMED(Named, (Alpha, "alpha"), (BetaGamma, "beta_gamma"));

struct Owner {
  BARBER_MEMBER_ENUM_NAMED(Inner, (Only, "only"), (Last, "last"));
};

}  // namespace enum_names_test

namespace engine {
namespace {

using namespace enum_names_test;

TEST(EnumNamesTest, EachFormGivesItsValuesInOrderUnderTheirNames) {
  const struct {
    const FieldType& type;
    std::string name;
    int value;
    std::string listing;
  } cases[] = {
      {TypeOf<Plain>::get(), "THIRD", static_cast<int>(Plain::THIRD),
       "one of enum_names_test::Plain (First, second, THIRD)"},
      {TypeOf<Named>::get(), "beta_gamma", static_cast<int>(Named::BetaGamma),
       "one of enum_names_test::Named (alpha, beta_gamma)"},
      {TypeOf<Owner::Inner>::get(), "last", static_cast<int>(Owner::Inner::Last),
       "one of enum_names_test::Owner::Inner (only, last)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.type.describe(), c.listing + " by name or number");
    int value = -1;
    EXPECT_TRUE(c.type.enum_value(c.name, value)) << c.name;
    EXPECT_EQ(value, c.value) << c.name;
    EXPECT_FALSE(c.type.enum_value("Third", value)) << "names are matched exactly";
  }
  EXPECT_EQ(static_cast<int>(Plain::First), 0);
  EXPECT_EQ(static_cast<int>(Plain::THIRD), 2);
  EXPECT_EQ(static_cast<int>(Owner::Inner::Last), 1);
}

}  // namespace
}  // namespace engine
