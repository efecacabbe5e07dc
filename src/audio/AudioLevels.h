// The level rules shared by every player: percent volume and fade level to an attenuation in
// hundredths of a decibel, balance to a pan in the same unit, and those to linear gains.
#pragma once

#include <cmath>
#include <cstdint>

namespace velkor {

inline constexpr int kSilenceAttenuation = -10000;

// Rounds a / b to nearest, halves away from zero; b > 0.
inline int64_t RoundDiv(int64_t a, int64_t b) {
  return a >= 0 ? (2 * a + b) / (2 * b) : -((-2 * a + b) / (2 * b));
}

inline int64_t Clamp(int64_t v, int64_t lo, int64_t hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

// Full level is 0; the lowest audible step (1 %) is -3465; nothing at all is silence.
inline int LevelToAttenuation(int volume, int fadeLevel) {
  if (volume * fadeLevel == 0) return kSilenceAttenuation;
  return (volume * fadeLevel / 100) * 35 - 3500;
}

// Balance 0..100 to -3000 (left) .. +3000 (right).
inline int BalanceToPan(int balance) {
  return balance * 60 - 3000;
}

inline float AttenuationToGain(int hundredthsDb) {
  if (hundredthsDb <= kSilenceAttenuation) return 0.0f;
  return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

// A pan lowers only the far channel, by the pan's amount.
inline void PanToGains(int pan, float& left, float& right) {
  left = pan > 0 ? AttenuationToGain(-pan) : 1.0f;
  right = pan < 0 ? AttenuationToGain(pan) : 1.0f;
}

// A linear fade of the wave and MP3 players: in from silence, out from full level, in time.
struct TFade {
  bool fadingIn = false;
  bool fadingOut = false;
  int time = 0;  // milliseconds
  int level = 100;
  int64_t start = 0;

  void End() {
    fadingIn = fadingOut = false;
    time = 0;
    level = 100;
  }
  // 0 ms (or less) jumps to the end level at once.
  void In(int ms, int64_t now) {
    fadingIn = ms > 0;
    fadingOut = false;
    time = ms;
    level = ms > 0 ? 0 : 100;
    start = now;
  }
  void Out(int ms, int64_t now) {
    fadingOut = ms > 0;
    fadingIn = false;
    time = ms;
    level = ms > 0 ? 100 : 0;
    start = now;
  }
  void Step(int64_t now) {
    if (!fadingIn && !fadingOut) return;
    const int64_t moved = RoundDiv((now - start) * 100, time);
    if (fadingIn) {
      level = static_cast<int>(moved >= 100 ? 100 : moved);
      fadingIn = moved < 100;
    } else {
      level = static_cast<int>(moved >= 100 ? 0 : 100 - moved);
      fadingOut = moved < 100;
    }
  }
};

}  // namespace velkor
