/*
 * Judges the conditions a script states about the game. evaluate_check finds the row for the first
 * word in kCheckKinds, checks the words as far as the row's form asks, resolves the subject for
 * Reference rows and calls the judge. Each judge reads the current state and answers with a Check:
 * held or not, with expected and found texts, or an invalid or not-found result with a message.
 * Nothing is stored between calls except the log mark in the context, which judge_log moves
 * forward on a match.
 */
#include "app/script/ScriptChecks.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/script/ScriptAds.h"
#include "app/script/ScriptValues.h"
#include "platform/animation/AnimationController.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AppServices.h"
#include "platform/state/PreferenceStore.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace app {

using engine::FieldKind;
using engine::SceneObject;
using nlohmann::json;
using Status = ScriptReference::Status;

// Carries both texts even when the check holds, so the caller can report a failure without asking
// the game again.
Check Check::verdict(bool holds, std::string expected, std::string found) {
  Check c;
  c.state = holds ? State::Holds : State::DoesNotHold;
  c.expected = std::move(expected);
  c.found = std::move(found);
  return c;
}

// For a check that is badly written or cannot apply to its subject. It has a message in place of
// expected and found texts.
Check Check::invalid(std::string message) {
  Check c;
  c.state = State::Invalid;
  c.message = std::move(message);
  return c;
}

// A state of its own, apart from Invalid, for a well-formed check whose subject is not there.
Check Check::not_found(std::string message, std::string expected) {
  Check c;
  c.state = State::NotFound;
  c.message = std::move(message);
  c.expected = std::move(expected);
  return c;
}

namespace {

// ---------------------------------------------------------------- shared helpers

bool is_equality(const std::string& op) {
  return op == "==" || op == "!=";
}

/// A reference that must name an object: the object, or nullptr with `why` set to the check to return.
SceneObject* object_or_why(engine::Engine& engine, const std::string& reference, Check& why) {
  // Keeps the two failures apart: a malformed reference is Invalid, while one that finds nothing,
  // or finds something that yields no object, is NotFound. A caller returns why as it stands when
  // the result is null.
  const auto r = ScriptReference::resolve(engine, reference);
  if (r.status == Status::Invalid) {
    why = Check::invalid(r.message);
    return nullptr;
  }
  SceneObject* o = r.status == Status::Found ? r.target.as_object() : nullptr;
  if (!o) why = Check::not_found(ScriptReference::nothing_found(reference, r));
  return o;
}

/// KIND SUBJECT ==|!= true|false, for the switches: false with `why` set when not written so.
bool read_switch(CheckWords w, const std::string& what, bool& want, Check& why) {
  // The value is checked before the operator, so a line with both wrong reports the value. want is
  // written just on success.
  if (w.size() != 4 || (w[3] != "true" && w[3] != "false")) {
    why = Check::invalid(what + " compares with true or false");
    return false;
  }
  if (!is_equality(w[2])) {
    why = Check::invalid(what + " compares with == or !=");
    return false;
  }
  want = w[3] == "true";
  return true;
}

/// An equality (== or !=) of `is` against what was wanted.
bool holds(bool same, const std::string& op) {
  // Anything other than "==" is taken as "!=", so a judge must turn away the ordering operators
  // before it calls this. For example, same = false with "!=" gives false == false, which holds.
  return same == (op == "==");
}

// ---------------------------------------------------------------- judges, one per kind

Check judge_log(const CheckInput& in) {
  if (in.words.size() != 2) return Check::invalid("usage: expect log \"TEXT\"");
  const std::string& text = in.words[1];
  // Held still while it is read: the HTTP and delivery threads log too.
  return in.context.engine().log().memory().read([&](const engine::RingBuffer<engine::LogRecord>& records) {
    // Goes through the records in buffer order and takes the first match at or after the mark.
    for (const engine::LogRecord& r : records) {
      if (r.sequence >= in.context.log_mark() && r.text == text) {
        // Moves the mark past the match, so one line cannot satisfy two checks and lines before it
        // are skipped as well. With the mark at 10 and a match at sequence 14, the next search
        // starts at 15. A miss leaves the mark alone, so a repeated check looks at the same lines
        // again.
        in.context.set_log_mark(r.sequence + 1);
        return Check::verdict(true, "", "");
      }
    }
    std::string last = "no such line";
    // The newest line is shown as a hint just when it falls after the mark; an older one was
    // already passed by an earlier match.
    if (!records.empty() && records.back().sequence >= in.context.log_mark())
      last = "last line \"" + records.back().text + "\"";
    return Check::verdict(false, "a log line \"" + text + "\"", last);
  });
}

Check judge_scene(const CheckInput& in) {
  if (in.words.size() != 2) return Check::invalid("usage: expect scene NAME");
  const std::string& active = in.context.engine().scenes().active_scene();
  return Check::verdict(active == in.words[1], "scene " + in.words[1], "scene " + active);
}

// parent CHILD == PARENT (or none): what a seated customer is attached to
Check judge_parent(const CheckInput& in) {
  const CheckWords w = in.words;
  if (w.size() != 4) return Check::invalid("usage: parent SUBJECT == OBJECT");
  if (!is_equality(w[2])) return Check::invalid("parent compares with == or !=");
  Check why;
  SceneObject* o = object_or_why(in.context.engine(), w[1], why);
  if (!o) return why;
  SceneObject* want = nullptr;
  // "none" leaves want null, which equals the parent() of an object that has no parent.
  if (w[3] != "none" && !(want = object_or_why(in.context.engine(), w[3], why))) return why;
  return Check::verdict(holds(o->parent() == want, w[2]),
                        "parent " + w[2] + " " + (want ? want->path() : "none"),
                        "parent " + (o->parent() ? o->parent()->path() : std::string("none")));
}

// anim SUBJECT state == NAME | anim SUBJECT BOOL == true | anim SUBJECT played STATE | anim SUBJECT triggered
// NAME
Check judge_anim(const CheckInput& in) {
  const CheckWords w = in.words;
  if (w.size() < 4)
    return Check::invalid("usage: anim SUBJECT PARAMETER == VALUE, or anim SUBJECT played|triggered NAME");
  const auto r = ScriptReference::resolve(in.context.engine(), w[1]);
  if (r.status == Status::Invalid) return Check::invalid(r.message);
  SceneObject* o = r.status == Status::Found ? r.target.as_object() : nullptr;
  // The reference may name the controller itself. Otherwise the controller is looked up on the
  // object the reference leads to.
  const auto* anim = dynamic_cast<const engine::AnimationController*>(r.target.component);
  if (!anim && o) anim = o->get_component<engine::AnimationController>();
  if (!anim)
    return Check::not_found(w[1] + " has no animation controller" +
                            (r.message.empty() ? "" : ": " + r.message));
  const std::string& what = w[2];
  // These two words, and "state" below, are taken before parameter names, so a bool parameter with
  // such a name cannot be checked here. The played and triggered forms take no operator, hence
  // four words where the others have five.
  if (what == "played" || what == "triggered") {
    if (w.size() != 4) return Check::invalid("usage: anim SUBJECT " + what + " NAME");
    const bool yes = what == "played" ? anim->was_played(w[3]) : anim->was_triggered(w[3]);
    return Check::verdict(yes, what + " " + w[3], "state " + anim->current_state() + ", not " + what);
  }
  if (w.size() != 5) return Check::invalid("usage: anim SUBJECT PARAMETER == VALUE");
  const std::string& op = w[3];
  const std::string& value = w[4];
  if (!is_equality(op)) return Check::invalid("animation values compare with == or !=");
  if (what == "state")
    return Check::verdict(holds(anim->current_state() == value, op), "state " + op + " " + value,
                          "state " + anim->current_state());
  if (value != "true" && value != "false")
    return Check::invalid("a bool parameter compares with true or false");
  // Reached for each other word, which is taken as the name of a bool parameter.
  const bool is = anim->get_bool(what);
  return Check::verdict(holds(is == (value == "true"), op), what + " " + op + " " + value,
                        what + " = " + (is ? "true" : "false"));
}

Check judge_pref(const CheckInput& in) {
  const CheckWords w = in.words;
  std::int64_t v;
  // evaluate_check has made sure of at least four words for this form, so w[3] can be quoted in
  // the message even when the count is wrong.
  if (w.size() != 4 || !parse_int(w[3], v))
    return Check::invalid("a stored value is an integer: '" + w[3] + "'");
  engine::Engine& engine = in.context.engine();
  const std::string& key = w[1];
  const std::int32_t stored = engine.prefs().get_int(key);
  // The has_key note tells a key that was not saved from one that was saved with the same value
  // that get_int gives for a missing key.
  return Check::verdict(
      compare(stored, w[2], static_cast<double>(v)), key + " " + w[2] + " " + w[3],
      key + " = " + std::to_string(stored) + (engine.prefs().has_key(key) ? "" : " (not stored)"));
}

Check judge_active(const CheckInput& in) {
  const CheckWords w = in.words;
  bool want;
  Check why;
  if (!read_switch(w, "active", want, why)) return why;
  SceneObject* o = in.target->as_object();
  if (!o) return Check::not_found(w[1] + " names no object", w[1] + " active " + w[2] + " " + w[3]);
  // True when the object and its parents are switched on; judge_active_self asks about the
  // object's own switch alone.
  const bool is = o->active_in_hierarchy();
  // When the object is switched on but still inactive, the found text points at a parent, which
  // saves looking for the cause in the wrong place.
  return Check::verdict(
      holds(is == want, w[2]), w[1] + " active " + w[2] + " " + w[3],
      std::string(is ? "active" : "inactive") + (o->active_self() && !is ? " (a parent is inactive)" : ""));
}

// The object's own switch, whatever its parents: an icon inside a closed panel.
Check judge_active_self(const CheckInput& in) {
  const CheckWords w = in.words;
  bool want;
  Check why;
  if (!read_switch(w, "active-self", want, why)) return why;
  SceneObject* o = in.target->as_object();
  if (!o) return Check::not_found(w[1] + " names no object", w[1] + " active-self " + w[2] + " " + w[3]);
  const bool is = o->active_self();
  return Check::verdict(holds(is == want, w[2]), w[1] + " active-self " + w[2] + " " + w[3],
                        is ? "switched on" : "switched off");
}

/// KIND OPERATOR N against a count the game keeps since the last launch.
Check judge_count_since_launch(const CheckInput& in, const std::string& what, std::size_t count) {
  // The kinds that come here use the Own form, so evaluate_check has not looked at the operator or
  // the word count, and both are checked here. Such a check has no subject: the operator is the
  // second word, as in "vibrations == 1".
  const CheckWords w = in.words;
  std::int64_t n;
  if (w.size() != 3 || !is_operator(w[1]) || !parse_int(w[2], n))
    return Check::invalid("usage: " + w[0] + " OPERATOR N");
  return Check::verdict(compare(static_cast<double>(count), w[1], static_cast<double>(n)),
                        what + " " + w[1] + " " + w[2], what + " " + std::to_string(count));
}

Check judge_opened_count(const CheckInput& in) {
  return judge_count_since_launch(in, "web addresses opened", in.context.engine().app().opened_urls().size());
}

Check judge_vibrations(const CheckInput& in) {
  const int vibrations = in.context.engine().app().vibrations();
  return judge_count_since_launch(in, "vibrations", static_cast<std::size_t>(vibrations));
}

// background == true|false: the app is in the background (a script's pause, a click on a full-screen ad)
Check judge_background(const CheckInput& in) {
  const CheckWords w = in.words;
  if (w.size() != 3 || !is_equality(w[1]) || (w[2] != "true" && w[2] != "false"))
    return Check::invalid("usage: expect background == true|false");
  const bool is = in.context.engine().in_background();
  // The inner comparison says whether the state is the wanted one, and the outer one turns the
  // answer round for !=.
  return Check::verdict((is == (w[2] == "true")) == (w[1] == "=="), "background " + w[1] + " " + w[2],
                        is ? "in the background" : "in front");
}

Check judge_opened(const CheckInput& in) {
  if (in.words.size() != 2) return Check::invalid("usage: expect opened \"URL\"");
  // Looks at the newest address alone, and an empty list fails the check. Use opened-count to see
  // how many there were.
  const auto& opened = in.context.engine().app().opened_urls();
  return Check::verdict(!opened.empty() && opened.back() == in.words[1],
                        "the last address opened \"" + in.words[1] + "\"",
                        opened.empty() ? "none opened since the launch" : "\"" + opened.back() + "\"");
}

Check judge_enabled(const CheckInput& in) {
  const CheckWords w = in.words;
  bool want;
  Check why;
  if (!read_switch(w, "enabled", want, why)) return why;
  const ScriptTarget& t = *in.target;
  // A set type means that the reference went on to a field inside the component, which has no
  // switch of its own.
  if (!t.component || t.type) return Check::invalid(w[1] + " is not a component (write OBJECT.Class)");
  const bool is = t.component->enabled();
  return Check::verdict(holds(is == want, w[2]), w[1] + " enabled " + w[2] + " " + w[3],
                        is ? "enabled" : "disabled");
}

Check judge_text(const CheckInput& in) {
  const CheckWords w = in.words;
  if (w.size() != 4) return Check::invalid("usage: text SUBJECT == \"TEXT\"");
  if (!is_equality(w[2])) return Check::invalid("text compares with == or !=");
  const ScriptTarget& t = *in.target;
  const engine::UiText* text = nullptr;
  // A reference to the text component itself is used directly; one to an object goes on to the
  // text component on that object.
  if (t.component) text = dynamic_cast<const engine::UiText*>(t.component);
  if (!text && t.as_object()) text = t.as_object()->get_component<engine::UiText>();
  if (!text) return Check::invalid(w[1] + " has no text");
  return Check::verdict(holds(text->text == w[3], w[2]), "text " + w[2] + " \"" + w[3] + "\"",
                        "\"" + text->text + "\"");
}

// count OBJECT.Class: how many such components it has; count ARRAY_FIELD: its entries
Check judge_count(const CheckInput& in) {
  const CheckWords w = in.words;
  std::int64_t n;
  if (w.size() != 4 || !parse_int(w[3], n)) return Check::invalid("count compares with a whole number");
  const ScriptTarget& t = *in.target;
  std::size_t found = 0;
  // An array field is counted by its entries. A component reference without a field counts the
  // components of that class on the same object.
  if (t.type && t.type->kind() == FieldKind::Array) {
    found = t.type->size(t.value);
  } else if (t.component && !t.type) {
    // Destroyed components can still be in the object's list, so they are left out of the count.
    for (const auto& other : t.object->components())
      if (!other->is_destroyed() && t.component->description().is_instance(*other)) ++found;
  } else {
    return Check::invalid(w[1] + " is neither an array field nor OBJECT.Class");
  }
  return Check::verdict(compare(static_cast<double>(found), w[2], static_cast<double>(n)),
                        "count " + w[2] + " " + w[3], "count " + std::to_string(found));
}

// Reads the wanted colour first and then finds the actual one by what the subject is: a material
// field, a colour field, or an object with a renderer or, failing that, an image. The first that
// fits is used, so an object with both a renderer and an image is judged by its renderer.
Check judge_colour(const CheckInput& in) {
  const CheckWords w = in.words;
  const std::string& op = w[2];
  if (!is_equality(op)) return Check::invalid("colours compare with == or !=");
  std::vector<double> want;
  // The allowed difference for each channel unless the script gives its own, as in ~0.01.
  double tolerance = 1e-3;
  std::string why;
  if (!read_numbers(w.subspan(3), want, tolerance, why)) return Check::invalid(why);
  if (want.size() != 3 && want.size() != 4) return Check::invalid("a colour is r,g,b or r,g,b,a");
  // Three numbers mean an opaque colour, so 1,0.5,0.5 also asks for an alpha of 1.
  if (want.size() == 3) want.push_back(1);

  const ScriptTarget& t = *in.target;
  engine::Colour is;
  if (t.type && t.type->kind() == FieldKind::MaterialRef) {
    const auto* m = static_cast<const engine::Ref<engine::Material>*>(t.value)->get();
    if (!m) return Check::invalid("the material reference is empty");
    is = m->colour();
  } else if (t.type && t.type->kind() == FieldKind::Colour) {
    is = *static_cast<const engine::Colour*>(t.value);
  } else if (SceneObject* o = t.as_object()) {
    if (auto* renderer = o->get_component<engine::Renderer>()) {
      // Asks for the material at index 0, so other materials of the renderer do not count.
      const engine::Material* m = renderer->material_for_drawing(0);
      if (!m) return Check::invalid(o->name() + " draws no material");
      is = m->colour();
    } else if (auto* image = o->get_component<engine::UiImage>()) {
      is = image->colour;
    } else {
      return Check::invalid(o->name() + " has no colour (no renderer, no image)");
    }
  } else {
    return Check::invalid("this has no colour");
  }
  const double got[4] = {is.r, is.g, is.b, is.a};
  bool same = true;
  // All four channels must be within the tolerance: with 0.01, a found 0.495 matches 0.5 but 0.48
  // does not.
  for (int i = 0; i < 4; ++i) same = same && std::abs(got[i] - want[i]) <= tolerance;
  // The fifth word, the tolerance, is repeated in the expected text when the script gave one.
  return Check::verdict(
      holds(same, op), "colour " + op + " " + w[3] + (w.size() == 5 ? " " + w[4] : ""),
      number_text(is.r) + "," + number_text(is.g) + "," + number_text(is.b) + "," + number_text(is.a));
}

// Serves both position and rotation, with rotation choosing what is read from the transform, the
// default tolerance and how differences are taken. The wanted pose is either three numbers or the
// pose another object has at this moment.
Check judge_pose(const CheckInput& in, bool rotation) {
  const CheckWords w = in.words;
  const std::string& op = w[2];
  if (!is_equality(op)) return Check::invalid("poses compare with == or !=");
  std::vector<double> want;
  double tolerance = rotation ? 0.01 : 1e-3;
  std::string why;
  // The pose is x,y,z, or another object's ("expect position ShaveSystem.Player ==
  // ShaveSystem.PlayerStartPos").
  const bool of_object =
      !w[3].empty() && (std::isalpha(static_cast<unsigned char>(w[3][0])) || w[3][0] == '/');
  // A copy, because an object's name must be replaced before the words are read as numbers. The
  // zeros satisfy read_numbers, which is still needed for the tolerance word, and are overwritten
  // by the other object's pose below.
  std::vector<std::string> numbers(w.begin() + 3, w.end());
  if (of_object) numbers[0] = "0,0,0";
  if (!read_numbers(numbers, want, tolerance, why)) return Check::invalid(why);
  if (want.size() != 3) return Check::invalid("a pose is x,y,z");
  std::string named;
  if (of_object) {
    Check missing;
    SceneObject* other = object_or_why(in.context.engine(), w[3], missing);
    if (!other) return missing;
    const engine::Vec3 pose = rotation ? other->transform().euler_angles() : other->transform().position();
    want = {pose.x, pose.y, pose.z};
    // The report shows the name as written and, after it, the numbers it stood for at this moment.
    named = " (" + number_text(pose.x) + "," + number_text(pose.y) + "," + number_text(pose.z) + ")";
  }
  SceneObject* o = in.target->as_object();
  if (!o) return Check::invalid("this names no object");
  const engine::Vec3 is = rotation ? o->transform().euler_angles() : o->transform().position();
  bool same = true;
  for (int i = 0; i < 3; ++i) {
    double d = is[i] - want[static_cast<std::size_t>(i)];
    // Brings the difference into -180 to 180, so headings on both sides of zero compare as close:
    // 359.995 against 0 gives -0.005, within the default 0.01. Each angle is judged by itself, so
    // another set of Euler angles for the same orientation does not match.
    if (rotation) d = std::remainder(d, 360.0);  // -11 and 349 are one heading
    same = same && std::abs(d) <= tolerance;
  }
  return Check::verdict(holds(same, op),
                        std::string(rotation ? "rotation " : "position ") + op + " " + w[3] + named,
                        number_text(is.x) + "," + number_text(is.y) + "," + number_text(is.z));
}

Check judge_position(const CheckInput& in) {
  return judge_pose(in, false);
}
Check judge_rotation(const CheckInput& in) {
  return judge_pose(in, true);
}

// Any described field: numbers with every operator, the rest with == and != only.
Check judge_field(const CheckInput& in) {
  const CheckWords w = in.words;
  if (w.size() != 4) return Check::invalid("usage: field SUBJECT OPERATOR VALUE");
  const ScriptTarget& t = *in.target;
  if (!t.type) return Check::invalid(w[1] + " is not a field");
  const std::string& op = w[2];
  const std::string& literal = w[3];
  // The field's JSON form gives the text shown in reports and, for many kinds, the value compared.
  // Enums and references are read from the field itself.
  const json actual = t.type->to_json(t.value);
  const std::string shown = actual.is_string() ? actual.get<std::string>() : actual.dump();
  // Uses the same texts for each kind of field: operator and literal as expected, the JSON value
  // as found.
  auto verdict = [&](bool is) { return Check::verdict(is, op + " " + literal, shown); };
  const bool equality = is_equality(op);
  switch (t.type->kind()) {
    case FieldKind::Bool:
      if (literal != "true" && literal != "false")
        return Check::invalid("compare a true/false field with true or false");
      if (!equality) return Check::invalid("true/false compares with == or !=");
      return verdict(holds(actual.get<bool>() == (literal == "true"), op));
    case FieldKind::Int:
    case FieldKind::Float: {
      double v;
      if (!parse_double(literal, v)) return Check::invalid("'" + literal + "' is not a number");
      // The literal is read as a double for whole-number fields too, so an Int field holding 3 can
      // be checked with > 2.5.
      return verdict(compare(actual.get<double>(), op, v));
    }
    case FieldKind::Enum: {
      const std::int32_t value = *static_cast<const std::int32_t*>(t.value);
      int wanted = 0;
      std::int64_t number;
      // A name fills wanted and needs nothing more. A number is tried just when no name matches.
      if (t.type->enum_value(literal, wanted)) {
      } else if (parse_int(literal, number)) {
        wanted = static_cast<int>(number);
      } else {
        return Check::invalid("'" + literal + "' is not one of " + t.type->describe());
      }
      // Enums compare by their numbers, so the ordering operators work on them as well.
      return verdict(compare(value, op, wanted));
    }
    case FieldKind::String:
    case FieldKind::Asset:
    case FieldKind::MaterialRef:
      if (!equality) return Check::invalid("text compares with == or !=");
      // A null JSON value reads as "none", so a script can check that an asset or a material is
      // not set.
      return verdict(holds((actual.is_null() ? std::string("none") : shown) == literal, op));
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: {
      if (!equality) return Check::invalid("references compare with == or !=");
      // References are compared by object, for component references too, so two components on one
      // object count as the same target.
      SceneObject* is = t.type->object_of(t.value);
      SceneObject* want = nullptr;
      if (literal != "none") {
        const auto r = ScriptReference::resolve(in.context.engine(), literal);
        if (r.status == Status::Invalid) return Check::invalid(r.message);
        want = r.target.as_object();
        // Unlike a missing subject, which is NotFound, a wanted object that is missing is reported
        // as a script error.
        if (!want) return Check::invalid(literal + " finds nothing");
      }
      Check c = verdict(holds(is == want, op));
      // Replaces the JSON text with the object's path, which tells the reader which object was
      // found.
      c.found = is ? is->path() : "none";
      return c;
    }
    case FieldKind::Vec2:
    case FieldKind::Vec3:
    case FieldKind::Colour: {
      std::vector<double> want;
      // The script must give as many numbers as the field has in its JSON form, which also keeps
      // the index in the loop below within both lists.
      if (!parse_list(literal, want) || want.size() != actual.size())
        return Check::invalid("give " + std::to_string(actual.size()) + " numbers separated by commas");
      if (!equality) return Check::invalid("vectors compare with == or !=");
      bool same = true;
      // Each component may differ by up to 0.0001, so 0.50005 matches 0.5 and 0.5002 does not.
      // This limit is fixed: a fifth word was already refused above.
      for (std::size_t i = 0; i < want.size(); ++i)
        same = same && std::abs(actual[i].get<double>() - want[i]) <= 1e-4;
      return verdict(holds(same, op));
    }
    case FieldKind::Array:
    // These hold more than one value, so no single literal can be compared with them. The script
    // must name something inside.
    case FieldKind::Struct:
    case FieldKind::Wiring:
      return Check::invalid("name one entry or field of it to compare");
  }
  return Check::invalid("cannot compare this field");
}

using Form = CheckKind::Form;

// One row per check kind: its name, how its words are read (Own: the judge reads them all;
// Compare: KIND SUBJECT OPERATOR VALUE; Reference: the same with SUBJECT resolved first), the
// judge, and its lines for the README ("code  # comment"). To add a kind, write its judge above
// and add its row: `expect` and `until` take it at once. app_tests then fails until the README
// shows the new list, and prints the list to paste.
constexpr CheckKind kCheckKinds[] = {
    {"pref", Form::Compare, judge_pref, "expect pref Coin == 100  # operators: == != < <= > >="},
    {"active", Form::Reference, judge_active, "expect active ShaveSystem.PausePanel == true"},
    {"active-self", Form::Reference, judge_active_self,
     "expect active-self ShaveMenuManager.MusicOff == true  # its own switch, whatever its parents"},
    {"field", Form::Reference, judge_field,
     "expect field RayCastSystem.currenttool == complete  # any described field; enums by name or number"},
    {"text", Form::Reference, judge_text, "expect text ShaveSystem.cointtext == \"100\""},
    {"colour", Form::Reference, judge_colour,
     "expect colour ClientSystem.Client[0].Customer.DefaultBodyMat == 1,0.5,0.5,1 ~0.01"},
    {"log", Form::Own, judge_log,
     "expect log \"StatucCheck;\"  # a log line written since the previous `expect log`"},
    {"scene", Form::Own, judge_scene, "expect scene ShaveGamePlay"},
    {"parent", Form::Own, judge_parent,
     "expect parent ClientSystem.Client[0] == ClientSystem.seat  # what an object is attached to (or none)"},
    {"position", Form::Reference, judge_position,
     "expect position ShaveSystem.Player == ShaveSystem.PlayerStartPos ~0.01  # world position, or x,y,z"},
    {"rotation", Form::Reference, judge_rotation,
     "expect rotation ShaveSystem.Player == 0,-11,0  # world Euler angles, degrees (-11 is 349)"},
    {"enabled", Form::Reference, judge_enabled,
     "expect enabled name:scissor0.Outline == true  # a component's own switch"},
    {"count", Form::Reference, judge_count,
     "expect count name:scissor0.Outline == 1  # components of a class, or entries of an array field"},
    {"anim", Form::Own, judge_anim,
     "expect anim ClientSystem.Client[0] sitman == true  # a bool parameter of its animation controller\n"
     "expect anim ShaveSystem.Playerhand state == rightpunch  # its current state\n"
     "expect anim ClientSystem.Client[0] played clap  # a state it entered (also: triggered NAME)"},
    {"opened-count", Form::Own, judge_opened_count,
     "expect opened-count == 1  # web addresses the game opened since the last launch"},
    {"opened", Form::Own, judge_opened,
     "expect opened \"https://corner-barber-games.example.com/privacy\"  # the last one opened"},
    {"vibrations", Form::Own, judge_vibrations, "expect vibrations == 1  # vibrations since the last launch"},
    {"background", Form::Own, judge_background,
     "expect background == true  # the app is in the background: after pause, or a click on a full-screen "
     "ad"},
    {"ad", Form::Own, judge_ad,
     "expect ad fullscreen == interstitial  # the full-screen ad on screen (rewarded, app-open, none)\n"
     "expect ad banners == 2  # banners on screen (also: mrec)"},
    {"outbox", Form::Own, judge_outbox,
     "expect outbox analytics count == 1  # records waiting in an outbox (also: count ad_click == 1)\n"
     "expect outbox analytics last ad_impression value == 0.0025  # a field or parameter of the last "
     "such record\n"
     "expect outbox attribution last ad_impression ecpm == 2.5"},
};

}  // namespace

// The span looks into a constant table that lives as long as the program, so callers may keep it.
std::span<const CheckKind> check_kinds() {
  return kCheckKinds;
}

// The way in for every check. It needs at least one word, the kind's name. Word count, operator
// and reference are checked in that order, so a badly written line is reported before anything is
// looked up in the scene.
Check evaluate_check(ScriptContext& context, CheckWords w) {
  const auto kind = std::find_if(std::begin(kCheckKinds), std::end(kCheckKinds),
                                 [&](const CheckKind& k) { return k.name == w[0]; });
  if (kind == std::end(kCheckKinds)) return Check::invalid("unknown check '" + w[0] + "'");
  // These judges get no target, so they must check their own words and resolve any reference
  // themselves.
  if (kind->form == Form::Own) return kind->judge({context, w});
  // The Compare and Reference judges rely on this: they read w[2] and w[3] without a check of
  // their own. A fifth word passes here, since colours and poses take a tolerance.
  if (w.size() < 4) return Check::invalid("usage: " + w[0] + " SUBJECT OPERATOR VALUE");
  if (!is_operator(w[2])) return Check::invalid("bad operator '" + w[2] + "' (use == != < <= > >=)");
  if (kind->form == Form::Compare) return kind->judge({context, w});
  // Resolved anew on each call, so a check that is repeated sees objects that have appeared or
  // gone since the last time.
  const ScriptReference::Result r = ScriptReference::resolve(context.engine(), w[1]);
  if (r.status == Status::Invalid) return Check::invalid(r.message);
  // Carries the whole condition as the expected text, because no judge runs to write one.
  if (r.status == Status::NotFound)
    return Check::not_found(ScriptReference::nothing_found(w[1], r),
                            w[0] + " " + w[1] + " " + w[2] + " " + w[3]);
  // The target is a local of this call, so a judge may use the pointer while it runs but must not
  // keep it.
  return kind->judge({context, w, &r.target});
}

}  // namespace app
