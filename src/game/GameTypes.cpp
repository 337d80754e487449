/*
 * Makes the game's own classes known to the engine by name. The engine's types are registered
 * first, then each game class is paired with a string, in a block that runs once per process
 * however often the function is called.
 */
#include "game/GameTypes.h"

#include <mutex>

#include "ads/BannerAdz.h"
#include "ads/InterstitialMatching.h"
#include "ads/LoadInterstitial.h"
#include "ads/MediationHandler.h"
#include "ads/RewardedLoadingAds.h"
#include "ads/RewardedVideoAdz.h"
#include "ads/ShowMediumRectangle.h"
#include "ads/Show_Admob_InterstitialAd.h"
#include "analytics/FirebaseEventHandler.h"
#include "analytics/FirebaseHandler.h"
#include "analytics/RemoteConfigurationSetting.h"
#include "gameplay/BodyColor.h"
#include "gameplay/ClientSystem.h"
#include "gameplay/Customer.h"
#include "gameplay/MissionManager.h"
#include "gameplay/MouseClick.h"
#include "gameplay/RayCastSystem.h"
#include "gameplay/ShaveSystem.h"
#include "gameplay/SoundSystem.h"
#include "gameplay/ToolID.h"
#include "gameplay/ToolTrigerSystem.h"
#include "gameplay/handanimations.h"
#include "gameplay/offme.h"
#include "menus/AdsConsentFirstController.h"
#include "menus/Loadingscene.h"
#include "menus/ShaveMenuManager.h"
#include "platform/engine/EngineTypes.h"
#include "platform/object/ClassBuilder.h"

// May be called repeatedly and from several threads as far as the game's classes go. The engine's
// registration stands outside the once-only block, so it is called every time.
void register_game_types() {
  engine::register_engine_types();
  static std::once_flag once;
  // Concurrent callers wait here until the first has finished, so none returns with the list half
  // registered. If a registration throws, the flag stays unset and the next call starts again from
  // the first class.
  std::call_once(once, [] {
    // The string is separate from the C++ type: renaming a class does not change the name it is
    // registered under, and the compiler does not notice when the two differ. A new class needs
    // its header above and a line here.
    engine::register_class<Customer>("Customer");
    engine::register_class<MissionManager>("MissionManager");
    engine::register_class<ToolID>("ToolID");
    engine::register_class<MouseClick>("MouseClick");
    engine::register_class<SoundSystem>("SoundSystem");
    engine::register_class<offme>("offme");
    engine::register_class<ClientSystem>("ClientSystem");
    engine::register_class<RayCastSystem>("RayCastSystem");
    engine::register_class<BodyColor>("BodyColor");
    engine::register_class<ShaveSystem>("ShaveSystem");
    engine::register_class<ToolTrigerSystem>("ToolTrigerSystem");
    engine::register_class<handanimations>("handanimations");
    engine::register_class<ShaveMenuManager>("ShaveMenuManager");
    engine::register_class<AdsConsentFirstController>("AdsConsentFirstController");
    engine::register_class<Loadingscene>("Loadingscene");
    engine::register_class<FirebaseHandler>("FirebaseHandler");
    engine::register_class<RemoteConfigurationSetting>("RemoteConfigurationSetting");
    engine::register_class<FirebaseEventHandler>("FirebaseEventHandler");
    engine::register_class<MediationHandler>("MediationHandler");
    engine::register_class<LoadInterstitial>("LoadInterstitial");
    engine::register_class<InterstitialMatching>("InterstitialMatching");
    engine::register_class<Show_Admob_InterstitialAd>("Show_Admob_InterstitialAd");
    engine::register_class<RewardedLoadingAds>("RewardedLoadingAds");
    engine::register_class<RewardedVideoAdz>("RewardedVideoAdz");
    engine::register_class<BannerAdz>("BannerAdz");
    engine::register_class<ShowMediumRectangle>("ShowMediumRectangle");
  });
}
