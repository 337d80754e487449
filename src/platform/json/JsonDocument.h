#pragma once
// A JSON document read for the scene loader: one pass over the text, values
// laid out in a few large blocks, no allocation per value. It takes exactly
// the texts the general JSON library takes (an optional UTF-8 byte order mark,
// strictly one value, strings of valid UTF-8 with their escapes, numbers that
// do not overflow a double) and gives the same values; the library also
// words the message for a text it refuses, so that messages name the line,
// column and fault as they always have.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonValue.h"

namespace engine {

class JsonDocument {
 public:
  JsonDocument();
  ~JsonDocument();
  JsonDocument(const JsonDocument&) = delete;
  JsonDocument& operator=(const JsonDocument&) = delete;
  JsonDocument(JsonDocument&&) noexcept;
  JsonDocument& operator=(JsonDocument&&) noexcept;

  /// Reads `text`; false with "bad JSON at line L, column C: what" in `error`. The text need not outlive it.
  bool parse(std::string_view text, std::string& error);
  /// The value read (null before a successful parse).
  const JsonValue& root() const { return root_; }

  /// An object made here of `object`'s members except those with the keys given, for as long as the
  /// document lives (`object` must live as long).
  const JsonValue& without(const JsonValue& object, std::initializer_list<std::string_view> keys);

 private:
  class Reader;
  /// Room for `bytes` in the document's blocks, aligned for any value.
  void* allocate(std::size_t bytes);

  JsonValue root_;
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::size_t block_used_ = 0;
  std::size_t block_size_ = 0;
};

}  // namespace engine
