#include "gameplay/MissionManager.h"

#include <limits>

#include "gameplay/ClientSystem.h"
#include "gameplay/ShaveSystem.h"
#include "menus/Loadingscene.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Checked.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiAnimation.h"
#include "platform/ui/UiText.h"
#include "state/PrefKeys.h"

void MissionManager::describe(engine::ClassBuilder<MissionManager>& c) {
  c.state("shaveSystem", &MissionManager::shaveSystem)
      .state("clientSystem", &MissionManager::clientSystem)
      .field("Testing", &MissionManager::Testing)
      .field("levelno", &MissionManager::levelno)
      .field("mission", &MissionManager::mission)
      .field("ObjectivePanel", &MissionManager::ObjectivePanel)
      .field("MissoinText", &MissionManager::MissoinText)
      .state("currentobject", &MissionManager::currentobject)
      .field("typingspeed", &MissionManager::typingspeed)
      .field("typingsound", &MissionManager::typingsound)
      .field("CompleteParticles", &MissionManager::CompleteParticles)
      .field("CoinParticle", &MissionManager::CoinParticle)
      .field("HappyEmoji", &MissionManager::HappyEmoji)
      .field("AngryEmoji", &MissionManager::AngryEmoji)
      .field("CryEmoji", &MissionManager::CryEmoji)
      .field("ThinkEmoji", &MissionManager::ThinkEmoji)
      .field("CompletePanel", &MissionManager::CompletePanel)
      .field("bodymaterial", &MissionManager::bodymaterial)
      .field("LevelOnTutorial", &MissionManager::LevelOnTutorial)
      .field("LeveltwoTutorial", &MissionManager::LeveltwoTutorial)
      .field("LevelthreeTutorial", &MissionManager::LevelthreeTutorial)
      .operation("Objective", &MissionManager::Objective)
      .operation("Objectiveok", &MissionManager::Objectiveok)
      .operation("CompleteFun", &MissionManager::CompleteFun)
      .operation("Next", &MissionManager::Next);
}

BARBER_REGISTER(MissionManager);

namespace {

std::u16string to_utf16(const std::string& s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = 0xFFFD;
    std::size_t n = 1;
    if (c < 0x80)
      cp = c;
    else if ((c >> 5) == 0x6)
      n = 2, cp = c & 0x1F;
    else if ((c >> 4) == 0xE)
      n = 3, cp = c & 0x0F;
    else if ((c >> 3) == 0x1E)
      n = 4, cp = c & 0x07;
    if (n > 1) {
      if (i + n > s.size()) {
        cp = 0xFFFD;
        n = 1;
      } else {
        for (std::size_t k = 1; k < n; ++k) {
          const unsigned char cc = static_cast<unsigned char>(s[i + k]);
          if ((cc >> 6) != 0x2) {
            cp = 0xFFFD;
            n = k;
            break;
          }
          cp = (cp << 6) | (cc & 0x3F);
        }
      }
    }
    i += n;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The first `units` 16-bit units as UTF-8; half of a surrogate pair shows as the replacement character.
std::string utf16_prefix(const std::u16string& s, std::size_t units) {
  std::string out;
  for (std::size_t i = 0; i < units && i < s.size(); ++i) {
    const char16_t u = s[i];
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
        s[i + 1] < 0xE000) {
      append_utf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (s[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u < 0xE000) {
      append_utf8(out, 0xFFFD);
    } else {
      append_utf8(out, u);
    }
  }
  return out;
}

// Adds one to a stored counter; a counter at the top of the 32-bit range stays there instead of wrapping.
void increment(engine::PreferenceStore& prefs, std::string_view key) {
  const std::int32_t v = prefs.get_int(key);
  if (v < std::numeric_limits<std::int32_t>::max()) prefs.set_int(key, v + 1);
}

}  // namespace

void MissionManager::on_enable() {
  shaveSystem = engine().find_single<ShaveSystem>();
  clientSystem = engine().find_single<ClientSystem>();
  if (Testing) engine().prefs().set_int(PrefKeys::MissionNumber, levelno);
}

const Mission* MissionManager::objective_entry() {
  const bool complete = engine().prefs().get_int(PrefKeys::TutorialComplete) == 1;
  const std::int64_t index = complete ? 0 : engine().prefs().get_int(PrefKeys::MissionNumber);
  return engine::checked(*this, &MissionManager::mission, index, engine().log());
}

// Each call starts its own typing routine, and OK does not stop one: a second seating while the first
// objective types makes two routines write the text until each reaches the end. Both are intended.
void MissionManager::Objective() {
  engine::set_active(ObjectivePanel, true);
  if (const Mission* entry = objective_entry())
    if (MissoinText) MissoinText->text = entry->MissionObjective;
  start_routine(ShowText());
}

engine::Routine MissionManager::ShowText() {
  const bool complete = engine().prefs().get_int(PrefKeys::TutorialComplete) == 1;
  for (std::size_t i = 0;; ++i) {
    // While the tutorial runs, the entry is looked up again at every step, as "MissionNumber" may change.
    const Mission* entry =
        complete ? engine::checked(*this, &MissionManager::mission, 0, engine().log()) : objective_entry();
    if (!entry) break;
    const std::u16string source = to_utf16(entry->MissionObjective);
    if (i >= source.size()) break;
    currentobject = utf16_prefix(source, i + 1);
    if (MissoinText) MissoinText->text = currentobject;
    if (typingsound) typingsound->play();
    co_await engine::wait_seconds(typingspeed);
  }
  if (typingsound) typingsound->stop();
}

void MissionManager::Objectiveok() {
  if (engine().prefs().get_int(PrefKeys::Tutorial) == 0) {
    for (Prompt p : {Prompt::LookAtStand, Prompt::LookAtScissors, Prompt::PressPick}) show_prompt(p, true);
    if (engine::SceneObject* guide = prompt_object(Prompt::PressPick)) {
      if (auto* anim = guide->get_component<engine::AnimationController>())
        anim->set_enabled(true);
      else
        engine().log().error(label_of(Prompt::PressPick) + ": no animation controller to switch on");
    }
  }
  if (shaveSystem && shaveSystem->Frame) {
    if (auto* animation = shaveSystem->Frame->get_component<engine::UiAnimation>())
      animation->set_enabled(true);
    else
      engine().log().error(engine::field_label(*shaveSystem, &shaveSystem->Frame) +
                           ": no UI animation to switch on");
  }
  engine::set_active(ObjectivePanel, false);
}

void MissionManager::CompleteFun() {
  engine::PreferenceStore& prefs = engine().prefs();
  if (shaveSystem) shaveSystem->UpdateEconomy(100);
  increment(prefs, PrefKeys::MissionNumber);
  increment(prefs, PrefKeys::Tutorial);  // counts on past the tutorial: stage 3 and up means none
  if (prefs.get_int(PrefKeys::Tutorial) >= 1) prefs.set_int(PrefKeys::TutorialComplete, 1);
  engine::set_active(CompletePanel, true);
}

namespace {
constexpr bool prompts_in_order() {
  for (std::size_t i = 0; i < std::size(MissionManager::kPrompts); ++i)
    if (static_cast<std::size_t>(MissionManager::kPrompts[i].prompt) != i) return false;
  return std::size(MissionManager::kPrompts) ==
         static_cast<std::size_t>(MissionManager::Prompt::ThirdMissionTip) + 1;
}
static_assert(prompts_in_order(), "kPrompts has one row per Prompt, in the order of Prompt");
}  // namespace

const MissionManager::PromptEntry& MissionManager::entry_of(Prompt prompt) {
  return kPrompts[static_cast<std::size_t>(prompt)];
}

std::string MissionManager::label_of(Prompt prompt) {
  const PromptEntry& e = entry_of(prompt);
  return engine::field_label(*this, &(this->*e.array)) + "[" + std::to_string(e.index) + "]";
}

engine::SceneObject* MissionManager::prompt_object(Prompt prompt) {
  const PromptEntry& e = entry_of(prompt);
  return engine::checked_ref(*this, e.array, e.index, engine().log());
}

void MissionManager::show_prompt(Prompt prompt, bool shown) {
  if (engine().prefs().get_int(PrefKeys::Tutorial) != entry_of(prompt).stage) return;
  if (engine::SceneObject* o = prompt_object(prompt)) o->set_active(shown);
}

void MissionManager::Next() {
  engine::SceneObject* screen = shaveSystem ? shaveSystem->SceneLoading.get() : nullptr;
  Loadingscene* loading = screen ? screen->get_component<Loadingscene>() : nullptr;
  if (!loading) {
    engine().log().error("ShaveSystem.SceneLoading: no loading screen with a Loadingscene");
    return;
  }
  loading->gameplay = true;
  screen->set_active(true);
}
