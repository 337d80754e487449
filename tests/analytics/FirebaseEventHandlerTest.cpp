// The analytics start on the first frame and the design and progression event
// formats: names, length limits, log lines, and nothing at all before the
// dependency check has succeeded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../support/LogLines.h"
#include "analytics/FirebaseEventHandler.h"
#include "platform/engine/Engine.h"
#include "platform/services/Outbox.h"
#include "platform/services/Settings.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives each test an engine of its own with valid analytics settings. A test adds the handler,
// runs frames to get past the dependency check, calls the handler, and reads the result back from
// the outbox and the log.
class FirebaseEventHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override { configure(true); }
  // Switches between a project id that passes the dependency check and one that fails it. It can
  // be called again in mid-test, as the test of the unavailable service does to mend the settings.
  void configure(bool valid) {
    engine.settings().set("analytics_project_id", valid ? "corner-barber-games" : "Not A Project");
    engine.settings().set("analytics_app_id", "1:402187:android:5c1f0a93");
  }
  // Every call makes another object with its own handler. Nothing is checked yet: that takes
  // frames, so most tests run two of them next.
  FirebaseEventHandler& add() {
    return engine.create_object("Analytics").add_component<FirebaseEventHandler>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(1.0 / 60);
  }
  /// The names of the events in the analytics outbox, oldest first.
  std::vector<std::string> sent() {
    std::vector<std::string> names;
    // Copies the names on each call, so a test can compare the count before and after an
    // operation.
    for (const engine::OutboxRecord& r : engine.services().outbox("analytics")->records())
      names.push_back(r.fields["event"]);
    return names;
  }
  /// Info lines written from now on.
  std::vector<std::string> lines_since(std::uint64_t from) {
    std::vector<std::string> out;
    for (const engine::LogRecord& r : engine.log().memory().records())
      if (r.sequence >= from) out.push_back(r.text);
    return out;
  }

  engine::Engine engine;
};

TEST_F(FirebaseEventHandlerTest, EventsFlowOnlyOnceTheDependencyCheckHasSucceeded) {
  FirebaseEventHandler& handler = add();
  // The status starts as unavailable, so events are held back from the moment the handler exists,
  // before any check has run.
  EXPECT_EQ(handler.dependencyStatus, engine::DependencyStatus::UnavailableOther);
  frames(1);  // the check is started by the first frame and answers in the next
  // Taken after the first frame, so lines written during start-up don't count against the events
  // below.
  const std::uint64_t before = engine.log().next_sequence();
  handler.Analytics_DesignEvent("Level up");
  handler.Analytics_ProgressionEvent_Start("Shop", 1);
  EXPECT_THAT(sent(), IsEmpty());
  EXPECT_THAT(lines_since(before), IsEmpty()) << "not even the log line";
  frames(1);
  EXPECT_EQ(handler.dependencyStatus, engine::DependencyStatus::Available);
  EXPECT_TRUE(handler.firebaseInitialized);
  EXPECT_THAT(engine::log_lines(engine.log()),
              ::testing::Contains("QP >>Enabling data collection Firebase."));
  handler.Analytics_DesignEvent("Level up");
  // Exactly one name: the two events from before the check were dropped, not kept back and sent
  // later.
  EXPECT_THAT(sent(), ElementsAre("FB_Level_up"));
}

TEST_F(FirebaseEventHandlerTest, DesignEventsAreSentUpToFortyCharactersAndAlwaysLogged) {
  FirebaseEventHandler& handler = add();
  frames(2);
  struct Case {
    std::string text;
    std::string logged;
    bool is_sent;
  };
  // Each space becomes one underscore, with no trimming or merging, and an empty text is still
  // sent, as plain "FB_".
  const std::vector<Case> cases = {
      {"Level up", "Level_up", true},
      {"  two  spaces ", "__two__spaces_", true},
      {std::string(37, 'a'), std::string(37, 'a'), true},   // "FB_" + 37 = 40
      {std::string(38, 'b'), std::string(38, 'b'), false},  // logged, not sent
      {"", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::size_t sent_before = sent().size();
    const std::uint64_t before = engine.log().next_sequence();
    handler.Analytics_DesignEvent(c.text);
    // The logged text has no "FB_" and is expected for the 38-character case as well, which is
    // logged though not sent.
    EXPECT_THAT(lines_since(before), ElementsAre("Analytics Design Event : " + c.logged));
    if (c.is_sent) {
      ASSERT_EQ(sent().size(), sent_before + 1);
      EXPECT_EQ(sent().back(), "FB_" + c.logged);
    } else {
      EXPECT_EQ(sent().size(), sent_before);
    }
  }
}

// Unlike a design event, a progression event that is too long leaves no log line either.
TEST_F(FirebaseEventHandlerTest, ProgressionEventsHaveTheirNameFormatAndAreDroppedPastFortyCharacters) {
  FirebaseEventHandler& handler = add();
  frames(2);
  using Operation = void (FirebaseEventHandler::*)(const std::string&, int);
  struct Case {
    Operation operation;
    std::string world;
    int level;
    std::string name;  // sent, or empty when nothing may happen
    std::string logged;
  };
  const std::string world20(20, 'w');  // "FB_" + 20 + "Level_" + "3" + "_Start" = 36
  // The sent name and the logged one differ by an underscore after the world. The limit applies to
  // the sent name: with "abcd" it has 40 characters and goes out, although its log line has 41.
  const std::vector<Case> cases = {
      {&FirebaseEventHandler::Analytics_ProgressionEvent_Start, "Shop", 3, "FB_ShopLevel_3_Start",
       "FB_Shop_Level_3_Start"},
      {&FirebaseEventHandler::Analytics_ProgressionEvent_Failed, "Shop", -1, "FB_ShopLevel_-1_Failed",
       "FB_Shop_Level_-1_Failed"},
      {&FirebaseEventHandler::Analytics_ProgressionEvent_Complete, "", 12, "FB_Level_12_Complete",
       "FB__Level_12_Complete"},
      // Exactly 40 characters is sent; 41 sends and logs nothing.
      {&FirebaseEventHandler::Analytics_ProgressionEvent_Start, world20 + "abcd", 3,
       "FB_" + world20 + "abcdLevel_3_Start", "FB_" + world20 + "abcd_Level_3_Start"},
      {&FirebaseEventHandler::Analytics_ProgressionEvent_Start, world20 + "abcde", 3, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.world + " " + std::to_string(c.level));
    const std::size_t sent_before = sent().size();
    const std::uint64_t before = engine.log().next_sequence();
    (handler.*c.operation)(c.world, c.level);
    if (c.name.empty()) {
      EXPECT_EQ(sent().size(), sent_before);
      EXPECT_THAT(lines_since(before), IsEmpty());
      continue;
    }
    ASSERT_EQ(sent().size(), sent_before + 1);
    EXPECT_EQ(sent().back(), c.name);
    EXPECT_LE(c.name.size(), 40u);
    EXPECT_THAT(lines_since(before), ElementsAre(c.logged));
  }
}

// The limits count characters: a name of accented or non-Latin letters, kept in two to four bytes each,
// is held to 37 and 40 characters as a Latin one is.
TEST_F(FirebaseEventHandlerTest, TheLengthLimitsCountCharactersNotBytes) {
  FirebaseEventHandler& handler = add();
  frames(2);
  // Repeats a whole string, because std::string(n, c) repeats a single byte and these characters
  // take several.
  auto times = [](int n, const std::string& character) {
    std::string out;
    for (int i = 0; i < n; ++i) out += character;
    return out;
  };
  const std::string e_acute = "\xc3\xa9", han = "\xe5\xba\x97", cyrillic = "\xd0\x96",
                    pole = "\xf0\x9f\x92\x88";
  struct Case {
    std::string text;
    bool is_sent;
  };
  // With the prefix, 37 characters make 40. The case of 36 letters and the pole would come to 41
  // if counted in 16-bit units, where the pole takes two.
  const std::vector<Case> design = {
      {times(37, e_acute), true},  // 74 bytes, 37 characters
      {times(38, e_acute), false},
      {times(37, han), true},  // 111 bytes
      {times(38, han), false},
      {times(36, "a") + pole, true},  // a character beyond the 16-bit range is one too
      {times(37, "a") + pole, false},
      {times(20, cyrillic) + " " + times(16, "b"), true},  // the space becomes "_": 37
  };
  for (const Case& c : design) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    const std::size_t sent_before = sent().size();
    handler.Analytics_DesignEvent(c.text);
    EXPECT_EQ(sent().size(), sent_before + (c.is_sent ? 1 : 0));
  }
  // "FB_" + world + "Level_3_Start" (16 more characters): 24 characters of world make 40.
  const std::vector<Case> progression = {
      {times(24, e_acute), true},
      {times(25, e_acute), false},
      {times(12, han) + times(12, cyrillic), true},
      {times(13, han) + times(12, cyrillic), false},
  };
  for (const Case& c : progression) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    const std::size_t sent_before = sent().size();
    const std::uint64_t before = engine.log().next_sequence();
    handler.Analytics_ProgressionEvent_Start(c.text, 3);
    if (c.is_sent) {
      ASSERT_EQ(sent().size(), sent_before + 1);
      EXPECT_EQ(sent().back(), "FB_" + c.text + "Level_3_Start");
      EXPECT_THAT(lines_since(before), ElementsAre("FB_" + c.text + "_Level_3_Start"));
    } else {
      EXPECT_EQ(sent().size(), sent_before);
      EXPECT_THAT(lines_since(before), IsEmpty());
    }
  }
}

TEST_F(FirebaseEventHandlerTest, AnUnavailableServiceIsLoggedAndEventsAreDroppedUntilACheckSucceeds) {
  // Replaces the valid id from SetUp before the handler's first frame, so the first check already
  // fails.
  configure(false);
  engine.log().set_enabled(false);  // as the ad controller leaves it on a player's device
  FirebaseEventHandler& handler = add();
  frames(2);
  EXPECT_TRUE(engine.log().enabled()) << "the analytics start switches the log back on";
  EXPECT_EQ(handler.dependencyStatus, engine::DependencyStatus::UnavailableInvalid);
  EXPECT_FALSE(handler.firebaseInitialized);
  EXPECT_THAT(engine::log_lines(engine.log(), engine::LogLevel::Info),
              ::testing::Contains(" QP >>Could not resolve all Firebase dependencies: UnavailableInvalid"));
  handler.Analytics_DesignEvent("dropped");
  EXPECT_THAT(sent(), IsEmpty());

  // The delayed start checks again 4 seconds later, and finds the configuration mended.
  handler.initFBWithDelay();
  // Mending the settings isn't enough by itself: the handler stays uninitialised until the delayed
  // check runs.
  configure(true);
  // 180 frames are 3 seconds, short of the 4; the next 120 bring it to 5, past the delay and the
  // frame the answer takes.
  frames(60 * 3);
  EXPECT_FALSE(handler.firebaseInitialized);
  frames(60 * 2);
  EXPECT_TRUE(handler.firebaseInitialized);
  handler.Analytics_DesignEvent("kept");
  // The event dropped earlier doesn't reappear once the service is available.
  EXPECT_THAT(sent(), ElementsAre("FB_kept"));
}

TEST_F(FirebaseEventHandlerTest, TheFirstInstanceStaysTheInstanceWhileItLives) {
  FirebaseEventHandler& first = add();
  add();
  // The instance is static and shared by all tests in the process, so this holds only if no
  // earlier test left its handler there.
  EXPECT_EQ(FirebaseEventHandler::instance, &first);
  engine.destroy(first.object());
  frames(1);
  // The second handler is still alive but doesn't move up; the place stays empty until a new
  // handler is added.
  EXPECT_EQ(FirebaseEventHandler::instance, nullptr);
  FirebaseEventHandler& third = add();
  EXPECT_EQ(FirebaseEventHandler::instance, &third);
}

}  // namespace
