#include "platform/services/OutboxAnalyticsClient.h"

namespace engine {

void OutboxAnalyticsClient::log_event(const std::string& name,
                                      const std::vector<AnalyticsParameter>& parameters) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const AnalyticsParameter& p : parameters) {
    nlohmann::ordered_json entry;
    entry["name"] = p.name;
    std::visit([&entry](const auto& v) { entry["value"] = v; }, p.value);
    list.push_back(std::move(entry));
  }
  nlohmann::ordered_json record;
  record["event"] = name;
  record["parameters"] = std::move(list);
  outbox_.append(record);
}

}  // namespace engine
