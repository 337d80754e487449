#pragma once
// Values from outside (a file, a server, a script, a setting) written into a
// log line. Such a value may hold a newline that would start a forged line,
// a terminal escape sequence or a NUL; the log itself writes its texts as
// they are, since the game's own lines are fixed texts that scripts wait on,
// so each outside value is made printable where it is formatted in.
#include <string>
#include <string_view>

namespace engine {

/// `value` with every control character escaped: "\n", "\r", "\t", "\xHH" for NUL, the other C0
/// characters, DEL and bytes that are not UTF-8, and "\u00HH" for the C1 controls (U+0080 to U+009F).
/// Everything else is kept, other UTF-8 text and backslashes included (so that a value already quoted
/// as JSON reads the same).
std::string printable(std::string_view value);

}  // namespace engine
