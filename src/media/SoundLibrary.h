#pragma once
// Every sound of the game made by code, looked up by clip name: the name's
// words choose a recipe (typing tick, scissors snip, razor, shaver and clipper
// buzz, comb brush, spray hiss, dryer, chair, music loop, customer voices,
// splash jingle, button click, coins), and a name that matches none gets a
// short neutral blip. The same name always gives the same samples.
//
// The mix is set here, by recipe: the music is a quiet bed, the work sounds
// are the loudest thing in the shop, voices and chimes sit between, and every
// clip peaks well under full scale, so that one sound over the music never
// reaches it.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "media/SoundBuffer.h"

namespace app::media {

class SoundLibrary {
 public:
  /// The recipes, for naming what a clip turned into.
  enum class Recipe {
    Typing,
    Scissors,
    Razor,
    Buzz,
    Brush,
    Spray,
    Dryer,
    Chair,
    Music,
    MaleVoice,
    FemaleVoice,
    Jingle,
    Click,
    Coin,
    Blip
  };

  /// Which recipe a clip name gets.
  static Recipe recipe_for(std::string_view clip_name);
  /// The words of a clip name that choose no recipe and do not only describe ("snip" chooses, "loop"
  /// describes), in order.
  static std::vector<std::string> unknown_words(std::string_view clip_name);
  /// The sound for a clip name, made on first use and kept.
  std::shared_ptr<const SoundBuffer> sound(const std::string& clip_name);
  /// Makes the sound of a recipe; `seed` varies voices and the like between names.
  static SoundBuffer synthesise(Recipe recipe, std::uint32_t seed);
  /// The peak a recipe's clips are made to, 0..1: its place in the mix.
  static float level(Recipe recipe);

 private:
  std::map<std::string, std::shared_ptr<const SoundBuffer>, std::less<>> cache_;
};

}  // namespace app::media
