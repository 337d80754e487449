/*
 * Runs the main menu from stored preferences and the operations its controls call. Enabling it
 * frees the cursor, publishes the instance through ins, and brings icons, music and coin text in
 * line with the store. The two switches write the store and then use the same helpers as that
 * first pass, so both paths end in the same display. Panel changes go through one helper that
 * shows one panel and hides the other two, and Play hands over to a Loadingscene.
 */
#include "menus/ShaveMenuManager.h"

#include <string>

#include "menus/Loadingscene.h"
#include "menus/WebAddresses.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/input/Cursor.h"
#include "platform/object/Checked.h"
#include "platform/services/AppServices.h"
#include "platform/services/Settings.h"
#include "platform/state/PreferenceStore.h"
#include "platform/ui/UiText.h"
#include "state/PrefKeys.h"

void ShaveMenuManager::describe(engine::ClassBuilder<ShaveMenuManager>& c) {
  c.field("CoinText", &ShaveMenuManager::CoinText)
      .field("MusicOn", &ShaveMenuManager::MusicOn)
      .field("MusicOff", &ShaveMenuManager::MusicOff)
      .field("VibrationOn", &ShaveMenuManager::VibrationOn)
      .field("VibrationOff", &ShaveMenuManager::VibrationOff)
      .field("MusicSource", &ShaveMenuManager::MusicSource)
      .field("MenuPanel", &ShaveMenuManager::MenuPanel)
      .field("SettingPanel", &ShaveMenuManager::SettingPanel)
      .field("Exitpanel", &ShaveMenuManager::Exitpanel)
      .field("LoadingScene", &ShaveMenuManager::LoadingScene)
      .field("LoadingInterstitial", &ShaveMenuManager::LoadingInterstitial)
      .operation("settingcheck", &ShaveMenuManager::settingcheck)
      .operation("UpdateEconomy", &ShaveMenuManager::UpdateEconomy)
      .operation("Setting", &ShaveMenuManager::Setting)
      .operation("Vibration", &ShaveMenuManager::Vibration)
      .operation("MenuOn", &ShaveMenuManager::MenuOn)
      .operation("SettingOnoff", &ShaveMenuManager::SettingOnoff)
      .operation("ExitOn", &ShaveMenuManager::ExitOn)
      .operation("ExitYes", &ShaveMenuManager::ExitYes)
      .operation("Play", &ShaveMenuManager::Play)
      .operation("AdCall", &ShaveMenuManager::AdCall)
      .operation("GameInstall", &ShaveMenuManager::GameInstall);
}

void ShaveMenuManager::on_enable() {
  engine().cursor().set_lock_mode(engine::CursorLockMode::None);
  engine().cursor().set_visible(true);
  ins = this;
  settingcheck();
  UpdateEconomy();
}

void ShaveMenuManager::on_disable() {
  // Another instance may have been enabled since and taken over ins; its registration must survive
  // this one being disabled.
  if (ins == this) ins = nullptr;
}

void ShaveMenuManager::apply_music(bool on) {
  // The icons follow the switch even when no MusicSource is assigned; only the sound is skipped
  // then.
  engine::set_active(MusicOn, on);
  engine::set_active(MusicOff, !on);
  if (!MusicSource) return;
  if (on)
    MusicSource->play();
  else
    MusicSource->stop();
}

void ShaveMenuManager::apply_vibration(bool on) {
  engine::set_active(VibrationOn, on);
  engine::set_active(VibrationOff, !on);
}

void ShaveMenuManager::settingcheck() {
  // In the store 0 means on for both switches, and any other number reads as off.
  apply_music(engine().prefs().get_int(PrefKeys::Music) == 0);
  const bool vibration = engine().prefs().get_int(PrefKeys::Vibration) == 0;
  apply_vibration(vibration);
  // Runs on each enable as well, so the menu vibrates once whenever it comes up with vibration on.
  if (vibration) engine().app().vibrate();
}

void ShaveMenuManager::UpdateEconomy() {
  if (CoinText) CoinText->text = std::to_string(engine().prefs().get_int(PrefKeys::Coin));
}

void ShaveMenuManager::Setting(int no) {
  // Other numbers are dropped before the store is touched, so a bad argument changes neither the
  // preference nor the music.
  if (no != 0 && no != 1) return;
  engine().prefs().set_int(PrefKeys::Music, no);
  apply_music(no == 0);
}

void ShaveMenuManager::Vibration(int vib) {
  if (vib != 0 && vib != 1) return;
  engine().prefs().set_int(PrefKeys::Vibration, vib);
  apply_vibration(vib == 0);
  if (vib == 0) engine().app().vibrate();
}

void ShaveMenuManager::show_panel(const ObjectRef& shown) {
  // Panels are matched by the address of the member, not by the object it refers to. The argument
  // must therefore be one of these three members itself; a copy would match none and hide them
  // all.
  for (const ObjectRef* panel : {&MenuPanel, &SettingPanel, &Exitpanel})
    engine::set_active(*panel, panel == &shown);
}

void ShaveMenuManager::MenuOn() {
  show_panel(MenuPanel);
}

void ShaveMenuManager::SettingOnoff(int status) {
  if (status == 0)
    show_panel(SettingPanel);
  else if (status == 1)
    MenuOn();
}

void ShaveMenuManager::ExitOn(int status) {
  if (status == 0) {
    show_panel(Exitpanel);
    AdCall();
  } else if (status == 1) {
    MenuOn();
  }
}

void ShaveMenuManager::ExitYes() {
  engine().quit();
}

void ShaveMenuManager::Play() {
  Loadingscene* loading = LoadingScene ? LoadingScene->get_component<Loadingscene>() : nullptr;
  if (!loading) {
    engine().log().error(engine::field_label(*this, &LoadingScene) +
                         ": no loading screen with a Loadingscene");
    return;
  }
  // Loadingscene reads its flags in on_enable, so the flag has to be set before the object is
  // activated. Its mainmenu and chapter flags must be off, since either would win over gameplay.
  loading->gameplay = true;
  LoadingScene->set_active(true);
}

void ShaveMenuManager::AdCall() {
  // Only a stored 1 suppresses the interstitial; any other value lets it show.
  if (engine().prefs().get_int(PrefKeys::RemoveAds) != 1) engine::set_active(LoadingInterstitial, true);
}

void ShaveMenuManager::GameInstall(int game) {
  // The range matches the three entries of WebAddresses::kStorePages; a new page needs both this
  // limit and kStorePageCount raised.
  if (game < 0 || game > 2) return;
  const std::string address = WebAddresses::store_page(engine().settings(), game);
  if (address.empty()) {
    engine().log().error("ShaveMenuManager.GameInstall(" + std::to_string(game) +
                         "): no store page in the settings");
    return;
  }
  engine().app().open_url(address);
}
