#include "platform/ui/RichText.h"

#include <optional>

namespace engine {

namespace {

constexpr std::string_view kOpenPrefix = "<size=";
constexpr std::string_view kClose = "</size>";

struct Token {
  enum class Kind { Text, Open, Close } kind;
  std::string_view source;  // the characters as written, shown when the tag does not take effect
  int size = 0;             // for Open
  bool matched = false;     // for tags: has a partner
};

/// The size of an opening tag at the start of `s` and the tag's length, or nothing when it is not a valid
/// one.
std::optional<std::pair<int, std::size_t>> opening_tag(std::string_view s) {
  if (!s.starts_with(kOpenPrefix)) return std::nullopt;
  std::size_t i = kOpenPrefix.size();
  long value = 0;
  const std::size_t first_digit = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    value = value * 10 + (s[i] - '0');
    if (value > RichText::kMaxSize) return std::nullopt;  // also keeps long digit strings from overflowing
    ++i;
  }
  if (i == first_digit || i >= s.size() || s[i] != '>' || value < RichText::kMinSize) return std::nullopt;
  return std::pair{static_cast<int>(value), i + 1};
}

void tokenize(std::string_view text, std::vector<Token>& tokens) {
  tokens.clear();
  std::size_t text_start = 0;
  auto flush_text = [&](std::size_t end) {
    if (end > text_start) tokens.push_back({Token::Kind::Text, text.substr(text_start, end - text_start)});
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const std::string_view rest = text.substr(i);
    std::optional<Token> tag;
    if (rest.starts_with(kClose)) {
      tag = Token{Token::Kind::Close, rest.substr(0, kClose.size())};
    } else if (const auto open = opening_tag(rest)) {
      tag = Token{Token::Kind::Open, rest.substr(0, open->second), open->first};
    }
    if (!tag) {
      ++i;
      continue;
    }
    flush_text(i);
    i += tag->source.size();
    text_start = i;
    tokens.push_back(*tag);
  }
  flush_text(text.size());
}

/// Pairs each closing tag with the nearest open one before it; the rest stay unmatched.
void match_tags(std::vector<Token>& tokens, std::vector<std::size_t>& open) {
  open.clear();
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind == Token::Kind::Open) {
      open.push_back(i);
    } else if (tokens[i].kind == Token::Kind::Close && !open.empty()) {
      tokens[open.back()].matched = true;
      tokens[i].matched = true;
      open.pop_back();
    }
  }
}

// The working lists of a parse, kept from one to the next so that parsing again allocates nothing.
struct Scratch {
  std::vector<Token> tokens;
  std::vector<std::size_t> open;
  std::vector<int> sizes;
};

}  // namespace

RichText RichText::parse(std::string_view text, int base_size) {
  RichText out;
  parse(text, base_size, out);
  return out;
}

void RichText::parse(std::string_view text, int base_size, RichText& out) {
  thread_local Scratch scratch;
  std::vector<Token>& tokens = scratch.tokens;
  tokenize(text, tokens);
  match_tags(tokens, scratch.open);

  out.plain.clear();
  std::size_t runs = 0;  // runs filled, into the room of those `out` held before
  std::vector<int>& sizes = scratch.sizes;
  sizes.assign(1, base_size);
  auto append = [&](std::string_view s) {
    if (s.empty()) return;
    out.plain += s;
    if (runs == 0 || out.runs[runs - 1].size != sizes.back()) {
      if (runs == out.runs.size()) out.runs.emplace_back();
      out.runs[runs].text.clear();
      out.runs[runs].size = sizes.back();
      ++runs;
    }
    out.runs[runs - 1].text += s;
  };
  for (const Token& t : tokens) {
    if (t.kind == Token::Kind::Text || !t.matched) {
      append(t.source);
    } else if (t.kind == Token::Kind::Open) {
      sizes.push_back(t.size);
    } else {
      sizes.pop_back();
    }
  }
  out.runs.resize(runs);
}

}  // namespace engine
