#pragma once
// The checks that `expect` and `until` take, one row per kind in one table:
// its name, the README's examples of it, how its words are read and how it is
// judged. A check holds or not (with both sides for the message), or cannot be
// made yet because nothing answers to its subject (`until` waits on that), or
// is not well written (a script error).
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/script/ScriptContext.h"
#include "app/script/ScriptReference.h"

namespace app {

struct Check {
  enum class State { Holds, DoesNotHold, NotFound, Invalid } state = State::Invalid;
  std::string expected, found, message;

  static Check verdict(bool holds, std::string expected, std::string found);
  /// Cannot be checked as written (a script error).
  static Check invalid(std::string message);
  /// Nothing in the running game answers to the subject, yet; `expected` is shown when `until` gives up.
  static Check not_found(std::string message, std::string expected = {});
};

/// The words of one check: [0] is its kind, then what the kind takes.
using CheckWords = std::span<const std::string>;

/// What a judge gets: the script's context, the words, and for a comparison on a reference the target.
struct CheckInput {
  ScriptContext& context;
  CheckWords words;
  const ScriptTarget* target = nullptr;
};

struct CheckKind {
  /// How the words are read before the judge sees them.
  enum class Form {
    Own,        // the judge reads every word itself
    Compare,    // KIND SUBJECT OPERATOR VALUE...: at least four words and a known operator
    Reference,  // as Compare, and SUBJECT is a reference resolved to CheckInput::target
  };
  std::string_view name;
  Form form;
  Check (*judge)(const CheckInput&);
  /// Lines for the README's list, each `expect ...  # what it shows`.
  std::string_view examples;
};

/// Every check kind, in the README's order.
std::span<const CheckKind> check_kinds();

/// Judges one check.
Check evaluate_check(ScriptContext& context, CheckWords words);

}  // namespace app
