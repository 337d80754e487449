/*
 * Keeps options and usage notes in one list, in the order they were added; parsing looks arguments
 * up in it and the usage text prints it from top to bottom. The kind of action stored with an
 * entry decides how many arguments it consumes: none, one, or all that remain.
 */
#include "platform/io/OptionTable.h"

#include <algorithm>

namespace engine {

OptionTable::OptionTable(int column, Values values, Unknown unknown)
    : column_(column), values_(values), unknown_(unknown) {}

void OptionTable::flag(std::vector<std::string> names, std::string help, Flag action) {
  options_.push_back({std::move(names), {}, {}, std::move(help), std::move(action)});
}

void OptionTable::value(std::string name, std::string value_name, std::string needs, std::string help,
                        Value action) {
  options_.push_back(
      {{std::move(name)}, std::move(value_name), std::move(needs), std::move(help), std::move(action)});
}

void OptionTable::rest(std::string name, std::string value_name, std::string help, Rest action) {
  options_.push_back({{std::move(name)}, std::move(value_name), {}, std::move(help), std::move(action)});
}

void OptionTable::note(std::string label, std::string help) {
  // The empty action marks the entry as text only, so find() passes over it even when an argument
  // equals its label.
  options_.push_back({{std::move(label)}, {}, {}, std::move(help), std::monostate{}});
}

// The first entry with a matching name wins. The pointer goes into options_, so adding an option
// may invalidate it.
const OptionTable::Option* OptionTable::find(const std::string& arg) const {
  for (const Option& option : options_) {
    if (std::holds_alternative<std::monostate>(option.action)) continue;
    if (std::find(option.names.begin(), option.names.end(), arg) != option.names.end()) return &option;
  }
  return nullptr;
}

// Actions run as their options are reached, so those before a bad argument have already taken
// effect when this returns false.
bool OptionTable::parse(std::vector<std::string>& args, std::string& error) const {
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const Option* option = find(arg);
    if (!option) {
      if (unknown_ == Unknown::Refuse) {
        error = "unknown option " + arg;
        return false;
      }
      kept.push_back(arg);
    } else if (const Flag* flag = std::get_if<Flag>(&option->action)) {
      (*flag)();
    } else if (const Rest* rest = std::get_if<Rest>(&option->action)) {
      (*rest)(std::vector<std::string>(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end()));
      // Ends the loop, so what the action received is neither looked up nor kept.
      i = args.size();
    } else if (const Value* value = std::get_if<Value>(&option->action)) {
      const bool has_next = i + 1 < args.size();
      // Only a leading "--" counts as an option here: "-1" is still taken as a value.
      if (!has_next || (values_ == Values::RefuseOptions && args[i + 1].rfind("--", 0) == 0)) {
        error = arg + " needs " + option->needs;
        if (has_next) error += ", not the option " + args[i + 1];
        return false;
      }
      // Stepping i past the value keeps the loop from reading it as an option.
      if (std::string problem = (*value)(args[++i]); !problem.empty()) {
        error = std::move(problem);
        return false;
      }
    }
  }
  // Replaced only on success; a failed parse leaves args whole.
  if (unknown_ == Unknown::Keep) args = std::move(kept);
  return true;
}

std::string OptionTable::usage() const {
  const std::string indent(static_cast<std::size_t>(column_), ' ');
  std::string out;
  for (const Option& option : options_) {
    std::string label = "  ";
    for (std::size_t n = 0; n < option.names.size(); ++n) label += (n ? ", " : "") + option.names[n];
    if (!option.value_name.empty()) label += " " + option.value_name;
    // With column 20, "  --frames N" (12 characters) is padded to 20; a label of 25 becomes 26, so
    // one space still parts it from its help.
    label.resize(std::max(label.size() + 1, indent.size()), ' ');
    out += label;
    for (char c : option.help) out += c == '\n' ? "\n" + indent : std::string(1, c);
    out += '\n';
  }
  return out;
}

}  // namespace engine
