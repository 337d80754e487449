#pragma once
// A command line read against a table of its options, so that what a program accepts and what its
// --help lists are written once, in one place. Each option is a flag, an option with one value, or one
// that takes every argument after it; the program checks a value in its own action and answers with the
// error to print, naming the option.
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class OptionTable {
 public:
  using Flag = std::function<void()>;
  /// Takes the value; returns what is wrong with it (the whole message), empty when it is taken.
  using Value = std::function<std::string(const std::string& value)>;
  using Rest = std::function<void(std::vector<std::string> rest)>;

  /// Whether a value may look like an option ("--port --fail" takes "--fail" as the port).
  enum class Values { RefuseOptions, TakeAnything };
  /// What happens to an argument that names no option of the table.
  enum class Unknown { Refuse, Keep };

  /// `column` is where the help of every option starts in the usage.
  OptionTable(int column, Values values, Unknown unknown);

  /// `names` are the spellings ("--help", "-h"); `help` may hold more lines ('\n').
  void flag(std::vector<std::string> names, std::string help, Flag action);
  /// `value_name` is shown in the usage ("N", "FILE"); `needs` says what is missing when no value follows
  /// ("a number of frames": "--frames needs a number of frames").
  void value(std::string name, std::string value_name, std::string needs, std::string help, Value action);
  void rest(std::string name, std::string value_name, std::string help, Rest action);
  /// A line of the usage that is no option ("(no options)  play the game"), in its place among them.
  void note(std::string label, std::string help);

  /// Runs the action of every option in `args` in order. False with `error` set at the first bad one.
  /// With Unknown::Keep, `args` is left holding what the table did not take, in order.
  bool parse(std::vector<std::string>& args, std::string& error) const;
  /// One line per option (and note), the help at `column`, more lines of help indented to it.
  std::string usage() const;

 private:
  struct Option {
    std::vector<std::string> names;
    std::string value_name;
    std::string needs;
    std::string help;
    std::variant<std::monostate, Flag, Value, Rest> action;  // monostate: a note
  };
  const Option* find(const std::string& arg) const;

  int column_;
  Values values_;
  Unknown unknown_;
  std::vector<Option> options_;
};

}  // namespace engine
