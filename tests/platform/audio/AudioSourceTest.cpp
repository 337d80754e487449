// Audio sources: restart on play, stop, loop, stopping by themselves at a known length, the enabled switch.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/audio/AudioClipLengths.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"

namespace engine {
namespace {

// Checks audio sources by stepping the engine in frames of 1/60 s and reading back their time,
// playing flag and play count. Most sources come from make_source; where a field must be set
// before creation, the source is built on an inactive object. Clip lengths sit in a table of the
// engine, not in the source, and decide whether a one-shot ends by itself. Starter calls play from
// inside a frame, where the order of updates could matter.
constexpr double kFrame = 1.0 / 60;

class AudioSourceTest : public ::testing::Test {
 protected:
  // Each call adds a new object, so sources made earlier in a test stay in the engine and are
  // stepped along with the new one.
  AudioSource& make_source(const std::string& clip) {
    AudioSource& s = engine.create_object("Speaker").add_component<AudioSource>();
    s.set_clip({clip});
    return s;
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine.step(kFrame);
  }
  // True for a record of any level but Info, so a mere warning counts as well.
  bool logged_problem() {
    for (const LogRecord& r : engine.log().memory().records())
      if (r.level != LogLevel::Info) return true;
    return false;
  }
  Engine engine;
};

TEST_F(AudioSourceTest, PlayRestartsFromTheStartAndCountsPlays) {
  AudioSource& s = make_source("typing");
  EXPECT_FALSE(s.is_playing());
  EXPECT_EQ(s.play_count(), 0);
  // With three frames gone before the play, a time counted from the engine's start would not read
  // 0.
  run(3);
  s.play();
  EXPECT_TRUE(s.is_playing());
  EXPECT_EQ(s.time(), 0);
  run(10);
  EXPECT_NEAR(s.time(), 10 * kFrame, 1e-5);
  // Taken before the second play, 13 frames in; the source keeps its play time as a float, hence
  // the cast in the comparison.
  const double when = engine.time().time();
  s.play();  // cuts off the play under way
  EXPECT_EQ(s.time(), 0);
  EXPECT_EQ(s.play_count(), 2);
  EXPECT_FLOAT_EQ(s.last_play_time(), static_cast<float>(when));
  // Two frames since the restart, not twelve since the first play.
  run(2);
  EXPECT_NEAR(s.time(), 2 * kFrame, 1e-5);
}

TEST_F(AudioSourceTest, PlaybackTimeRunsInUnscaledTime) {
  AudioSource& s = make_source("music");
  engine.time().set_time_scale(0);  // the pause menu stops game time, not the mixer
  s.play();
  // Game time gains nothing in these six frames, while the source must gain 0.1 s.
  run(6);
  EXPECT_NEAR(s.time(), 6 * kFrame, 1e-5);
  EXPECT_TRUE(s.is_playing());
}

TEST_F(AudioSourceTest, StopEndsPlayback) {
  AudioSource& s = make_source("razor");
  s.play();
  run(4);
  s.stop();
  EXPECT_FALSE(s.is_playing());
  run(4);
  EXPECT_FALSE(s.is_playing());
  EXPECT_EQ(s.time(), 0);
}

TEST_F(AudioSourceTest, OneShotStopsAtItsKnownLengthOnly) {
  struct Case {
    const char* what;
    bool loop;
    bool length_known;
    bool playing_after_length;
  };
  const Case cases[] = {
      {"one-shot of known length", false, true, false},
      {"looping clip", true, true, true},
      {"one-shot of unknown length", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share the engine's table, so the length set by an earlier row must go before the
    // row that needs it unknown.
    engine.clip_lengths().clear();
    if (c.length_known) {
      ASSERT_TRUE(engine.clip_lengths().set("snip", 0.5));
    }
    AudioSource& s = make_source("snip");
    s.loop = c.loop;
    s.play();
    run(29);  // 0.483 s
    EXPECT_TRUE(s.is_playing());
    run(1);  // 0.5 s: the clip's end
    // The end has to be met on the thirtieth frame although 1/60 has no exact binary form, so a
    // running sum can miss 0.5 by a rounding error.
    EXPECT_EQ(s.is_playing(), c.playing_after_length);
    run(120);
    EXPECT_EQ(s.is_playing(), c.playing_after_length);
  }
}

TEST_F(AudioSourceTest, ClipLengthTableRefusesBadLengths) {
  AudioClipLengths& t = engine.clip_lengths();
  EXPECT_FALSE(t.set("a", -1));
  EXPECT_FALSE(t.set("a", std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(t.set("a", std::numeric_limits<double>::infinity()));
  EXPECT_EQ(t.find("a"), std::nullopt);
  EXPECT_TRUE(t.set("a", 1.5));
  // Shorter than the length before it, which shows that the table takes the latest value and not
  // the longest.
  EXPECT_TRUE(t.set("a", 0.25));
  EXPECT_EQ(t.find("a"), 0.25) << "a later length replaces the earlier one";
}

class Starter : public Component {
 public:
  static void describe(ClassBuilder<Starter>&) {}
  void on_update() override {
    // Comparing for equality makes this fire on one frame only, so the play is not restarted on
    // the frames after it.
    if (engine().time().frame() == start_frame && source) source->play();
  }
  Ref<AudioSource> source;
  std::uint64_t start_frame = 0;
};
BARBER_REGISTER(Starter);

TEST_F(AudioSourceTest, PlayStartedDuringAFrameStartsAtZeroWhateverTheUpdateOrder) {
  for (const bool starter_first : {true, false}) {
    SCOPED_TRACE(starter_first ? "starter updates first" : "source updates first");
    SceneObject& o = engine.create_object("Till");
    Starter* starter = starter_first ? &o.add_component<Starter>() : nullptr;
    AudioSource& s = o.add_component<AudioSource>();
    if (!starter) starter = &o.add_component<Starter>();
    starter->source = &s;
    // run(2) ends on this very frame, so the play happens inside the last step.
    starter->start_frame = engine.time().frame() + 2;
    run(2);
    ASSERT_TRUE(s.is_playing());
    // A source that updates after the starter could already have added this frame's 1/60 s; both
    // orders must give 0.
    EXPECT_EQ(s.time(), 0);
    run(1);
    EXPECT_NEAR(s.time(), kFrame, 1e-6);
  }
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayWhileDisabledDoesNothingQuietly) {
  AudioSource& s = make_source("dryer");
  s.loop = true;
  s.play();
  run(2);
  s.set_enabled(false);
  EXPECT_FALSE(s.is_playing());
  s.play();
  EXPECT_FALSE(s.is_playing());
  // The play refused while disabled is not counted.
  EXPECT_EQ(s.play_count(), 1);
  s.set_enabled(true);
  EXPECT_FALSE(s.is_playing()) << "not playing on enable unless asked to";
  // The source is enabled again here, so it is the inactive object that must hold back the play.
  s.object().set_active(false);
  s.play();
  EXPECT_FALSE(s.is_playing());
  EXPECT_FALSE(logged_problem());
}

TEST_F(AudioSourceTest, PlayOnEnablePlaysEachTimeTheSourceBecomesLive) {
  SceneObject& o = engine.create_object("Jingle");
  o.set_active(false);
  AudioSource& s = o.add_component<AudioSource>();
  s.play_on_enable = true;
  o.set_active(true);
  EXPECT_TRUE(s.is_playing());
  s.set_enabled(false);
  s.set_enabled(true);
  EXPECT_TRUE(s.is_playing());
  // One play from activating the object and one from enabling the source again.
  EXPECT_EQ(s.play_count(), 2);
}

TEST_F(AudioSourceTest, SetClipStopsTheOldClip) {
  AudioSource& s = make_source("shaver");
  s.play();
  s.set_clip({"shaver"});
  EXPECT_TRUE(s.is_playing()) << "the same clip again is no change";
  s.set_clip({"clipper"});
  EXPECT_FALSE(s.is_playing());
  EXPECT_EQ(s.clip().name, "clipper");
}

TEST_F(AudioSourceTest, VolumeIsClampedFromCodeAndFromSceneData) {
  struct Case {
    float given, expected;
  };
  // NaN compares false with both limits, so a clamp made of plain comparisons could let it
  // through; it must come out as 0.
  const Case cases[] = {{-0.5f, 0}, {0.3f, 0.3f}, {1.7f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    AudioSource& live = make_source("x");
    live.set_volume(c.given);
    EXPECT_EQ(live.volume(), c.expected);

    // Scene data writes the field directly before creation.
    SceneObject& o = engine.create_object("Loaded");
    o.set_active(false);
    AudioSource& loaded = o.add_component<AudioSource>();
    *static_cast<float*>(loaded.description().field("volume")->access(&loaded)) = c.given;
    // The write above went past set_volume, so the clamp for this path has to come with creation,
    // on activation.
    o.set_active(true);
    EXPECT_EQ(loaded.volume(), c.expected);
  }
}

}  // namespace
}  // namespace engine
