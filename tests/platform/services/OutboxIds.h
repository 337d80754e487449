#pragma once
// The ids of outbox records, in order: what the outbox and delivery tests compare.
#include <string>
#include <vector>

#include "platform/services/Outbox.h"

namespace engine {

inline std::vector<std::string> ids_of(const std::vector<OutboxRecord>& records) {
  std::vector<std::string> ids;
  for (const OutboxRecord& r : records) ids.push_back(r.id);
  return ids;
}

}  // namespace engine
