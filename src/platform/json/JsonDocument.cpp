#include "platform/json/JsonDocument.h"

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/json/JsonText.h"

namespace engine {

std::int64_t JsonValue::get_int64() const {
  if (type_ == Type::Integer) return integer_;
  if (type_ == Type::Unsigned) return static_cast<std::int64_t>(unsigned_);
  return 0;
}

std::uint64_t JsonValue::get_uint64() const {
  if (type_ == Type::Unsigned) return unsigned_;
  if (type_ == Type::Integer) return static_cast<std::uint64_t>(integer_);
  return 0;
}

double JsonValue::get_double() const {
  switch (type_) {
    case Type::Integer:
      return static_cast<double>(integer_);
    case Type::Unsigned:
      return static_cast<double>(unsigned_);
    case Type::Float:
      return float_;
    default:
      return 0;
  }
}

const JsonValue* JsonValue::find(std::string_view key) const {
  if (!is_object()) return nullptr;
  const Member* first = members_;
  const Member* last = members_ + size_;
  const Member* it =
      std::lower_bound(first, last, key, [](const Member& m, std::string_view k) { return m.key < k; });
  return it != last && it->key == key ? &it->value : nullptr;
}

namespace {

constexpr std::size_t kFirstBlock = 64 * 1024;
constexpr std::size_t kLargestBlock = 1024 * 1024;
/// Objects up to this many members are put in key order in place; larger ones by a merge sort.
constexpr std::size_t kSmallObject = 32;

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/// The C locale's number reading, whatever the process' locale: for the rare numbers beyond a double's
/// precise range, which the fast reader leaves to it.
double read_double_c(const std::string& token) {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
  return strtod_l(token.c_str(), nullptr, c_locale);
}

}  // namespace

/// One pass over the text, without recursion: a stack of the arrays and objects still open, whose
/// elements and members wait on shared stacks until each closes and is laid out in the document.
class JsonDocument::Reader {
 public:
  Reader(JsonDocument& doc, std::string_view text)
      : doc_(doc), p_(text.data()), end_(text.data() + text.size()) {}

  bool read(JsonValue& result) {
    if (end_ - p_ >= 1 && static_cast<unsigned char>(*p_) == 0xEF) {
      // A byte order mark, whole, may open the text.
      if (end_ - p_ < 3 || static_cast<unsigned char>(p_[1]) != 0xBB ||
          static_cast<unsigned char>(p_[2]) != 0xBF)
        return false;
      p_ += 3;
    }
    JsonValue v;
    for (;;) {
      skip_space();
      if (p_ == end_) return false;
      const char c = *p_;
      bool complete = true;
      if (c == '[' || c == '{') {
        ++p_;
        const bool object = c == '{';
        frames_.push_back({object, object ? members_.size() : values_.size()});
        skip_space();
        if (p_ != end_ && *p_ == (object ? '}' : ']')) {
          ++p_;
          v = close();
        } else if (object) {
          if (!key()) return false;
          complete = false;
        } else {
          complete = false;
        }
      } else if (!scalar(v)) {
        return false;
      }
      if (!complete) continue;
      // A value is complete: it joins the innermost open container, which may then close in turn.
      for (;;) {
        if (frames_.empty()) {
          result = v;
          skip_space();
          return p_ == end_;
        }
        const Frame& f = frames_.back();
        if (f.object)
          members_.back().value = v;
        else
          values_.push_back(v);
        skip_space();
        if (p_ == end_) return false;
        const char next = *p_++;
        if (next == ',') {
          if (f.object && !key()) return false;
          break;
        }
        if (next != (f.object ? '}' : ']')) return false;
        v = close();
      }
    }
  }

 private:
  struct Frame {
    bool object;
    std::size_t first;  // where its elements or members start on the shared stack
  };

  void skip_space() {
    while (p_ != end_ && is_space(*p_)) ++p_;
  }

  /// An object member's key and its colon; the value follows.
  bool key() {
    skip_space();
    if (p_ == end_ || *p_ != '"') return false;
    ++p_;
    std::string_view k;
    if (!string(k)) return false;
    skip_space();
    if (p_ == end_ || *p_ != ':') return false;
    ++p_;
    members_.push_back({k, JsonValue()});
    return true;
  }

  /// Lays out the innermost container and takes it off the stack.
  JsonValue close() {
    const Frame f = frames_.back();
    frames_.pop_back();
    JsonValue v;
    if (!f.object) {
      const std::size_t n = values_.size() - f.first;
      auto* out = static_cast<JsonValue*>(doc_.allocate(n * sizeof(JsonValue)));
      std::copy(values_.begin() + static_cast<std::ptrdiff_t>(f.first), values_.end(), out);
      values_.resize(f.first);
      v.type_ = JsonValue::Type::Array;
      v.size_ = static_cast<std::uint32_t>(n);
      v.elements_ = out;
      return v;
    }
    // Key order, keeping the order of writing among equal keys; then the last of each key stays.
    const auto first = members_.begin() + static_cast<std::ptrdiff_t>(f.first);
    const auto by_key = [](const JsonValue::Member& a, const JsonValue::Member& b) { return a.key < b.key; };
    if (members_.end() - first <= static_cast<std::ptrdiff_t>(kSmallObject)) {
      for (auto it = first; it != members_.end(); ++it)
        for (auto j = it; j != first && by_key(*j, *(j - 1)); --j) std::iter_swap(j, j - 1);
    } else {
      std::stable_sort(first, members_.end(), by_key);
    }
    std::size_t n = 0;
    auto* out =
        static_cast<JsonValue::Member*>(doc_.allocate((members_.end() - first) * sizeof(JsonValue::Member)));
    for (auto it = first; it != members_.end(); ++it) {
      if (n > 0 && out[n - 1].key == it->key)
        out[n - 1] = *it;
      else
        out[n++] = *it;
    }
    members_.resize(f.first);
    v.type_ = JsonValue::Type::Object;
    v.size_ = static_cast<std::uint32_t>(n);
    v.members_ = out;
    return v;
  }

  bool scalar(JsonValue& v) {
    v = JsonValue();
    const char c = *p_;
    if (c == '"') {
      ++p_;
      std::string_view s;
      if (!string(s)) return false;
      v.type_ = JsonValue::Type::String;
      v.size_ = static_cast<std::uint32_t>(s.size());
      v.text_ = s.data();
      return true;
    }
    if (c == '-' || (c >= '0' && c <= '9')) return number(v);
    if (literal("true")) {
      v.type_ = JsonValue::Type::Boolean;
      v.boolean_ = true;
      return true;
    }
    if (literal("false")) {
      v.type_ = JsonValue::Type::Boolean;
      v.boolean_ = false;
      return true;
    }
    return literal("null");
  }

  bool literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
      return false;
    p_ += word.size();
    return true;
  }

  bool number(JsonValue& v) {
    const char* start = p_;
    auto digits = [&] {
      const char* from = p_;
      while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
      return p_ != from;
    };
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_) return false;
    if (*p_ == '0') {
      ++p_;  // a leading zero stands alone; what follows is checked by the caller as the next token
    } else if (!digits()) {
      return false;
    }
    bool integral = true;
    if (p_ != end_ && *p_ == '.') {
      ++p_;
      if (!digits()) return false;
      integral = false;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (!digits()) return false;
      integral = false;
    }
    if (integral) {
      if (negative) {
        std::int64_t i = 0;
        if (std::from_chars(start, p_, i).ec == std::errc()) {
          v.type_ = JsonValue::Type::Integer;
          v.integer_ = i;
          return true;
        }
      } else {
        std::uint64_t u = 0;
        if (std::from_chars(start, p_, u).ec == std::errc()) {
          v.type_ = JsonValue::Type::Unsigned;
          v.unsigned_ = u;
          return true;
        }
      }
      // Too large for 64 bits: a float, as the general library makes it.
    }
    double d = 0;
#if defined(__cpp_lib_to_chars)
    const auto [end, ec] = std::from_chars(start, p_, d);
    if (ec == std::errc::result_out_of_range || end != p_) {
      d = read_double_c(std::string(start, p_));  // underflow to zero, or overflow
    } else if (ec != std::errc()) {
      return false;
    }
#else
    // A standard library without from_chars for floats (the browser build's): the C locale's strtod, which
    // takes every number the scan above let through.
    d = read_double_c(std::string(start, p_));
#endif
    if (!std::isfinite(d)) return false;  // the library refuses a number that overflows a double
    v.type_ = JsonValue::Type::Float;
    v.float_ = d;
    return true;
  }

  /// The rest of a string after its opening quote, decoded into the document.
  bool string(std::string_view& out) {
    // Most strings are plain ASCII without escapes: copied in one go.
    const char* start = p_;
    while (p_ != end_) {
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
      ++p_;
    }
    if (p_ != end_ && *p_ == '"') {
      out = store(std::string_view(start, static_cast<std::size_t>(p_ - start)));
      ++p_;
      return true;
    }
    text_.assign(start, p_);
    while (p_ != end_) {
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        out = store(text_);
        return true;
      }
      if (c < 0x20) return false;  // control characters must be escaped
      if (c == '\\') {
        if (!escape()) return false;
      } else if (c < 0x80) {
        text_.push_back(static_cast<char>(c));
        ++p_;
      } else if (!utf8()) {
        return false;
      }
    }
    return false;  // no closing quote
  }

  bool escape() {
    ++p_;
    if (p_ == end_) return false;
    const char c = *p_++;
    switch (c) {
      case '"':
      case '\\':
      case '/':
        text_.push_back(c);
        return true;
      case 'b':
        text_.push_back('\b');
        return true;
      case 'f':
        text_.push_back('\f');
        return true;
      case 'n':
        text_.push_back('\n');
        return true;
      case 'r':
        text_.push_back('\r');
        return true;
      case 't':
        text_.push_back('\t');
        return true;
      case 'u':
        break;
      default:
        return false;
    }
    std::uint32_t cp = 0;
    if (!hex4(cp)) return false;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      // A high surrogate must be followed by an escaped low one.
      std::uint32_t low = 0;
      if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
      p_ += 2;
      if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return false;
    }
    if (cp < 0x80) {
      text_.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      text_.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      text_.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      text_.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      text_.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      text_.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      text_.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      text_.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      text_.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      text_.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return true;
  }

  bool hex4(std::uint32_t& out) {
    if (end_ - p_ < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = *p_++;
      out <<= 4;
      if (c >= '0' && c <= '9')
        out |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f')
        out |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        out |= static_cast<std::uint32_t>(c - 'A' + 10);
      else
        return false;
    }
    return true;
  }

  /// One multi-byte UTF-8 character, checked as RFC 3629 has it (no overlong forms, no surrogates).
  bool utf8() {
    const auto lead = static_cast<unsigned char>(*p_);
    int count = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
      count = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      count = 2;
      if (lead == 0xE0) lo = 0xA0;
      if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      count = 3;
      if (lead == 0xF0) lo = 0x90;
      if (lead == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (end_ - p_ <= count) return false;
    for (int i = 1; i <= count; ++i) {
      const auto c = static_cast<unsigned char>(p_[i]);
      if (c < (i == 1 ? lo : 0x80) || c > (i == 1 ? hi : 0xBF)) return false;
    }
    text_.append(p_, p_ + count + 1);
    p_ += count + 1;
    return true;
  }

  std::string_view store(std::string_view s) {
    if (s.empty()) return {};
    auto* at = static_cast<char*>(doc_.allocate(s.size()));
    std::memcpy(at, s.data(), s.size());
    return {at, s.size()};
  }

  JsonDocument& doc_;
  const char* p_;
  const char* end_;
  std::vector<Frame> frames_;
  std::vector<JsonValue> values_;
  std::vector<JsonValue::Member> members_;
  std::string text_;
};

JsonDocument::JsonDocument() = default;
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

void* JsonDocument::allocate(std::size_t bytes) {
  bytes = (bytes + 7) & ~std::size_t{7};
  if (blocks_.empty() || block_used_ + bytes > block_size_) {
    block_size_ = std::max(bytes, blocks_.empty() ? kFirstBlock : std::min(block_size_ * 2, kLargestBlock));
    blocks_.push_back(
        std::unique_ptr<std::byte[]>(new std::byte[block_size_]));  // left unset, as it is filled
    block_used_ = 0;
  }
  void* at = blocks_.back().get() + block_used_;
  block_used_ += bytes;
  return at;
}

bool JsonDocument::parse(std::string_view text, std::string& error) {
  root_ = JsonValue();
  blocks_.clear();
  block_used_ = block_size_ = 0;
  JsonValue v;
  if (Reader(*this, text).read(v)) {
    root_ = v;
    return true;
  }
  blocks_.clear();
  // The general library words the fault, with its line and column, as it always has.
  nlohmann::json unused;
  if (parse_json(std::string(text), unused, error)) error = "bad JSON: a text the scene reader cannot take";
  return false;
}

const JsonValue& JsonDocument::without(const JsonValue& object,
                                       std::initializer_list<std::string_view> keys) {
  auto* members = static_cast<JsonValue::Member*>(allocate(object.size() * sizeof(JsonValue::Member)));
  std::uint32_t n = 0;
  for (const JsonValue::Member& m : object.members())
    if (std::find(keys.begin(), keys.end(), m.key) == keys.end()) members[n++] = m;
  auto* out = static_cast<JsonValue*>(allocate(sizeof(JsonValue)));
  *out = JsonValue();
  out->type_ = JsonValue::Type::Object;
  out->size_ = n;
  out->members_ = members;
  return *out;
}

}  // namespace engine
