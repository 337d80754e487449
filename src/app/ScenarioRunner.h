#pragma once
// Runs a scenario script against a headless game session. Exit codes: 0 when
// every check holds, 1 at the first failed check (the line, what was expected
// and what was found are printed), 2 for a script error (unknown command, a
// reference that finds nothing, a bad operator), always with the line number.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/ScenarioScript.h"
#include "app/ScriptReference.h"

namespace app {

class ScenarioRunner {
 public:
  /// How far the player reaches, as the game's aim and pick rays do: walk-to stops within it.
  static constexpr float kReach = 2.0f;

  ScenarioRunner(GameSession& session, std::ostream& out, std::ostream& err, bool trace)
      : session_(session), out_(out), err_(err), trace_(trace) {}

  /// Runs a whole script; returns the exit code.
  int run(const ScenarioScript& script);

  enum class Outcome { Ok, Failed, ScriptError };
  /// Runs one line (for drivers that generate their lines as they go, such as autoplay);
  /// failures are reported under `source` as the script's name.
  Outcome execute(const ScriptLine& line, const std::string& source);

 private:
  /// The result of a check: holds or not, with both sides for the message; or why it could not be checked.
  struct Check {
    enum class State { Holds, DoesNotHold, NotFound, Invalid } state = State::Invalid;
    std::string expected, found, message;
  };

  Outcome execute(const ScriptLine& line);
  void trace(const ScriptLine& line);
  /// A check that cannot be made as written (a script error).
  static Check invalid(std::string message);
  Check evaluate(const std::vector<std::string>& words, std::size_t first, std::size_t end, bool consume_log);
  Check check_pose(const ScriptTarget& t, bool rotation, const std::string& op,
                   const std::vector<std::string>& words, std::size_t at, std::size_t end);
  Check check_animation(const std::vector<std::string>& words, std::size_t at, std::size_t end);
  Check check_field(const ScriptTarget& t, const std::string& op, const std::string& literal);
  Check check_colour(const ScriptTarget& t, const std::string& op, const std::vector<std::string>& words,
                     std::size_t at, std::size_t end);

  Outcome run_steps(const ScriptLine& line);
  Outcome run_input(const ScriptLine& line);
  Outcome run_call(const ScriptLine& line);
  Outcome run_walk_to(const ScriptLine& line);
  Outcome run_until(const ScriptLine& line);

  /// Resolves a reference to an object; on failure reports it (script error) and returns nullptr.
  engine::SceneObject* object_of(const ScriptLine& line, const std::string& reference);
  /// The centre of an object's collider (its position when it has none).
  static engine::Vec3 centre_of(engine::SceneObject& object);
  /// Turns the player's view onto a point; false when there is no player view to turn.
  bool aim_at(const engine::Vec3& point);
  void step_frame();

  Outcome fail(const ScriptLine& line, const std::string& expected, const std::string& found);
  Outcome error(const ScriptLine& line, const std::string& message);

  GameSession& session_;
  std::ostream& out_;
  std::ostream& err_;
  bool trace_;
  std::string script_name_;
  std::uint64_t log_mark_ = 0;
  std::vector<engine::Key> keys_to_release_;
};

}  // namespace app
