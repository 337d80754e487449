/*
 * Carries out the commands of a script line: kCommands ties each name to its word limits and to a
 * function that gets the script's context and the split line. Those functions index line.words
 * without checking its size, so the limits in the table must be enforced before one is called.
 * Commands that let game time pass do so through context.step_frame(), and the loops around it
 * have a bound on frames or watch for lack of progress. A line that cannot be carried out as
 * written ends in context.error, while a game that does not do what was asked of it generally ends
 * in context.fail with the expected and the found side. The same table feeds the usage errors and
 * the README text, so a changed row changes all three.
 */
#include "app/script/ScriptCommands.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <thread>

#include "app/script/ScriptAds.h"
#include "app/script/ScriptChecks.h"
#include "app/script/ScriptReference.h"
#include "app/script/ScriptValues.h"
#include "platform/input/Input.h"
#include "platform/log/Printable.h"
#include "platform/movement/FirstPersonController.h"
#include "platform/movement/WalkRoute.h"
#include "platform/render/Camera.h"
#include "platform/services/Outbox.h"
#include "platform/services/ReportDelivery.h"
#include "platform/services/Settings.h"
#include "platform/state/PreferenceStore.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSystem.h"

namespace app {

using engine::SceneObject;
using Outcome = ScriptOutcome;
using Status = ScriptReference::Status;

namespace {

/// How far the player reaches, as the game's aim and pick rays do: walk-to stops within it.
constexpr float kReach = 2.0f;

// ---------------------------------------------------------------- shared helpers

/// Resolves a reference to an object; on failure reports it (script error) and returns nullptr.
SceneObject* object_of(ScriptContext& context, const ScriptLine& line, const std::string& reference) {
  // Two cases end in nullptr: the reference resolves to nothing, or it resolves to something that
  // is not an object. The error is already reported in both, so callers just return
  // Outcome::ScriptError and must not report again.
  const auto r = ScriptReference::resolve(context.engine(), reference);
  if (r.status != Status::Found) {
    context.error(line, ScriptReference::nothing_found(reference, r));
    return nullptr;
  }
  SceneObject* o = r.target.as_object();
  if (!o) context.error(line, reference + " names no object");
  return o;
}

/// Turns the player's view onto a point; false when there is no player view to turn.
bool aim_at(engine::Engine& engine, const engine::Vec3& point) {
  // Yaw is measured from +z towards +x and pitch is negative upwards. An offset of (1, 0, 1) gives
  // yaw 45 and pitch 0; (0, 1, 1) gives yaw 0 and pitch -45, since asin(1 / 1.414) is 45 degrees.
  engine::Camera* camera = engine.main_camera();
  auto* mover = engine.find_single<engine::FirstPersonController>();
  if (!camera || !mover) return false;
  const engine::Vec3 d = point - camera->transform().position();
  // A point at the camera itself has no direction, and dividing by its length below would give no
  // usable angle. The view stays as it is and the call counts as a success.
  if (glm::length(d) < 1e-5f) return true;
  const float yaw = glm::degrees(std::atan2(d.x, d.z));
  // Rounding can push the ratio slightly past 1 for a point straight above or below, where asin
  // would return NaN; the clamp prevents that.
  const float pitch = glm::degrees(-std::asin(std::clamp(d.y / glm::length(d), -1.0f, 1.0f)));
  mover->set_view(yaw, pitch);
  return true;
}

// The longest a command may step the game: past these, a mistyped number would run for days.
constexpr std::int64_t kMostFrames = 100'000'000;  // as --frames
constexpr double kMostSeconds = 86'400;            // a day of game time

/// Frames for `seconds` of game time at time scales down to a quarter: a stopped game time is a
/// failure, not a hang.
double frame_budget(ScriptContext& context, double seconds) {
  // With a frame time of 0.02 s, 2 s of game time get 2 / 0.02 * 4 + 10 = 410 frames. The added 10
  // leaves a few frames to spare even when the wait is zero or very short.
  return seconds / context.session().options().frame_time * 4 + 10;
}

// ---------------------------------------------------------------- commands, one function each

Outcome run_launch(ScriptContext& context, const ScriptLine& line) {
  // Without a second word an empty scene name is handed to the session. The collected errors go
  // into one message, each on its own indented line. context.launched() is reached only after a
  // successful start, so a failed launch does not tell the context that a game is running.
  std::vector<std::string> errors;
  if (!context.session().launch(line.words.size() == 2 ? line.words[1] : std::string(), errors)) {
    std::string all;
    for (const auto& e : errors) all += "\n    " + engine::printable(e);
    return context.error(line, "the game could not start:" + all);
  }
  context.launched();
  return Outcome::Ok;
}

Outcome run_frames(ScriptContext& context, const ScriptLine& line) {
  std::int64_t n;
  // The whole range is checked before the first step, so a refused line leaves the game untouched.
  // Zero is allowed and steps nothing.
  if (!parse_int(line.words[1], n) || n < 0 || n > kMostFrames)
    return context.error(line, "frames takes a whole number from 0 to " + std::to_string(kMostFrames));
  for (std::int64_t i = 0; i < n; ++i) context.step_frame();
  return Outcome::Ok;
}

Outcome run_seconds(ScriptContext& context, const ScriptLine& line) {
  double seconds;
  // Written as a negated range test so that a NaN is refused too: comparisons with NaN are false,
  // and `seconds < 0 || seconds > kMostSeconds` would let it through.
  if (!parse_double(line.words[1], seconds) || !(seconds >= 0 && seconds <= kMostSeconds))
    return context.error(line, "seconds takes a number of seconds from 0 to " + number_text(kMostSeconds));
  engine::Engine& engine = context.engine();
  const double start = engine.time().time();
  const double budget = frame_budget(context, seconds);
  // The 1e-7 absorbs rounding in the summed frame times. Ten frames of 0.1 s can add up to
  // 0.9999999999999999, and without the slack `seconds 1` would then step an eleventh frame.
  for (double frames = 0; engine.time().time() - start + 1e-7 < seconds; ++frames) {
    // Game time that stands still, or runs much slower than a quarter of normal speed, never
    // reaches the target within the budget. The message includes the time scale because that is
    // the likely cause.
    if (frames > budget)
      return context.fail(line, number_text(seconds) + " s of game time",
                          number_text(engine.time().time() - start) + " s after " + number_text(frames) +
                              " frames (time scale " + number_text(engine.time().time_scale()) + ")");
    context.step_frame();
  }
  return Outcome::Ok;
}

Outcome run_until(ScriptContext& context, const ScriptLine& line) {
  const auto& w = line.words;
  double timeout;
  if (!parse_double(w.back(), timeout) || timeout < 0) return usage_error(context, line);
  // Kept apart from the usage error above because the line is well formed and only the number is
  // too large. The negated comparison also catches a NaN, which `timeout < 0` does not.
  if (!(timeout <= kMostSeconds))
    return context.error(line, "until waits at most " + number_text(kMostSeconds) + " s, not " + w.back());
  engine::Engine& engine = context.engine();
  const double start = engine.time().time();
  const double budget = frame_budget(context, timeout);
  // Drops the command in front and the timeout at the end. `until active X == true 60` has six
  // words, so the check gets the four from `active` to `true`. The table's minimum of three words
  // guarantees at least one word here.
  const CheckWords check = CheckWords(w).subspan(1, w.size() - 2);
  Check c;
  for (double frames = 0;; ++frames) {
    // The check is judged before the time is looked at. A timeout of 0 therefore still judges
    // once, and a check that becomes true in the last frame stepped still counts.
    c = evaluate_check(context, check);
    if (c.state == Check::State::Holds) return Outcome::Ok;
    // More frames cannot repair a badly written check, so this ends the wait at once. DoesNotHold
    // and NotFound both keep waiting, since the game may yet change or create the subject.
    if (c.state == Check::State::Invalid) return context.error(line, c.message);
    // Game time is the normal limit; the frame budget ends the wait when game time is stopped.
    // Leaving the loop here keeps the last verdict in `c` for the message below.
    if (engine.time().time() - start + 1e-7 >= timeout || frames > budget) break;
    context.step_frame();
  }
  // A check whose subject was not found explains itself in `message`, so that text takes the place
  // of the found value.
  const std::string found = c.state == Check::State::NotFound ? "nothing: " + c.message : c.found;
  return context.fail(line, c.expected + " within " + number_text(timeout) + " s",
                      found + " after " + number_text(engine.time().time() - start) + " s");
}

Outcome run_expect(ScriptContext& context, const ScriptLine& line) {
  // Judged once, in the present state, with no frame stepped.
  const Check c = evaluate_check(context, CheckWords(line.words).subspan(1));
  switch (c.state) {
    case Check::State::Holds:
      return Outcome::Ok;
    case Check::State::DoesNotHold:
      return context.fail(line, c.expected, c.found);
    // A missing subject is a script error here, whereas run_until waits for it and then reports a
    // failure: with no waiting, nothing can still appear.
    case Check::State::NotFound:
    case Check::State::Invalid:
      return context.error(line, c.message);
  }
  return Outcome::Ok;
}

Outcome run_press(ScriptContext& context, const ScriptLine& line) {
  // Goes straight to the button component, without a pointer position and without stepping a
  // frame, unlike run_tap. An unresolved reference is a script error; an inactive object, one
  // without a button and a button that refuses are failures of the game, each with its own
  // message.
  const std::string& reference = line.words[1];
  SceneObject* o = object_of(context, line, reference);
  if (!o) return Outcome::ScriptError;
  if (!o->active_in_hierarchy())
    return context.fail(line, reference + " shown, so that it can be pressed", "it is inactive");
  auto* button = o->get_component<engine::UiButton>();
  if (!button) return context.fail(line, reference + " to be a control", "no button on '" + o->name() + "'");
  if (!button->press())
    return context.fail(line, reference + " to take the press", "the button is disabled or not interactable");
  return Outcome::Ok;
}

// A real press and release at the object's place on the screen, through the engine's tap path.
Outcome run_tap(ScriptContext& context, const ScriptLine& line) {
  SceneObject* o = object_of(context, line, line.words[1]);
  if (!o) return Outcome::ScriptError;
  engine::Engine& engine = context.engine();
  const engine::Vec2 screen = engine.ui().screen_size();
  engine::Vec2 point;
  // An object with a rect is tapped at the centre of its screen rectangle and needs no camera.
  // Others are projected through the main camera from the centre that ScriptReference gives.
  if (o->rect()) {
    point = engine.ui().screen_rect(*o).centre();
  } else {
    engine::Camera* camera = engine.main_camera();
    if (!camera) return context.fail(line, "a camera to tap through", "no main camera");
    // Valid positions run from 0 up to but not including the screen size: on a screen 1280 wide, x
    // = 1279.5 is accepted and 1280 is refused.
    if (!camera->world_to_screen(ScriptReference::centre_of(*o), screen, point) || point.x < 0 ||
        point.y < 0 || point.x >= screen.x || point.y >= screen.y)
      return context.fail(line, line.words[1] + " on the screen", "it is outside the view");
  }
  // The press and the release each get a frame of their own, so code that looks at the pointer
  // once per frame sees it down and then up. Without the step in between, both would fall into the
  // same frame. A tap thus costs two frames.
  engine.input().pointer_pressed(point);
  context.step_frame();
  engine.input().pointer_released();
  context.step_frame();
  return Outcome::Ok;
}

Outcome run_aim(ScriptContext& context, const ScriptLine& line) {
  SceneObject* o = object_of(context, line, line.words[1]);
  if (!o) return Outcome::ScriptError;
  // Only sets the view and steps no frame. The one way aim_at fails is a missing camera or mover,
  // which is why the message can name them.
  if (!aim_at(context.engine(), ScriptReference::centre_of(*o)))
    return context.fail(line, "a player view to turn", "no main camera or movement component");
  return Outcome::Ok;
}

Outcome run_key(ScriptContext& context, const ScriptLine& line) {
  const auto key = engine::key_from_name(line.words[1]);
  if (!key) return context.error(line, "unknown key '" + line.words[1] + "'");
  // Steps no frame itself: the script needs a later command that does before the game can react to
  // the key.
  context.press_key(*key);
  return Outcome::Ok;
}

Outcome run_call(ScriptContext& context, const ScriptLine& line) {
  const auto& w = line.words;
  const std::string& target = w[1];
  // Splits at the last dot, so the owner may contain dots itself: `A.B.Op` gives owner `A.B` and
  // operation `Op`.
  const std::size_t dot = target.rfind('.');
  if (dot == std::string::npos) return usage_error(context, line);
  const std::string owner = target.substr(0, dot), op_name = target.substr(dot + 1);
  engine::Engine& engine = context.engine();

  engine::Component* component = nullptr;
  // A registered class name takes precedence and stands for its single live instance. Only a name
  // the registry does not know is resolved as a reference, and that must lead to a component, not
  // just an object.
  if (const auto* d = engine::ClassRegistry::instance().find(owner)) {
    component = engine.find_single(*d);
    if (!component) return context.error(line, "no live " + owner);
  } else {
    const auto r = ScriptReference::resolve(engine, owner);
    if (r.status != Status::Found) return context.error(line, ScriptReference::nothing_found(owner, r));
    component = r.target.component;
    if (!component) return context.error(line, owner + " is not a component");
  }
  const engine::OperationInfo* op = component->description().operation(op_name);
  if (!op) return context.error(line, component->description().name + " has no operation '" + op_name + "'");
  std::int64_t argument = 0;
  // The table allows two or three words, so a size of 3 means exactly that an argument was given.
  // This refuses both a missing argument and a superfluous one.
  if (op->takes_argument != (w.size() == 3))
    return context.error(
        line, op_name + (op->takes_argument ? " needs an integer argument" : " takes no argument"));
  // The range is checked before the cast to int below. 3000000000 is refused here instead of
  // arriving at the operation as -1294967296.
  if (w.size() == 3 && (!parse_int(w[2], argument) || argument < INT32_MIN || argument > INT32_MAX))
    return context.error(line, "the argument is a 32-bit integer, not '" + w[2] + "'");
  op->invoke(*component, static_cast<int>(argument));
  return Outcome::Ok;
}

Outcome run_walk_to(ScriptContext& context, const ScriptLine& line) {
  const std::string& reference = line.words[1];
  SceneObject* target = object_of(context, line, reference);
  if (!target) return Outcome::ScriptError;
  engine::Engine& engine = context.engine();
  auto* mover = engine.find_single<engine::FirstPersonController>();
  engine::Camera* camera = engine.main_camera();
  if (!mover || !camera)
    return context.fail(line, "a player to walk", "no main camera or movement component");
  // Frames pass during the walk and the target may be destroyed in one of them. The raw `target`
  // pointer is usable only as long as `keep` still holds, which is why the loop tests it before
  // anything else.
  const engine::Ref<SceneObject> keep(target);
  // Comes to 2 * 0.9 = 1.8. The route is asked for at 0.97 of that, about 1.746, so that its end
  // lies inside the distance at which the loop stops.
  const float reach = kReach * 0.9f;  // a margin inside the reach, so that the ray meets the surface
  // The way round whatever stands between; found again when something moved into it (a customer walking).
  auto route_to = [&] {
    // The height of the camera above the mover's origin, because distances to the goal are
    // measured from the eye while the route is walked by the mover.
    const float eye = camera->transform().position().y - mover->transform().position().y;
    return engine::WalkRoute::find(*mover, ScriptReference::centre_of(*target), eye, reach * 0.97f);
  };
  std::optional<std::vector<engine::Vec3>> route = route_to();
  // Index of the route point being walked to. It starts at 1, past the first point, and goes back
  // to 1 whenever a new route is found.
  std::size_t leg = 1;

  // The huge start value makes the first pass count as progress. `best_time` is when the player
  // last got closer and `rerouted` when the route was last searched, both in game time.
  double best = 1e30, best_time = engine.time().time(), rerouted = best_time;
  for (;;) {
    if (!keep) return context.fail(line, "to reach " + reference, "it was destroyed on the way");
    const engine::Vec3 goal = ScriptReference::centre_of(*target);
    const engine::Vec3 eye = camera->transform().position();
    const float distance = glm::length(goal - eye);
    if (distance <= reach) break;
    const double now = engine.time().time();
    // Progress means getting more than 0.01 closer than ever before, so jitter against an obstacle
    // does not reset the timer. Without progress a new route is searched after 0.75 s and then at
    // most once per 0.75 s; after 3 s the walk is given up.
    if (distance < best - 0.01) {
      best = distance;
      best_time = now;
    } else if (now - best_time > 3.0) {
      // The move input was set to forward in an earlier pass; left like that, the player would
      // keep walking in the frames of later commands.
      mover->set_move_input({0, 0});
      return context.fail(line, "to come within " + number_text(kReach) + " of " + reference,
                          "stuck " + number_text(distance) + " away");
    } else if (now - best_time > 0.75 && now - rerouted > 0.75) {
      route = route_to();
      leg = 1;
      rerouted = now;
    }
    // Towards the next corner of the way (straight at the goal when there is none), turning on the spot.
    const engine::Vec3 at = mover->transform().position();
    // A corner counts as reached within 0.15 on the ground, heights ignored. Several close corners
    // can be skipped in one pass, but the last point is never skipped, so `leg` stays a valid
    // index.
    while (route && leg + 1 < route->size() &&
           glm::length(engine::Vec2((*route)[leg].x - at.x, (*route)[leg].z - at.z)) < 0.15f)
      ++leg;
    engine::Vec3 flat = route && leg < route->size() ? (*route)[leg] - at : goal - eye;
    // Walking needs only the heading, so the height is dropped and the present pitch is kept. The
    // view is set anew before each step, which makes the player follow a moving goal or a new
    // route.
    flat.y = 0;
    const float yaw = glm::degrees(std::atan2(flat.x, flat.z));
    mover->set_view(yaw, mover->pitch());
    mover->set_move_input({0, 1});
    context.step_frame();
  }
  // Stops the forward motion now that the goal is within reach.
  mover->set_move_input({0, 0});
  return Outcome::Ok;
}

Outcome run_pause(ScriptContext& context, const ScriptLine&) {
  context.engine().set_paused(true);
  return Outcome::Ok;
}

Outcome run_resume(ScriptContext& context, const ScriptLine&) {
  context.engine().set_paused(false);
  return Outcome::Ok;
}

// 2200-01-01 UTC, in seconds since 1970: later than any date a test of the game needs.
constexpr double kLatestClock = 7'258'118'400;

Outcome run_clock(ScriptContext& context, const ScriptLine& line) {
  const std::string& word = line.words[1];
  double seconds;
  // The sign is required, so a bare `31` is refused. The comparison inside substr yields 1 or 0
  // and strips only a plus: `+31` is parsed as `31`, while `-31` keeps its minus.
  if ((word[0] != '+' && word[0] != '-') || !parse_double(word.substr(word[0] == '+'), seconds))
    return context.error(line, "clock takes a signed number of seconds, like clock +31");
  engine::ManualClock* clock = context.session().manual_clock();
  if (!clock) return context.error(line, "this run uses the real clock");
  // The clock counts nanoseconds from 1970 in 64 bits: a move past the years it can hold would overflow.
  const double now = std::chrono::duration<double>(clock->now().time_since_epoch()).count();
  if (!(now + seconds >= 0 && now + seconds < kLatestClock))
    return context.error(line, "clock " + word + " moves the wall clock outside 1970 to 2199");
  // Rounded to the nearest millisecond: 1.2346 s moves the clock by 1235 ms, and a move of less
  // than half a millisecond changes nothing.
  clock->advance(std::chrono::milliseconds(std::llround(seconds * 1000)));
  return Outcome::Ok;
}

// Into the running game's store, or, before the game runs, into the data directory's store as a saved game.
Outcome run_set(ScriptContext& context, const ScriptLine& line) {
  const auto& w = line.words;
  if (w[1] != "pref") return usage_error(context, line);
  std::int64_t v;
  // Checked before the store is chosen, so a running game and a saved one accept the same range
  // and the casts below keep the value.
  if (!parse_int(w[3], v) || v < INT32_MIN || v > INT32_MAX)
    return context.error(line, "a stored value is a 32-bit integer, not '" + w[3] + "'");
  if (engine::Engine* engine = context.session().engine()) {
    engine->prefs().set_int(w[2], static_cast<std::int32_t>(v));
    return Outcome::Ok;
  }
  std::string why;
  if (!context.session().store_pref(w[2], static_cast<std::int32_t>(v), why))
    return context.fail(line, w[2] + " stored in " + context.session().options().data_dir.string(), why);
  return Outcome::Ok;
}

Outcome run_network(ScriptContext& context, const ScriptLine& line) {
  const std::string& state = line.words[1];
  // Compared exactly, so a misspelled state gets the usage error instead of silently counting as
  // off.
  if (state != "on" && state != "off") return usage_error(context, line);
  context.session().set_network(state == "on");
  return Outcome::Ok;
}

Outcome run_deliver(ScriptContext& context, const ScriptLine& line) {
  double timeout;
  if (!parse_double(line.words[1], timeout) || timeout < 0) return usage_error(context, line);
  engine::Engine& engine = context.engine();
  // Right after a launch no frame has started the delivery yet.
  engine.services().start_delivery();
  engine::ReportDelivery* delivery = engine.services().delivery();
  if (!delivery)
    return context.error(line,
                         !engine.settings().text("collector_url").empty()
                             ? "no collector to deliver to: collector_url is not an http or https address"
                             : "no collector to deliver to: set collector_url");
  delivery->flush();  // nothing lingers while the script waits for it
  // Records left in both outboxes together; an outbox that does not exist counts as empty.
  auto waiting = [&engine] {
    std::size_t n = 0;
    for (const char* name : {"analytics", "attribution"})
      if (const engine::Outbox* outbox = engine.services().outbox(name)) n += outbox->size();
    return n;
  };
  // Real time: the delivery runs beside the game, which is held meanwhile.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
  // The count is looked at before the deadline, so empty outboxes succeed even with a timeout of
  // 0. The short sleep below avoids spinning while the delivery works.
  while (waiting() > 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      const engine::ReportDelivery::Status s = delivery->status();
      return context.fail(line, "every outbox record delivered within " + number_text(timeout) + " s",
                          std::to_string(waiting()) + " records still waiting" +
                              (s.last_error.empty() ? std::string() : "; last try: " + s.last_error));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return Outcome::Ok;
}

Outcome run_screenshot(ScriptContext& context, const ScriptLine& line) {
  // The session's screenshot function may be unset, and then the run has nothing to capture: a
  // script error. A picture that could not be written is a failure, with the reason from `why`.
  if (!context.session().screenshot)
    return context.error(line, "nothing draws in this run: add --draw to take screenshots");
  std::string why;
  if (!context.session().screenshot(line.words[1], why))
    return context.fail(line, "a picture written to " + line.words[1], why);
  return Outcome::Ok;
}

// No upper limit on words, for the commands that carry a check of varying length.
constexpr std::size_t kAny = SIZE_MAX;

// One row per command: name, usage, fewest and most words (the command included), whether it needs
// a running game, whether it may run after the game quit, the function that runs it, and its lines
// for the README ("code  # comment").
// To add a command, write its run_ function above and add its row: the runner and the "usage:"
// errors follow from the row. app_tests then fails until the README shows the new list, and
// prints the list to paste.
constexpr ScriptCommand kCommands[] = {
    {"launch", "launch [SCENE|FILE]", 1, 2, false, true, run_launch,
     "launch  # (re)start the app at build index 0 (the first-launch scene), data directory as it is\n"
     "launch ShaveGamePlay  # start in a scene of the build list\n"
     "launch scenes/draft.json  # or in any scene file, such as a draft being edited"},
    {"frames", "frames N", 2, 2, true, false, run_frames, "frames 30  # step 30 frames"},
    {"seconds", "seconds SECONDS", 2, 2, true, false, run_seconds,
     "seconds 9.5  # step frames until 9.5 s of game time have passed"},
    {"until", "until CHECK TIMEOUT_SECONDS", 3, kAny, true, false, run_until,
     "until active MissionManager.ObjectivePanel == true 60  # step until the check holds; fail after 60 s"},
    {"press", "press REFERENCE", 2, 2, true, false, run_press,
     "press ShaveSystem.PickButton  # what a real press of that control runs; refused if inactive or no "
     "control"},
    {"call", "call Class.Operation [ARGUMENT]", 2, 3, true, false, run_call,
     "call ShaveSystem.PausePanelFun 0  # run a public operation as a control would"},
    {"tap", "tap REFERENCE", 2, 2, true, false, run_tap,
     "tap name:Finish  # a real tap through the camera: what is in front gets it"},
    {"walk-to", "walk-to REFERENCE", 2, 2, true, false, run_walk_to,
     "walk-to name:scissor0  # walk the player (frames pass) until the object is within reach (2)"},
    {"aim", "aim REFERENCE", 2, 2, true, false, run_aim,
     "aim name:scissor0  # turn the player's view onto the centre of the object's collider"},
    {"key", "key KEY", 2, 2, true, false, run_key, "key Q  # a key pressed in the next frame"},
    {"pause", "pause", 1, 1, true, false, run_pause, "pause  # the app goes to the background"},
    {"resume", "resume", 1, 1, true, false, run_resume, "resume  # and comes back"},
    {"clock", "clock +SECONDS", 2, 2, true, false, run_clock,
     "clock +31  # move the wall clock (UTC) on by 31 s"},
    {"set", "set pref KEY VALUE", 4, 4, false, true, run_set,
     "set pref Tool 99  # write a stored key, as a saved game from elsewhere could hold it (also before "
     "launch)"},
    {"network", "network on|off", 2, 2, false, true, run_network,
     "network off  # the device is off the network, as in flight mode: no internet, no service answers\n"
     "network on  # and has it again"},
    {"deliver", "deliver TIMEOUT_SECONDS", 2, 2, true, true, run_deliver,
     "deliver 30  # hold the game until the collector has every outbox record; fail after 30 s of real time"},
    {"ad", "ad close | ad click [banner|mrec]", 2, 3, true, false, run_ad,
     "ad close  # wait for the full-screen ad's close control (frames pass), then close it\n"
     "ad click  # click the full-screen ad: its game's page opens\n"
     "ad click banner  # click the first banner on screen (or: mrec)"},
    {"expect", "expect CHECK", 2, kAny, true, true, run_expect, ""},
    {"screenshot", "screenshot FILE.png", 2, 2, true, true, run_screenshot,
     "screenshot docs/complete.png  # with --draw: the frame last drawn, as a PNG"},
};

// "code  # comment" lines with the comments lined up on two columns (short and long lines), as the
// README shows them.
void append_examples(std::string& out, std::string_view examples) {
  // Positions, counted from 0, where the `#` may stand. A code part goes to the first column that
  // leaves at least two spaces: `frames 30` has 9 characters and gets 25 spaces to reach 34, while
  // 33 characters are too many for 34 and get 28 to reach 61.
  constexpr std::size_t kColumns[] = {34, 61};
  while (!examples.empty()) {
    // On the last line find returns npos, and the min turns that into the remaining length. The
    // one below likewise stops the removal at the end, leaving an empty view that ends the loop.
    const std::size_t end = std::min(examples.find('\n'), examples.size());
    const std::string_view example = examples.substr(0, end);
    examples.remove_prefix(std::min(end + 1, examples.size()));
    const std::size_t hash = example.find("  # ");
    // A line without the marker has nothing to align and is copied unchanged.
    if (hash == std::string_view::npos) {
      out.append(example).append("\n");
      continue;
    }
    const std::string_view code = example.substr(0, hash);
    out.append(code);
    // Used when the code part is longer than 59 characters and fits neither column.
    std::size_t padding = 3;
    for (std::size_t column : kColumns)
      if (code.size() + 2 <= column) {
        padding = column - code.size();
        break;
      }
    out.append(padding, ' ');
    // Skips the two spaces of the marker but keeps its `#`, since the padding has replaced them.
    out.append(example.substr(hash + 2)).append("\n");
  }
}

}  // namespace

std::span<const ScriptCommand> script_commands() {
  return kCommands;
}

const ScriptCommand* find_script_command(std::string_view name) {
  // The match is exact and case-sensitive. The result points into the constant table, so it stays
  // valid and must not be freed.
  for (const ScriptCommand& c : kCommands)
    if (c.name == name) return &c;
  return nullptr;
}

ScriptOutcome usage_error(ScriptContext& context, const ScriptLine& line) {
  // A word that is no command is shown itself in place of the usage text. The line must have at
  // least one word.
  const ScriptCommand* command = find_script_command(line.words[0]);
  return context.error(line, "usage: " + std::string(command ? command->usage : line.words[0]));
}

std::string script_reference() {
  std::string out;
  for (const ScriptCommand& c : kCommands) {
    // The row of `expect` has no examples of its own; the lines of the check kinds are put in at
    // its place, so the order of the table is also the order of the list.
    if (c.name == "expect") {
      for (const CheckKind& k : check_kinds()) append_examples(out, k.examples);
    } else {
      append_examples(out, c.examples);
    }
  }
  return out;
}

}  // namespace app
