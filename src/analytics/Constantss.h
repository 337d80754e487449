#pragma once
// Shared flags with their start values, set when the class is first used. No
// code of the game reads or changes them.
#include <string>

class Constantss {
 public:
  static inline std::string adsRemoteConfigStatus = "1";
  static inline bool isGamePaused = false;
  static inline bool isAdPlaying = false;
  static inline bool showInterstitial = true;
  static inline bool ChangeMode = true;
};
