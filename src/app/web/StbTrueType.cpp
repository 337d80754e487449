// The font rasteriser's code for the browser build. On the desktop it comes
// with Debian's libstb; here it is compiled from the same package's header.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
