// Each outbox reaches an address of its own: "{outbox}" names it wherever it
// stands, and an address without it gets "/NAME" appended.
#include <gtest/gtest.h>

#include "platform/services/CollectorAddress.h"

namespace engine {
namespace {

TEST(CollectorAddressTest, ThePlaceholderIsReplacedWhereverItStandsElseTheNameIsAppended) {
  struct Case {
    const char* collector;
    const char* analytics;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8765/collect", "http://127.0.0.1:8765/collect/analytics"},
      {"http://127.0.0.1:8123/?query=INSERT%20INTO%20game.{outbox}%20FORMAT%20JSONEachRow&x=1",
       "http://127.0.0.1:8123/?query=INSERT%20INTO%20game.analytics%20FORMAT%20JSONEachRow&x=1"},
      {"https://{outbox}.example.com/in/{outbox}", "https://analytics.example.com/in/analytics"},
      {"http://host/{outbox}", "http://host/analytics"},
      // Only the whole placeholder counts; a part of one is left as it is.
      {"http://host/{outbo}?{outbox", "http://host/{outbo}?{outbox/analytics"},
      {"http://host/{{outbox}}", "http://host/{analytics}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.collector);
    EXPECT_EQ(collector_address(c.collector, "analytics"), c.analytics);
  }
  EXPECT_EQ(collector_address("http://h/?q=INSERT%20INTO%20{outbox}", "attribution"),
            "http://h/?q=INSERT%20INTO%20attribution");
}

}  // namespace
}  // namespace engine
