#pragma once
// What one round of the kill test's child writes, shared by the child and the
// test that checks it: a counter plus keys derived from it, so that a file
// mixing two commits, or holding a part of one, is told from a whole one.
#include <cstdint>
#include <string>

#include "platform/state/PreferenceStore.h"

namespace engine::commit_loop {

inline constexpr int kDerivedKeys = 64;
inline constexpr const char* kCounter = "counter";

// Awkward on purpose: quotes, '=', a newline and non-ASCII text must all survive.
inline std::string derived_key(int i) {
  return "chair \"" + std::to_string(i) + "\"=\nrasoir-\xC3\xA9";
}

inline void store_round(PreferenceStore& store, std::int32_t value) {
  store.set_int(kCounter, value);
  for (int i = 0; i < kDerivedKeys; ++i) store.set_int(derived_key(i), value * 3 + i);
}

/// Empty when the store holds exactly one whole round; otherwise the first inconsistency.
inline std::string check_round(const PreferenceStore& store) {
  if (!store.has_key(kCounter)) return "no counter";
  const std::int32_t value = store.get_int(kCounter);
  if (store.values().size() != kDerivedKeys + 1)
    return "holds " + std::to_string(store.values().size()) + " keys";
  for (int i = 0; i < kDerivedKeys; ++i)
    if (store.get_int(derived_key(i), -1) != value * 3 + i)
      return "key " + std::to_string(i) + " is not from the round of counter " + std::to_string(value);
  return {};
}

}  // namespace engine::commit_loop
