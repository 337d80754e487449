#pragma once
// UTF-8, in which every text of the engine is kept, to and from UTF-16 code
// units, in which text is counted where it is revealed a unit at a time (an
// objective typed out), and the code points drawn. Malformed input never stops
// a reading: each maximal part of a broken sequence shows as one U+FFFD, the
// replacement character, as the Unicode standard and browsers read it. Names
// the analytics service takes are limited in characters, which are counted here too.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// The code point that starts at byte `at` (less than the text's size) of UTF-8 text, moving `at` past it.
char32_t next_code_point(std::string_view utf8, std::size_t& at);
/// UTF-16 units of UTF-8 text, code point by code point as next_code_point reads them.
std::u16string utf8_to_utf16(std::string_view utf8);
/// Characters (code points) of UTF-8 text, as utf8_to_utf16 reads them: each U+FFFD it would give is one.
std::size_t utf8_characters(std::string_view utf8);
/// UTF-8 of UTF-16 units; half of a surrogate pair on its own gives U+FFFD.
std::string utf16_to_utf8(std::u16string_view units);

}  // namespace engine
