#pragma once
// Names of an enumeration's values, for scene files and scripts:
//   BARBER_ENUM_NAMES(ToolUse, {"None", 0}, {"scissor", 1}, ...)
// at global scope after the enumeration. Scene data may give a value by name or number.
#include <string_view>

namespace engine {

struct EnumEntry {
  std::string_view name;
  int value;
};

template <class E>
struct EnumNames;

}  // namespace engine

#define BARBER_ENUM_NAMES(E, ...)                                   \
  template <>                                                       \
  struct engine::EnumNames<E> {                                     \
    static constexpr std::string_view name = #E;                    \
    static constexpr ::engine::EnumEntry entries[] = {__VA_ARGS__}; \
  }
