/*
 * Plays a scenario script against the running game and stops at the first line that does not
 * succeed. Lines go one by one through execute, which picks out the command and hands actions to
 * the run_ methods and checks to evaluate. Checks come back as a value instead of being printed,
 * so that until can repeat one after every frame while expect asks just once. A wrong game state
 * and a line that cannot be carried out stay separate up to the exit code. A launch has to come
 * first, since the other commands work on the session's engine; unread log lines and keys awaiting
 * release carry over between lines.
 */
#include "app/ScenarioRunner.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/animation/AnimationController.h"
#include "platform/movement/FirstPersonController.h"
#include "platform/movement/WalkRoute.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace app {

using engine::FieldKind;
using engine::SceneObject;
using nlohmann::json;

namespace {

using Status = ScriptReference::Status;

// The whole string must be used up by strtod, so "1.5x" is refused, and isfinite turns away "inf",
// "nan" and values that overflow. Once the string is not empty, out is overwritten even when the
// result is false.
bool parse_double(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(out);
}

// from_chars is strict: no leading blank or plus sign, and a number too big for 64 bits sets ec.
// Comparing p with the end refuses "12.0", where parsing stops at the dot.
bool parse_int(const std::string& s, std::int64_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool is_operator(const std::string& op) {
  return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

// The operator must have passed is_operator first, because whatever is not matched above the last
// line counts as >=. Equality is exact, with no tolerance.
bool compare(double a, const std::string& op, double b) {
  if (op == "==") return a == b;
  if (op == "!=") return a != b;
  if (op == "<") return a < b;
  if (op == "<=") return a <= b;
  if (op == ">") return a > b;
  return a >= b;
}

// Six significant digits, for messages only: 1234567 prints as 1.23457e+06, so two values that
// differ can look the same in a report.
std::string number_text(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

std::string colour_text(const engine::Colour& c) {
  return number_text(c.r) + "," + number_text(c.g) + "," + number_text(c.b) + "," + number_text(c.a);
}

// An empty piece between commas fails, as in "1,,2", but a single comma at the end is accepted
// because getline yields no piece after it: "1,2," gives two numbers. On failure out may hold the
// pieces read so far.
bool parse_list(const std::string& text, std::vector<double>& out) {
  out.clear();
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) {
    double v;
    if (!parse_double(part, v)) return false;
    out.push_back(v);
  }
  return !out.empty();
}

// Numbers "x,y,z" at w[at] with an optional "~tolerance" after them, up to `end`; false with `error` set.
bool read_numbers(const std::vector<std::string>& w, std::size_t at, std::size_t end,
                  std::vector<double>& values, double& tolerance, std::string& error) {
  if (!parse_list(w[at], values)) {
    error = "'" + w[at] + "' is not a list of numbers separated by commas";
    return false;
  }
  // Two words left means a tolerance follows the list. A lone "~" is refused by the size test, and
  // with just the list the caller's default in tolerance stays as it was.
  if (end - at == 2) {
    if (w[at + 1].size() < 2 || w[at + 1][0] != '~' || !parse_double(w[at + 1].substr(1), tolerance)) {
      error = "a tolerance is written ~0.01";
      return false;
    }
  } else if (end - at != 1) {
    error = "one list of numbers and at most one ~tolerance";
    return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------- running

int ScenarioRunner::run(const ScenarioScript& script) {
  // Kept for the prefix of messages and for the PASS line. The result is 0 when the script ran to
  // its end, 1 when the game did not match it and 2 when a line could not be carried out; later
  // lines are not run after either failure.
  script_name_ = script.name();
  for (const ScriptLine& line : script.lines()) {
    if (trace_) trace(line);
    const Outcome outcome = execute(line);
    if (outcome == Outcome::Failed) return 1;
    if (outcome == Outcome::ScriptError) return 2;
  }
  out_ << "PASS " << script_name_ << std::endl;
  return 0;
}

// For a line that was understood but met the wrong game state. It returns the outcome so that
// callers can report and leave in one statement.
ScenarioRunner::Outcome ScenarioRunner::fail(const ScriptLine& line, const std::string& expected,
                                             const std::string& found) {
  err_ << script_name_ << ":" << line.number << ": " << line.text << "\n  expected: " << expected
       << "\n  found:    " << found << std::endl;
  return Outcome::Failed;
}

// For a line that cannot be carried out as written or in this run. object_of calls it just for the
// message, and its callers then return ScriptError themselves so that nothing is printed twice.
ScenarioRunner::Outcome ScenarioRunner::error(const ScriptLine& line, const std::string& message) {
  err_ << script_name_ << ":" << line.number << ": error: " << message << "\n  in: " << line.text
       << std::endl;
  return Outcome::ScriptError;
}

// The methods here advance the game through this function and not through session_.step directly,
// because it also ends key presses. Releasing after the step keeps a key down for exactly one
// frame; releasing before it would let the frame run without the key.
void ScenarioRunner::step_frame() {
  session_.step();
  for (engine::Key k : keys_to_release_) session_.engine()->input().key_released(k);
  keys_to_release_.clear();
}

// Entry for a single line that does not come from run. The source name stays set afterwards, and
// the tracing is done here because the other overload does not trace.
ScenarioRunner::Outcome ScenarioRunner::execute(const ScriptLine& line, const std::string& source) {
  script_name_ = source;
  if (trace_) trace(line);
  return execute(line);
}

// Before the first launch there is no engine to ask for the time, so the stamp shows 0.
void ScenarioRunner::trace(const ScriptLine& line) {
  const double t = session_.engine() ? session_.engine()->time().time() : 0.0;
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "[%10.4f] ", t);
  out_ << stamp << line.number << ": " << line.text << std::endl;
}

// The line must have at least one word, as w[0] is read without a test. launch is handled before
// the engine is looked at, since it is the command that works without one.
ScenarioRunner::Outcome ScenarioRunner::execute(const ScriptLine& line) {
  const std::vector<std::string>& w = line.words;
  const std::string& command = w[0];

  if (command == "launch") {
    if (w.size() > 2) return error(line, "launch takes at most one scene");
    std::vector<std::string> errors;
    if (!session_.launch(w.size() == 2 ? w[1] : std::string(), errors)) {
      std::string all;
      for (const auto& e : errors) all += "\n    " + e;
      return error(line, "the game could not start:" + all);
    }
    // Starts afresh with the new game: a mark of 0 makes its log unread from the start, and keys
    // still waiting are dropped so that step_frame does not send it releases for presses it never
    // got.
    log_mark_ = 0;
    keys_to_release_.clear();
    return Outcome::Ok;
  }

  engine::Engine* engine = session_.engine();
  // A new command needs an entry here as well as a branch below. Without the entry it is refused
  // as unknown; with the entry but no branch it falls through to the end and is treated as an
  // expect.
  static const std::vector<std::string> known = {"frames", "seconds", "until", "press",  "call",
                                                 "tap",    "walk-to", "aim",   "key",    "pause",
                                                 "resume", "clock",   "set",   "expect", "screenshot"};
  if (std::find(known.begin(), known.end(), command) == known.end())
    return error(line, "unknown command '" + command + "'");
  // Tested after the command name, so a misspelt word is reported as such even before launch. The
  // run_ methods and evaluate rely on this test, as they dereference the engine without one of
  // their own.
  if (!engine) return error(line, "the game is not running: start it with launch");

  if (command == "screenshot") {
    if (w.size() != 2) return error(line, "usage: screenshot FILE.png");
    // Having no way to draw is an error of the script or its options, while a picture that could
    // not be written counts as a failure of the run.
    if (!session_.screenshot) return error(line, "nothing draws in this run: add --draw to take screenshots");
    std::string why;
    if (!session_.screenshot(w[1], why)) return fail(line, "a picture written to " + w[1], why);
    return Outcome::Ok;
  }
  if (command == "frames" || command == "seconds") return run_steps(line);
  if (command == "until") return run_until(line);
  if (command == "press" || command == "tap" || command == "key" || command == "aim") return run_input(line);
  if (command == "call") return run_call(line);
  if (command == "walk-to") return run_walk_to(line);
  if (command == "pause" || command == "resume") {
    if (w.size() != 1) return error(line, command + " takes nothing");
    engine->set_paused(command == "pause");
    return Outcome::Ok;
  }
  if (command == "clock") {
    double seconds;
    // The sign is required, so that the value reads as a shift and not as a time of day. The
    // comparison inside substr is 1 for a plus and 0 otherwise: "+31" is parsed as "31", while
    // "-2.5" keeps its minus.
    if (w.size() != 2 || (w[1][0] != '+' && w[1][0] != '-') ||
        !parse_double(w[1].substr(w[1][0] == '+'), seconds))
      return error(line, "clock takes a signed number of seconds, like clock +31");
    if (!session_.manual_clock()) return error(line, "this run uses the real clock");
    // Rounded to whole milliseconds: 2.5 advances the clock by 2500, and 0.0004 by nothing.
    session_.manual_clock()->advance(std::chrono::milliseconds(std::llround(seconds * 1000)));
    return Outcome::Ok;
  }
  if (command == "set") {
    std::int64_t v;
    if (w.size() != 4 || w[1] != "pref") return error(line, "usage: set pref KEY VALUE");
    // Checked while still 64 bits wide, so that 2147483648 is refused instead of being changed by
    // the cast below.
    if (!parse_int(w[3], v) || v < INT32_MIN || v > INT32_MAX)
      return error(line, "a stored value is a 32-bit integer, not '" + w[3] + "'");
    engine->prefs().set_int(w[2], static_cast<std::int32_t>(v));
    return Outcome::Ok;
  }
  // expect
  if (w.size() < 2) return error(line, "expect what?");
  // The check starts at word 1, after the command itself. Passing true uses up the log line that
  // matches, so a second identical expect needs a second such line.
  const Check c = evaluate(w, 1, w.size(), true);
  switch (c.state) {
    case Check::State::Holds:
      return Outcome::Ok;
    case Check::State::DoesNotHold:
      return fail(line, c.expected, c.found);
    // A subject that is not there is an error for expect, which looks just once. until treats the
    // same state as a reason to go on waiting.
    case Check::State::NotFound:
    case Check::State::Invalid:
      return error(line, c.message);
  }
  return Outcome::Ok;
}

ScenarioRunner::Outcome ScenarioRunner::run_steps(const ScriptLine& line) {
  const auto& w = line.words;
  engine::Engine& engine = *session_.engine();
  if (w[0] == "frames") {
    std::int64_t n;
    if (w.size() != 2 || !parse_int(w[1], n) || n < 0) return error(line, "frames takes a whole number");
    for (std::int64_t i = 0; i < n; ++i) step_frame();
    return Outcome::Ok;
  }
  double seconds;
  if (w.size() != 2 || !parse_double(w[1], seconds) || seconds < 0)
    return error(line, "seconds takes a number of seconds");
  const double start = engine.time().time();
  // Enough frames for time scales down to a quarter; a stopped game time is a failure, not a hang.
  const double budget = seconds / session_.options().frame_time * 4 + 10;
  // The 1e-7 absorbs rounding in the summed frame times, which could otherwise cost one frame too
  // many. For 0 seconds the condition is false at once and nothing is stepped.
  for (double frames = 0; engine.time().time() - start + 1e-7 < seconds; ++frames) {
    // With a frame time of 0.02, one second gives a budget of 1 / 0.02 * 4 + 10 = 210 frames. At a
    // time scale of 0.25 about 200 are needed, which still fits.
    if (frames > budget)
      return fail(line, number_text(seconds) + " s of game time",
                  number_text(engine.time().time() - start) + " s after " + number_text(frames) +
                      " frames (time scale " + number_text(engine.time().time_scale()) + ")");
    step_frame();
  }
  return Outcome::Ok;
}

ScenarioRunner::Outcome ScenarioRunner::run_until(const ScriptLine& line) {
  const auto& w = line.words;
  double timeout;
  // The last word is the timeout and the words between it and the command are the check: "until
  // scene Shop 5" evaluates "scene Shop" for up to 5 seconds.
  if (w.size() < 3 || !parse_double(w.back(), timeout) || timeout < 0)
    return error(line, "usage: until CHECK TIMEOUT_SECONDS");
  engine::Engine& engine = *session_.engine();
  const double start = engine.time().time();
  const double budget = timeout / session_.options().frame_time * 4 + 10;
  // Declared outside the loop because the last result is what the failure message describes.
  Check c;
  for (double frames = 0;; ++frames) {
    // Evaluated before any step, so a check that already holds costs no frame, and a timeout of 0
    // checks exactly once.
    c = evaluate(w, 1, w.size() - 1, true);
    if (c.state == Check::State::Holds) return Outcome::Ok;
    // Invalid ends the wait at once. NotFound does not, which lets a script wait for an object
    // that has yet to appear.
    if (c.state == Check::State::Invalid) return error(line, c.message);
    if (engine.time().time() - start + 1e-7 >= timeout || frames > budget) break;
    step_frame();
  }
  // A NotFound result explains itself in message and leaves found empty, so the text is taken from
  // there.
  const std::string found = c.state == Check::State::NotFound ? "nothing: " + c.message : c.found;
  return fail(line, c.expected + " within " + number_text(timeout) + " s",
              found + " after " + number_text(engine.time().time() - start) + " s");
}

// ---------------------------------------------------------------- checks

ScenarioRunner::Check ScenarioRunner::invalid(std::string message) {
  // Only message is filled in. Both execute and run_until print it through error and do not read
  // expected or found in this state.
  Check c;
  c.state = Check::State::Invalid;
  c.message = std::move(message);
  return c;
}

// Judges the words from at up to, but not including, end, and leaves reporting to the caller. It
// does not step the game; the one member it changes is log_mark_, and that only when consume_log
// is set.
ScenarioRunner::Check ScenarioRunner::evaluate(const std::vector<std::string>& w, std::size_t at,
                                               std::size_t end, bool consume_log) {
  Check c;
  engine::Engine& engine = *session_.engine();
  const std::string kind = w[at];
  // Fills the c of this call through the reference capture and returns a copy, so a branch can
  // finish in one statement.
  auto verdict = [&](bool holds, std::string expected, std::string found) {
    c.state = holds ? Check::State::Holds : Check::State::DoesNotHold;
    c.expected = std::move(expected);
    c.found = std::move(found);
    return c;
  };

  if (kind == "log") {
    if (end - at != 2) return invalid("usage: expect log \"TEXT\"");
    const std::string& text = w[at + 1];
    // A match moves the mark just past itself, which also skips unread lines before it. With
    // records 5 "a", 6 "b" and 7 "a", expecting "a" sets the mark to 6 and expecting it again sets
    // it to 8; "b" is then no longer found. Scripts must therefore expect lines in the order they
    // are logged.
    for (const engine::LogRecord& r : engine.log().memory().records()) {
      if (r.sequence >= log_mark_ && r.text == text) {
        if (consume_log) log_mark_ = r.sequence + 1;
        return verdict(true, "", "");
      }
    }
    std::string last = "no such line";
    const auto& records = engine.log().memory().records();
    // The last line is quoted only if it is still unread. An older one was already used up or
    // skipped and would mislead in the message.
    if (!records.empty() && records.back().sequence >= log_mark_)
      last = "last line \"" + records.back().text + "\"";
    return verdict(false, "a log line \"" + text + "\"", last);
  }
  if (kind == "scene") {
    if (end - at != 2) return invalid("usage: expect scene NAME");
    return verdict(engine.scenes().active_scene() == w[at + 1], "scene " + w[at + 1],
                   "scene " + engine.scenes().active_scene());
  }
  if (kind == "anim") return check_animation(w, at, end);
  if (kind == "parent") {
    // parent CHILD == PARENT (or none): what a seated customer is attached to
    if (end - at != 4) return invalid("usage: parent SUBJECT == OBJECT");
    if (w[at + 2] != "==" && w[at + 2] != "!=") return invalid("parent compares with == or !=");
    const auto child = ScriptReference::resolve(engine, w[at + 1]);
    if (child.status == Status::Invalid) return invalid(child.message);
    SceneObject* o = child.status == Status::Found ? child.target.as_object() : nullptr;
    if (!o) {
      c.state = Check::State::NotFound;
      c.message = w[at + 1] + " finds nothing: " + child.message;
      return c;
    }
    // Stays null only for the word none. A reference that finds nothing returns NotFound below, so
    // a missing object is not mistaken for having no parent.
    SceneObject* want = nullptr;
    if (w[at + 3] != "none") {
      const auto p = ScriptReference::resolve(engine, w[at + 3]);
      if (p.status == Status::Invalid) return invalid(p.message);
      want = p.status == Status::Found ? p.target.as_object() : nullptr;
      if (!want) {
        c.state = Check::State::NotFound;
        c.message = w[at + 3] + " finds nothing: " + p.message;
        return c;
      }
    }
    const bool same = o->parent() == want;
    // Comparing the match with "is the operator ==" covers both operators: with different parents
    // and !=, same is false and so is the right side, so the check holds. The other equality
    // checks use the same form.
    return verdict(same == (w[at + 2] == "=="), "parent " + w[at + 2] + " " + (want ? want->path() : "none"),
                   "parent " + (o->parent() ? o->parent()->path() : std::string("none")));
  }
  static const std::vector<std::string> kinds = {"pref",    "active", "field",    "text",    "colour",
                                                 "enabled", "count",  "position", "rotation"};
  if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
    return invalid("unknown check '" + kind + "'");
  // Guarantees the subject, the operator and a first value for the branches below, which read w[at
  // + 3] freely. Colours and poses may have one more word, so the exact count is left to the
  // branches.
  if (end - at < 4) return invalid("usage: " + kind + " SUBJECT OPERATOR VALUE");
  const std::string& subject = w[at + 1];
  const std::string& op = w[at + 2];
  if (!is_operator(op)) return invalid("bad operator '" + op + "' (use == != < <= > >=)");

  if (kind == "pref") {
    std::int64_t v;
    if (end - at != 4 || !parse_int(w[at + 3], v))
      return invalid("a stored value is an integer: '" + w[at + 3] + "'");
    // A key that was never stored is compared as whatever get_int returns for it; the message then
    // adds that it is not stored.
    const std::int32_t stored = engine.prefs().get_int(subject);
    return verdict(
        compare(stored, op, static_cast<double>(v)), subject + " " + op + " " + w[at + 3],
        subject + " = " + std::to_string(stored) + (engine.prefs().has_key(subject) ? "" : " (not stored)"));
  }

  const ScriptReference::Result r = ScriptReference::resolve(engine, subject);
  if (r.status == Status::Invalid) return invalid(r.message);
  if (r.status == Status::NotFound) {
    c.state = Check::State::NotFound;
    c.message = subject + " finds nothing: " + r.message;
    // Filled in although nothing was found, because until prints it if the subject has still not
    // appeared at the timeout.
    c.expected = kind + " " + subject + " " + op + " " + w[at + 3];
    return c;
  }
  // In what follows, a type means that the reference named a field, with its data at value. A
  // component without a type means that the component itself was named.
  const ScriptTarget& t = r.target;

  if (kind == "active") {
    if (end - at != 4 || (w[at + 3] != "true" && w[at + 3] != "false"))
      return invalid("active compares with true or false");
    if (op != "==" && op != "!=") return invalid("active compares with == or !=");
    SceneObject* o = t.as_object();
    if (!o) {
      c.state = Check::State::NotFound;
      c.message = subject + " names no object";
      c.expected = subject + " active " + op + " " + w[at + 3];
      return c;
    }
    const bool want = w[at + 3] == "true";
    // Judged by the whole hierarchy: an object whose own flag is on under an inactive parent
    // counts as inactive, and the message mentions the parent.
    const bool is = o->active_in_hierarchy();
    return verdict(
        (is == want) == (op == "=="), subject + " active " + op + " " + w[at + 3],
        std::string(is ? "active" : "inactive") + (o->active_self() && !is ? " (a parent is inactive)" : ""));
  }
  if (kind == "text") {
    if (end - at != 4) return invalid("usage: text SUBJECT == \"TEXT\"");
    if (op != "==" && op != "!=") return invalid("text compares with == or !=");
    // The subject may be the text component itself or an object that carries one; the component
    // named directly is tried first.
    const engine::UiText* text = nullptr;
    if (t.component) text = dynamic_cast<const engine::UiText*>(t.component);
    if (!text && t.as_object()) text = t.as_object()->get_component<engine::UiText>();
    if (!text) return invalid(subject + " has no text");
    return verdict((text->text == w[at + 3]) == (op == "=="), "text " + op + " \"" + w[at + 3] + "\"",
                   "\"" + text->text + "\"");
  }
  if (kind == "colour") return check_colour(t, op, w, at + 3, end);
  if (kind == "position" || kind == "rotation") return check_pose(t, kind == "rotation", op, w, at + 3, end);
  if (kind == "enabled") {
    if (end - at != 4 || (w[at + 3] != "true" && w[at + 3] != "false"))
      return invalid("enabled compares with true or false");
    if (op != "==" && op != "!=") return invalid("enabled compares with == or !=");
    if (!t.component || t.type) return invalid(subject + " is not a component (write OBJECT.Class)");
    const bool is = t.component->enabled();
    return verdict((is == (w[at + 3] == "true")) == (op == "=="),
                   subject + " enabled " + op + " " + w[at + 3], is ? "enabled" : "disabled");
  }
  if (kind == "count") {
    // count OBJECT.Class: how many such components it has; count ARRAY_FIELD: its entries
    std::int64_t n;
    if (end - at != 4 || !parse_int(w[at + 3], n)) return invalid("count compares with a whole number");
    std::size_t found = 0;
    if (t.type && t.type->kind() == FieldKind::Array) {
      found = t.type->size(t.value);
    } else if (t.component && !t.type) {
      // The component the reference found supplies the class to count by. Destroyed components can
      // still be in the list, so they are left out.
      for (const auto& other : t.object->components())
        if (!other->is_destroyed() && t.component->description().is_instance(*other)) ++found;
    } else {
      return invalid(subject + " is neither an array field nor OBJECT.Class");
    }
    return verdict(compare(static_cast<double>(found), op, static_cast<double>(n)),
                   "count " + op + " " + w[at + 3], "count " + std::to_string(found));
  }
  // Only the kind field gets this far. A kind added to the list above without a branch of its own
  // would be treated as one.
  if (end - at != 4) return invalid("usage: field SUBJECT OPERATOR VALUE");
  if (!t.type) return invalid(subject + " is not a field");
  return check_field(t, op, w[at + 3]);
}

ScenarioRunner::Check ScenarioRunner::check_animation(const std::vector<std::string>& w, std::size_t at,
                                                      std::size_t end) {
  // anim SUBJECT state == NAME | anim SUBJECT BOOL == true | anim SUBJECT played STATE | anim SUBJECT
  // triggered NAME
  Check c;
  if (end - at < 4)
    return invalid("usage: anim SUBJECT PARAMETER == VALUE, or anim SUBJECT played|triggered NAME");
  const auto r = ScriptReference::resolve(*session_.engine(), w[at + 1]);
  if (r.status == Status::Invalid) return invalid(r.message);
  SceneObject* o = r.status == Status::Found ? r.target.as_object() : nullptr;
  const auto* anim = dynamic_cast<const engine::AnimationController*>(r.target.component);
  // The reference may name the controller or the object it sits on. If neither gives one, the
  // result is NotFound, so until keeps waiting for it.
  if (!anim && o) anim = o->get_component<engine::AnimationController>();
  if (!anim) {
    c.state = Check::State::NotFound;
    c.message = w[at + 1] + " has no animation controller" + (r.message.empty() ? "" : ": " + r.message);
    return c;
  }
  const std::string& what = w[at + 2];
  // These two forms have no operator, hence four words where the others need five. The words
  // played, triggered and state are taken here, so a bool parameter with one of those names cannot
  // be compared.
  if (what == "played" || what == "triggered") {
    if (end - at != 4) return invalid("usage: anim SUBJECT " + what + " NAME");
    const bool yes = what == "played" ? anim->was_played(w[at + 3]) : anim->was_triggered(w[at + 3]);
    c.state = yes ? Check::State::Holds : Check::State::DoesNotHold;
    c.expected = what + " " + w[at + 3];
    c.found = "state " + anim->current_state() + ", not " + what;
    return c;
  }
  if (end - at != 5) return invalid("usage: anim SUBJECT PARAMETER == VALUE");
  const std::string& op = w[at + 3];
  const std::string& value = w[at + 4];
  if (op != "==" && op != "!=") return invalid("animation values compare with == or !=");
  if (what == "state") {
    c.state =
        (anim->current_state() == value) == (op == "==") ? Check::State::Holds : Check::State::DoesNotHold;
    c.expected = "state " + op + " " + value;
    c.found = "state " + anim->current_state();
    return c;
  }
  if (value != "true" && value != "false") return invalid("a bool parameter compares with true or false");
  const bool is = anim->get_bool(what);
  // Example: the parameter is true and the script says "!= false". The inner comparison gives
  // false, the operator test gives false, and the two being equal means that the check holds.
  c.state = (is == (value == "true")) == (op == "==") ? Check::State::Holds : Check::State::DoesNotHold;
  c.expected = what + " " + op + " " + value;
  c.found = what + " = " + (is ? "true" : "false");
  return c;
}

ScenarioRunner::Check ScenarioRunner::check_field(const ScriptTarget& t, const std::string& op,
                                                  const std::string& literal) {
  Check c;
  // Bools, numbers, texts and vectors are compared through their JSON form; enums and references
  // are read from the field's memory instead.
  const json actual = t.type->to_json(t.value);
  // A string is shown as it is, because dump would put quotes around it and the comparison with
  // the literal would then fail.
  const std::string shown = actual.is_string() ? actual.get<std::string>() : actual.dump();
  auto verdict = [&](bool holds) {
    c.state = holds ? Check::State::Holds : Check::State::DoesNotHold;
    c.expected = op + " " + literal;
    c.found = shown;
    return c;
  };
  const bool equality = op == "==" || op == "!=";
  switch (t.type->kind()) {
    case FieldKind::Bool:
      if (literal != "true" && literal != "false")
        return invalid("compare a true/false field with true or false");
      if (!equality) return invalid("true/false compares with == or !=");
      return verdict((actual.get<bool>() == (literal == "true")) == (op == "=="));
    case FieldKind::Int:
    case FieldKind::Float: {
      double v;
      if (!parse_double(literal, v)) return invalid("'" + literal + "' is not a number");
      // Whole and fractional numbers are both compared as doubles and without a tolerance, so ==
      // on a fractional field needs the exact value.
      return verdict(compare(actual.get<double>(), op, v));
    }
    case FieldKind::Enum: {
      const std::int32_t value = *static_cast<const std::int32_t*>(t.value);
      int wanted = 0;
      std::int64_t number;
      // The branch is empty because enum_value has already written wanted. Names are tried before
      // numbers, and the ordering operators work on the numeric value.
      if (t.type->enum_value(literal, wanted)) {
      } else if (parse_int(literal, number)) {
        wanted = static_cast<int>(number);
      } else {
        return invalid("'" + literal + "' is not one of " + t.type->describe());
      }
      return verdict(compare(value, op, wanted));
    }
    case FieldKind::String:
    case FieldKind::Asset:
    case FieldKind::MaterialRef:
      if (!equality) return invalid("text compares with == or !=");
      // A null value is matched by the word none; its dumped form would be "null".
      return verdict(((actual.is_null() ? std::string("none") : shown) == literal) == (op == "=="));
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: {
      if (!equality) return invalid("references compare with == or !=");
      // Compared by the object behind the reference. For a component reference this means that two
      // components on the same object count as equal.
      SceneObject* is = t.type->object_of(t.value);
      SceneObject* want = nullptr;
      if (literal != "none") {
        const auto r = ScriptReference::resolve(*session_.engine(), literal);
        if (r.status == Status::Invalid) return invalid(r.message);
        want = r.target.as_object();
        // This is Invalid and not NotFound, so an until ends here instead of waiting for the named
        // object to appear.
        if (!want) return invalid(literal + " finds nothing");
      }
      // The lambda puts the JSON form into found, which the object's path then replaces as the
      // more readable one.
      c = verdict((is == want) == (op == "=="));
      c.found = is ? is->path() : "none";
      return c;
    }
    case FieldKind::Vec2:
    case FieldKind::Vec3:
    case FieldKind::Colour: {
      std::vector<double> want;
      // The field itself decides how many numbers are needed, through the length of its JSON
      // array. Each may differ by up to 0.0001, so 0.50005 matches 0.5.
      if (!parse_list(literal, want) || want.size() != actual.size())
        return invalid("give " + std::to_string(actual.size()) + " numbers separated by commas");
      if (!equality) return invalid("vectors compare with == or !=");
      bool same = true;
      for (std::size_t i = 0; i < want.size(); ++i)
        same = same && std::abs(actual[i].get<double>() - want[i]) <= 1e-4;
      return verdict(same == (op == "=="));
    }
    case FieldKind::Array:
    case FieldKind::Struct:
    case FieldKind::Wiring:
      return invalid("name one entry or field of it to compare");
  }
  return invalid("cannot compare this field");
}

ScenarioRunner::Check ScenarioRunner::check_colour(const ScriptTarget& t, const std::string& op,
                                                   const std::vector<std::string>& w, std::size_t at,
                                                   std::size_t end) {
  Check c;
  if (op != "==" && op != "!=") return invalid("colours compare with == or !=");
  std::vector<double> want;
  double tolerance = 1e-3;
  std::string why;
  if (!read_numbers(w, at, end, want, tolerance, why)) return invalid(why);
  if (want.size() != 3 && want.size() != 4) return invalid("a colour is r,g,b or r,g,b,a");
  // A colour given without alpha means fully opaque: "1,0,0" does not equal the same red with an
  // alpha of 0.5.
  if (want.size() == 3) want.push_back(1);

  engine::Colour is;
  // The sources are tried in order: a material field gives that material's colour, a colour field
  // its own value, and anything else falls back to the object and what it draws.
  if (t.type && t.type->kind() == FieldKind::MaterialRef) {
    const auto* m = static_cast<const engine::Ref<engine::Material>*>(t.value)->get();
    if (!m) return invalid("the material reference is empty");
    is = m->colour();
  } else if (t.type && t.type->kind() == FieldKind::Colour) {
    is = *static_cast<const engine::Colour*>(t.value);
  } else if (SceneObject* o = t.as_object()) {
    if (auto* renderer = o->get_component<engine::Renderer>()) {
      // Only the material at index 0 is considered. An object with a renderer does not fall
      // through to its image, even when that material is missing.
      const engine::Material* m = renderer->material_for_drawing(0);
      if (!m) return invalid(o->name() + " draws no material");
      is = m->colour();
    } else if (auto* image = o->get_component<engine::UiImage>()) {
      is = image->colour;
    } else {
      return invalid(o->name() + " has no colour (no renderer, no image)");
    }
  } else {
    return invalid("this has no colour");
  }
  const double got[4] = {is.r, is.g, is.b, is.a};
  bool same = true;
  // The tolerance applies to each channel separately and includes its limit; the default is 0.001.
  for (int i = 0; i < 4; ++i) same = same && std::abs(got[i] - want[i]) <= tolerance;
  c.state = same == (op == "==") ? Check::State::Holds : Check::State::DoesNotHold;
  c.expected = "colour " + op + " " + w[at] + (end - at == 2 ? " " + w[at + 1] : "");
  c.found = colour_text(is);
  return c;
}

ScenarioRunner::Check ScenarioRunner::check_pose(const ScriptTarget& t, bool rotation, const std::string& op,
                                                 const std::vector<std::string>& w, std::size_t at,
                                                 std::size_t end) {
  Check c;
  if (op != "==" && op != "!=") return invalid("poses compare with == or !=");
  std::vector<double> want;
  double tolerance = rotation ? 0.01 : 1e-3;
  std::string why;
  // The pose is x,y,z, or another object's ("expect position ShaveSystem.Player == ShaveSystem.PlayerStartPos").
  const bool of_object = !w[at].empty() && (std::isalpha(static_cast<unsigned char>(w[at][0])) || w[at][0] == '/');
  // When the value is another object, zeros take its place in a copy of the words, so that
  // read_numbers can still read a tolerance after it. For "position Player == Start ~0.05" this
  // yields 0.05, and the zeros are then replaced by the position of Start.
  std::vector<std::string> numbers = w;
  if (of_object) numbers[at] = "0,0,0";
  if (!read_numbers(numbers, at, end, want, tolerance, why)) return invalid(why);
  if (want.size() != 3) return invalid("a pose is x,y,z");
  if (of_object) {
    const auto r = ScriptReference::resolve(*session_.engine(), w[at]);
    SceneObject* other = r.status == Status::Found ? r.target.as_object() : nullptr;
    if (!other) return invalid(w[at] + " finds no object" + (r.message.empty() ? "" : ": " + r.message));
    const engine::Vec3 pose = rotation ? other->transform().euler_angles() : other->transform().position();
    want = {pose.x, pose.y, pose.z};
  }
  SceneObject* o = t.as_object();
  if (!o) return invalid("this names no object");
  const engine::Vec3 is = rotation ? o->transform().euler_angles() : o->transform().position();
  // Rotations are compared axis by axis, so the same orientation written with a different set of
  // angles does not match.
  bool same = true;
  for (int i = 0; i < 3; ++i) {
    // Taken as 349 and -11 the difference is 360, which remainder reduces to 0. Likewise 359.995
    // against 0 becomes -0.005, inside the default of 0.01.
    double d = is[i] - want[static_cast<std::size_t>(i)];
    if (rotation) d = std::remainder(d, 360.0);  // -11 and 349 are one heading
    same = same && std::abs(d) <= tolerance;
  }
  c.state = same == (op == "==") ? Check::State::Holds : Check::State::DoesNotHold;
  c.expected = std::string(rotation ? "rotation " : "position ") + op + " " + w[at] +
               (of_object ? " (" + number_text(want[0]) + "," + number_text(want[1]) + "," + number_text(want[2]) + ")"
                          : "");
  c.found = number_text(is.x) + "," + number_text(is.y) + "," + number_text(is.z);
  return c;
}

// ---------------------------------------------------------------- actions

SceneObject* ScenarioRunner::object_of(const ScriptLine& line, const std::string& reference) {
  // Prints the error itself and returns null, so callers must return ScriptError without reporting
  // again.
  const auto r = ScriptReference::resolve(*session_.engine(), reference);
  if (r.status != Status::Found) {
    error(line, reference + " finds nothing: " + r.message);
    return nullptr;
  }
  SceneObject* o = r.target.as_object();
  if (!o) error(line, reference + " names no object");
  return o;
}

// The one point that aim, tap and walk-to share. The collider's bounds are preferred, since an
// object's position need not be in its middle: bounds from y 0 to y 2 give a centre at 1.
engine::Vec3 ScenarioRunner::centre_of(SceneObject& object) {
  if (auto* c = object.get_component<engine::Collider>()) {
    const auto b = c->world_bounds();
    return (b.min + b.max) * 0.5f;
  }
  return object.transform().position();
}

bool ScenarioRunner::aim_at(const engine::Vec3& point) {
  engine::Engine& engine = *session_.engine();
  engine::Camera* camera = engine.main_camera();
  auto* mover = engine.find_single<engine::FirstPersonController>();
  if (!camera || !mover) return false;
  const engine::Vec3 d = point - camera->transform().position();
  // A point at the camera has no direction, and the division below would be by nearly zero. The
  // view is left alone and this counts as success.
  if (glm::length(d) < 1e-5f) return true;
  // Yaw 0 faces along +z and 90 along +x, so an offset of (1, 0, 1) gives 45.
  const float yaw = glm::degrees(std::atan2(d.x, d.z));
  // Looking up is negative: an offset of (0, 1, 1) gives -45. The clamp keeps a ratio that
  // rounding has pushed just past 1 from making asin return NaN.
  const float pitch = glm::degrees(-std::asin(std::clamp(d.y / glm::length(d), -1.0f, 1.0f)));
  mover->set_view(yaw, pitch);
  return true;
}

ScenarioRunner::Outcome ScenarioRunner::run_input(const ScriptLine& line) {
  const auto& w = line.words;
  engine::Engine& engine = *session_.engine();
  if (w.size() != 2) return error(line, w[0] + " takes one " + (w[0] == "key" ? "key" : "reference"));

  if (w[0] == "key") {
    const auto key = engine::key_from_name(w[1]);
    if (!key) return error(line, "unknown key '" + w[1] + "'");
    // No frame is stepped here. The key stays down until the end of the next one, so several key
    // lines in a row are held together during that frame.
    engine.input().key_pressed(*key);
    keys_to_release_.push_back(*key);
    return Outcome::Ok;
  }

  SceneObject* o = object_of(line, w[1]);
  if (!o) return Outcome::ScriptError;

  if (w[0] == "press") {
    if (!o->active_in_hierarchy())
      return fail(line, w[1] + " shown, so that it can be pressed", "it is inactive");
    auto* button = o->get_component<engine::UiButton>();
    if (!button) return fail(line, w[1] + " to be a control", "no button on '" + o->name() + "'");
    // Asks the button directly, without a screen position or a frame. tap is the command that goes
    // through the pointer input.
    if (!button->press())
      return fail(line, w[1] + " to take the press", "the button is disabled or not interactable");
    return Outcome::Ok;
  }

  if (w[0] == "aim") {
    if (!aim_at(centre_of(*o)))
      return fail(line, "a player view to turn", "no main camera or movement component");
    return Outcome::Ok;
  }

  // tap: a real press and release at the object's place on the screen, through the engine's tap path.
  const engine::Vec2 screen = engine.ui().screen_size();
  engine::Vec2 point;
  // An object with a rectangle is already laid out on the screen; one without is projected through
  // the main camera.
  if (o->rect()) {
    point = engine.ui().screen_rect(*o).centre();
  } else {
    engine::Camera* camera = engine.main_camera();
    if (!camera) return fail(line, "a camera to tap through", "no main camera");
    // The right and bottom limits are exclusive: on a screen 800 wide, x = 799 is inside and x =
    // 800 is not.
    if (!camera->world_to_screen(centre_of(*o), screen, point) || point.x < 0 || point.y < 0 ||
        point.x >= screen.x || point.y >= screen.y)
      return fail(line, w[1] + " on the screen", "it is outside the view");
  }
  // Press and release each get a frame of their own, so that the game sees the pointer down in one
  // and up in the next. A tap therefore takes two frames of game time.
  engine.input().pointer_pressed(point);
  step_frame();
  engine.input().pointer_released();
  step_frame();
  return Outcome::Ok;
}

ScenarioRunner::Outcome ScenarioRunner::run_call(const ScriptLine& line) {
  const auto& w = line.words;
  if (w.size() < 2 || w.size() > 3) return error(line, "usage: call Class.Operation [ARGUMENT]");
  const std::string& target = w[1];
  // Split at the last dot, so the owner may contain dots itself: "Shop.Till.Open" means the
  // operation Open on "Shop.Till".
  const std::size_t dot = target.rfind('.');
  if (dot == std::string::npos) return error(line, "usage: call Class.Operation [ARGUMENT]");
  const std::string owner = target.substr(0, dot), op_name = target.substr(dot + 1);
  engine::Engine& engine = *session_.engine();

  engine::Component* component = nullptr;
  // A registered class name comes first and stands for its single live instance. It is not tried
  // as an object reference when no instance is found.
  if (const auto* d = engine::ClassRegistry::instance().find(owner)) {
    component = engine.find_single(*d);
    if (!component) return error(line, "no live " + owner);
  } else {
    const auto r = ScriptReference::resolve(engine, owner);
    if (r.status != Status::Found) return error(line, owner + " finds nothing: " + r.message);
    component = r.target.component;
    if (!component) return error(line, owner + " is not a component");
  }
  const engine::OperationInfo* op = component->description().operation(op_name);
  if (!op) return error(line, component->description().name + " has no operation '" + op_name + "'");
  std::int64_t argument = 0;
  // The flag and the word count must agree, so a missing argument and a superfluous one are both
  // refused here.
  if (op->takes_argument != (w.size() == 3))
    return error(line, op_name + (op->takes_argument ? " needs an integer argument" : " takes no argument"));
  if (w.size() == 3 && (!parse_int(w[2], argument) || argument < INT32_MIN || argument > INT32_MAX))
    return error(line, "the argument is a 32-bit integer, not '" + w[2] + "'");
  // An operation that takes no argument is passed 0. The range test above makes the cast lossless.
  op->invoke(*component, static_cast<int>(argument));
  return Outcome::Ok;
}

ScenarioRunner::Outcome ScenarioRunner::run_walk_to(const ScriptLine& line) {
  const auto& w = line.words;
  if (w.size() != 2) return error(line, "walk-to takes one reference");
  SceneObject* target = object_of(line, w[1]);
  if (!target) return Outcome::ScriptError;
  engine::Engine& engine = *session_.engine();
  auto* mover = engine.find_single<engine::FirstPersonController>();
  engine::Camera* camera = engine.main_camera();
  if (!mover || !camera) return fail(line, "a player to walk", "no main camera or movement component");
  // target is a raw pointer and frames run during the walk, so the game may destroy the object
  // meanwhile. This reference is tested at the top of the loop, before target is used again.
  const engine::Ref<SceneObject> keep(target);
  const float reach = kReach * 0.9f;  // a margin inside the reach, so that the ray meets the surface
  // The way round whatever stands between; found again when something moved into it (a customer walking).
  auto route_to = [&] {
    const float eye = camera->transform().position().y - mover->transform().position().y;
    // Asks for a slightly smaller distance than the loop stops at, so that the end of the route
    // lies within reach. With a kReach of 2 the loop stops at 1.8 and the route aims for 1.746.
    return engine::WalkRoute::find(*mover, centre_of(*target), eye, reach * 0.97f);
  };
  std::optional<std::vector<engine::Vec3>> route = route_to();
  // Steering starts at entry 1 of the route. When there is no such entry, the walk goes straight
  // at the goal.
  std::size_t leg = 1;

  // The huge start value makes the first pass record a real distance. Times are game time, so the
  // limits below follow the game's clock.
  double best = 1e30, best_time = engine.time().time(), rerouted = best_time;
  for (;;) {
    if (!keep) return fail(line, "to reach " + w[1], "it was destroyed on the way");
    // Worked out anew on each pass, because the target may be moving.
    const engine::Vec3 goal = centre_of(*target);
    const engine::Vec3 eye = camera->transform().position();
    const float distance = glm::length(goal - eye);
    // Measured in three dimensions from the camera and tested before any step, so a player already
    // close enough does not move.
    if (distance <= reach) break;
    const double now = engine.time().time();
    // Only a gain of more than 0.01 counts as progress. If the last gain was at 10 s, a new route
    // is sought soon after 10.75 and then about every 0.75 s, and the walk fails after 13. The
    // distance is a straight line, so a detour leading away from the goal makes no progress while
    // it lasts.
    if (distance < best - 0.01) {
      best = distance;
      best_time = now;
    } else if (now - best_time > 3.0) {
      mover->set_move_input({0, 0});
      return fail(line, "to come within " + number_text(kReach) + " of " + w[1],
                  "stuck " + number_text(distance) + " away");
    } else if (now - best_time > 0.75 && now - rerouted > 0.75) {
      route = route_to();
      leg = 1;
      rerouted = now;
    }
    // Towards the next corner of the way (straight at the goal when there is none), turning on the spot.
    const engine::Vec3 at = mover->transform().position();
    // A corner counts as reached within 0.15 on the ground, ignoring height, and several close
    // together can be passed at once. The last entry is not passed, so the player keeps heading
    // for it until the goal is in reach.
    while (route && leg + 1 < route->size() && glm::length(engine::Vec2((*route)[leg].x - at.x, (*route)[leg].z - at.z)) < 0.15f)
      ++leg;
    engine::Vec3 flat = route && leg < route->size() ? (*route)[leg] - at : goal - eye;
    // Height is dropped so that only the heading changes; the pitch is handed back as it was.
    flat.y = 0;
    const float yaw = glm::degrees(std::atan2(flat.x, flat.z));
    // Turning comes before moving, so that the forward input acts along the new heading in the
    // coming frame.
    mover->set_view(yaw, mover->pitch());
    mover->set_move_input({0, 1});
    step_frame();
  }
  // Takes back the forward input set in the loop, so that the player is not still walking when the
  // next line runs.
  mover->set_move_input({0, 0});
  return Outcome::Ok;
}

}  // namespace app
