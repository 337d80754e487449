/*
 * Cuts a name into lower-case words once, in the constructor, and answers every question from that
 * list. The comparisons are case-sensitive, so the words asked for must be lower case. A name
 * without letters leaves the list empty, and each test is then false.
 */
#include "media/NameWords.h"

#include <cctype>

namespace app::media {

NameWords::NameWords(std::string_view name) {
  std::string current;
  char previous = 0;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    const bool letter = std::isalpha(u) != 0;
    // "HairCut" splits before the C because r is lower case, while a run of capitals stays joined:
    // "HDVideo" is one word.
    const bool camel =
        letter && std::isupper(u) && previous && std::islower(static_cast<unsigned char>(previous));
    if ((!letter || camel) && !current.empty()) {
      words_.push_back(current);
      current.clear();
    }
    if (letter) current.push_back(static_cast<char>(std::tolower(u)));
    previous = c;
  }
  if (!current.empty()) words_.push_back(current);
}

bool NameWords::has(std::string_view word) const {
  for (const std::string& w : words_)
    if (std::string_view(w).substr(0, word.size()) == word) return true;
  return false;
}

bool NameWords::has_any(std::initializer_list<std::string_view> words) const {
  for (std::string_view w : words)
    if (has(w)) return true;
  return false;
}

bool NameWords::is(std::string_view word) const {
  for (const std::string& w : words_)
    if (w == word || (w.size() == word.size() + 1 && w.back() == 's' &&
                      std::string_view(w).substr(0, word.size()) == word))
      return true;
  return false;
}

bool NameWords::negated(std::string_view word) const {
  for (std::size_t i = 0; i < words_.size(); ++i) {
    const std::string& w = words_[i];
    // "nobeard" is compared from its third letter on, again as a prefix, so "nobeards" also
    // negates "beard".
    if (w.size() > 2 && w.compare(0, 2, "no") == 0 && std::string_view(w).substr(2, word.size()) == word)
      return true;
    if ((w == "no" || w == "without") && i + 1 < words_.size() &&
        std::string_view(words_[i + 1]).substr(0, word.size()) == word)
      return true;
  }
  return false;
}

}  // namespace app::media
