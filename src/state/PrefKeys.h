#pragma once
// Every key the game keeps in the preference store: one table, with what each
// value means. All values are 32-bit integers, always read with the default 0,
// so a first run starts with every key at 0. No key is ever deleted.
#include <string_view>

namespace PrefKeys {

/// Coin balance; grows by 100 at each mission completion; no limits.
inline constexpr std::string_view Coin = "Coin";
/// Index into the mission table; +1 per completed mission; reset to `levelno` while testing.
inline constexpr std::string_view MissionNumber = "MissionNumber";
/// Completed missions, used as the tutorial stage: 0, 1, 2 the three tutorial missions, 3+ none.
inline constexpr std::string_view Tutorial = "Tutorial";
/// 1 once the first mission is complete (never goes back); any other value means not complete.
inline constexpr std::string_view TutorialComplete = "TutorialComplete";
/// toolid of the last tool or spray picked: index into the hand tools and their working poses.
/// Not cleared by a throw; survives into the next run.
inline constexpr std::string_view Tool = "Tool";
/// Music switch shared by menu and gameplay: 0 on, any other value off.
inline constexpr std::string_view Music = "Music";
/// Vibration switch: 0 on, any other value off.
inline constexpr std::string_view Vibration = "Vibration";
/// Ad-free flag written after each remote-configuration fetch: 1 no ads, anything else ads allowed.
inline constexpr std::string_view RemoveAds = "RemoveAds";
/// 1 once the player accepted the first-launch consent screen; 0 before or after a withdrawal.
inline constexpr std::string_view ConsentAd = "ConsentAd";
/// Switch of the rewarded-ad countdown: 1 lets it run to a rewarded ad.
inline constexpr std::string_view Reward = "Reward";

}  // namespace PrefKeys
