#pragma once
// The main menu: the coin total, the menu music, the music and vibration
// switches (both remembered), the main, settings and exit panels, Play through
// the loading screen, quitting, and the store pages of the maker's other games.
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"
#include "platform/object/SceneObject.h"

namespace engine {
class AudioSource;
class UiText;
}  // namespace engine

class ShaveMenuManager : public engine::Component {
 public:
  using ObjectRef = engine::Ref<engine::SceneObject>;
  static void describe(engine::ClassBuilder<ShaveMenuManager>& c);

  /// Set to this behaviour when it is enabled.
  static inline ShaveMenuManager* ins = nullptr;

  engine::Ref<engine::UiText> CoinText;
  /// Shown while music is on, and while it is off.
  ObjectRef MusicOn;
  ObjectRef MusicOff;
  /// Shown while vibration is on, and while it is off.
  ObjectRef VibrationOn;
  ObjectRef VibrationOff;
  engine::Ref<engine::AudioSource> MusicSource;
  ObjectRef MenuPanel;
  ObjectRef SettingPanel;
  ObjectRef Exitpanel;
  /// The loading screen; carries a Loadingscene.
  ObjectRef LoadingScene;
  /// An interstitial placement: activating it shows one interstitial.
  ObjectRef LoadingInterstitial;

  void on_enable() override;
  void on_disable() override;

  /// Applies the stored music and vibration switches to the icons and the music.
  void settingcheck();
  /// Shows the stored coin total.
  void UpdateEconomy();
  /// 1 music off, 0 music on; stored and applied.
  void Setting(int no);
  /// 1 vibration off, 0 vibration on (with one vibration as feedback); stored and applied.
  void Vibration(int vib);
  /// Shows the main panel only.
  void MenuOn();
  /// 0 opens the settings panel, 1 goes back to the main panel.
  void SettingOnoff(int status);
  /// 0 opens the exit confirmation (and offers an interstitial), 1 goes back to the main panel.
  void ExitOn(int status);
  /// Quits the app.
  void ExitYes();
  /// Starts the gameplay scene through the loading screen; shows no ad.
  void Play();
  /// Offers an interstitial unless the game is ad-free.
  void AdCall();
  /// Opens the store page 0 or 1, or the developer page (2).
  void GameInstall(int game);

 private:
  void apply_music(bool on);
  void apply_vibration(bool on);
  void show_panel(const ObjectRef& shown);
};
