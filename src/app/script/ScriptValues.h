#pragma once
// Values read out of script words (numbers, comma lists with a ~tolerance,
// comparison operators) and numbers written back for messages, one way for
// every command and check, so that `frames 2` and `expect ... == 2` read a
// number alike and every message shows one the same.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace app {

/// A finite number written in full ("1.5", "-2", "1e3"); false for anything else.
bool parse_double(const std::string& s, double& out);
/// A whole number written in full; false for anything else.
bool parse_int(const std::string& s, std::int64_t& out);
/// One of == != < <= > >=.
bool is_operator(const std::string& op);
/// `a op b` for an operator that is_operator accepts.
bool compare(double a, const std::string& op, double b);
/// A number as messages show it (six significant digits).
std::string number_text(double v);
/// "x,y,z": at least one number, every part a number.
bool parse_list(const std::string& text, std::vector<double>& out);
/// The words "x,y,z" and an optional "~tolerance" after them, and nothing else; false with `error`
/// set. `tolerance` keeps its value when none is written.
bool read_numbers(std::span<const std::string> w, std::vector<double>& values, double& tolerance,
                  std::string& error);

}  // namespace app
