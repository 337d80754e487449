// Checked access names a faulty entry by the field's name in its class's description.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/object/Checked.h"
#include "platform/object/ClassBuilder.h"

namespace engine {
namespace {

// A small component with two described arrays and one undescribed stands in for a game class, and
// the tests index into it through checked and checked_ref. A good index gives the entry and logs
// nothing; a bad one gives null and logs a line, whose exact text is compared through last_error.
// The described names differ from the member names, so a message can only match if it was built
// from the description.
class CheckedShelf : public Component {
 public:
  static void describe(ClassBuilder<CheckedShelf>& c) {
    // Described under other names than the members, as a game field may be spelt.
    c.field("Bottels", &CheckedShelf::bottles).field("Lables", &CheckedShelf::labels);
  }
  std::vector<Ref<SceneObject>> bottles;
  std::vector<std::string> labels;
  std::vector<std::int32_t> undescribed;
};
BARBER_REGISTER(CheckedShelf);

struct CheckedTest : ::testing::Test {
  Engine engine;
  // Declared after engine, since its initialiser creates the object in it.
  CheckedShelf& shelf = engine.create_object("shelf").add_component<CheckedShelf>();
  // Reads the newest record only, so it has to be called straight after the access under test.
  std::string last_error() const {
    const auto& records = engine.log().memory().records();
    return records.empty() ? "" : records.back().text;
  }
};

TEST_F(CheckedTest, AnEntryInsideTheArrayIsReturnedWithoutALogLine) {
  SceneObject& bottle = engine.create_object("bottle");
  shelf.bottles = {Ref<SceneObject>(&bottle)};
  shelf.labels = {"tonic"};
  const std::size_t lines = engine.log().memory().records().size();
  EXPECT_EQ(checked_ref(shelf, &CheckedShelf::bottles, 0, engine.log()), &bottle);
  EXPECT_EQ(*checked(shelf, &CheckedShelf::labels, 0, engine.log()), "tonic");
  EXPECT_EQ(engine.log().memory().records().size(), lines);
}

TEST_F(CheckedTest, FaultsNameTheFieldAsTheDescriptionDoes) {
  shelf.labels = {"tonic"};
  EXPECT_EQ(checked(shelf, &CheckedShelf::labels, 3, engine.log()), nullptr);
  EXPECT_EQ(last_error(), "CheckedShelf.Lables[3]: outside the array (1 entries)");
  // A negative index must reach the message as -1, not wrapped to a huge unsigned number.
  EXPECT_EQ(checked(shelf, &CheckedShelf::labels, -1, engine.log()), nullptr);
  EXPECT_EQ(last_error(), "CheckedShelf.Lables[-1]: outside the array (1 entries)");

  shelf.bottles.resize(2);  // two empty entries
  // Index 1 lies inside the array but refers to nothing, which is reported differently from index
  // 2, just past the end.
  EXPECT_EQ(checked_ref(shelf, &CheckedShelf::bottles, 1, engine.log()), nullptr);
  EXPECT_EQ(last_error(), "CheckedShelf.Bottels[1]: the entry is empty");
  EXPECT_EQ(checked_ref(shelf, &CheckedShelf::bottles, 2, engine.log()), nullptr);
  EXPECT_EQ(last_error(), "CheckedShelf.Bottels[2]: outside the array (2 entries)");
}

TEST_F(CheckedTest, AMemberTheDescriptionLeavesOutSaysSo) {
  // The fault is still reported for a member without a described name; a placeholder takes the
  // name's place.
  EXPECT_EQ(checked(shelf, &CheckedShelf::undescribed, 0, engine.log()), nullptr);
  EXPECT_EQ(last_error(), "CheckedShelf.(undescribed field)[0]: outside the array (0 entries)");
}

}  // namespace
}  // namespace engine
