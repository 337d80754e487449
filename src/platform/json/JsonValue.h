#pragma once
// A read-only value of a parsed JSON document (JsonDocument owns the memory).
// It keeps the distinctions scene data relies on: integers written without a
// sign are unsigned, with a minus sign signed, anything with a fraction or an
// exponent (or too large for 64 bits) a float; an object's members come in
// key order (byte by byte), one per key, the last one written winning.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

class JsonValue {
 public:
  enum class Type : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };
  struct Member;

  JsonValue() = default;

  Type type() const { return type_; }
  bool is_null() const { return type_ == Type::Null; }
  bool is_boolean() const { return type_ == Type::Boolean; }
  bool is_number() const { return type_ == Type::Integer || type_ == Type::Unsigned || type_ == Type::Float; }
  bool is_number_integer() const { return type_ == Type::Integer || type_ == Type::Unsigned; }
  bool is_number_unsigned() const { return type_ == Type::Unsigned; }
  bool is_string() const { return type_ == Type::String; }
  bool is_array() const { return type_ == Type::Array; }
  bool is_object() const { return type_ == Type::Object; }

  bool get_bool() const { return type_ == Type::Boolean && boolean_; }
  /// Any number, converted as a C++ cast would; 0 for anything else.
  std::int64_t get_int64() const;
  std::uint64_t get_uint64() const;
  double get_double() const;
  /// The decoded text of a string; empty for anything else.
  std::string_view string() const {
    return type_ == Type::String ? std::string_view(text_, size_) : std::string_view();
  }

  /// Elements of an array, members of an object; none for anything else.
  std::size_t size() const { return is_array() || is_object() ? size_ : 0; }
  std::span<const JsonValue> elements() const {
    return is_array() ? std::span<const JsonValue>(elements_, size_) : std::span<const JsonValue>();
  }
  std::span<const Member> members() const;
  /// An array's element (the index must be below size()).
  const JsonValue& operator[](std::size_t i) const { return elements_[i]; }
  /// An object's member of that key, or nullptr.
  const JsonValue* find(std::string_view key) const;
  bool contains(std::string_view key) const { return find(key) != nullptr; }

 private:
  friend class JsonDocument;

  Type type_ = Type::Null;
  std::uint32_t size_ = 0;  // string bytes, array elements or object members
  union {
    std::int64_t integer_ = 0;
    bool boolean_;
    std::uint64_t unsigned_;
    double float_;
    const char* text_;
    const JsonValue* elements_;
    const Member* members_;
  };
};

struct JsonValue::Member {
  std::string_view key;
  JsonValue value;
};

inline std::span<const JsonValue::Member> JsonValue::members() const {
  return is_object() ? std::span<const Member>(members_, size_) : std::span<const Member>();
}

}  // namespace engine
