/*
 * Converts text between UTF-8 and UTF-16 and counts its characters. Both functions that take whole
 * UTF-8 texts step through next_code_point, so they agree on how many characters malformed bytes
 * make. The way back joins surrogate pairs and writes through append_utf8. Broken input becomes
 * U+FFFD, so converting it there and back does not restore the original bytes.
 */
#include "platform/ui/TextEncoding.h"

namespace engine {

namespace {

// Takes the shortest form that holds `cp`: U+20AC needs three bytes and gives E2 82 AC. It does
// not check for surrogates or values past U+10FFFF; the caller must not pass them.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

// Takes at least the lead byte on every call, which is what lets the loops below end on malformed
// text.
char32_t next_code_point(std::string_view s, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(s[at++]);
  if (lead < 0x80) return lead;
  // The lead byte bounds the first continuation byte, which shuts out overlong forms, surrogates and
  // anything past U+10FFFF; every later one is 80..BF.
  char32_t cp = 0;
  int needed = 0;
  unsigned char lower = 0x80, upper = 0xBF;
  // C0 and C1 are left out because they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2, cp = lead & 0x0F;
    // E0 A0 80 is U+0800, the first code point that needs three bytes.
    if (lead == 0xE0) lower = 0xA0;
    // ED A0 would begin the surrogates at U+D800.
    if (lead == 0xED) upper = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3, cp = lead & 0x07;
    if (lead == 0xF0) lower = 0x90;
    if (lead == 0xF4) upper = 0x8F;
  } else {
    return 0xFFFD;
  }
  for (; needed > 0; --needed) {
    // A byte that cannot continue the sequence is not taken: it starts what comes next.
    if (at == s.size()) return 0xFFFD;
    const auto c = static_cast<unsigned char>(s[at]);
    if (c < lower || c > upper) return 0xFFFD;
    // The narrowed bounds hold for the first continuation byte only.
    lower = 0x80, upper = 0xBF;
    cp = (cp << 6) | (c & 0x3F);
    ++at;
  }
  return cp;
}

std::u16string utf8_to_utf16(std::string_view s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = next_code_point(s, i);
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, whose upper ten bits give D83D and lower ten DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::size_t utf8_characters(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); ++count) next_code_point(s, i);
  return count;
}

std::string utf16_to_utf8(std::u16string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char16_t u = s[i];
    // The length is tested before the next unit is read, so a high surrogate at the very end falls
    // through to the replacement below.
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      append_utf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (s[i + 1] - 0xDC00));
      // The low half was used with the high one; without this step it would also be written as
      // U+FFFD.
      ++i;
    } else if (u >= 0xD800 && u < 0xE000) {
      append_utf8(out, 0xFFFD);
    } else {
      append_utf8(out, u);
    }
  }
  return out;
}

}  // namespace engine
