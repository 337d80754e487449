#pragma once
// The first-launch scene: on a first run (or after consent was withdrawn) the
// ad-consent panel until the player confirms; then, and straight away on every
// later run, the splash with its sound for 9 seconds, the app-open ad, and the
// main menu.
#include <cstdint>
#include <string>

#include "ads/MediationHandler.h"
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"
#include "platform/object/SceneObject.h"
#include "platform/time/Routine.h"

class AdsConsentFirstController : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<AdsConsentFirstController>& c);

  /// The consent panel unticked (authored visible) and ticked (authored hidden).
  engine::Ref<engine::SceneObject> consentad_untickpanel;
  engine::Ref<engine::SceneObject> consenttad_tickpanel;
  /// The splash; its audio source is authored disabled and starts when enabled.
  engine::Ref<engine::SceneObject> UserSplash;
  /// The privacy-policy address, taken from the deployment settings when the behaviour is created.
  std::string PrivacyLink;
  /// The ad controller, looked up on the first frame; empty when the scenes hold none.
  engine::Ref<MediationHandler> mediation;
  // Declared and used by no operation.
  static inline std::int32_t firstcount = 0;
  std::string imagePath1;
  std::string imagePath2;

  void on_create() override;
  void on_enable() override;
  void on_first_frame() override;

  /// Hides the splash (a first run).
  void Consent1Load();
  /// The tick box: shows the ticked panel, or the unticked one again. Nothing is stored.
  void On_tickbutton();
  void On_Untickbutton();
  /// Confirms: stores "ConsentAd" 1, shows the splash with its sound and starts the wait for the menu.
  void Okbutton();
  /// Stores "ConsentAd" 0: the consent panel shows again on the next start.
  void On_withdraw();
  /// Stores "ConsentAd" 1.
  void On_consentokMainbutton();
  /// Opens the privacy policy, online or not.
  void PrivacyOpen();
  /// Opens the maker's developer page when the device is online.
  void MoreApps();
  /// 9 s of splash, the app-open ad when it can show, 0.1 s, then the main menu (build index 1).
  engine::Routine WaitForMainMenu();

 private:
  void start_splash_sound();
  void show_app_open();
};
