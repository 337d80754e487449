// The analytics client's start-up: the dependency check over its configuration,
// answered later on the main thread, and the collection switch that decides
// whether events are kept.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "platform/log/Log.h"
#include "platform/services/Clock.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/OutboxAnalyticsClient.h"
#include "platform/services/Settings.h"

namespace engine {
namespace {

// Checks how an analytics client starts from its settings: whether its configuration is usable,
// which default app it builds, and which events reach its outbox. The dependency check answers
// through a callback that runs when the main-thread queue is drained, so the helper drains the
// queue before returning a status. The tests change the shared settings after the client is built
// and expect the next dependency check to see the change, while an app already made keeps its
// values.
class AnalyticsStartTest : public ::testing::Test {
 protected:
  /// The status the dependency check reports, after the queue is drained.
  std::optional<DependencyStatus> check() {
    std::optional<DependencyStatus> status;
    // The callback writes to a local by reference, so the queue has to be drained before this
    // function returns. If no answer arrives, the result stays empty and compares unequal to any
    // status.
    client.check_dependencies([&](DependencyStatus s) { status = s; });
    EXPECT_FALSE(status.has_value()) << "answered inside the call";
    queue.drain();
    return status;
  }

  Log log;
  ManualClock clock;
  Settings settings;
  MainThreadQueue queue;
  RecordEnvelope envelope{"headless"};
  // Members are built in declaration order and destroyed in reverse, so the client must stay below
  // everything passed to its constructor.
  OutboxAnalyticsClient client{log, clock, settings, queue, envelope};
};

TEST_F(AnalyticsStartTest, TheDependencyCheckReadsTheConfiguration) {
  struct Case {
    std::optional<std::string> project, app;
    DependencyStatus status;
  };
  // An absent value gives UnavailableMissing even beside a well-formed one; a value that is
  // present but malformed, such as a project with capitals and a space, gives UnavailableInvalid.
  const std::vector<Case> cases = {
      {"corner-barber", "1:4021:android:a9f3", DependencyStatus::Available},
      {std::nullopt, std::nullopt, DependencyStatus::UnavailableMissing},
      {"corner-barber", std::nullopt, DependencyStatus::UnavailableMissing},
      {"Corner Barber", "1:4021:android:a9f3", DependencyStatus::UnavailableInvalid},
      {"cb", "1:4021:android:a9f3", DependencyStatus::UnavailableInvalid},
      {"corner-barber", "", DependencyStatus::UnavailableInvalid},
      {"corner-barber", "app id with spaces", DependencyStatus::UnavailableInvalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.project.value_or("(none)") + " / " + c.app.value_or("(none)"));
    // Assigning in place clears the previous case's values while the client keeps working with the
    // same settings object.
    settings = Settings();
    if (c.project) settings.set("analytics_project_id", *c.project);
    if (c.app) settings.set("analytics_app_id", *c.app);
    EXPECT_EQ(check(), c.status);
  }
  settings.set("analytics_project_id", 42);  // not text
  settings.set("analytics_app_id", "1:4021:android:a9f3");
  EXPECT_EQ(check(), DependencyStatus::UnavailableInvalid);
  EXPECT_EQ(dependency_status_name(DependencyStatus::UnavailableMissing), "UnavailableMissing");
  EXPECT_EQ(dependency_status_name(DependencyStatus::UnavailableOther), "UnavailableOther");
}

TEST_F(AnalyticsStartTest, TheDefaultAppIsMadeFromTheConfigurationOnce) {
  settings.set("analytics_project_id", "corner-barber");
  settings.set("analytics_app_id", "1:4021:android:a9f3");
  const AnalyticsApp& app = client.default_app();
  EXPECT_EQ(app.project_id, "corner-barber");
  EXPECT_EQ(app.app_id, "1:4021:android:a9f3");
  settings.set("analytics_app_id", "changed");
  // Comparing addresses shows that the second call returns the same app and does not build an
  // equal one.
  EXPECT_EQ(&client.default_app(), &app);
  EXPECT_EQ(client.default_app().app_id, "1:4021:android:a9f3");
}

TEST_F(AnalyticsStartTest, EventsAreKeptOnlyWhileCollectionIsOn) {
  EXPECT_TRUE(client.collection_enabled());  // on unless the settings say otherwise
  client.log_event("kept", {});
  client.set_collection_enabled(false);
  client.log_event("dropped", {});
  // Switching collection back on does not bring back the event logged while it was off.
  client.set_collection_enabled(true);
  client.log_event("kept again", {});
  std::vector<std::string> events;
  for (const OutboxRecord& r : client.outbox().records()) events.push_back(r.fields["event"]);
  EXPECT_THAT(events, ::testing::ElementsAre("kept", "kept again"));

  // This client needs its own settings because the switch must already be off when it is
  // constructed.
  Settings off;
  off.set("analytics_collection_enabled", false);
  OutboxAnalyticsClient waiting(log, clock, off, queue, envelope);
  EXPECT_FALSE(waiting.collection_enabled());
  waiting.log_event("before the start", {});
  waiting.set_collection_enabled(true);
  waiting.log_event("after", {});
  // The size of 1 shows that the earlier event was not held for later, and the fatal assertion
  // stops the test before an empty list is indexed.
  ASSERT_EQ(waiting.outbox().size(), 1u);
  EXPECT_EQ(waiting.outbox().records()[0].fields["event"], "after");
}

}  // namespace
}  // namespace engine
