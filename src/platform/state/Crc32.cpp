/*
 * Computes the checksum one byte at a time through a table built at compile time.
 */
#include "platform/state/Crc32.h"

#include <array>

namespace engine {

namespace {
constexpr std::array<std::uint32_t, 256> make_table() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kTable = make_table();
}  // namespace

std::uint32_t crc32(std::string_view bytes, std::uint32_t previous) {
  // Undoes the previous call's final inversion, so that crc32(b, crc32(a)) equals the checksum of
  // a and b joined.
  std::uint32_t c = ~previous;
  for (char ch : bytes) c = kTable[(c ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (c >> 8);
  return ~c;
}

}  // namespace engine
