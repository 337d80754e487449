#pragma once
// A line under a control that offers a rewarded ad, saying what came of a
// press: `no_ad` ("No ad right now") when no full-screen ad came up soon
// after it, and `thanks` once a rewarded ad was watched to the end. The offer
// itself and its reward stay the game's; this only tells the player, who
// would otherwise see nothing happen.
#include <cstdint>
#include <string>

#include "platform/object/Ref.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"

namespace engine {

class AdOfferNotice : public UiText {
 public:
  static void describe(ClassBuilder<AdOfferNotice>& c) {
    describe_text(c);
    c.field("button", &AdOfferNotice::button)
        .field("no_ad", &AdOfferNotice::no_ad)
        .field("thanks", &AdOfferNotice::thanks)
        .field("wait_seconds", &AdOfferNotice::wait_seconds)
        .field("show_seconds", &AdOfferNotice::show_seconds);
  }

  /// The control that offers the ad.
  Ref<UiButton> button;
  /// Said when a press brought no ad.
  std::string no_ad;
  /// Said after a rewarded ad was watched to the end.
  std::string thanks;
  /// Seconds of game time after a press within which an ad coming up counts as its answer.
  float wait_seconds = 0.5f;
  /// Seconds of game time that either line shows.
  float show_seconds = 3;

  void on_enable() override;
  void on_late_update() override;

 private:
  void say(const std::string& line);

  std::uint64_t presses_seen_ = 0;
  std::uint64_t shown_seen_ = 0;    // full-screen ads shown, as the network counts them
  std::uint64_t rewards_seen_ = 0;  // rewarded ads watched to the end
  double waiting_until_ = -1;       // a press waits for its ad until then
  double until_ = -1;               // the line shows until then
};

}  // namespace engine
