#include "media/SoundLibrary.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/animation/StringHash.h"

namespace app::media {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRate = SoundBuffer::kSampleRate;

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool has_any(const std::string& name, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(),
                     [&](const char* w) { return name.find(w) != std::string::npos; });
}

// A small deterministic noise source.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

// One-pole filters, enough to colour noise.
struct LowPass {
  float a, y = 0;
  explicit LowPass(float cutoff) : a(1 - std::exp(-2 * kPi * cutoff / kRate)) {}
  float operator()(float x) { return y += a * (x - y); }
};
struct HighPass {
  LowPass low;
  explicit HighPass(float cutoff) : low(cutoff) {}
  float operator()(float x) { return x - low(x); }
};

std::vector<float> silence(float seconds) {
  return std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.0f);
}

float envelope(float t, float attack, float length) {
  if (t < attack) return t / attack;
  return std::max(0.0f, 1 - (t - attack) / std::max(length - attack, 1e-4f));
}

// A metallic click: a burst of bright noise with a short ring.
void add_click(std::vector<float>& s, float at, float ring_hz, float gain, Noise& noise) {
  HighPass hp(2500);
  const std::size_t start = static_cast<std::size_t>(at * kRate);
  for (std::size_t i = 0; i < static_cast<std::size_t>(0.04f * kRate) && start + i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float decay = std::exp(-t * 120);
    s[start + i] += gain * decay * (0.6f * hp(noise.next()) + 0.5f * std::sin(2 * kPi * ring_hz * t));
  }
}

// A voice-like syllable: a glottal pulse train through two formant resonators.
void add_syllable(std::vector<float>& s, float at, float length, float pitch_from, float pitch_to, float f1,
                  float f2, float gain) {
  const std::size_t start = static_cast<std::size_t>(at * kRate);
  const std::size_t n = static_cast<std::size_t>(length * kRate);
  float phase = 0;
  // Two-pole resonators.
  auto make = [](float f, float bw) {
    const float r = std::exp(-kPi * bw / kRate);
    return std::array<float, 2>{2 * r * std::cos(2 * kPi * f / kRate), -r * r};
  };
  const auto r1 = make(f1, 90), r2 = make(f2, 120);
  float a1 = 0, a2 = 0, b1 = 0, b2 = 0;
  for (std::size_t i = 0; i < n && start + i < s.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const float pitch = pitch_from + (pitch_to - pitch_from) * t;
    phase += pitch / kRate;
    const float pulse = phase >= 1 ? 1.0f : 0.0f;
    if (phase >= 1) phase -= 1;
    const float y1 = pulse + r1[0] * a1 + r1[1] * a2;
    a2 = a1;
    a1 = y1;
    const float y2 = pulse + r2[0] * b1 + r2[1] * b2;
    b2 = b1;
    b1 = y2;
    const float env = std::sin(kPi * std::min(1.0f, t * 1.0f)) * (t < 0.1f ? t / 0.1f : 1.0f);
    s[start + i] += gain * env * (y1 * 0.05f + y2 * 0.03f);
  }
}

// A bell-like note: a sine with one bright partial, decaying. In a loop (`wrap`) a tail that runs past
// the end sounds on at the start, so the loop has no seam.
void add_bell(std::vector<float>& s, float at, float hz, float length, float gain, bool wrap = false) {
  const std::size_t start = static_cast<std::size_t>(at * kRate);
  for (std::size_t i = 0; i < static_cast<std::size_t>(length * kRate); ++i) {
    std::size_t at_sample = start + i;
    if (at_sample >= s.size()) {
      if (!wrap) break;
      at_sample %= s.size();
    }
    const float t = static_cast<float>(i) / kRate;
    const float env = std::min(1.0f, t * 200) * std::exp(-t * 4.0f / length);
    s[at_sample] += gain * env * (std::sin(2 * kPi * hz * t) + 0.3f * std::sin(2 * kPi * hz * 2.76f * t));
  }
}

// Blends the last `fade` samples into the first ones and drops them, so a loop of noise joins smoothly.
void join_loop(std::vector<float>& s, std::size_t fade) {
  if (s.size() <= fade * 2) return;
  const std::size_t tail = s.size() - fade;
  for (std::size_t i = 0; i < fade; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(fade);
    s[i] = s[i] * t + s[tail + i] * (1 - t);
  }
  s.resize(tail);
}

float note(int semitones_from_a4) {
  return 440.0f * std::pow(2.0f, static_cast<float>(semitones_from_a4) / 12.0f);
}

void normalise(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::abs(v));
  if (m > 1e-6f)
    for (float& v : s) v *= peak / m;
}

using R = SoundLibrary::Recipe;

// The recipes by what a clip's name says, tried in order where words overlap ("music loop" is music,
// "clipper" is not a click): the first row with a piece of the (lower-case) name gives the recipe.
struct RecipeRule {
  std::initializer_list<const char*> pieces;
  R recipe;
};
const std::array<RecipeRule, 14> kRecipeRules = {{
    {{"music", "song", "theme", "bgm", "melody"}, R::Music},
    {{"female", "woman", "girl", "lady"}, R::FemaleVoice},
    {{"male", "man", "boy", "guy", "voice", "customer", "laugh", "react"}, R::MaleVoice},
    {{"splash", "jingle", "logo", "intro", "fanfare", "win", "success", "complete", "level"}, R::Jingle},
    {{"coin", "money", "cash", "reward"}, R::Coin},
    {{"type", "typing", "tick", "key", "letter"}, R::Typing},
    {{"scissor", "snip", "cut"}, R::Scissors},
    {{"razor", "blade", "scrape"}, R::Razor},
    {{"shaver", "clipper", "trimmer", "buzz", "machine", "electric"}, R::Buzz},
    {{"comb", "brush", "stroke"}, R::Brush},
    {{"spray", "hiss", "foam", "aerosol", "water"}, R::Spray},
    {{"dryer", "drier", "blow", "fan", "wind"}, R::Dryer},
    {{"chair", "pump", "hydraulic", "seat"}, R::Chair},
    {{"click", "button", "tap", "ui", "select", "press"}, R::Click},
}};

// Words of clip names that only describe.
constexpr std::array<std::string_view, 12> kDescribing = {"menu",   "loop", "lift", "hair",  "sound", "clip",
                                                          "effect", "sfx",  "done", "happy", "chime", "ouch"};

std::vector<float> make_typing(std::uint32_t seed, Noise& noise) {
  std::vector<float> s = silence(0.06f);
  add_click(s, 0, 3200 + static_cast<float>(seed % 400), 0.8f, noise);
  return s;
}

std::vector<float> make_scissors(std::uint32_t, Noise& noise) {
  // Each snip is the blades' shear (bright noise, rising and cut off) and the click where they meet.
  std::vector<float> s = silence(0.5f);
  HighPass hp(3500);
  for (int k = 0; k < 2; ++k) {
    const float at = 0.25f * static_cast<float>(k);
    const std::size_t start = static_cast<std::size_t>(at * kRate);
    const std::size_t n = static_cast<std::size_t>(0.14f * kRate);
    for (std::size_t i = 0; i < n && start + i < s.size(); ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(n);
      s[start + i] += 0.9f * std::sqrt(t) * hp(noise.next());
    }
    add_click(s, at + 0.14f, k ? 5200.0f : 4800.0f, 0.8f, noise);
  }
  return s;
}

std::vector<float> make_razor(std::uint32_t, Noise& noise) {
  std::vector<float> s = silence(0.7f);
  LowPass lp(5000);
  HighPass hp(1500);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float strokes = 0.55f + 0.45f * std::sin(2 * kPi * 3 * t);  // three strokes of the blade
    s[i] =
        envelope(t, 0.02f, 0.7f) * strokes * hp(lp(noise.next())) * (1 + 0.5f * std::sin(2 * kPi * 60 * t));
  }
  return s;
}

std::vector<float> make_buzz(std::uint32_t, Noise& noise) {
  // A whole number of samples per motor cycle and of cycles per loop, so the loop has no seam.
  const float hz = kRate / 400;
  std::vector<float> s = silence(60.0f / hz);
  LowPass lp(3000);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float phase = std::fmod(t * hz, 1.0f);
    const float saw = 2 * phase - 1;
    s[i] = lp(0.7f * saw + 0.25f * std::sin(2 * kPi * hz * 3 * t)) + 0.05f * noise.next();
  }
  join_loop(s, 400);  // one motor cycle
  return s;
}

std::vector<float> make_brush(std::uint32_t, Noise& noise) {
  // Strokes of the comb through hair: soft mid noise swelling and fading, twice a second.
  std::vector<float> s = silence(1.0f);
  LowPass lp(2500);
  HighPass hp(600);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float stroke = std::pow(std::sin(kPi * std::fmod(t * 2, 1.0f)), 2.0f);
    s[i] = stroke * hp(lp(noise.next())) * (1 + 0.3f * std::sin(2 * kPi * 35 * t));
  }
  return s;
}

std::vector<float> make_spray(std::uint32_t, Noise& noise) {
  std::vector<float> s = silence(0.9f);
  HighPass hp(3000);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    s[i] = envelope(t, 0.03f, 0.9f) * hp(noise.next());
  }
  return s;
}

std::vector<float> make_dryer(std::uint32_t, Noise& noise) {
  const float hz = kRate / 200;
  std::vector<float> s = silence(220.0f / hz);
  LowPass lp(900);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    s[i] = 0.8f * lp(noise.next()) * 3 + 0.15f * std::sin(2 * kPi * hz * t) +
           0.08f * std::sin(2 * kPi * hz * 2 * t);
  }
  join_loop(s, 400);  // two cycles of the whine
  return s;
}

std::vector<float> make_chair(std::uint32_t, Noise& noise) {
  std::vector<float> s = silence(0.8f);
  LowPass lp(400);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float pump =
        std::pow(std::max(0.0f, std::sin(2 * kPi * 2.5f * t)), 3.0f);  // two strokes of the pump
    s[i] = envelope(t, 0.02f, 0.8f) *
           (pump * lp(noise.next()) * 4 + 0.2f * std::sin(2 * kPi * (90 + 40 * t) * t));
  }
  return s;
}

std::vector<float> make_music(std::uint32_t, Noise&) {
  // Eight bars of a light loop: bass, chords and a plucked melody, 110 beats a minute.
  const float beat = 60.0f / 110.0f;
  std::vector<float> s = silence(beat * 32);
  const int roots[4] = {-9, -4, -7, -2};  // C, F, D minor, G around A4
  const int melody[16] = {3, 7, 10, 7, 8, 12, 8, 5, 5, 8, 12, 8, 10, 14, 10, 7};
  for (int bar = 0; bar < 8; ++bar) {
    const int root = roots[bar % 4];
    for (int b = 0; b < 4; ++b) {
      const float at = beat * static_cast<float>(bar * 4 + b);
      add_bell(s, at, note(root - 24), beat * 0.9f, 0.35f, true);
      if (b % 2 == 1)
        for (int k : {0, 4, 7}) add_bell(s, at, note(root + k - 12), beat * 0.5f, 0.12f, true);
      add_bell(s, at + beat * 0.5f, note(root + melody[(bar * 4 + b) % 16] - 12), beat * 0.45f, 0.18f, true);
    }
  }
  return s;
}

// A customer's voice, lower for a man.
std::vector<float> voice(std::uint32_t seed, bool female) {
  const float base = female ? 210.0f : 115.0f;
  std::vector<float> s = silence(0.75f);
  // Two syllables ("oh-ho", "wo-ow"), their vowels and melody varied by the name.
  const float vowels[4][2] = {{730, 1090}, {570, 840}, {300, 870}, {660, 1700}};
  const auto& v1 = vowels[seed % 4];
  const auto& v2 = vowels[(seed / 4) % 4];
  const float scale = female ? 1.15f : 1.0f;
  const bool rising = (seed / 16) % 2 == 0;
  add_syllable(s, 0.02f, 0.3f, base, base * (rising ? 1.25f : 0.95f), v1[0] * scale, v1[1] * scale, 1);
  add_syllable(s, 0.34f, 0.38f, base * (rising ? 1.3f : 1.1f), base * (rising ? 1.1f : 0.8f), v2[0] * scale,
               v2[1] * scale, 1);
  return s;
}

std::vector<float> make_jingle(std::uint32_t, Noise&) {
  std::vector<float> s = silence(1.4f);
  const int steps[5] = {3, 7, 10, 15, 22};
  for (int i = 0; i < 5; ++i)
    add_bell(s, 0.11f * static_cast<float>(i), note(steps[i]), i == 4 ? 0.9f : 0.35f, 0.5f);
  return s;
}

std::vector<float> make_click(std::uint32_t, Noise&) {
  std::vector<float> s = silence(0.05f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    s[i] = std::exp(-t * 150) * std::sin(2 * kPi * 1800 * t);
  }
  return s;
}

std::vector<float> make_coin(std::uint32_t, Noise&) {
  std::vector<float> s = silence(0.45f);
  add_bell(s, 0, note(26), 0.12f, 0.5f);
  add_bell(s, 0.07f, note(31), 0.38f, 0.5f);
  return s;
}

std::vector<float> make_blip(std::uint32_t, Noise&) {
  std::vector<float> s = silence(0.15f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    s[i] = envelope(t, 0.005f, 0.15f) * std::sin(2 * kPi * 660 * t);
  }
  return s;
}

using Maker = std::vector<float> (*)(std::uint32_t seed, Noise& noise);

// One row per recipe, in the order of Recipe: what makes its samples, and the peak it is made to (its
// place in the mix: the music is a bed under everything else, the work is what the player listens to).
struct Synth {
  R recipe;
  Maker make;
  float level;
};
constexpr std::array<Synth, 15> kSynths = {{
    {R::Typing, make_typing, 0.4f},
    {R::Scissors, make_scissors, 0.72f},
    {R::Razor, make_razor, 0.72f},
    {R::Buzz, make_buzz, 0.72f},
    {R::Brush, make_brush, 0.72f},
    {R::Spray, make_spray, 0.72f},
    {R::Dryer, make_dryer, 0.72f},
    {R::Chair, make_chair, 0.55f},
    {R::Music, make_music, 0.16f},
    {R::MaleVoice, [](std::uint32_t seed, Noise&) { return voice(seed, false); }, 0.62f},
    {R::FemaleVoice, [](std::uint32_t seed, Noise&) { return voice(seed, true); }, 0.62f},
    {R::Jingle, make_jingle, 0.5f},
    {R::Click, make_click, 0.45f},
    {R::Coin, make_coin, 0.5f},
    {R::Blip, make_blip, 0.35f},
}};
static_assert(
    [] {
      for (std::size_t i = 0; i < kSynths.size(); ++i)
        if (static_cast<std::size_t>(kSynths[i].recipe) != i) return false;
      return true;
    }(),
    "one row per recipe, in the order of Recipe");

const Synth& synth(R recipe) {
  return kSynths[static_cast<std::size_t>(recipe)];
}

}  // namespace

SoundLibrary::Recipe SoundLibrary::recipe_for(std::string_view clip_name) {
  const std::string n = lower(clip_name);
  for (const RecipeRule& rule : kRecipeRules)
    if (has_any(n, rule.pieces)) return rule.recipe;
  return Recipe::Blip;
}

std::vector<std::string> SoundLibrary::unknown_words(std::string_view clip_name) {
  std::vector<std::string> unknown;
  const std::string n = lower(clip_name);
  std::size_t at = 0;
  while (at < n.size()) {
    const std::size_t start = at;
    while (at < n.size() && std::isalpha(static_cast<unsigned char>(n[at]))) ++at;
    const std::string word = n.substr(start, at - start);
    const bool read = std::any_of(kRecipeRules.begin(), kRecipeRules.end(),
                                  [&](const RecipeRule& r) { return has_any(word, r.pieces); }) ||
                      std::find(kDescribing.begin(), kDescribing.end(), word) != kDescribing.end();
    if (!word.empty() && !read) unknown.push_back(word);
    while (at < n.size() && !std::isalpha(static_cast<unsigned char>(n[at]))) ++at;
  }
  return unknown;
}

std::shared_ptr<const SoundBuffer> SoundLibrary::sound(const std::string& clip_name) {
  if (auto it = cache_.find(clip_name); it != cache_.end()) return it->second;
  auto made = std::make_shared<const SoundBuffer>(
      synthesise(recipe_for(clip_name), static_cast<std::uint32_t>(engine::string_hash(clip_name))));
  cache_.emplace(clip_name, made);
  return made;
}

SoundBuffer SoundLibrary::synthesise(Recipe recipe, std::uint32_t seed) {
  Noise noise(seed);
  std::vector<float> s = synth(recipe).make(seed, noise);
  normalise(s, level(recipe));
  return SoundBuffer{std::move(s)};
}

float SoundLibrary::level(Recipe recipe) {
  return synth(recipe).level;
}

}  // namespace app::media
