#pragma once
// Reading scene and prefab files: whole files as text, and JSON parsing that
// names the line and column of a fault instead of throwing.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

/// Reads a whole regular file; false when it cannot be read.
bool read_text_file(const std::filesystem::path& file, std::string& text);

/// Parses JSON; on a fault returns false with "bad JSON at line L, column C: what" in `error`.
bool parse_json(const std::string& text, nlohmann::json& out, std::string& error);

}  // namespace engine
