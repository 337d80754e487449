#pragma once
// Plays customers the way a player would, through the same controls and
// views a person uses: it writes the script lines a tester would write for
// each step (walk to the stand, aim at a tool, press Pick, press Use, look at
// the customer until the bar fills, ...) and runs them through the scenario
// runner, choosing tools with its own seeded random source.
#include <cstdint>
#include <ostream>
#include <random>
#include <string>

#include "app/GameSession.h"
#include "app/ScenarioRunner.h"

namespace app {

class Autoplay {
 public:
  Autoplay(GameSession& session, std::ostream& out, std::ostream& err, std::uint64_t seed, bool trace)
      : session_(session), out_(out), runner_(session, out, err, trace), random_(seed) {}

  /// Serves `customers` customers from a fresh launch; prints a line per customer and a summary.
  /// Returns 0 when all were served, 1 when one could not be, 2 when the game did not start.
  int run(int customers);

 private:
  /// Serves the customer in the chair; false (reported) when a step failed.
  bool serve(int number);
  bool work_with(const std::string& tool);
  bool put_on(const std::string& item);
  bool take_mask_off();
  bool throw_back(const std::string& tool);
  bool pick(const std::string& item);
  /// Runs one generated line; false when it failed.
  bool step(const std::string& text);
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }

  GameSession& session_;
  std::ostream& out_;
  ScenarioRunner runner_;
  std::mt19937_64 random_;
  std::vector<std::string> used_;
  int line_ = 0;
};

}  // namespace app
