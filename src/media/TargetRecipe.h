#pragma once
// What a customer's target picture asks for, read once from its name's words:
// the hair styles it names in order, whether the beard is shaved off and which
// kinds of beard it names, the glasses and colours it asks for, and every word
// (any may name one of the customer's masks). TargetLook holds it against a
// customer's own objects; the words are read here and nowhere else.
#include <string>
#include <string_view>
#include <vector>

namespace app::media {

struct TargetRecipe {
  /// The words that name a hair style, in order ("buzz", "side", "curly").
  std::vector<std::string> styles;
  /// The beard is taken off ("shaven", "shaved", "clean", "no beard").
  bool shaven = false;
  /// The kinds of beard named, of "beard", "moustache" and "goatee", in that order.
  std::vector<std::string_view> beards;
  /// The word "mask" is there.
  bool mask = false;
  /// Glasses asked for: the word ("sunglasses", "glasses"), the word that says which pair ("sun" glued to
  /// it, else the word before it), and whether it was plain "glasses", which any first pair answers.
  struct Glasses {
    std::string word;
    std::string which;
    bool plain = false;
  };
  std::vector<Glasses> glasses;
  /// A part coloured like a spray: a colour word before "hair", "skin", "body" or "shirt".
  enum class Part { Hair, Body, Shirt };
  struct Colouring {
    Part part;
    std::string said;  // "pink hair"
  };
  std::vector<Colouring> colourings;
  /// Every word, in order.
  std::vector<std::string> words;

  /// Reads a picture's name.
  static TargetRecipe parse(std::string_view picture);
  /// The recipe of a name, read on first ask and kept for the life of the process.
  static const TargetRecipe& of(std::string_view picture);
  /// Whether a word of a picture name is one a target reads (its colours, styles, beards and parts).
  static bool reads(std::string_view word);
  /// What names an object in a picture: the first word of its name that says more than what it is
  /// ("BuzzCut" is "buzz", "SunGlasses" is "sun", "CatMask" is "cat").
  static std::string key_of(std::string_view object_name);
  /// A word of the picture and a key are the same thing: "curly" and "curls" are one style.
  static bool same(std::string_view word, std::string_view key);
};

}  // namespace app::media
