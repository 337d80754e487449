// The simulated ad network behaves like a real one: it starts up after a
// delay, fills or not after a latency, shows a full-screen ad for a while and
// closes it, keeps views on screen with an impression per showing and refresh,
// and tells everything on the main thread, never inside the call.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../../support/LogLines.h"
#include "platform/log/Log.h"
#include "platform/services/AppServices.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/Settings.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Drives one network by hand, without an engine or a real clock: time passes only through
// advance(), and notifications come out only when the queue is drained. The handlers turn what
// they are told into short strings in events_, so a test can compare a whole sequence, order
// included. Tests that need other figures change settings_, call configure() again, and then
// start() and listen as they need.
class SimulatedAdNetworkTest : public ::testing::Test {
 protected:
  // Leaves the network configured but not started, so that a test can still change the settings or
  // check what happens before the start.
  SimulatedAdNetworkTest() {
    app_.set_url_opener({});
    // Pinned to online so that the results do not depend on the network of the machine that runs
    // the tests. The offline test switches it over and back.
    app_.override_reachability(true);
    settings_.startup_seconds = 2;
    settings_.networks = {"Alpha", "Beta"};
    settings_.house_ads = {{"Barber Shop Two", "https://store.example.com/apps/barber-shop-two"},
                           {"Hair Salon Rush", "https://store.example.com/apps/hair-salon-rush"}};
    // Each format gets the same figures: it always fills, loads in 0.5 s, pays 0.0025, closes by
    // itself after 5 s, shows its close control after 3 s and refreshes after 30 s. The equal
    // lower and upper ends of the load time and the revenue take chance out of both, and the run()
    // lengths in the tests are worked out from these numbers.
    for (AdFormatSettings& f : settings_.formats) f = {1, 0.5, 0.5, 0.0025, 0.0025, 5, 3, 30};
    configure();
  }
  // The fixed default seed makes each run draw the same chances. Reconfiguring a network that is
  // already up leaves it up: the tests below load right after it without another start().
  void configure(std::uint64_t seed = 7) { network_.configure(settings_, seed); }

  /// Frames of 1/60 s, each followed by the main thread's drain, as the engine does.
  void run(double seconds) {
    // Adding 0.5 before the cast rounds to the nearest whole frame, so a product that falls just
    // below a whole number does not lose one. run(2.1) makes 126 frames, run(0.45) makes 27, and
    // run(1.0 / 60) makes exactly one, which the tests use to drain what the last call queued.
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) {
      network_.advance(1.0 / 60);
      queue_.drain();
    }
  }
  // Brings the network up: 2.1 s is just past the 2 s start-up time. The events are cleared at the
  // end, so anything a test wants to keep must come after this call. It may be called again on a
  // network that is up, as the load error test does.
  void start() {
    network_.set_sdk_key("key");
    network_.set_initialized_handler([this] { events_.push_back("initialized"); });
    network_.initialize();
    run(2.1);
    events_.clear();
  }
  // Records the hidden, clicked and revenue events of all five formats, and the rewards. Failures
  // are left out, so a test that expects an exact list of events has to add listen_to_failures()
  // to see them.
  void listen_all() {
    for (AdFormat f :
         {AdFormat::Banner, AdFormat::MRec, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen})
      for (AdEvent e : {AdEvent::Hidden, AdEvent::Clicked, AdEvent::RevenuePaid})
        network_.set_handler(f, e, [this, e](const std::string& unit, const AdInfo& info) {
          // Only the three events of the loop above get here, so whatever is neither hidden nor
          // clicked must be revenue. Another event added to that loop needs its own word here, or
          // it would be recorded as revenue.
          const char* what = e == AdEvent::Hidden ? "hidden" : e == AdEvent::Clicked ? "clicked" : "revenue";
          events_.push_back(std::string(what) + " " + info.ad_format + " " + unit);
        });
    network_.set_reward_handler([this](const std::string& unit, const AdReward&, const AdInfo&) {
      events_.push_back("reward " + unit);
    });
  }
  /// Also the failures, with their codes.
  void listen_to_failures() {
    // Only the full-screen formats are listened to. A banner that fails to load leaves no entry in
    // events_, and the offline test looks for it in the log instead.
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen})
      for (AdEvent e : {AdEvent::LoadFailed, AdEvent::DisplayFailed})
        network_.set_handler(f, e, [this, e](const std::string& unit, const AdInfo& info) {
          events_.push_back(std::string(e == AdEvent::LoadFailed ? "load failed " : "show failed ") +
                            info.ad_format + " " + unit + " " + std::to_string(info.error_code));
        });
  }
  // For tests in which other events come in between and only the number of one of them matters.
  // The cast makes the signed result of std::count comparable with unsigned literals such as 1u.
  std::size_t count(const std::string& event) const {
    return static_cast<std::size_t>(std::count(events_.begin(), events_.end(), event));
  }

  // The order of these members matters: the app services are built from the log and the queue, and
  // the network from all three, and members are constructed in the order of their declaration.
  Log log_;
  MainThreadQueue queue_;
  AppServices app_{log_, queue_};
  AdNetworkSettings settings_;
  SimulatedAdNetwork network_{log_, queue_, app_, 0};
  std::vector<std::string> events_;
};

// Takes the start apart into its steps: refused without a key, still waiting just before 2 s, up
// just after, and announced only at the next drain.
TEST_F(SimulatedAdNetworkTest, StartsAfterItsDelayAndTellsOnTheMainThread) {
  network_.set_initialized_handler([this] { events_.push_back("initialized"); });
  network_.initialize();
  EXPECT_THAT(log_lines(log_, LogLevel::Warning), ElementsAre(HasSubstr("no SDK key")));
  // Well past the 2 s start-up time, so a start that was merely late rather than refused would
  // show.
  run(5);
  EXPECT_FALSE(network_.is_initialized()) << "no key, no start";

  network_.set_sdk_key("key");
  network_.initialize();
  run(1.9);
  EXPECT_THAT(events_, IsEmpty());
  EXPECT_EQ(network_.consent_flow_geography(), ConsentGeography::NotDetermined);
  // One bare step instead of run(), which would drain the queue too. It brings the time since the
  // start to 1.9 + 0.2 = 2.1 s while the notification still waits in the queue, so the state and
  // the telling can be checked apart.
  network_.advance(0.2);
  EXPECT_TRUE(network_.is_initialized());
  EXPECT_THAT(events_, IsEmpty()) << "only when the main thread drains its queue";
  queue_.drain();
  EXPECT_THAT(events_, ElementsAre("initialized"));
  EXPECT_EQ(network_.consent_flow_geography(), ConsentGeography::Other);

  // A second start, once up, answers at once.
  network_.initialize();
  // A single frame is enough here: the start-up delay is not waited out a second time, but the
  // answer still goes through the queue.
  run(1.0 / 60);
  EXPECT_THAT(events_, ElementsAre("initialized", "initialized"));
}

TEST_F(SimulatedAdNetworkTest, NothingLoadsOrShowsBeforeItHasStarted) {
  listen_all();
  network_.load(AdFormat::Interstitial, "inter");
  network_.create_banner("banner", AdViewPosition::TopLeft);
  // Longer than the start-up time and the load time together (2.5 s), so a request that had merely
  // been put off would have come through by now.
  run(3);
  EXPECT_FALSE(network_.is_ready(AdFormat::Interstitial, "inter"));
  EXPECT_EQ(network_.view("banner"), nullptr);
  EXPECT_THAT(events_, IsEmpty());
}

// Two requests made at the same moment part ways: the interstitial is ready between 0.45 s and
// 0.55 s, around its load time of 0.5 s, while the rewarded ad, with a fill rate of 0, never is.
// Readiness belongs to a unit, so another unit of the same format stays empty.
TEST_F(SimulatedAdNetworkTest, ALoadFillsAfterItsLatencyOrNotAtAllByTheFillRate) {
  settings_.of(AdFormat::Rewarded).fill_rate = 0;
  configure();
  start();
  network_.load(AdFormat::Interstitial, "inter");
  network_.load(AdFormat::Rewarded, "rewarded");
  run(0.45);
  EXPECT_FALSE(network_.is_ready(AdFormat::Interstitial, "inter"));
  run(0.1);
  EXPECT_TRUE(network_.is_ready(AdFormat::Interstitial, "inter"));
  EXPECT_FALSE(network_.is_ready(AdFormat::Interstitial, "other unit"));
  EXPECT_FALSE(network_.is_ready(AdFormat::Rewarded, "rewarded"));
  EXPECT_THAT(log_lines(log_),
              ElementsAre("ad network: REWARDED ad unit 'rewarded' failed to load: no fill (code 1)"));
}

// Follows a full-screen ad through both ways of ending. The revenue is reported for the showing
// and does not wait for the close, and the hidden event comes after it, whether the close was
// asked for or came at the end of the ad.
TEST_F(SimulatedAdNetworkTest, AFullScreenAdPaysOnShowClosesWhenTheCloseControlShowsOrByItself) {
  start();
  listen_all();
  network_.show(AdFormat::Interstitial, "inter", {}, {});
  EXPECT_EQ(network_.fullscreen(), nullptr) << "nothing ready, nothing shown";
  EXPECT_THAT(log_lines(log_, LogLevel::Warning), ElementsAre(HasSubstr("no ad is ready")));

  network_.load(AdFormat::Interstitial, "inter");
  run(0.6);
  network_.show(AdFormat::Interstitial, "inter", {}, {});
  ASSERT_NE(network_.fullscreen(), nullptr);
  EXPECT_FALSE(network_.is_ready(AdFormat::Interstitial, "inter")) << "one ad, one showing";
  EXPECT_THAT(events_, IsEmpty()) << "never inside the call";
  queue_.drain();
  EXPECT_THAT(events_, ElementsAre("revenue INTER inter"));
  EXPECT_EQ(network_.fullscreen()->info.revenue, 0.0025);
  EXPECT_EQ(network_.fullscreen()->countdown(), 3);

  run(2.5);
  // The countdown rounds up: the control comes at 3 s, so after 2.5 s the remaining 0.5 s reads as
  // 1.
  EXPECT_EQ(network_.fullscreen()->countdown(), 1);
  EXPECT_FALSE(network_.close_fullscreen()) << "the close control is not there yet";
  run(0.5);
  EXPECT_TRUE(network_.close_fullscreen());
  EXPECT_EQ(network_.fullscreen(), nullptr);
  queue_.drain();
  EXPECT_THAT(events_, ElementsAre("revenue INTER inter", "hidden INTER inter"));

  // Left alone, it closes by itself at its end.
  events_.clear();
  network_.load(AdFormat::AppOpen, "open");
  run(0.6);
  network_.show(AdFormat::AppOpen, "open", {}, {});
  // Nobody closes this one. It is still up 4.9 s into its 5 s and gone at 5.1 s, with the close
  // control long available in between.
  run(4.9);
  EXPECT_NE(network_.fullscreen(), nullptr);
  run(0.2);
  EXPECT_EQ(network_.fullscreen(), nullptr);
  EXPECT_THAT(events_, ElementsAre("revenue APPOPEN open", "hidden APPOPEN open"));
}

TEST_F(SimulatedAdNetworkTest, ARewardedAdGrantsItsRewardOnlyWhenWatchedToTheEnd) {
  start();
  listen_all();
  for (bool watch : {true, false}) {
    SCOPED_TRACE(watch ? "watched" : "closed early");
    events_.clear();
    network_.load(AdFormat::Rewarded, "rewarded");
    run(0.6);
    network_.show(AdFormat::Rewarded, "rewarded", {}, {});
    // 5.1 s is past the full 5 s, so the ad ends by itself with its reward. 3.1 s is just past the
    // close control at 3 s, so the ad can be closed but has not been watched to the end.
    run(watch ? 5.1 : 3.1);
    if (!watch) {
      EXPECT_TRUE(network_.close_fullscreen());
    }
    // The close above is made after the last drain, so its hidden event still waits in the queue.
    // One more frame brings it out.
    run(1.0 / 60);
    EXPECT_EQ(network_.fullscreen(), nullptr);
    const std::vector<std::string> expected =
        watch ? std::vector<std::string>{"revenue REWARDED rewarded", "reward rewarded",
                                         "hidden REWARDED rewarded"}
              : std::vector<std::string>{"revenue REWARDED rewarded", "hidden REWARDED rewarded"};
    EXPECT_EQ(events_, expected);
  }
}

// A click counts only while an ad is up. It opens the page of the house ad that the showing
// picked, and fullscreen() can still be read afterwards because the click does not close the ad.
TEST_F(SimulatedAdNetworkTest, AClickOpensThePromotedGamesPageAndIsReported) {
  start();
  listen_all();
  network_.load(AdFormat::Interstitial, "inter");
  run(0.6);
  EXPECT_FALSE(network_.click_fullscreen());
  network_.show(AdFormat::Interstitial, "inter", {}, {});
  ASSERT_TRUE(network_.click_fullscreen());
  const HouseAd& promoted = network_.house_ads()[network_.fullscreen()->creative];
  EXPECT_THAT(app_.opened_urls(), ElementsAre(promoted.page));
  // Nothing was drained since the show, so this one drain delivers both events, in the order in
  // which they came about: first the revenue of the showing, then the click.
  queue_.drain();
  EXPECT_THAT(events_, ElementsAre("revenue INTER inter", "clicked INTER inter"));
  EXPECT_NE(network_.fullscreen(), nullptr) << "the ad stays after a click";
}

TEST_F(SimulatedAdNetworkTest, AViewPaysWhenShownAndOnEachRefreshUntilHidden) {
  start();
  listen_all();
  network_.create_banner("left", AdViewPosition::TopLeft);
  network_.set_banner_width("left", 300);
  // The show comes before the ad has loaded. It is remembered: the view appears when the load is
  // done, 0.5 s later, without a second call.
  network_.show_banner("left");
  EXPECT_THAT(network_.views(), IsEmpty()) << "still loading";
  run(0.6);
  ASSERT_EQ(network_.views().size(), 1u);
  const SimulatedAdNetwork::AdView& view = *network_.views()[0];
  EXPECT_EQ(view.position, AdViewPosition::TopLeft);
  EXPECT_EQ(view.shown_width(), 300);
  EXPECT_THAT(events_, ElementsAre("revenue BANNER left"));

  // The view came up 0.5 s after its creation and has been in sight for about 0.1 s, so these 30 s
  // take it just past one refresh and far from a second.
  run(30);
  EXPECT_THAT(events_, ElementsAre("revenue BANNER left", "revenue BANNER left"));
  network_.hide_banner("left");
  EXPECT_THAT(network_.views(), IsEmpty());
  run(60);
  EXPECT_EQ(events_.size(), 2u) << "no refresh while hidden";

  // Shown again: an impression at once, and its refreshes count from now, once.
  network_.show_banner("left");
  // The first frame delivers the impression of the new showing. With 29.9 s more the view stands
  // just short of its 30 s, and the 0.2 s after that carry it over. A refresh left from before the
  // hide would make the count too high.
  run(1.0 / 60);
  run(29.9);
  EXPECT_EQ(events_.size(), 3u);
  run(0.2);
  EXPECT_EQ(events_.size(), 4u);

  network_.create_mrec("rect", AdViewPosition::BottomLeft);
  network_.show_mrec("rect");
  run(0.6);
  ASSERT_TRUE(network_.click_view("rect"));
  EXPECT_FALSE(network_.click_view("nothing there"));
  run(1.0 / 60);
  // Only the last two events concern the new view. The banner is still up, but it refreshed
  // moments ago and adds nothing in this time.
  EXPECT_THAT(std::vector<std::string>(events_.end() - 2, events_.end()),
              ElementsAre("revenue MREC rect", "clicked MREC rect"));
  EXPECT_EQ(network_.views().back()->shown_width(), 300);
  EXPECT_EQ(network_.views().back()->shown_height(), 250);
}

// A hide of a view that was never created is already done; a show, a width or a parameter for one is a
// caller's fault and says so.
TEST_F(SimulatedAdNetworkTest, OnlyAHideOfAViewThatWasNeverCreatedPassesWithoutAWarning) {
  start();
  network_.hide_banner("never");
  network_.hide_mrec("never");
  EXPECT_THAT(log_lines(log_, LogLevel::Warning), IsEmpty());
  network_.show_banner("never");
  network_.set_banner_width("never", 300);
  network_.show_mrec("never");
  EXPECT_THAT(log_lines(log_, LogLevel::Warning),
              ElementsAre("ad network: a show of BANNER ad unit 'never', which was never created; ignored",
                          "ad network: a width of BANNER ad unit 'never', which was never created; ignored",
                          "ad network: a show of MREC ad unit 'never', which was never created; ignored"));
}

// A device without a connection fails new requests, whatever their format, but does not take away
// an ad that is already on the device. Requests work again once it is back online.
TEST_F(SimulatedAdNetworkTest, OfflineRequestsFailWithANetworkErrorWhileAnAdLoadedBeforeStillShows) {
  start();
  listen_all();
  listen_to_failures();
  network_.load(AdFormat::Interstitial, "inter");
  run(0.6);
  app_.override_reachability(false);
  network_.load(AdFormat::AppOpen, "open");
  network_.create_banner("left", AdViewPosition::TopLeft);
  network_.show_banner("left");
  // Much shorter than the 0.5 s load time: a request made offline fails without waiting for it.
  run(0.1);
  EXPECT_FALSE(network_.is_ready(AdFormat::AppOpen, "open"));
  EXPECT_THAT(network_.views(), IsEmpty());
  EXPECT_THAT(events_, ElementsAre("load failed APPOPEN open 2"));
  EXPECT_TRUE(
      log_.memory().contains("ad network: APPOPEN ad unit 'open' failed to load: network error (code 2)"));
  EXPECT_TRUE(
      log_.memory().contains("ad network: BANNER ad unit 'left' failed to load: network error (code 2)"));
  // Loaded while the device was online: it still shows, and pays.
  network_.show(AdFormat::Interstitial, "inter", {}, {});
  run(1.0 / 60);
  EXPECT_EQ(count("revenue INTER inter"), 1u);
  // Lets the interstitial end after its 5 s, so that it no longer covers the banner, whose next
  // request depends on its refresh time.
  run(6);
  app_.override_reachability(true);
  network_.load(AdFormat::AppOpen, "open");
  run(0.6);
  EXPECT_TRUE(network_.is_ready(AdFormat::AppOpen, "open")) << "online again, a request fills";
  // The failed banner is not asked for again when the connection returns but when its refresh is
  // due. That falls within the 36 s or so since the failure, even with the 5 s under the ad taken
  // off, and leaves no time for a second impression.
  run(30);
  EXPECT_EQ(count("revenue BANNER left"), 1u) << "the banner asked again a refresh later";
}

TEST_F(SimulatedAdNetworkTest, AViewOutOfSightNeitherRefreshesNorEarns) {
  // The usual 5 s would end the ad long before the minute under cover is over. With 600 s it stays
  // until the test closes it.
  settings_.of(AdFormat::Interstitial).show_seconds = 600;
  configure();
  start();
  listen_all();
  network_.load(AdFormat::Interstitial, "inter");
  network_.create_banner("left", AdViewPosition::TopLeft);
  network_.show_banner("left");
  run(0.6);
  EXPECT_EQ(count("revenue BANNER left"), 1u);
  run(10);
  // Covered by a full-screen ad for a minute: the refresh waits, and counts on from where it was.
  network_.show(AdFormat::Interstitial, "inter", {}, {});
  run(60);
  EXPECT_EQ(count("revenue BANNER left"), 1u) << "covered";
  ASSERT_TRUE(network_.close_fullscreen());
  // Time in sight so far is about 0.1 s after the load and 10 s before the ad. These 19.8 s make
  // it 29.9 s, still short of a refresh, and the next 0.3 s make it 30.2 s. The 60 s under the ad
  // count for nothing.
  run(19.8);
  EXPECT_EQ(count("revenue BANNER left"), 1u);
  run(0.3);
  EXPECT_EQ(count("revenue BANNER left"), 2u) << "30 s in sight in all";

  // A view shown under the ad is paid when it comes into sight.
  network_.load(AdFormat::Interstitial, "inter");
  run(0.6);
  network_.show(AdFormat::Interstitial, "inter", {}, {});
  network_.create_mrec("rect", AdViewPosition::BottomLeft);
  network_.show_mrec("rect");
  // Long enough for the view to finish loading under the ad, so what holds back its impression is
  // the cover and not the load.
  run(5);
  EXPECT_EQ(count("revenue MREC rect"), 0u);
  ASSERT_TRUE(network_.close_fullscreen());
  run(1.0 / 60);
  EXPECT_EQ(count("revenue MREC rect"), 1u);

  // In the background nothing is seen and a full-screen ad stands still.
  network_.load(AdFormat::Interstitial, "inter");
  run(0.6);
  network_.show(AdFormat::Interstitial, "inter", {}, {});
  run(3.5);
  network_.set_in_background(true);
  // Taken after the impression of the ad has been delivered, so that anything added from here on
  // comes from the time in the background or from the close.
  const std::size_t before = events_.size();
  run(120);
  EXPECT_EQ(events_.size(), before) << "no refresh, no impression in the background";
  ASSERT_NE(network_.fullscreen(), nullptr);
  // The 120 s in the background are not added to the time shown. The tolerance of 0.02 s allows
  // for a frame of 1/60 s. Since 3.5 s is past the close control, the ad can be closed as soon as
  // the game is back.
  EXPECT_NEAR(network_.fullscreen()->shown_for, 3.5, 0.02) << "the ad waits for the player";
  network_.set_in_background(false);
  ASSERT_TRUE(network_.close_fullscreen());
  run(1.0 / 60);
  EXPECT_EQ(events_.size(), before + 1) << "only its hidden notification";
}

// First gives each kind of load error the whole share in turn, so that the failure is certain, and
// then half a share, to see that chance decides. The fill rate stays at 1, so each failure comes
// from the error under test.
TEST_F(SimulatedAdNetworkTest, LoadErrorsComeWithTheirCodesAtTheirShares) {
  struct Case {
    // A pointer to the member that holds this error's share, so that one loop can set a different
    // setting for each case.
    double AdFailureSettings::*share;
    const char* line;
    int code;
    // The network and internal errors come when the ad would have loaded, at 0.5 s. A timeout is
    // told only after 10 s.
    double fails_after;
  };
  const Case cases[] = {
      {&AdFailureSettings::network_error, "failed to load: network error (code 2)", 2, 0.5},
      {&AdFailureSettings::timeout, "failed to load: timeout (code 3)", 3, 10},
      {&AdFailureSettings::internal_error, "failed to load: internal error (code 4)", 4, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Clears the share that the case before had set. Otherwise two errors would compete, with
    // shares adding up to more than 1.
    settings_.failures_of(AdFormat::Rewarded) = {};
    settings_.failures_of(AdFormat::Rewarded).*c.share = 1;
    configure();
    start();
    listen_to_failures();
    log_.memory().clear();
    network_.load(AdFormat::Rewarded, "rewarded");
    network_.load(AdFormat::Interstitial, "inter");
    run(c.fails_after - 0.1);
    EXPECT_THAT(events_, IsEmpty());
    run(0.2);
    EXPECT_THAT(events_, ElementsAre("load failed REWARDED rewarded " + std::to_string(c.code)));
    EXPECT_TRUE(log_.memory().contains(std::string("ad network: REWARDED ad unit 'rewarded' ") + c.line));
    EXPECT_FALSE(network_.is_ready(AdFormat::Rewarded, "rewarded"));
    EXPECT_TRUE(network_.is_ready(AdFormat::Interstitial, "inter")) << "another format is not touched";
    // Uses up the interstitial and lets it close within the 6 s, so that the next case starts with
    // nothing ready and nothing on screen.
    network_.show(AdFormat::Interstitial, "inter", {}, {});
    run(6);
  }
  // At a share of a half, about half the requests fail.
  settings_.failures_of(AdFormat::Rewarded) = {};
  settings_.failures_of(AdFormat::Rewarded).internal_error = 0.5;
  configure();
  int failed = 0;
  for (int i = 0; i < 200; ++i) {
    network_.load(AdFormat::Rewarded, "rewarded");
    run(0.6);
    if (!network_.is_ready(AdFormat::Rewarded, "rewarded")) {
      ++failed;
      continue;
    }
    network_.show(AdFormat::Rewarded, "rewarded", {}, {});
    run(8.1);
  }
  // With 200 requests at a half, 100 failures are expected with a standard deviation of about 7,
  // so the bounds lie more than four deviations out. The fixed seed also makes the number the same
  // in each run.
  EXPECT_GT(failed, 70);
  EXPECT_LT(failed, 130);
}

// Two ways to lose an ad that had loaded: a showing that fails, which uses the ad up without
// paying, and waiting too long to be shown.
TEST_F(SimulatedAdNetworkTest, AReadyAdFailsToShowOrExpiresUnshown) {
  settings_.failures_of(AdFormat::Interstitial).show_failure_rate = 1;
  settings_.failures_of(AdFormat::AppOpen).expire_seconds = 10;
  configure();
  start();
  listen_all();
  listen_to_failures();
  network_.load(AdFormat::Interstitial, "inter");
  network_.load(AdFormat::AppOpen, "open");
  run(0.6);
  network_.show(AdFormat::Interstitial, "inter", {}, {});
  EXPECT_EQ(network_.fullscreen(), nullptr);
  EXPECT_FALSE(network_.is_ready(AdFormat::Interstitial, "inter")) << "a failed ad is used up";
  run(1.0 / 60);
  EXPECT_THAT(events_, ElementsAre("show failed INTER inter 5")) << "no revenue, no hidden";
  EXPECT_TRUE(
      log_.memory().contains("ad network: INTER ad unit 'inter' failed to show: display failed (code 5)"));

  // The ad became ready at 0.5 s and is now about 9.8 s old, just inside its 10 s. The next 0.3 s
  // bring it to 10.1 s.
  run(9.7);
  EXPECT_TRUE(network_.is_ready(AdFormat::AppOpen, "open"));
  run(0.3);
  EXPECT_FALSE(network_.is_ready(AdFormat::AppOpen, "open")) << "ten seconds after it was ready";
  EXPECT_TRUE(
      log_.memory().contains("ad network: the ready APPOPEN ad of unit 'open' expired unshown after 10 s"));
  // A new load keeps for its own ten seconds: the old expiry does not meet it.
  network_.load(AdFormat::AppOpen, "open");
  // The load takes 0.5 s, so this ad is 8.5 s old here, with its own limit still ahead.
  run(9);
  EXPECT_TRUE(network_.is_ready(AdFormat::AppOpen, "open"));
}

TEST_F(SimulatedAdNetworkTest, AFrequencyCapStopsFillsUntilItsWindowHasPassed) {
  settings_.failures_of(AdFormat::Interstitial).cap_impressions = 2;
  settings_.failures_of(AdFormat::Interstitial).cap_seconds = 60;
  configure();
  start();
  listen_all();
  // Taking the first impression as second 0, the other one comes at 5.7 s, after 5.1 s for the ad
  // to close and 0.6 s for the next load. The loop ends at 10.8 s.
  for (int i = 0; i < 2; ++i) {
    network_.load(AdFormat::Interstitial, "inter");
    run(0.6);
    network_.show(AdFormat::Interstitial, "inter", {}, {});
    run(5.1);
  }
  network_.load(AdFormat::Interstitial, "inter");
  run(0.6);
  EXPECT_FALSE(network_.is_ready(AdFormat::Interstitial, "inter"));
  EXPECT_TRUE(
      log_.memory().contains("ad network: INTER frequency cap reached (at most 2 impressions in 60 s)"));
  EXPECT_TRUE(log_.memory().contains("ad network: INTER ad unit 'inter' failed to load: no fill (code 1)"));
  // From 11.4 s on to 59.4 s. The request made there is still inside the 60 s window of the first
  // impression, and so is the moment its load ends, at 59.9 s.
  run(48);
  network_.load(AdFormat::Interstitial, "inter");
  run(0.6);
  EXPECT_FALSE(network_.is_ready(AdFormat::Interstitial, "inter")) << "59.4 s after the first impression";
  run(0.1);
  // Requested at 60.1 s. The first impression has left the window and only the one at 5.7 s still
  // counts, which leaves room for one more under the cap of 2.
  network_.load(AdFormat::Interstitial, "inter");
  run(0.6);
  EXPECT_TRUE(network_.is_ready(AdFormat::Interstitial, "inter"));
  EXPECT_EQ(count("revenue INTER inter"), 2u);
}

TEST_F(SimulatedAdNetworkTest, AClickOnAFullScreenAdTakesThePlayerOutOfTheApp) {
  int left = 0;
  // The counter is read below without draining the queue: unlike the ad events, this handler has
  // already run when the click returns.
  network_.set_leave_app_handler([&left] { ++left; });
  start();
  network_.create_banner("left", AdViewPosition::TopLeft);
  network_.show_banner("left");
  network_.load(AdFormat::Interstitial, "inter");
  run(0.6);
  ASSERT_TRUE(network_.click_view("left"));
  EXPECT_EQ(left, 0) << "a banner's page is not this ad's business here";
  network_.show(AdFormat::Interstitial, "inter", {}, {});
  ASSERT_TRUE(network_.click_fullscreen());
  EXPECT_EQ(left, 1);
  network_.set_in_background(true);
  // The click is still accepted in the background, but the player cannot leave the app twice, so
  // the handler is not called again.
  ASSERT_TRUE(network_.click_fullscreen());
  EXPECT_EQ(left, 1) << "already out of the app";
}

// A reproducible run names its impressions from its seed; a player's game, whose seed every other
// player's game shares, from the machine's entropy.
TEST_F(SimulatedAdNetworkTest, ImpressionsAreNamedByTheSeedOrUniquely) {
  // Builds a fresh network for each call, so that each result is the name of a first impression
  // and owes nothing to earlier draws. Only advance() is needed, since the state of the network
  // changes without a drain.
  const auto first_impression = [this](bool unique) {
    MainThreadQueue queue;  // its notifications go nowhere: only the names are looked at
    SimulatedAdNetwork network(log_, queue, app_, 0);
    network.configure(settings_, 7);
    if (unique) network.name_impressions_uniquely();
    network.set_sdk_key("key");
    network.initialize();
    // 130 frames are about 2.17 s, past the 2 s start-up time. The 40 frames after the load are
    // about 0.67 s, past the 0.5 s load time.
    for (int i = 0; i < 130; ++i) network.advance(1.0 / 60);
    network.load(AdFormat::Interstitial, "inter");
    for (int i = 0; i < 40; ++i) network.advance(1.0 / 60);
    network.show(AdFormat::Interstitial, "inter", {}, {});
    EXPECT_NE(network.fullscreen(), nullptr);
    // EXPECT_NE does not stop the lambda, and the ASSERT macros cannot be used where a value is
    // returned. The empty string therefore stands in when no ad came up, instead of a null pointer
    // being followed.
    return network.fullscreen() ? network.fullscreen()->info.impression_id : std::string();
  };
  const std::string seeded = first_impression(false);
  EXPECT_EQ(seeded.size(), 36u);
  EXPECT_EQ(first_impression(false), seeded);
  const std::string unique = first_impression(true);
  EXPECT_NE(unique, seeded);
  EXPECT_NE(first_impression(true), unique);
}

TEST_F(SimulatedAdNetworkTest, CreatingAViewAgainReplacesItAndItsPendingWork) {
  start();
  listen_all();
  network_.create_banner("left", AdViewPosition::TopLeft);
  network_.show_banner("left");
  run(0.6);
  network_.create_banner("left", AdViewPosition::TopRight);
  EXPECT_THAT(network_.views(), IsEmpty()) << "a new view is hidden until shown";
  network_.show_banner("left");
  run(0.6);
  ASSERT_EQ(network_.views().size(), 1u);
  EXPECT_EQ(network_.views()[0]->position, AdViewPosition::TopRight);
  // The new view has been in sight for about 0.1 s, so 60 s more take it past refreshes at 30 s
  // and 60 s. With the two showings that makes four events. A refresh kept from the replaced view
  // would add to them.
  run(60);
  EXPECT_EQ(events_.size(), 4u) << "the old view's refreshes are gone: two showings, two refreshes";
}

TEST_F(SimulatedAdNetworkTest, TheSameSeedServesTheSameAds) {
  // Gives chance something to decide: half the requests fill, a load takes 0.2 to 2 s and an
  // impression pays 0.001 to 0.02. The figures take effect through the configure() inside serve.
  settings_.of(AdFormat::Interstitial) = {0.5, 0.2, 2, 0.001, 0.02, 5, 3, 30};
  auto serve = [this](std::uint64_t seed) {
    // Configuring with a seed starts its draws from the beginning, which is why a second serve(1)
    // on the same network, after all the draws of the first, gives the same list.
    configure(seed);
    std::vector<std::string> seen;
    for (int i = 0; i < 20; ++i) {
      network_.load(AdFormat::Interstitial, "inter");
      // Longer than the slowest load of 2 s, so an ad that is not ready now was not filled.
      run(2.1);
      if (!network_.is_ready(AdFormat::Interstitial, "inter")) {
        seen.push_back("no fill");
        continue;
      }
      network_.show(AdFormat::Interstitial, "inter", {}, {});
      // A reference to the ad on screen. All that is needed is read before the run below, during
      // which the ad closes.
      const auto& ad = *network_.fullscreen();
      seen.push_back(ad.info.network_name + " " + std::to_string(ad.info.revenue) + " " +
                     std::to_string(ad.creative));
      run(5.1);
    }
    return seen;
  };
  start();
  const std::vector<std::string> first = serve(1);
  EXPECT_EQ(serve(1), first);
  EXPECT_NE(serve(2), first);
  // With the next check this makes sure that the list holds both fills and misses. Lists of
  // nothing but misses would be equal for any seed and prove nothing.
  EXPECT_GT(std::count(first.begin(), first.end(), "no fill"), 0);
  EXPECT_LT(std::count(first.begin(), first.end(), "no fill"), 20);
}

// First one wrong value at a time, each of which must make read() return false and give exactly
// one message, then good settings: the defaults, the house ads, an overridden fill rate and a full
// set of failures.
TEST(AdNetworkSettingsTest, WrongValuesStopTheStartAndNameTheirSetting) {
  struct Case {
    const char* json;
    // Only a part of the message, enough to name the setting and the rule it breaks. The name of
    // the source comes before it and is added in the check.
    const char* error;
  };
  const Case cases[] = {
      {R"({"ad_network": 3})", "ad_network must be an object"},
      {R"({"ad_network": {"startup_seconds": -1}})",
       "ad_network.startup_seconds must be a number from 0 to 3600"},
      {R"({"ad_network": {"geography": "eu"}})", "ad_network.geography must be"},
      {R"({"ad_network": {"networks": []}})",
       "ad_network.networks must be a list of one or more network names"},
      {R"({"ad_network": {"banner": {"fill_rate": 1.5}}})",
       "ad_network.banner.fill_rate must be a number from 0 to 1"},
      {R"({"ad_network": {"rewarded": {"load_seconds": [3, 1]}}})",
       "ad_network.rewarded.load_seconds must be two numbers"},
      {R"({"ad_network": {"mrec": {"revenue": "lots"}}})", "ad_network.mrec.revenue must be two numbers"},
      {R"({"ad_network": {"banner": {"refresh_seconds": 0}}})",
       "ad_network.banner.refresh_seconds must be a number from 1"},
      {R"({"ad_network": {"app_open": {"show_seconds": 2, "close_after_seconds": 3}}})",
       "ad_network.app_open.close_after_seconds must be at most show_seconds"},
      {R"({"ad_network": {"interstitial": {"load_errors": 0.5}}})",
       "ad_network.interstitial.load_errors must be an object"},
      {R"({"ad_network": {"interstitial": {"load_errors": {"no_network": 0.5}}}})",
       "ad_network.interstitial.load_errors.no_network must be left out"},
      {R"({"ad_network": {"rewarded": {"load_errors": {"timeout": 0.6, "network_error": 0.6}}}})",
       "ad_network.rewarded.load_errors must be shares that add up to at most 1"},
      {R"({"ad_network": {"banner": {"show_failure_rate": 0.1}}})",
       "ad_network.banner.show_failure_rate must be left out"},
      {R"({"ad_network": {"app_open": {"show_failure_rate": 2}}})",
       "ad_network.app_open.show_failure_rate must be a number from 0 to 1"},
      {R"({"ad_network": {"banner": {"expire_seconds": 60}}})",
       "ad_network.banner.expire_seconds must be left out"},
      {R"({"ad_network": {"app_open": {"expire_seconds": -5}}})",
       "ad_network.app_open.expire_seconds must be a number from 0 to 86400"},
      {R"({"ad_network": {"mrec": {"frequency_cap": {"impressions": 0, "seconds": 60}}}})",
       "ad_network.mrec.frequency_cap must be {\"impressions\": 1 to 1000"},
      {R"({"ad_network": {"mrec": {"frequency_cap": [3, 60]}}})", "ad_network.mrec.frequency_cap must be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Settings settings;
    const nlohmann::json parsed = nlohmann::json::parse(c.json);
    // The cases are written as they would stand in a settings file, with the section's name around
    // them. It is taken off here because set() is given the name separately.
    settings.set("ad_network", parsed.at("ad_network"));
    AdNetworkSettings read;
    std::vector<std::string> errors;
    EXPECT_FALSE(read.read(settings, "settings.json", errors));
    EXPECT_THAT(errors, ElementsAre(HasSubstr(std::string("settings.json: ") + c.error)));
  }
  Settings settings;
  settings.set("store_pages", {"https://store.example.com/apps/barber-shop-two/",
                               "https://x.example/dev/corner_barber?id=1"});
  AdNetworkSettings read;
  std::vector<std::string> errors;
  EXPECT_TRUE(read.read(settings, "settings.json", errors));
  EXPECT_THAT(errors, IsEmpty());
  ASSERT_EQ(read.house_ads.size(), 2u);
  // The titles come from the last part of each page's path: hyphens and underscores become spaces,
  // each word gets a capital, and a closing slash or a query such as the id is left out.
  EXPECT_EQ(read.house_ads[0].title, "Barber Shop Two");
  EXPECT_EQ(read.house_ads[1].title, "Corner Barber");
  EXPECT_EQ(read.of(AdFormat::Interstitial).show_seconds, 5) << "defaults without an ad_network section";
  // One fill rate for every format, which a format's own overrides.
  settings.set("ad_network", nlohmann::json::parse(R"({"fill_rate": 0.5, "banner": {"fill_rate": 1}})"));
  EXPECT_TRUE(read.read(settings, "settings.json", errors));
  EXPECT_EQ(read.of(AdFormat::Interstitial).fill_rate, 0.5);
  EXPECT_EQ(read.of(AdFormat::AppOpen).fill_rate, 0.5);
  EXPECT_EQ(read.of(AdFormat::Banner).fill_rate, 1);
  // Failures are none unless a format sets them.
  for (const AdFailureSettings& f : read.failures) {
    // One sum checks five settings at once. It serves because none of them may be negative.
    EXPECT_EQ(f.network_error + f.timeout + f.internal_error + f.show_failure_rate + f.expire_seconds, 0);
    EXPECT_EQ(f.cap_impressions, 0);
  }
  // The three error shares add up to 0.6, within the limit of 1, unlike the case above whose two
  // shares of 0.6 make 1.2.
  settings.set("ad_network", nlohmann::json::parse(R"({"interstitial": {
      "load_errors": {"network_error": 0.1, "timeout": 0.2, "internal_error": 0.3},
      "show_failure_rate": 0.4, "expire_seconds": 120, "frequency_cap": {"impressions": 3, "seconds": 600}}})"));
  EXPECT_TRUE(read.read(settings, "settings.json", errors));
  const AdFailureSettings& inter = read.failures_of(AdFormat::Interstitial);
  // Exact comparison is right here: the number in the JSON text and the literal are the same
  // decimal and become the same double, with no arithmetic in between.
  EXPECT_EQ(inter.network_error, 0.1);
  EXPECT_EQ(inter.timeout, 0.2);
  EXPECT_EQ(inter.internal_error, 0.3);
  EXPECT_EQ(inter.show_failure_rate, 0.4);
  EXPECT_EQ(inter.expire_seconds, 120);
  EXPECT_EQ(inter.cap_impressions, 3);
  EXPECT_EQ(inter.cap_seconds, 600);
  EXPECT_EQ(read.failures_of(AdFormat::Rewarded).show_failure_rate, 0) << "only the format that says so";
}

}  // namespace
}  // namespace engine
