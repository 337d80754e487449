// The analytics client and the attribution service write what they are told
// to their outboxes, field by field, after the envelope, and never the app key.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../../support/LogLines.h"
#include "../../support/ScratchDirectory.h"
#include "platform/log/Log.h"
#include "platform/services/Clock.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/OutboxAnalyticsClient.h"
#include "platform/services/OutboxAttributionService.h"
#include "platform/services/RecordEnvelope.h"
#include "platform/services/Settings.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Sixteen lowercase hexadecimal digits, the form a key must have. The malformed keys tried further
// down differ from it in letter case, in length or by one letter outside a to f.
constexpr const char* kKey = "0123456789abcdef";

// The envelope test compares this list, order included, with the first keys of a record, while
// body_of only erases by name. A field added to the envelope belongs here too, or it turns up in
// the bodies the tests compare.
constexpr const char* kStart[] = {"id",         "time",        "schema",  "install_id",
                                  "session_id", "app_version", "platform"};

// A record as stored, without the id, time and envelope every record starts with.
std::string body_of(const OutboxRecord& record) {
  // A copy, so erasing leaves the caller's record whole. The ordered JSON type keeps fields in the
  // order they were stored, so comparing the dumped text checks order and number format as well as
  // values.
  nlohmann::ordered_json fields = record.fields;
  for (const char* key : kStart) fields.erase(key);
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
  RecordEnvelope envelope("headless");
  OutboxAnalyticsClient client(log, clock, settings, queue, envelope);
  client.outbox().open(dir / "analytics.jsonl");
  // The stored text must tell 0.0 from 0 and the string "0.5" from a number: a value is written by
  // the type it was given, not by what it looks like.
  client.log_event("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                     {"value", 0.0},
                                     {"currency", std::string("USD")},
                                     {"ad_source", std::string("0.5")}});
  client.log_event("FB_Level_up", {});
  // A name given twice keeps its first place and its last value.
  client.log_event("twice", {{"a", 1.0}, {"b", std::string("x")}, {"a", 2.0}});
  EXPECT_THAT(bodies(client.outbox()),
              ElementsAre(R"({"event":"ad_impression","parameters":{"ad_platform":"AppLovin","value":0.0,)"
                          R"("currency":"USD","ad_source":"0.5"}})",
                          R"({"event":"FB_Level_up","parameters":{}})",
                          R"({"event":"twice","parameters":{"a":2.0,"b":"x"}})"));
}

TEST(OutboxAttributionServiceTest, EachCallIsOneRecordAndTheKeyIsNeverWritten) {
  ScratchDirectory dir;
  Log log;
  ManualClock clock;
  RecordEnvelope envelope("headless");
  OutboxAttributionService service(log, clock, envelope);
  service.outbox().open(dir / "attribution.jsonl");

  service.preinitialize(kKey);
  // Two members are set, so the expected record also pins the defaults of the others, such as
  // debug_mode and child_directed, both false.
  AttributionConfig config;
  config.logging = true;
  config.gdpr_area = true;
  service.initialize(kKey, config);
  service.set_gdpr_area(true);
  // Members are given by position, and the stored fields come out in the same order. The null
  // pointer and the empty optional are both written as null rather than left out, so the keys are
  // there even without a value.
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
  // Searches the raw bytes of the file instead of the parsed records, so the key would be found in
  // whatever field or stray line held it. The service itself still has it in memory, as app_key()
  // shows.
  EXPECT_THAT(read_bytes(dir / "attribution.jsonl"), Not(HasSubstr(kKey)));
  EXPECT_THAT(log_lines(log), IsEmpty());
}

TEST(OutboxAttributionServiceTest, AMalformedKeyIsRefusedWithoutShowingIt) {
  Log log;
  ManualClock clock;
  RecordEnvelope envelope("headless");
  // The outbox is never opened, so a record would wait in memory and size() would count it; zero
  // at the end means that no refused call stored anything.
  OutboxAttributionService service(log, clock, envelope);
  for (const char* key :
       {"0123456789ABCDEF", "0123456789abcde", "0123456789abcdefa", "0123456789abcdeg", ""}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(AttributionService::is_valid_app_key(key));
    // Cleared for each key so that the count is exact: one error from preinitialize and one from
    // initialize, two in all.
    log.memory().clear();
    service.preinitialize(key);
    service.initialize(key, {});
    const std::vector<std::string> errors = log_lines(log, LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    for (const std::string& e : errors) {
      EXPECT_THAT(e, HasSubstr("not 16 lowercase hexadecimal digits"));
      // An empty string is found in every message, so for an empty key the check below would fail
      // whatever was logged.
      if (*key) {
        EXPECT_THAT(e, Not(HasSubstr(key)));
      }
    }
  }
  EXPECT_EQ(service.outbox().size(), 0u);
  EXPECT_FALSE(service.initialized());
  // Without this line a check that refused every key would pass the test.
  EXPECT_TRUE(AttributionService::is_valid_app_key(kKey));
}

TEST(RecordEnvelopeTest, BothOutboxesStartEveryRecordWithTheSameEnvelopeAfterIdAndTime) {
  ScratchDirectory dir;
  Log log;
  ManualClock clock;
  Settings settings;
  MainThreadQueue queue;
  RecordEnvelope envelope("desktop");
  envelope.open(log, dir.path());
  OutboxAnalyticsClient analytics(log, clock, settings, queue, envelope);
  OutboxAttributionService attribution(log, clock, envelope);
  analytics.log_event("ad_impression", {{"value", 0.0025}});
  attribution.track_ad_impression({"Exchange One", "MAX", std::nullopt, "unit", 1, 2.5, "USD", true, nullptr,
                                   std::nullopt, "impression"});
  for (Outbox* outbox : {&analytics.outbox(), &attribution.outbox()}) {
    const nlohmann::ordered_json record = outbox->records().at(0).fields;
    std::vector<std::string> keys;
    for (const auto& [key, value] : record.items()) keys.push_back(key);
    // Stops here if the record is too short: seven keys are needed, or the iterator range below
    // would run past the end of the vector.
    ASSERT_GE(keys.size(), std::size(kStart));
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + std::size(kStart)),
              std::vector<std::string>(std::begin(kStart), std::end(kStart)));
    EXPECT_EQ(record["schema"], RecordEnvelope::kSchema);
    EXPECT_EQ(record["install_id"], envelope.install_id());
    EXPECT_EQ(record["session_id"], envelope.session_id());
    EXPECT_EQ(record["app_version"], std::string(RecordEnvelope::app_version()));
    EXPECT_EQ(record["platform"], "desktop");
  }
  EXPECT_THAT(log_lines(log), IsEmpty());
}

TEST(RecordEnvelopeTest, TheInstallIdIsKeptAcrossStartsAndEachStartHasItsOwnSession) {
  ScratchDirectory dir;
  Log log;
  RecordEnvelope first("headless");
  first.open(log, dir.path());
  EXPECT_TRUE(RecordEnvelope::is_id(first.install_id()));
  EXPECT_TRUE(RecordEnvelope::is_id(first.session_id()));
  EXPECT_NE(first.install_id(), first.session_id());
  EXPECT_EQ(read_bytes(dir / RecordEnvelope::kInstallIdFile), first.install_id() + "\n");

  // A second object on the same directory plays the next start of the program: the install id
  // comes back from the file, the session id is made anew.
  RecordEnvelope second("headless");
  second.open(log, dir.path());
  EXPECT_EQ(second.install_id(), first.install_id());
  EXPECT_NE(second.session_id(), first.session_id());
  EXPECT_EQ(second.fields()["install_id"], first.install_id());
  EXPECT_THAT(log_lines(log), IsEmpty());

  // A damaged id is replaced once, with a warning, and the new one is kept from then on.
  for (const char* damaged : {"not an id\n", "0123456789ABCDEF0123456789abcdef\n", ""}) {
    SCOPED_TRACE(damaged);
    // The second value is made of hexadecimal digits throughout, but six of its letters are
    // uppercase, which is enough to refuse it. The third leaves the file in place with nothing in
    // it.
    write_bytes(dir / RecordEnvelope::kInstallIdFile, damaged);
    log.memory().clear();
    RecordEnvelope mended("headless");
    mended.open(log, dir.path());
    EXPECT_NE(mended.install_id(), first.install_id());
    EXPECT_THAT(log_lines(log, LogLevel::Warning), ElementsAre(HasSubstr("not an install id")));
    // Another fresh object proves that the replacement reached the file; asking mended again would
    // only show what it holds in memory.
    RecordEnvelope after("headless");
    after.open(log, dir.path());
    EXPECT_EQ(after.install_id(), mended.install_id());
  }

  // Without a data directory the id lasts the run, and nothing is written.
  RecordEnvelope memory_only("web");
  memory_only.open(log, {});
  EXPECT_TRUE(RecordEnvelope::is_id(memory_only.install_id()));
  EXPECT_NE(memory_only.install_id(), first.install_id());
}

TEST(RecordEnvelopeTest, ARecordFromBeforeTheEnvelopeIsSentInTheCurrentShape) {
  struct Case {
    const char* stored;
    const char* sent;
  };
  // Old parameters are a list of name and value pairs and are sent as one object. In a-2 only the
  // first of four entries has both a text name and a value, so the result is {"a":1}. The added
  // schema 0 comes right after time, or last when there is no time, as b-2 shows.
  const Case cases[] = {
      {R"({"id":"a-1","time":"2026-01-01T00:00:00.000Z","event":"ad_impression","parameters":[)"
       R"({"name":"ad_source","value":"N"},{"name":"value","value":0.0025},{"name":"currency","value":"USD"}]})",
       R"({"id":"a-1","time":"2026-01-01T00:00:00.000Z","schema":0,"event":"ad_impression","parameters":)"
       R"({"ad_source":"N","value":0.0025,"currency":"USD"}})"},
      // Entries that are not a name and a value have nothing to give.
      {R"({"id":"a-2","time":"t","event":"e","parameters":[{"name":"a","value":1},{"value":2},3,{"name":4}]})",
       R"({"id":"a-2","time":"t","schema":0,"event":"e","parameters":{"a":1}})"},
      {R"({"id":"b-1","time":"t","type":"preinitialize"})",
       R"({"id":"b-1","time":"t","schema":0,"type":"preinitialize"})"},
      {R"({"id":"b-2","type":"gdpr_area"})", R"({"id":"b-2","type":"gdpr_area","schema":0})"},
      // A record of the current shape goes exactly as stored.
      {R"({"id":"c-1","time":"t","schema":1,"install_id":"i","event":"e","parameters":{"a":1}})",
       R"({"id":"c-1","time":"t","schema":1,"install_id":"i","event":"e","parameters":{"a":1}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    OutboxRecord record;
    record.line = c.stored;
    record.fields = nlohmann::ordered_json::parse(c.stored);
    EXPECT_EQ(RecordEnvelope::sent_line(record), c.sent);
  }
}

}  // namespace
}  // namespace engine
