/*
 * Decides on the start scene's first frame whether to ask for ad consent or go straight to the
 * splash. A stored consent starts the splash, its sound and the timed routine at once; otherwise
 * the scene waits on the panels until Okbutton() stores consent and starts the same three. The
 * routine then tries the app-open ad and loads the main menu. The stored ConsentAd value is the
 * only thing carried over to later runs.
 */
#include "menus/AdsConsentFirstController.h"

#include "menus/WebAddresses.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/input/Cursor.h"
#include "platform/object/Checked.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AppServices.h"
#include "platform/services/Settings.h"
#include "platform/state/PreferenceStore.h"
#include "state/PrefKeys.h"

void AdsConsentFirstController::describe(engine::ClassBuilder<AdsConsentFirstController>& c) {
  c.field("consentad_untickpanel", &AdsConsentFirstController::consentad_untickpanel)
      .field("consenttad_tickpanel", &AdsConsentFirstController::consenttad_tickpanel)
      .field("UserSplash", &AdsConsentFirstController::UserSplash)
      .state("PrivacyLink", &AdsConsentFirstController::PrivacyLink)
      .state("mediation", &AdsConsentFirstController::mediation)
      .state("imagePath1", &AdsConsentFirstController::imagePath1)
      .state("imagePath2", &AdsConsentFirstController::imagePath2)
      .operation("Consent1Load", &AdsConsentFirstController::Consent1Load)
      .operation("On_tickbutton", &AdsConsentFirstController::On_tickbutton)
      .operation("On_Untickbutton", &AdsConsentFirstController::On_Untickbutton)
      .operation("Okbutton", &AdsConsentFirstController::Okbutton)
      .operation("On_withdraw", &AdsConsentFirstController::On_withdraw)
      .operation("On_consentokMainbutton", &AdsConsentFirstController::On_consentokMainbutton)
      .operation("PrivacyOpen", &AdsConsentFirstController::PrivacyOpen)
      .operation("MoreApps", &AdsConsentFirstController::MoreApps);
}

void AdsConsentFirstController::on_create() {
  PrivacyLink = WebAddresses::privacy_page(engine().settings());
}

// Frees and shows the pointer, which the consent panels need for their buttons, whatever state it
// was left in.
void AdsConsentFirstController::on_enable() {
  engine().cursor().set_lock_mode(engine::CursorLockMode::None);
  engine().cursor().set_visible(true);
}

void AdsConsentFirstController::on_first_frame() {
  // Any value other than 0 counts as consent; 0 is what On_withdraw() stores.
  if (engine().prefs().get_int(PrefKeys::ConsentAd) != 0) {
    engine::set_active(consentad_untickpanel, false);
    engine::set_active(UserSplash, true);
    start_splash_sound();
    start_routine(WaitForMainMenu());
  } else {
    Consent1Load();
  }
  engine().time().set_time_scale(1);
  // The routine reads this only after its first wait, so finding it after the start is in time.
  mediation = engine().find_single<MediationHandler>();
}

// A missing splash object or audio source is logged and nothing more, so the routine still reaches
// the main menu.
void AdsConsentFirstController::start_splash_sound() {
  engine::AudioSource* sound = UserSplash ? UserSplash->get_component<engine::AudioSource>() : nullptr;
  if (!sound) {
    engine().log().error(engine::field_label(*this, &UserSplash) + ": no audio source; the splash is silent");
    return;
  }
  sound->set_enabled(true);
}

// Leaves the consent panels alone and relies on how the scene sets them: unticked shown, ticked
// hidden.
void AdsConsentFirstController::Consent1Load() {
  engine::set_active(UserSplash, false);
}

// The tick exists only as which of the two panels is showing; On_Untickbutton() is the exact
// reverse.
void AdsConsentFirstController::On_tickbutton() {
  engine::set_active(consenttad_tickpanel, true);
  engine::set_active(consentad_untickpanel, false);
}

void AdsConsentFirstController::On_Untickbutton() {
  engine::set_active(consenttad_tickpanel, false);
  engine::set_active(consentad_untickpanel, true);
}

// Hides both panels, whichever was showing, and stores the consent before the wait starts, not
// when the menu loads.
void AdsConsentFirstController::Okbutton() {
  engine::set_active(UserSplash, true);
  engine::set_active(consentad_untickpanel, false);
  engine::set_active(consenttad_tickpanel, false);
  engine().prefs().set_int(PrefKeys::ConsentAd, 1);
  start_routine(WaitForMainMenu());
  start_splash_sound();
}

void AdsConsentFirstController::On_withdraw() {
  engine().prefs().set_int(PrefKeys::ConsentAd, 0);
}

// Unlike Okbutton(), it only stores the value: no splash and no routine, so the scene does not
// move on.
void AdsConsentFirstController::On_consentokMainbutton() {
  engine().prefs().set_int(PrefKeys::ConsentAd, 1);
}

void AdsConsentFirstController::PrivacyOpen() {
  engine().app().open_url(PrivacyLink);
}

// Reads the address when pressed, whereas the privacy address is read once in on_create().
void AdsConsentFirstController::MoreApps() {
  if (engine().app().internet_reachable())
    engine().app().open_url(WebAddresses::developer_page(engine().settings()));
}

// The ad needs a handler, a connection and a RemoveAds value other than 1. The handler is tested
// first because the lookup may have found none.
void AdsConsentFirstController::show_app_open() {
  if (mediation && engine().app().internet_reachable() && engine().prefs().get_int(PrefKeys::RemoveAds) != 1)
    mediation->ShowAppOpen();
}

// Loads the menu about 9.1 seconds after the start whether or not an ad was shown; nothing here
// waits for the ad to be closed.
engine::Routine AdsConsentFirstController::WaitForMainMenu() {
  co_await engine::wait_seconds(9);
  show_app_open();
  co_await engine::wait_seconds(0.1);
  engine().scenes().load(1);
}
