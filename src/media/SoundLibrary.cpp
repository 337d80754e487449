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

}  // namespace

SoundLibrary::Recipe SoundLibrary::recipe_for(std::string_view clip_name) {
  const std::string n = lower(clip_name);
  // Order matters where words overlap ("music loop" is music, "clipper" is not a click).
  if (has_any(n, {"music", "song", "theme", "bgm", "melody"})) return Recipe::Music;
  if (has_any(n, {"female", "woman", "girl", "lady"})) return Recipe::FemaleVoice;
  if (has_any(n, {"male", "man", "boy", "guy", "voice", "customer", "laugh", "react"}))
    return Recipe::MaleVoice;
  if (has_any(n, {"splash", "jingle", "logo", "intro", "fanfare", "win", "success", "complete", "level"}))
    return Recipe::Jingle;
  if (has_any(n, {"coin", "money", "cash", "reward"})) return Recipe::Coin;
  if (has_any(n, {"type", "typing", "tick", "key", "letter"})) return Recipe::Typing;
  if (has_any(n, {"scissor", "snip", "cut"})) return Recipe::Scissors;
  if (has_any(n, {"razor", "blade", "scrape"})) return Recipe::Razor;
  if (has_any(n, {"shaver", "clipper", "trimmer", "buzz", "machine", "electric"})) return Recipe::Buzz;
  if (has_any(n, {"comb", "brush", "stroke"})) return Recipe::Brush;
  if (has_any(n, {"spray", "hiss", "foam", "aerosol", "water"})) return Recipe::Spray;
  if (has_any(n, {"dryer", "drier", "blow", "fan", "wind"})) return Recipe::Dryer;
  if (has_any(n, {"chair", "pump", "hydraulic", "seat"})) return Recipe::Chair;
  if (has_any(n, {"click", "button", "tap", "ui", "select", "press"})) return Recipe::Click;
  return Recipe::Blip;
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
  std::vector<float> s;
  switch (recipe) {
    case Recipe::Typing: {
      s = silence(0.06f);
      add_click(s, 0, 3200 + static_cast<float>(seed % 400), 0.8f, noise);
      break;
    }
    case Recipe::Scissors: {
      // Each snip is the blades' shear (bright noise, rising and cut off) and the click where they meet.
      s = silence(0.5f);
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
      break;
    }
    case Recipe::Razor: {
      s = silence(0.7f);
      LowPass lp(5000);
      HighPass hp(1500);
      for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float strokes = 0.55f + 0.45f * std::sin(2 * kPi * 3 * t);  // three strokes of the blade
        s[i] = envelope(t, 0.02f, 0.7f) * strokes * hp(lp(noise.next())) *
               (1 + 0.5f * std::sin(2 * kPi * 60 * t));
      }
      break;
    }
    case Recipe::Buzz: {
      // A whole number of samples per motor cycle and of cycles per loop, so the loop has no seam.
      const float hz = kRate / 400;
      s = silence(60.0f / hz);
      LowPass lp(3000);
      for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float phase = std::fmod(t * hz, 1.0f);
        const float saw = 2 * phase - 1;
        s[i] = lp(0.7f * saw + 0.25f * std::sin(2 * kPi * hz * 3 * t)) + 0.05f * noise.next();
      }
      join_loop(s, 400);  // one motor cycle
      break;
    }
    case Recipe::Brush: {
      // Strokes of the comb through hair: soft mid noise swelling and fading, twice a second.
      s = silence(1.0f);
      LowPass lp(2500);
      HighPass hp(600);
      for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float stroke = std::pow(std::sin(kPi * std::fmod(t * 2, 1.0f)), 2.0f);
        s[i] = stroke * hp(lp(noise.next())) * (1 + 0.3f * std::sin(2 * kPi * 35 * t));
      }
      break;
    }
    case Recipe::Spray: {
      s = silence(0.9f);
      HighPass hp(3000);
      for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        s[i] = envelope(t, 0.03f, 0.9f) * hp(noise.next());
      }
      break;
    }
    case Recipe::Dryer: {
      const float hz = kRate / 200;
      s = silence(220.0f / hz);
      LowPass lp(900);
      for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        s[i] = 0.8f * lp(noise.next()) * 3 + 0.15f * std::sin(2 * kPi * hz * t) +
               0.08f * std::sin(2 * kPi * hz * 2 * t);
      }
      join_loop(s, 400);  // two cycles of the whine
      break;
    }
    case Recipe::Chair: {
      s = silence(0.8f);
      LowPass lp(400);
      for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float pump =
            std::pow(std::max(0.0f, std::sin(2 * kPi * 2.5f * t)), 3.0f);  // two strokes of the pump
        s[i] = envelope(t, 0.02f, 0.8f) *
               (pump * lp(noise.next()) * 4 + 0.2f * std::sin(2 * kPi * (90 + 40 * t) * t));
      }
      break;
    }
    case Recipe::Music: {
      // Eight bars of a light loop: bass, chords and a plucked melody, 110 beats a minute.
      const float beat = 60.0f / 110.0f;
      s = silence(beat * 32);
      const int roots[4] = {-9, -4, -7, -2};  // C, F, D minor, G around A4
      const int melody[16] = {3, 7, 10, 7, 8, 12, 8, 5, 5, 8, 12, 8, 10, 14, 10, 7};
      for (int bar = 0; bar < 8; ++bar) {
        const int root = roots[bar % 4];
        for (int b = 0; b < 4; ++b) {
          const float at = beat * static_cast<float>(bar * 4 + b);
          add_bell(s, at, note(root - 24), beat * 0.9f, 0.35f, true);
          if (b % 2 == 1)
            for (int k : {0, 4, 7}) add_bell(s, at, note(root + k - 12), beat * 0.5f, 0.12f, true);
          add_bell(s, at + beat * 0.5f, note(root + melody[(bar * 4 + b) % 16] - 12), beat * 0.45f, 0.18f,
                   true);
        }
      }
      break;
    }
    case Recipe::MaleVoice:
    case Recipe::FemaleVoice: {
      const bool female = recipe == Recipe::FemaleVoice;
      const float base = female ? 210.0f : 115.0f;
      s = silence(0.75f);
      // Two syllables ("oh-ho", "wo-ow"), their vowels and melody varied by the name.
      const float vowels[4][2] = {{730, 1090}, {570, 840}, {300, 870}, {660, 1700}};
      const auto& v1 = vowels[seed % 4];
      const auto& v2 = vowels[(seed / 4) % 4];
      const float scale = female ? 1.15f : 1.0f;
      const bool rising = (seed / 16) % 2 == 0;
      add_syllable(s, 0.02f, 0.3f, base, base * (rising ? 1.25f : 0.95f), v1[0] * scale, v1[1] * scale, 1);
      add_syllable(s, 0.34f, 0.38f, base * (rising ? 1.3f : 1.1f), base * (rising ? 1.1f : 0.8f),
                   v2[0] * scale, v2[1] * scale, 1);
      break;
    }
    case Recipe::Jingle: {
      s = silence(1.4f);
      const int steps[5] = {3, 7, 10, 15, 22};
      for (int i = 0; i < 5; ++i)
        add_bell(s, 0.11f * static_cast<float>(i), note(steps[i]), i == 4 ? 0.9f : 0.35f, 0.5f);
      break;
    }
    case Recipe::Click: {
      s = silence(0.05f);
      for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        s[i] = std::exp(-t * 150) * std::sin(2 * kPi * 1800 * t);
      }
      break;
    }
    case Recipe::Coin: {
      s = silence(0.45f);
      add_bell(s, 0, note(26), 0.12f, 0.5f);
      add_bell(s, 0.07f, note(31), 0.38f, 0.5f);
      break;
    }
    case Recipe::Blip: {
      s = silence(0.15f);
      for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        s[i] = envelope(t, 0.005f, 0.15f) * std::sin(2 * kPi * 660 * t);
      }
      break;
    }
  }
  normalise(s, level(recipe));
  return SoundBuffer{std::move(s)};
}

float SoundLibrary::level(Recipe recipe) {
  switch (recipe) {
    case Recipe::Music:
      return 0.16f;  // a bed under everything else
    case Recipe::Scissors:
    case Recipe::Razor:
    case Recipe::Buzz:
    case Recipe::Brush:
    case Recipe::Spray:
    case Recipe::Dryer:
      return 0.72f;  // the work is what the player listens to
    case Recipe::MaleVoice:
    case Recipe::FemaleVoice:
      return 0.62f;
    case Recipe::Chair:
      return 0.55f;
    case Recipe::Jingle:
    case Recipe::Coin:
      return 0.5f;
    case Recipe::Click:
      return 0.45f;
    case Recipe::Typing:
      return 0.4f;
    case Recipe::Blip:
      return 0.35f;
  }
  return 0.5f;
}

}  // namespace app::media
