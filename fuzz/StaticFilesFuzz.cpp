// A request for the page's files in: its path (the first line) and its Accept-Encoding (the rest). The name
// served is a plain name of the served folder or nothing; the encoding is one the server has a copy for.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "devserver/StaticFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = text.find('\n');
  const std::string_view path = text.substr(0, newline);
  const std::string_view accept =
      newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
  if (const auto name = devserver::StaticFiles::file_name(path)) {
    if (name->empty() || name->front() == '.' || name->find('/') != std::string::npos ||
        name->find('\\') != std::string::npos || name->ends_with(".gz") || name->ends_with(".br"))
      __builtin_trap();
    (void)devserver::StaticFiles::cache_control(*name);
  }
  for (const bool br : {false, true})
    for (const bool gzip : {false, true}) {
      const std::string picked = devserver::StaticFiles::pick_encoding(accept, br, gzip);
      if (!(picked.empty() || (picked == "br" && br) || (picked == "gzip" && gzip))) __builtin_trap();
    }
  return 0;
}
