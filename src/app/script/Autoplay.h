#pragma once
// Plays the app the way a player would, through the same controls and views a
// person uses: the consent panel and the splash, Play in the main menu, then
// customer after customer. It writes the script lines a tester would write for
// each step (walk to the stand, aim at a tool, press Pick, press Use, look at
// the customer until the bar fills, ...) and runs them through the scenario
// runner, choosing tools with its own seeded random source. A full-screen ad
// that comes up is closed as a person closes it: as soon as its close control
// shows, and before anything else is pressed; now and then the player clicks it
// instead, is away on the promoted game's page for a few seconds and comes back
// to close it. On the complete panel the player sometimes takes the rewarded
// offer before pressing Next.
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>

#include "app/GameSession.h"
#include "app/script/ScenarioRunner.h"

namespace app {

class Autoplay {
 public:
  Autoplay(GameSession& session, std::ostream& out, std::ostream& err, std::uint64_t seed, bool trace)
      : session_(session), out_(out), runner_(session, out, err, trace), random_(seed) {}

  /// Starts the whole app as a person would (consent on a first run, the splash, Play from the menu) and
  /// serves `customers` customers, going back to the menu and pressing Play again after every tenth;
  /// prints a line per customer and a summary. A game already running (a script started it) is played
  /// on from where it is. Returns 0 when all were served, 1 when one could not be or the shop was never
  /// reached, 2 when the game did not start.
  int run(int customers);

  /// Every this many customers the player goes back to the main menu and plays on from there.
  static constexpr int kCustomersPerVisit = 10;
  /// Seconds of game time the player waits for what a step should show before giving up.
  static constexpr int kPatienceSeconds = 2;

 private:
  /// From the first-launch scene to the shop: the consent panel when it shows, the splash, Play.
  bool reach_the_shop();
  /// Play in the main menu, and the shop loaded.
  bool play_from_the_menu();
  /// The pause panel's "Main menu", and the menu showing the coins earned.
  bool back_to_the_menu();
  /// Serves the customer in the chair; false (reported) when a step failed.
  bool serve(int number);
  bool work_with(const std::string& tool);
  bool put_on(const std::string& item);
  bool take_mask_off();
  bool throw_back(const std::string& tool);
  bool pick(const std::string& item);
  /// Walks within reach of the item and comes to a stop there.
  bool walk_up_to(const std::string& item);
  /// Lets frames pass until the check holds, as long as a person would wait for it.
  bool wait_for(const std::string& check);
  /// Runs one generated line, once no full-screen ad is in the way; false when it failed.
  bool step(const std::string& text);
  bool run_line(const std::string& text);
  /// What a person does about a full-screen ad each frame: clicks a new one now and then, comes back
  /// from its page after a while, closes it once its close control shows.
  void handle_ad_like_a_person(engine::Engine& engine);
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }

  GameSession& session_;
  std::ostream& out_;
  ScenarioRunner runner_;
  std::mt19937_64 random_;
  std::vector<std::string> used_;
  int line_ = 0;
  int ads_closed_ = 0;
  int ads_clicked_ = 0;
  int away_frames_ = 0;
  std::string ad_seen_;  // the impression of the full-screen ad last seen
  /// Frames a player spends on the promoted game's page after a click.
  static constexpr int kAwayFrames = 180;
};

}  // namespace app
