#include "app/script/Autoplay.h"

#include <array>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/script/ScriptReference.h"
#include "gameplay/RayCastSystem.h"
#include "menus/AdsConsentFirstController.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/state/PreferenceStore.h"
#include "state/PrefKeys.h"

namespace app {

namespace {

// The stand items that work on the customer: the hand tools of the pick table.
std::vector<std::string> hand_tools() {
  std::vector<std::string> tools;
  for (const RayCastSystem::PickEntry& e : RayCastSystem::kPickTable)
    if (is_hand_tool(e.tool)) tools.emplace_back(e.name);
  return tools;
}

}  // namespace

void Autoplay::handle_ad_like_a_person(engine::Engine& engine) {
  if (engine.in_background()) {
    if (++away_frames_ < kAwayFrames) return;
    away_frames_ = 0;
    engine.set_paused(false);
  }
  const auto* ad = engine.services().ad_network().fullscreen();
  if (!ad) return;
  if (ad->info.impression_id != ad_seen_) {
    ad_seen_ = ad->info.impression_id;
    if (chance(0.1) && engine.services().ad_network().click_fullscreen()) {
      ++ads_clicked_;
      return;
    }
  }
  if (!ad->closable()) return;
  engine.services().ad_network().close_fullscreen();
  ++ads_closed_;
}

bool Autoplay::step(const std::string& text) {
  // Nothing under a full-screen ad can be pressed: frames pass until it is closed (every frame closes
  // it as soon as it can be).
  if (session_.engine() && session_.engine()->services().ad_network().fullscreen() &&
      !run_line("until ad fullscreen == none 30"))
    return false;
  return run_line(text);
}

bool Autoplay::run_line(const std::string& text) {
  ScenarioScript script;
  std::string error;
  if (!script.read_text(text, "autoplay", error) || script.lines().empty()) return false;
  ScriptLine line = script.lines().front();
  line.number = ++line_;
  return runner_.execute(line, "autoplay") == ScenarioRunner::Outcome::Ok;
}

bool Autoplay::pick(const std::string& item) {
  return walk_up_to(item) && step("aim name:" + item) && wait_for("active ShaveSystem.PickButton == true") &&
         step("press ShaveSystem.PickButton");
}

bool Autoplay::walk_up_to(const std::string& item) {
  // Walking eases to a stop: a person looks at the thing once standing, not while still gliding towards it.
  return step("walk-to name:" + item) && wait_for("field FirstPersonController.velocity == 0,0,0");
}

bool Autoplay::wait_for(const std::string& check) {
  // A person waits for what the screen shows, however many frames it takes to show it.
  return step("until " + check + " " + std::to_string(kPatienceSeconds));
}

bool Autoplay::work_with(const std::string& tool) {
  const std::string zone = tool == "shirtspray11" ? "tag:shirt" : "tag:Beard";
  if (!pick(tool) || !step("expect active ShaveSystem.UseButton == true") ||
      !step("press ShaveSystem.UseButton"))
    return false;
  // From the working pose, look at the zone until the bar is full and the tool is back on the stand.
  if (!step("aim " + zone) || !step("until active name:" + tool + " == true 20")) return false;
  used_.push_back(tool);
  return true;
}

bool Autoplay::put_on(const std::string& item) {
  if (!pick(item) || !step("press ShaveSystem.UseButton") || !step("frames 1")) return false;
  used_.push_back(item);
  return step("expect active name:" + item + " == true");  // the stand item shows again
}

bool Autoplay::take_mask_off() {
  return step("aim tag:animal") && wait_for("active ShaveSystem.PickButton == true") &&
         step("press ShaveSystem.PickButton") && step("press ShaveSystem.ThrowButton") &&
         step("expect active ShaveSystem.ThrowButton == false");
}

bool Autoplay::throw_back(const std::string& tool) {
  return pick(tool) && step("press ShaveSystem.ThrowButton") &&
         step("expect active name:" + tool + " == true");
}

bool Autoplay::serve(int number) {
  engine::Engine& engine = *session_.engine();
  used_.clear();
  if (!step("until active MissionManager.ObjectivePanel == true 60")) return false;
  const double start = engine.time().time();
  const bool tutorial = engine.prefs().get_int(PrefKeys::TutorialComplete) != 1;
  if (!step("seconds 1") || !step("press control:MissionManager.Objectiveok")) return false;

  if (tutorial) {
    if (!work_with("scissor0")) return false;  // what the first mission's prompts ask for
  } else {
    static const std::vector<std::string> kTools = hand_tools();
    const int count = 1 + static_cast<int>(random_() % 3);
    for (int i = 0; i < count; ++i)
      if (!work_with(kTools[random_() % kTools.size()])) return false;
    if (chance(0.5)) {
      if (!put_on("aniface")) return false;
      if (chance(0.5) && !take_mask_off()) return false;
    }
    if (chance(0.5) && !put_on("ShaveGlasses")) return false;
    if (chance(0.3) && !throw_back(kTools[random_() % kTools.size()])) return false;
  }

  if (!walk_up_to("Finish") || !step("aim name:Finish") || !step("tap name:Finish") ||
      !step("until active MissionManager.CompletePanel == true 10"))
    return false;

  std::string who = "?";
  if (auto r = ScriptReference::resolve(engine, "ClientSystem.ClientSpawnRandom");
      r.status == ScriptReference::Status::Found) {
    const auto index = r.target.type->to_json(r.target.value).dump();
    if (auto c = ScriptReference::resolve(engine, "ClientSystem.Client[" + index + "]");
        c.status == ScriptReference::Status::Found && c.target.as_object())
      who = c.target.as_object()->name() + " (Client[" + index + "])";
  }
  std::string tools;
  for (const std::string& t : used_) tools += (tools.empty() ? "" : ", ") + t;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", engine.time().time() - start);
  out_ << "customer " << number << ": " << who << ", tools " << tools << ", " << seconds << " s, coins "
       << engine.prefs().get_int(PrefKeys::Coin) << std::endl;
  // The rewarded offer: its countdown runs on the panel, then the ad (when one is ready) comes up.
  if (chance(0.3) && (!step("press control:RewardedLoadingAds.setvalue(1)") ||
                      !step("until active name:RewardLoading == false 5")))
    return false;
  return step("press control:MissionManager.Next");
}

bool Autoplay::reach_the_shop() {
  if (!step("frames 1")) return false;
  // What the player sees decides: the consent panel on a first run, else the splash straight away.
  const auto* consent = session_.engine()->find_single<AdsConsentFirstController>();
  if (consent && consent->consentad_untickpanel && consent->consentad_untickpanel->active_in_hierarchy()) {
    if (!step("seconds 2") || !step("press control:AdsConsentFirstController.On_tickbutton") ||
        !step("press control:AdsConsentFirstController.Okbutton"))
      return false;
  }
  return step("until scene ShaveMainMenu 15") && play_from_the_menu();
}

bool Autoplay::play_from_the_menu() {
  return step("seconds 1") && step("press control:ShaveMenuManager.Play") &&
         step("until scene ShaveGamePlay 5");
}

bool Autoplay::back_to_the_menu() {
  const std::string coins = std::to_string(session_.engine()->prefs().get_int(PrefKeys::Coin));
  // Next has reloaded the shop: from its pause panel, once the loading screen is gone.
  return step("until active ShaveSystem.SceneLoading == false 5") &&
         step("press control:ShaveSystem.PausePanelFun(0)") &&
         // The pause panel's ad break runs its countdown (an interstitial follows, and is closed) first.
         step("until active ShaveSystem.InterstialLoading == false 2") &&
         step("press control:ShaveSystem.back") && step("until scene ShaveMainMenu 5") &&
         step("expect text ShaveMenuManager.CoinText == \"" + coins + "\"");
}

int Autoplay::run(int customers) {
  // Every frame, also within a long step: an ad up is closed when its close control shows.
  const std::function<void(engine::Engine&)> drawn = session_.on_frame;
  session_.on_frame = [this, drawn](engine::Engine& engine) {
    if (drawn) drawn(engine);
    handle_ad_like_a_person(engine);
  };
  if (!session_.engine() && !step("launch")) return 2;
  const double start = session_.engine()->time().time();
  if (!reach_the_shop()) {
    out_ << "the shop was never reached" << std::endl;
    return 1;
  }
  for (int i = 1; i <= customers; ++i) {
    if (!serve(i)) {
      out_ << "customer " << i << " could not be served" << std::endl;
      return 1;
    }
    if (i % kCustomersPerVisit == 0 && i < customers && (!back_to_the_menu() || !play_from_the_menu())) {
      out_ << "the way back to the menu and into the shop failed after customer " << i << std::endl;
      return 1;
    }
  }
  step("frames 15");  // the loading screen of the last Next, so that the save is written
  engine::Engine& engine = *session_.engine();
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", engine.time().time() - start);
  out_ << "served " << customers << " customers in " << seconds << " s of game time, coins "
       << engine.prefs().get_int(PrefKeys::Coin) << ", " << ads_closed_ << " ads closed, " << ads_clicked_
       << " clicked" << std::endl;
  return 0;
}

}  // namespace app
