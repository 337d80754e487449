#pragma once
// An enumeration that scene files and scripts name, declared once with its names:
//   BARBER_ENUM(ToolUse, None, scissor, razor, ...)              the names are the identifiers
//   BARBER_ENUM_NAMED(RenderShape, (Box, "box"), (Sphere, "sphere"), ...)
//   BARBER_MEMBER_ENUM_NAMED(Kind, (Pulse, "pulse"), ...)        inside the class that owns it
// The values count from 0 in the order written; scene data may give a value by name or number.
// The enumeration's name in messages and listings is its full name as the compiler spells it
// ("engine::UiAnimation::Kind").
#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

/// One value of an enumeration and the name scene data gives it.
struct EnumEntry {
  std::string_view name;
  int value;
};

// g++ leaves out of a function's name the namespace the function itself is in, so this one is in a
// namespace of its own that no type shares.
namespace spelling {

/// The full name of a type, read from the compiler's own name of this function.
template <class T>
constexpr std::string_view type_name() {
  // g++: "... type_name() [with T = engine::UiAnimation::Kind; std::string_view = ...]";
  // clang: "... type_name() [T = engine::UiAnimation::Kind]".
  const std::string_view signature = __PRETTY_FUNCTION__;
  const std::size_t from = signature.find("T = ") + 4;
  return signature.substr(from, signature.find_first_of(";]", from) - from);
}

}  // namespace spelling

/// The names of an enumeration declared with one of the macros below, found beside it by
/// argument-dependent lookup.
template <class E>
struct EnumNames {
  static constexpr std::string_view name = spelling::type_name<E>();
  static constexpr auto entries = barber_enum_entries(E{});
};

}  // namespace engine

// Each argument after the first through `macro(first, argument)`, by rescanning: up to 40 of them, one
// more level of BARBER_PP_EXPAND for more.
#define BARBER_PP_PARENS ()
#define BARBER_PP_EXPAND(...) BARBER_PP_EXPAND3(BARBER_PP_EXPAND3(BARBER_PP_EXPAND3(__VA_ARGS__)))
#define BARBER_PP_EXPAND3(...) BARBER_PP_EXPAND2(BARBER_PP_EXPAND2(BARBER_PP_EXPAND2(__VA_ARGS__)))
#define BARBER_PP_EXPAND2(...) BARBER_PP_EXPAND1(BARBER_PP_EXPAND1(BARBER_PP_EXPAND1(__VA_ARGS__)))
#define BARBER_PP_EXPAND1(...) __VA_ARGS__
#define BARBER_PP_FOR_EACH(macro, first, ...) \
  __VA_OPT__(BARBER_PP_EXPAND(BARBER_PP_FOR_EACH_STEP(macro, first, __VA_ARGS__)))
#define BARBER_PP_FOR_EACH_STEP(macro, first, argument, ...) \
  macro(first, argument) __VA_OPT__(BARBER_PP_FOR_EACH_AGAIN BARBER_PP_PARENS(macro, first, __VA_ARGS__))
#define BARBER_PP_FOR_EACH_AGAIN() BARBER_PP_FOR_EACH_STEP

#define BARBER_ENUM_ID(E, id) id,
#define BARBER_ENUM_ID_ENTRY(E, id) ::engine::EnumEntry{#id, static_cast<int>(E::id)},
#define BARBER_ENUM_PAIR_ID(E, pair) BARBER_ENUM_FIRST pair,
#define BARBER_ENUM_PAIR_ENTRY(E, pair) \
  ::engine::EnumEntry{BARBER_ENUM_SECOND pair, static_cast<int>(E::BARBER_ENUM_FIRST pair)},
#define BARBER_ENUM_FIRST(id, name) id
#define BARBER_ENUM_SECOND(id, name) name

#define BARBER_ENUM_DECLARE(scope, E, id_macro, entry_macro, ...)               \
  enum class E : std::int32_t { BARBER_PP_FOR_EACH(id_macro, E, __VA_ARGS__) }; \
  scope constexpr auto barber_enum_entries(E) {                                 \
    return std::array{BARBER_PP_FOR_EACH(entry_macro, E, __VA_ARGS__)};         \
  }

/// An enumeration named by its identifiers, at namespace scope.
#define BARBER_ENUM(E, ...) BARBER_ENUM_DECLARE(, E, BARBER_ENUM_ID, BARBER_ENUM_ID_ENTRY, __VA_ARGS__)
/// An enumeration whose values scene data names otherwise, as (identifier, "name") pairs, at namespace scope.
#define BARBER_ENUM_NAMED(E, ...) \
  BARBER_ENUM_DECLARE(, E, BARBER_ENUM_PAIR_ID, BARBER_ENUM_PAIR_ENTRY, __VA_ARGS__)
/// BARBER_ENUM_NAMED for an enumeration declared inside a class.
#define BARBER_MEMBER_ENUM_NAMED(E, ...) \
  BARBER_ENUM_DECLARE(friend, E, BARBER_ENUM_PAIR_ID, BARBER_ENUM_PAIR_ENTRY, __VA_ARGS__)
