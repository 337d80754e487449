/*
 * Converts script words to numbers and back, taking a word only if it is a number up to its last
 * character. Lists are read through parse_double part by part, so values and tolerances follow the
 * same rule as single numbers.
 */
#include "app/script/ScriptValues.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace app {

bool parse_double(const std::string& s, double& out) {
  // strtod stops at the start of an empty string, which is also its end, so without this test it
  // would pass as 0.
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // isfinite turns down "inf", "nan" and overflow such as 1e999.
  return end == s.c_str() + s.size() && std::isfinite(out);
}

bool parse_int(const std::string& s, std::int64_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool is_operator(const std::string& op) {
  return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

bool compare(double a, const std::string& op, double b) {
  if (op == "==") return a == b;
  if (op == "!=") return a != b;
  if (op == "<") return a < b;
  if (op == "<=") return a <= b;
  if (op == ">") return a > b;
  // Any other text also lands here, so callers check is_operator first.
  return a >= b;
}

std::string number_text(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

bool parse_list(const std::string& text, std::vector<double>& out) {
  out.clear();
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) {
    double v;
    if (!parse_double(part, v)) return false;
    out.push_back(v);
  }
  return !out.empty();
}

bool read_numbers(std::span<const std::string> w, std::vector<double>& values, double& tolerance,
                  std::string& error) {
  // `w` must hold at least one word, since w[0] is read before the size is looked at.
  if (!parse_list(w[0], values)) {
    error = "'" + w[0] + "' is not a list of numbers separated by commas";
    return false;
  }
  if (w.size() == 2) {
    if (w[1].size() < 2 || w[1][0] != '~' || !parse_double(w[1].substr(1), tolerance)) {
      error = "a tolerance is written ~0.01";
      return false;
    }
  } else if (w.size() != 1) {
    error = "one list of numbers and at most one ~tolerance";
    return false;
  }
  return true;
}

}  // namespace app
