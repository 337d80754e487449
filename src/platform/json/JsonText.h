#pragma once
// JSON parsing of scene and prefab files that names the line and column of a
// fault instead of throwing.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

/// Parses JSON; on a fault returns false with "bad JSON at line L, column C: what" in `error`.
bool parse_json(const std::string& text, nlohmann::json& out, std::string& error);

}  // namespace engine
