#pragma once
// What every placement tests before it calls the ad controller.
#include "platform/engine/Engine.h"
#include "platform/services/AppServices.h"
#include "platform/state/PreferenceStore.h"
#include "state/PrefKeys.h"

namespace placement {

/// The engine reports a way out to the internet (mobile data or a local network).
inline bool reachable(engine::Engine& e) {
  return e.app().internet_reachable();
}

/// The ad-free flag "RemoveAds" is 1.
inline bool ad_free(engine::Engine& e) {
  return e.prefs().get_int(PrefKeys::RemoveAds) == 1;
}

}  // namespace placement
