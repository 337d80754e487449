// Every click and paid impression the ad service tells is reported: a click to
// the attribution service only; a paid impression counted, logged twice, then
// to the attribution service, then as the analytics event "ad_impression".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "AdsFixture.h"
#include "platform/services/AppServices.h"
#include "platform/services/Outbox.h"
#include "platform/services/RecordEnvelope.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace {

using ::testing::ElementsAre;

// Each reading is one millisecond after the one before, so that the "time" of records tells
// their order across the two outboxes.
class TickingClock : public engine::ManualClock {
 public:
  // The count is added on top of the manual time, so advancing the clock still works: the fifth
  // reading is the manual time plus 5 ms. Reading the time is itself what moves it, even within
  // one frame.
  TimePoint now() const override {
    ticks_ += 1;
    return ManualClock::now() + std::chrono::milliseconds(ticks_);
  }

 private:
  // Mutable because now() is const yet has to count its own calls.
  mutable long long ticks_ = 0;
};

// Notes, for every log line, how many records each outbox held when it was written.
class OutboxWatch : public engine::LogSink {
 public:
  explicit OutboxWatch(engine::Engine& e) : engine_(e) {}
  void write(const engine::LogRecord& record) override {
    lines.push_back(record.text + " | " + std::to_string(engine_.services().outbox("attribution")->size()) +
                    " " + std::to_string(engine_.services().outbox("analytics")->size()));
  }
  std::vector<std::string> lines;

 private:
  engine::Engine& engine_;
};

// One row per ad format: how to show and click it, and the exact texts and codes expected in the
// log and the reports. Both table-driven tests walk these rows.
struct Format {
  const char* name;
  const char* unit;
  std::function<void(MediationHandler&)> show;
  std::function<bool(engine::SimulatedAdNetwork&)> click;
  // A pointer to member, so one test body can read each format's own counter through
  // controller().*f.counter.
  std::int32_t MediationHandler::*counter;
  const char* revenue_line;
  // The log line is this prefix followed by the counter's new value, so the trailing space is part
  // of the match.
  const char* count_prefix;
  const char* click_line;
  int code;
  const char* ad_format;
};

// The order of the rows matters: the paid-impression test expects the sum of all counters to equal
// the row's position, counted from one. The table is static, so references to its rows stay valid.
const std::vector<Format>& formats() {
  static const std::vector<Format> all = {
      {"banner", "banner-left", [](MediationHandler& m) { m.ShowBanner(); },
       [](engine::SimulatedAdNetwork& n) { return n.click_view("banner-left"); },
       &MediationHandler::banner_imppCount, "Banner ad revenue paid", "Banner ad record an Impression ",
       "Banner ad clicked", 1, "BANNER"},
      {"medium rectangle", "rect-unit",
       [](MediationHandler& m) { m.ShowRectBanner(engine::AdViewPosition::BottomLeft); },
       [](engine::SimulatedAdNetwork& n) { return n.click_view("rect-unit"); },
       &MediationHandler::mrec_imppCount, "MRec ad revenue paid", "MREC ad record an Impression ",
       "MRec ad clicked", 2, "MREC"},
      {"interstitial", "inter-unit", [](MediationHandler& m) { m.showInterstitial(); },
       [](engine::SimulatedAdNetwork& n) { return n.click_fullscreen(); },
       &MediationHandler::inters_imppCount, "Interstitial revenue paid",
       "Interstitial Record an immpression ", "Interstitial Ad is Clicked", 3, "INTER"},
      {"rewarded", "rewarded-unit", [](MediationHandler& m) { m.ShowRewardedVideo([] {}); },
       [](engine::SimulatedAdNetwork& n) { return n.click_fullscreen(); },
       &MediationHandler::rewarded_imppCount, "Rewarded ad revenue paid", "Rewarded ad Record an impression ",
       "Rewarded ad clicked", 4, "REWARDED"},
      {"app-open", "open-unit", [](MediationHandler& m) { m.ShowAppOpen(); },
       [](engine::SimulatedAdNetwork& n) { return n.click_fullscreen(); },
       &MediationHandler::oppenApp_imppCount, "AppOpen AD  revenue paid", "AppOpen AD  record an impression ",
       "AppOpen AD is Clicked", 5, "APPOPEN"},
  };
  return all;
}

class AdReportsTest : public AdsFixture {
 protected:
  AdReportsTest() : AdsFixture(std::make_unique<TickingClock>()) {}

  void SetUp() override {
    start_ads();
    // The rewarded ad is asked for by the first request; then everything is ready.
    controller().ShowRewardedVideo([] {});
    seconds(0.5);
    auto watch_owned = std::make_unique<OutboxWatch>(engine);
    watch = watch_owned.get();
    engine.log().add_sink(std::move(watch_owned));
  }
  /// Shows the format's ad and lets its paid impression be told.
  void show(const Format& f) {
    f.show(controller());
    seconds(0.6);
  }
  const engine::OutboxRecord& last(const char* outbox) {
    records = engine.services().outbox(outbox)->records();
    return records.back();
  }
  /// The last record of `outbox` without what every record starts with: id, time and the envelope.
  nlohmann::ordered_json last_report(const char* outbox) {
    nlohmann::ordered_json report = last(outbox).fields;
    report.erase("id");
    report.erase("time");
    for (const auto& [key, value] : engine.services().envelope().fields().items()) report.erase(key);
    return report;
  }
  std::int32_t counters() {
    return controller().banner_imppCount + controller().mrec_imppCount + controller().inters_imppCount +
           controller().rewarded_imppCount + controller().oppenApp_imppCount;
  }
  void close_fullscreen() {
    watch_to_the_end();
    watch->lines.clear();
  }

  OutboxWatch* watch = nullptr;
  std::vector<engine::OutboxRecord> records;
};

TEST_F(AdReportsTest, APaidImpressionIsCountedLoggedTwiceThenSentToAttributionThenToAnalytics) {
  for (const Format& f : formats()) {
    SCOPED_TRACE(f.name);
    const std::size_t attribution = outbox_size("attribution"), analytics = outbox_size("analytics");
    const std::string before = " | " + std::to_string(attribution) + " " + std::to_string(analytics);
    watch->lines.clear();
    show(f);
    EXPECT_EQ(controller().*f.counter, 1);
    EXPECT_EQ(counters(), static_cast<std::int32_t>(&f - &formats()[0]) + 1) << "only this format's counter";
    // Both lines come before either report.
    ASSERT_GE(watch->lines.size(), 2u);
    const std::vector<std::string> own(watch->lines.end() - 2, watch->lines.end());
    EXPECT_THAT(own, ElementsAre(f.revenue_line + before, f.count_prefix + std::string("1") + before));
    ASSERT_EQ(outbox_size("attribution"), attribution + 1);
    ASSERT_EQ(outbox_size("analytics"), analytics + 1);

    const nlohmann::ordered_json impression = last("attribution").fields;
    const nlohmann::ordered_json event = last("analytics").fields;
    EXPECT_LT(impression["time"].get<std::string>(), event["time"].get<std::string>()) << "attribution first";
    const std::string id = impression["impression_id"].get<std::string>();
    EXPECT_EQ(last_report("attribution").dump(),
              R"({"type":"ad_impression","ad_network":"Exchange One","mediation_platform":"MAX",)"
              R"("ad_app_id":null,"ad_id":")" +
                  std::string(f.unit) + R"(","ad_type":)" + std::to_string(f.code) +
                  R"(,"ecpm":2.5,"currency_type":"USD","rendered":true,"custom_properties":null,)"
                  R"("check_id":null,"impression_id":")" +
                  id + R"("})");
    EXPECT_EQ(event["event"], "ad_impression");
    EXPECT_EQ(event["parameters"].dump(),
              R"({"ad_platform":"AppLovin","ad_source":"Exchange One","ad_unit_name":")" +
                  std::string(f.unit) + R"(","ad_format":")" + f.ad_format +
                  R"(","value":0.0025,"currency":"USD","impression_id":")" + id + R"("})");
    // The two records of one impression join on the run they came from.
    EXPECT_EQ(event["session_id"], impression["session_id"]);
    if (engine.services().ad_network().fullscreen()) close_fullscreen();
  }
}

TEST_F(AdReportsTest, AClickGivesOneAttributionClickRecordAndNothingElse) {
  for (const Format& f : formats()) {
    SCOPED_TRACE(f.name);
    show(f);
    const std::int32_t counted = counters();
    const std::size_t attribution = outbox_size("attribution"), analytics = outbox_size("analytics");
    watch->lines.clear();
    ASSERT_TRUE(f.click(engine.services().ad_network()));
    // A full-screen ad's notifications reach the game when it is back.
    if (engine.services().ad_network().fullscreen()) watch_to_the_end();
    frames(1);
    EXPECT_EQ(counters(), counted);
    EXPECT_EQ(outbox_size("analytics"), analytics);
    ASSERT_EQ(outbox_size("attribution"), attribution + 1);
    const nlohmann::ordered_json click = last_report("attribution");
    const std::string id = click["impression_id"].get<std::string>();
    EXPECT_EQ(click.dump(), R"({"type":"ad_click","ad_network":"Exchange One","ad_type":)" +
                                std::to_string(f.code) + R"(,"ad_id":")" + f.unit +
                                R"(","mediation_platform":"MAX","custom_properties":null,"check_id":null,)"
                                R"("impression_id":")" +
                                id + R"("})");
    EXPECT_TRUE(std::find(watch->lines.begin(), watch->lines.end(),
                          f.click_line + std::string(" | ") + std::to_string(attribution) + " " +
                              std::to_string(analytics)) != watch->lines.end());
  }
  EXPECT_EQ(engine.app().opened_urls().size(), formats().size())
      << "each click opened the promoted game's page";
}

TEST_F(AdReportsTest, BothBannersCountOnTheBannerCounter) {
  controller().ShowBanner();
  controller().ShowBanner1();
  seconds(0.6);
  EXPECT_EQ(controller().banner_imppCount, 2);
  EXPECT_TRUE(logged("Banner ad record an Impression 1"));
  EXPECT_TRUE(logged("Banner ad record an Impression 2"));
  // A refresh of each is one more impression each.
  seconds(30);
  EXPECT_EQ(controller().banner_imppCount, 4);
}

TEST_F(AdReportsTest, AnImpressionThatEarnedNothingIsStillReportedToBoth) {
  network.of(engine::AdFormat::Interstitial).revenue_min = 0;
  network.of(engine::AdFormat::Interstitial).revenue_max = 0;
  configure();
  seconds(0.5);
  controller().showInterstitial();  // the interstitial loaded before: its revenue was drawn then
  close_fullscreen();
  seconds(0.6);
  controller().showInterstitial();
  frames(1);
  watch_to_the_end();
  EXPECT_EQ(last("attribution").fields["ecpm"], 0.0);
  EXPECT_EQ(last("analytics").fields["parameters"]["value"].dump(), "0.0");
}

// The analytics event and the attribution record of one paid impression, and the record of a click on
// it, carry the same impression id, which no other impression has.
TEST_F(AdReportsTest, TheRecordsOfOneImpressionAndOfItsClickShareAnIdOfTheirOwn) {
  const auto id_of = [](const nlohmann::ordered_json& record) -> std::string {
    if (const auto it = record.find("impression_id"); it != record.end()) return it->get<std::string>();
    if (const auto it = record.find("parameters"); it != record.end() && it->contains("impression_id"))
      return (*it)["impression_id"].get<std::string>();
    return "";
  };
  std::vector<std::string> seen;
  for (const Format& f : formats()) {
    SCOPED_TRACE(f.name);
    show(f);
    const std::string impression = id_of(last("attribution").fields);
    EXPECT_EQ(impression.size(), 36u) << impression;
    EXPECT_EQ(id_of(last("analytics").fields), impression);
    ASSERT_TRUE(f.click(engine.services().ad_network()));
    if (engine.services().ad_network().fullscreen()) watch_to_the_end();
    frames(1);
    EXPECT_EQ(last("attribution").fields["type"], "ad_click");
    EXPECT_EQ(id_of(last("attribution").fields), impression);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), impression), 0) << "a new impression, a new id";
    seen.push_back(impression);
  }
  // A banner's refresh is a new impression with a new id; a click then joins that one.
  seconds(30);
  const std::string refreshed = engine.services().ad_network().view("banner-left")->info.impression_id;
  EXPECT_EQ(std::count(seen.begin(), seen.end(), refreshed), 0);
  ASSERT_TRUE(engine.services().ad_network().click_view("banner-left"));
  frames(1);
  EXPECT_EQ(id_of(last("attribution").fields), refreshed);
}

}  // namespace
