#pragma once
// CRC-32 (the reflected 0xEDB88320 polynomial used by zip and PNG), so that a
// saved file can prove its body is exactly what was written.
#include <cstdint>
#include <string_view>

namespace engine {

/// The checksum of `bytes`; feed `previous` to continue over several pieces.
std::uint32_t crc32(std::string_view bytes, std::uint32_t previous = 0);

}  // namespace engine
