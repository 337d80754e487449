/*
 * Lets a script act on simulated ads and judge what they left behind. run_ad closes or clicks what
 * is on screen and steps frames while a close control is still due. judge_ad compares the
 * full-screen ad or the number of views of a format with what the script expects, and judge_outbox
 * does the same with stored records, by count or by one field of the latest match. The judges
 * change nothing themselves: they answer with a Check that is a verdict, a script error or a
 * missing record.
 */
#include "app/script/ScriptAds.h"

#include <array>

#include "app/script/ScriptValues.h"
#include "platform/engine/Engine.h"
#include "platform/services/Outbox.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace app {

namespace {

using Ad = engine::SimulatedAdNetwork;

struct FullscreenName {
  engine::AdFormat format;
  const char* name;
};
// The names a script may write. judge_ad accepts these and "none", so a format added here can be
// checked at once.
constexpr std::array<FullscreenName, 3> kFullscreen = {{
    {engine::AdFormat::Interstitial, "interstitial"},
    {engine::AdFormat::Rewarded, "rewarded"},
    {engine::AdFormat::AppOpen, "app-open"},
}};

// Falls back to the engine's own name for a format outside kFullscreen, so a failure report still
// says what is showing.
std::string fullscreen_name(const Ad::FullscreenAd* ad) {
  if (!ad) return "none";
  for (const FullscreenName& f : kFullscreen)
    if (f.format == ad->format) return f.name;
  return engine::ad_format_name(ad->format);
}

// The views of a format on screen.
std::vector<const Ad::AdView*> views_of(const Ad& network, engine::AdFormat format) {
  std::vector<const Ad::AdView*> out;
  for (const Ad::AdView* v : network.views())
    if (v->format == format) out.push_back(v);
  return out;
}

/// A record's field: its own, or the parameter of that name; nullptr when it has neither.
const nlohmann::ordered_json* field_of(const nlohmann::ordered_json& record, const std::string& name) {
  // The record's own field wins over a parameter of the same name.
  if (const auto it = record.find(name); it != record.end()) return &*it;
  if (const auto params = record.find("parameters"); params != record.end() && params->is_object())
    if (const auto it = params->find(name); it != params->end()) return &*it;
  return nullptr;
}

/// What kind of record it is: an event's name, or the type of an attribution report.
std::string kind_of(const nlohmann::ordered_json& record) {
  // "event" is tried before "type", and a value that is not a string is passed over. A record with
  // neither gets an empty kind.
  for (const char* key : {"event", "type"})
    if (const auto it = record.find(key); it != record.end() && it->is_string())
      return it->get<std::string>();
  return "";
}

// Strings keep their quotes in the report, so the text "5" can be told from the number 5.
std::string value_text(const nlohmann::ordered_json& value) {
  if (value.is_string()) return "\"" + value.get<std::string>() + "\"";
  if (value.is_number()) return number_text(value.get<double>());
  return value.dump();
}

}  // namespace

// Takes its second word as the action. Wrong word counts and unknown ad kinds fall through to the
// usage error at the end, while an ad that is not there counts as a failed check.
ScriptOutcome run_ad(ScriptContext& context, const ScriptLine& line) {
  const auto& w = line.words;
  Ad& network = context.engine().services().ad_network();
  if (w[1] == "close" && w.size() == 2) {
    const Ad::FullscreenAd* ad = network.fullscreen();
    if (!ad) return context.fail(line, "a full-screen ad to close", "none on screen");
    // A person waits for the close control; frames pass meanwhile.
    const double frames = (ad->close_after - ad->shown_for) / context.session().options().frame_time + 10;
    // The ad is fetched again on each turn because a stepped frame may take it off the screen; the
    // pointer read above is not used from here on.
    for (double n = 0; network.fullscreen() && !network.fullscreen()->closable() && n < frames; ++n)
      context.step_frame();
    // The ad left during the wait, so the script's close had nothing to act on.
    if (!network.fullscreen()) return context.fail(line, "a full-screen ad to close", "it closed by itself");
    if (!network.close_fullscreen()) return context.fail(line, "its close control", "never shown");
    return ScriptOutcome::Ok;
  }
  if (w[1] == "click" && w.size() == 2) {
    if (!network.click_fullscreen()) return context.fail(line, "a full-screen ad to click", "none on screen");
    return ScriptOutcome::Ok;
  }
  if (w[1] == "click" && w.size() == 3 && (w[2] == "banner" || w[2] == "mrec")) {
    const auto views =
        views_of(network, w[2] == "banner" ? engine::AdFormat::Banner : engine::AdFormat::MRec);
    // Clicks the first view of that format. A refused click is reported in the same way as no view
    // at all.
    if (views.empty() || !network.click_view(views.front()->ad_unit_id))
      return context.fail(line, "a " + w[2] + " on screen to click", "none on screen");
    return ScriptOutcome::Ok;
  }
  return context.error(line, "usage: ad close | ad click [banner|mrec]");
}

Check judge_ad(const CheckInput& in) {
  const CheckWords w = in.words;
  const Ad& network = in.context.engine().services().ad_network();
  if (w.size() != 4) return Check::invalid("usage: ad fullscreen == NAME, or ad banners|mrec OPERATOR N");
  if (w[1] == "fullscreen") {
    if (w[2] != "==" && w[2] != "!=") return Check::invalid("ad fullscreen compares with == or !=");
    // An unknown name is rejected as a script error; otherwise a typing mistake with != would hold
    // without notice.
    bool known = w[3] == "none";
    for (const FullscreenName& f : kFullscreen) known = known || w[3] == f.name;
    if (!known)
      return Check::invalid("a full-screen ad is interstitial, rewarded, app-open or none, not '" + w[3] +
                            "'");
    const std::string is = fullscreen_name(network.fullscreen());
    // Both sides are booleans: with "none" on screen, != rewarded gives false == false, which
    // holds.
    return Check::verdict((is == w[3]) == (w[2] == "=="), "full-screen ad " + w[2] + " " + w[3],
                          "full-screen ad " + is);
  }
  if (w[1] == "banners" || w[1] == "mrec") {
    std::int64_t n;
    if (!parse_int(w[3], n)) return Check::invalid("ad " + w[1] + " compares with a whole number");
    const std::size_t shown =
        views_of(network, w[1] == "banners" ? engine::AdFormat::Banner : engine::AdFormat::MRec).size();
    return Check::verdict(compare(static_cast<double>(shown), w[2], static_cast<double>(n)),
                          w[1] + " on screen " + w[2] + " " + w[3], std::to_string(shown) + " on screen");
  }
  return Check::invalid("ad checks fullscreen, banners or mrec, not '" + w[1] + "'");
}

Check judge_outbox(const CheckInput& in) {
  const CheckWords w = in.words;
  // The shortest form, outbox NAME count OPERATOR N, has five words.
  if (w.size() < 5)
    return Check::invalid(
        "usage: outbox NAME count [KIND] OPERATOR N, or outbox NAME last KIND FIELD OPERATOR VALUE");
  engine::Outbox* outbox = in.context.engine().services().outbox(w[1]);
  if (!outbox) return Check::invalid("no outbox '" + w[1] + "' (analytics or attribution)");
  // A local list, so the pointer to the last matching record further down stays valid until the
  // check is built.
  const std::vector<engine::OutboxRecord> records = outbox->records();
  if (w[2] == "count") {
    // A sixth word means that a KIND stands at w[3]. The operator and the number are read from the
    // end, so their places are right in both forms.
    const bool of_kind = w.size() == 6;
    if (w.size() > 6) return Check::invalid("usage: outbox NAME count [KIND] OPERATOR N");
    const std::string& op = w[w.size() - 2];
    std::int64_t n;
    if (!is_operator(op) || !parse_int(w.back(), n))
      return Check::invalid("outbox count compares with a whole number");
    std::size_t found = 0;
    // Adds 0 or 1 for each record; without a KIND every record counts.
    for (const engine::OutboxRecord& r : records) found += !of_kind || kind_of(r.fields) == w[3];
    const std::string what = w[1] + " records" + (of_kind ? " of " + w[3] : "");
    return Check::verdict(compare(static_cast<double>(found), op, static_cast<double>(n)),
                          what + " " + op + " " + w.back(), std::to_string(found) + " " + what);
  }
  if (w[2] == "last" && w.size() == 7) {
    const std::string &kind = w[3], &name = w[4], &op = w[5], &value = w[6];
    if (!is_operator(op)) return Check::invalid("bad operator '" + op + "' (use == != < <= > >=)");
    const std::string expected = "the last " + kind + " record's " + name + " " + op + " " + value;
    // The loop runs on after a match, so the latest record of the kind is the one kept.
    const engine::OutboxRecord* last = nullptr;
    for (const engine::OutboxRecord& r : records)
      if (kind_of(r.fields) == kind) last = &r;
    if (!last) return Check::not_found("no " + kind + " record in the " + w[1] + " outbox", expected);
    const nlohmann::ordered_json* field = field_of(last->fields, name);
    // A record without the field fails the check whatever the operator is, != included.
    if (!field) return Check::verdict(false, expected, "the record has no " + name + ": " + last->line);
    double want;
    // Compared as numbers when both sides are numbers, so 2.5 equals 2.50. Otherwise the
    // comparison below is by text, and the ordering operators are refused.
    if (field->is_number() && parse_double(value, want))
      return Check::verdict(compare(field->get<double>(), op, want), expected,
                            name + " = " + value_text(*field));
    if (op != "==" && op != "!=") return Check::invalid(name + " is not a number: compare it with == or !=");
    // A string is compared without its quotes and other values by their JSON text, so a boolean
    // field matches true.
    const std::string is = field->is_string() ? field->get<std::string>() : field->dump();
    return Check::verdict((is == value) == (op == "=="), expected, name + " = " + value_text(*field));
  }
  return Check::invalid(
      "usage: outbox NAME count [KIND] OPERATOR N, or outbox NAME last KIND FIELD OPERATOR VALUE");
}

}  // namespace app
