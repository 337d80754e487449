#include "platform/ui/AdOfferNotice.h"

#include "platform/object/World.h"
#include "platform/services/Services.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/time/GameTime.h"

namespace engine {

void AdOfferNotice::on_enable() {
  UiText::on_enable();
  // What happened before this scene (a reward earned in another) is not this scene's to tell.
  const SimulatedAdNetwork& ads = world().services().ad_network();
  presses_seen_ = button ? button->presses() : 0;
  shown_seen_ = ads.fullscreen_shown();
  rewards_seen_ = ads.rewards_earned();
  waiting_until_ = -1;
  until_ = -1;
  text.clear();
}

void AdOfferNotice::say(const std::string& line) {
  text = line;
  until_ = world().time().time() + show_seconds;
}

void AdOfferNotice::on_late_update() {
  const SimulatedAdNetwork& ads = world().services().ad_network();
  const double now = world().time().time();
  if (const UiButton* b = button.get(); b && b->presses() != presses_seen_) {
    presses_seen_ = b->presses();
    waiting_until_ = now + wait_seconds;
  }
  // After the press, as the ad may come up in the frame of the press itself.
  if (ads.fullscreen_shown() != shown_seen_) {
    shown_seen_ = ads.fullscreen_shown();
    waiting_until_ = -1;  // the press has its ad
  }
  if (ads.rewards_earned() != rewards_seen_) {
    rewards_seen_ = ads.rewards_earned();
    say(thanks);
  }
  if (waiting_until_ >= 0 && now >= waiting_until_) {
    waiting_until_ = -1;
    say(no_ad);
  }
  if (!text.empty() && now >= until_) text.clear();
}

}  // namespace engine
