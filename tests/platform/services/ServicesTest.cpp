// The app services made apart from any engine, and taken down in their stated order: the delivery,
// which sends from the outboxes, stops before they go, so that records it still holds stay on disk
// for the next run (and a delivery thread that outlived its outboxes shows in the sanitizer builds).
#include <gtest/gtest.h>

#include <memory>

#include "../../support/ScratchDirectory.h"

#include "platform/log/Log.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/Clock.h"
#include "platform/services/Outbox.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"

namespace engine {
namespace {

TEST(ServicesTest, TakenDownWhileTheDeliveryHoldsRecordsTheRecordsStayForTheNextRun) {
  ScratchDirectory dir;
  {
    Log log;
    Services services(log, 1, "headless", std::make_unique<ManualClock>(), dir.path());
    services.open(dir.path());
    services.settings().set("collector_url", "http://127.0.0.1:1/collect");  // nothing answers there
    services.start_delivery();
    ASSERT_NE(services.delivery(), nullptr);
    services.analytics().log_event("first", {});
    services.analytics().log_event("second", {});
  }
  Log log;
  Services next(log, 1, "headless", std::make_unique<ManualClock>(), dir.path());
  next.open(dir.path());
  EXPECT_EQ(next.outbox("analytics")->size(), 2u);
}

}  // namespace
}  // namespace engine
