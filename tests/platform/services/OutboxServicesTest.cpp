// The analytics client and the attribution service write what they are told
// to their outboxes, field by field, and never the app key.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../log/LogLines.h"
#include "../state/ScratchDirectory.h"
#include "platform/log/Log.h"
#include "platform/services/Clock.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/OutboxAnalyticsClient.h"
#include "platform/services/OutboxAttributionService.h"
#include "platform/services/Settings.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr const char* kKey = "0123456789abcdef";

// A record as stored, without the id and time every record starts with.
std::string body_of(const OutboxRecord& record) {
  nlohmann::ordered_json fields = record.fields;
  fields.erase("id");
  fields.erase("time");
  return fields.dump();
}

std::vector<std::string> bodies(Outbox& outbox) {
  std::vector<std::string> out;
  for (const OutboxRecord& r : outbox.records()) out.push_back(body_of(r));
  return out;
}

TEST(OutboxAnalyticsClientTest, AnEventKeepsItsParametersInOrderWithTheirTypes) {
  ScratchDirectory dir;
  Log log;
  ManualClock clock;
  Settings settings;
  MainThreadQueue queue;
  OutboxAnalyticsClient client(log, clock, settings, queue);
  client.outbox().open(dir / "analytics.jsonl");
  client.log_event("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                     {"value", 0.0},
                                     {"currency", std::string("USD")},
                                     {"ad_source", std::string("0.5")}});
  client.log_event("FB_Level_up", {});
  EXPECT_THAT(
      bodies(client.outbox()),
      ElementsAre(R"({"event":"ad_impression","parameters":[{"name":"ad_platform","value":"AppLovin"},)"
                  R"({"name":"value","value":0.0},{"name":"currency","value":"USD"},)"
                  R"({"name":"ad_source","value":"0.5"}]})",
                  R"({"event":"FB_Level_up","parameters":[]})"));
}

TEST(OutboxAttributionServiceTest, EachCallIsOneRecordAndTheKeyIsNeverWritten) {
  ScratchDirectory dir;
  Log log;
  ManualClock clock;
  OutboxAttributionService service(log, clock);
  service.outbox().open(dir / "attribution.jsonl");

  service.preinitialize(kKey);
  AttributionConfig config;
  config.logging = true;
  config.gdpr_area = true;
  service.initialize(kKey, config);
  service.set_gdpr_area(true);
  service.track_ad_click({"Exchange One", 3, "inter-unit", "MAX", nullptr, std::nullopt, "imp-1"});
  service.track_ad_impression({"Exchange One", "MAX", std::nullopt, "banner-unit", 1, 2.5, "USD", true,
                               nullptr, std::string("check-7"), "imp-2"});

  EXPECT_THAT(
      bodies(service.outbox()),
      ElementsAre(
          R"({"type":"preinitialize"})",
          R"({"type":"initialize","config":{"debug_mode":false,"logging":true,"gdpr_area":true,)"
          R"("child_directed":false,"custom_domain":"","attribution_callback":false}})",
          R"({"type":"gdpr_area","in_gdpr_area":true})",
          R"({"type":"ad_click","ad_network":"Exchange One","ad_type":3,"ad_id":"inter-unit",)"
          R"("mediation_platform":"MAX","custom_properties":null,"check_id":null,"impression_id":"imp-1"})",
          R"({"type":"ad_impression","ad_network":"Exchange One","mediation_platform":"MAX","ad_app_id":null,)"
          R"("ad_id":"banner-unit","ad_type":1,"ecpm":2.5,"currency_type":"USD","rendered":true,)"
          R"("custom_properties":null,"check_id":"check-7","impression_id":"imp-2"})"));
  EXPECT_EQ(service.app_key(), kKey);
  EXPECT_TRUE(service.initialized());
  EXPECT_THAT(read_bytes(dir / "attribution.jsonl"), Not(HasSubstr(kKey)));
  EXPECT_THAT(log_lines(log), IsEmpty());
}

TEST(OutboxAttributionServiceTest, AMalformedKeyIsRefusedWithoutShowingIt) {
  Log log;
  ManualClock clock;
  OutboxAttributionService service(log, clock);
  for (const char* key :
       {"0123456789ABCDEF", "0123456789abcde", "0123456789abcdefa", "0123456789abcdeg", ""}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(AttributionService::is_valid_app_key(key));
    log.memory().clear();
    service.preinitialize(key);
    service.initialize(key, {});
    const std::vector<std::string> errors = log_lines(log, LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    for (const std::string& e : errors) {
      EXPECT_THAT(e, HasSubstr("not 16 lowercase hexadecimal digits"));
      if (*key) {
        EXPECT_THAT(e, Not(HasSubstr(key)));
      }
    }
  }
  EXPECT_EQ(service.outbox().size(), 0u);
  EXPECT_FALSE(service.initialized());
  EXPECT_TRUE(AttributionService::is_valid_app_key(kKey));
}

}  // namespace
}  // namespace engine
