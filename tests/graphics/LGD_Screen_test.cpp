#include "graphics/LGD_Screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "data/LD_Animation.h"
#include "graphics/OrvaneBoard.h"
#include "shell/Random.h"

namespace velkor {
namespace {

void Tick(TLcfgScreen& screen, int ticks) {
  for (int i = 0; i < ticks; ++i)
    screen.Update();
}

// A screen after a new game, with a fixed seed so its particles are the same on every run.
struct FreshScreen {
  FreshScreen() {
    SeedRandom(11);
    screen.Reset();
  }
  TLcfgScreen screen;
};

// ---- Tone, flash, shake ----

TEST(Screen, ToneMovesLinearlyToItsTargetAndJumpsWithoutFrames) {
  FreshScreen f;
  TLcfgScreen& s = f.screen;
  s.SetTone(0, 0, 0, 0, 30);
  // After t of 30 ticks the tone is 100 × (30 − t) / 30.
  Tick(s, 10);
  EXPECT_EQ(s.CurrentTone(), (TScreenTone{67, 67, 67, 67}));  // 66.67
  Tick(s, 5);
  EXPECT_EQ(s.CurrentTone(), (TScreenTone{50, 50, 50, 50}));
  EXPECT_NEAR(s.CurrentRed, 50.0, 1e-9);
  Tick(s, 15);
  EXPECT_EQ(s.CurrentRed, 0.0);  // exactly: the last step divides by one
  EXPECT_EQ(s.ToneFrames, 0);

  s.SetTone(150, 40, 100, 0, 0);
  EXPECT_EQ(s.CurrentTone(), (TScreenTone{150, 40, 100, 0}));
  // Tones outside 0..200 are brought to the edge.
  s.SetTone(250, -5, 100, 100, -3);
  EXPECT_EQ(s.CurrentTone(), (TScreenTone{200, 0, 100, 100}));

  TOrvaneSheet sheet;
  s.ApplyTo(sheet);
  EXPECT_EQ(sheet.ScreenColor.Red, 200);
  EXPECT_EQ(sheet.ScreenColor.Green, 0);
}

TEST(Screen, FlashFadesRepeatsAndStops) {
  FreshScreen f;
  TLcfgScreen& s = f.screen;
  s.SetFlash(31, 20, 10, 31, 20, 0);
  // Level 31 × (20 − t) / 20: 15.5 at tick 10, which the real arithmetic leaves just below.
  Tick(s, 10);
  EXPECT_LT(s.FlashLevel, 15.5);
  EXPECT_GT(s.FlashLevel, 15.49);
  EXPECT_EQ(s.CurrentFlash(), (TScreenFlash{31, 20, 10, 15}));
  Tick(s, 10);
  EXPECT_EQ(s.CurrentFlash().Level, 0);
  Tick(s, 5);
  EXPECT_EQ(s.CurrentFlash().Level, 0);

  s.SetFlash(31, 31, 31, 31, 20, 1);
  Tick(s, 19);
  EXPECT_EQ(s.CurrentFlash().Level, 2);  // 31 / 20 = 1.55
  Tick(s, 1);
  EXPECT_EQ(s.FlashLevel, 31.0);  // restarted on tick 20
  EXPECT_EQ(s.FlashFrames, 20);
  Tick(s, 10);
  EXPECT_EQ(s.CurrentFlash().Level, 15);

  s.StopFlash();
  EXPECT_EQ(s.FlashMode, 2);
  Tick(s, 1);
  EXPECT_EQ(s.FlashLevel, 0.0);
  Tick(s, 30);
  EXPECT_EQ(s.FlashLevel, 0.0);

  // Colours and level beyond 0..31 and negative frames are brought into range.
  s.SetFlash(40, -1, 31, 99, -1, 0);
  EXPECT_EQ(s.CurrentFlash(), (TScreenFlash{31, 0, 31, 31}));
  EXPECT_EQ(s.FlashFrames, 0);
}

TEST(Screen, ShakeFollowsTheSineAndEnds) {
  FreshScreen f;
  TLcfgScreen& s = f.screen;
  s.SetShake(5, 5, 60, 0);
  // Tick t: index = ((60 − t) × 7 × 4) mod 256 = 116, 88, 60, 32, 4, 232, 204; times 11,
  // truncated: 3.19, 9.14, 10.95, 7.78, 1.08, −6.11, −10.53; the step limit 5 × 5 div 4 + 1 = 7
  // never binds.
  const int expected[] = {3, 9, 10, 7, 1, -6, -10};
  for (int t = 0; t < 7; ++t) {
    s.Update();
    EXPECT_EQ(s.ShakeX, expected[t]) << "tick " << t + 1;
    EXPECT_EQ(s.ShakeY, 0);
  }
  Tick(s, 53);
  EXPECT_EQ(s.ShakeFrames, 0);
  EXPECT_EQ(s.ShakeX, 0);

  // The step limit: strength 10 at speed 0 may move one pixel a tick.
  s.SetShake(10, 0, 100, 0);
  s.Update();
  EXPECT_EQ(std::abs(s.ShakeX), 1);

  // The continuous shake of event commands lasts until it is stopped.
  s.SetShake(3, 3, 65535, 0);
  Tick(s, 3000);
  EXPECT_EQ(s.ShakeFrames, 65535 - 3000);
  s.StopShake();
  s.Update();
  EXPECT_EQ(s.ShakeX, 0);

  // Mode 2 restarts its counter by itself; stopping it does not end it.
  s.SetShake(3, 3, 1, 2);
  s.Update();
  EXPECT_EQ(s.ShakeFrames, 65535);
  s.StopShake();
  s.Update();
  EXPECT_EQ(s.ShakeFrames, 65535);
}

// ---- Weather ----

int LitPixels(const TOrvaneBoard& board) {
  int lit = 0;
  for (int y = 0; y < board.Height(); ++y)
    for (int x = 0; x < board.Width(); ++x)
      lit += board.Pixel(x, y) != 0;
  return lit;
}

TEST(Screen, WeatherSheetsHoldTheStreakTheFlakeAndTheFogColours) {
  FreshScreen f;
  const TOrvaneSheet& w = f.screen.WeatherSheet();
  ASSERT_EQ(w.Width(), 6);
  ASSERT_EQ(w.Height(), 26);
  EXPECT_TRUE(w.Transparent);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(w.Pixel(x, y), x == 5 - y / 4 ? 1 : 0) << x << "," << y;
  for (int x = 0; x < 6; ++x)
    EXPECT_EQ(w.Pixel(x, 24) + w.Pixel(x, 25), x < 2 ? 2 : 0) << x;
  EXPECT_EQ(w.Palette16[1], 0xFFFF);

  const TOrvaneSheet& fog = f.screen.FogSheet();
  ASSERT_EQ(fog.Width(), 16);
  ASSERT_EQ(fog.Height(), 18);
  EXPECT_FALSE(fog.Transparent);
  bool shade[4] = {};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      ASSERT_GE(fog.Pixel(x, y), 1);
      ASSERT_LE(fog.Pixel(x, y), 3);
      shade[fog.Pixel(x, y)] = true;
    }
  EXPECT_TRUE(shade[1] && shade[2] && shade[3]);
  for (int y = 16; y < 18; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(fog.Pixel(x, y), 4 + x);

  // 565 forms of the palettes: fog 2 (240, 240, 240) → (30, 60, 30); sand 6 (255, 180, 32) →
  // (31, 45, 4).
  f.screen.SetWeather(3, 0);
  EXPECT_EQ(fog.Palette16[2], Rgb565(30, 60, 30));
  f.screen.SetWeather(4, 0);
  EXPECT_EQ(fog.Palette16[6], Rgb565(31, 45, 4));
  EXPECT_EQ(fog.Palette16[2], Rgb565(28, 57, 21));  // (230, 230, 170)
}

// Particles 1..104 alive at places where the 320×160 field shows each once on the screen:
// x 0..309, y 80 or 104 (a copy 160 lower or higher is off the screen).
void SpreadParticles(TLcfgScreen& s, int life) {
  for (int i = 1; i <= TLcfgScreen::kParticleCount; ++i) {
    TScreenParticle& p = s.Particle(i);
    p = {};
    if (i > 104) continue;
    p.Life = life;
    p.X = 6 * ((i - 1) % 52);
    p.Y = 80 + 24 * ((i - 1) / 52);
  }
}

TEST(Screen, RainAndSnowDrawMoreParticlesWithStrength) {
  FreshScreen f;
  TLcfgScreen& s = f.screen;
  struct Case {
    int kind, strength, drawn;
  } cases[] = {{1, 0, 20}, {1, 1, 60}, {1, 2, 100}, {2, 0, 20}, {2, 2, 100}};
  for (const Case& c : cases) {
    s.SetWeather(c.kind, c.strength);
    SpreadParticles(s, 6);
    TOrvaneBoard board(320, 240);
    s.DrawWeather(board);
    // A streak lights 24 pixels, a flake 4.
    EXPECT_EQ(LitPixels(board), c.drawn * (c.kind == 1 ? 24 : 4)) << c.kind << " at " << c.strength;
    EXPECT_EQ(s.LiveParticles(), c.drawn);
  }
  // Rain draws lives 1..12 only, snow up to 30.
  s.SetWeather(1, 2);
  SpreadParticles(s, 13);
  TOrvaneBoard board(320, 240);
  s.DrawWeather(board);
  EXPECT_EQ(LitPixels(board), 0);
  s.SetWeather(2, 2);
  s.DrawWeather(board);
  EXPECT_EQ(LitPixels(board), 400);
}

TEST(Screen, RainStreaksStayWithTheMapAsTheViewScrolls) {
  FreshScreen f;
  TLcfgScreen& s = f.screen;
  s.SetWeather(1, 2);
  SpreadParticles(s, 0);
  s.Particle(1) = {.Life = 12, .X = 100, .Y = 50};
  // Opacity 12 × (2 + 5) = 84, so white blends onto black with weight 85 of 256:
  // (85 × 31) >> 8 = 10 and (85 × 63) >> 8 = 20.
  const uint16_t streak = Rgb565(10, 20, 10);
  auto streakAt = [&](int x0, int y0) {
    TOrvaneBoard board(320, 240);
    s.DrawWeather(board);
    int found = 0;
    for (int r = 0; r < 24; ++r)
      found += y0 + r >= 0 && y0 + r < 240 && board.Pixel(x0 + 5 - r / 4, y0 + r) == streak;
    return found;
  };
  EXPECT_EQ(streakAt(100, 50), 24);
  EXPECT_EQ(streakAt(100, 210), 24);  // the field repeats 160 pixels lower

  // The view scrolling right by 10 pixels moves the map and the rain 10 pixels left: the
  // origin wraps from 0 to 5120 − 160 = 4960, drawn at 100 + 310 − 320.
  EXPECT_EQ(s.ScrollRight(160), 0);
  EXPECT_EQ(s.OriginX, 4960);
  EXPECT_EQ(streakAt(90, 50), 24);
  // Down by 8 pixels: 2560 − 128 = 2432, 50 + 152 − 160 = 42.
  EXPECT_EQ(s.ScrollDown(128), 0);
  EXPECT_EQ(streakAt(90, 42), 24);
  EXPECT_EQ(s.ScrollLeft(160), 2);
  EXPECT_EQ(s.ScrollUp(128), 2);
  EXPECT_EQ(streakAt(100, 50), 24);
  EXPECT_EQ(s.OriginX, 0);

  // The origin wraps at both ends, however far one scroll moves it.
  EXPECT_EQ(s.ScrollRight(1), 0);
  EXPECT_EQ(s.OriginX, 5119);
  EXPECT_EQ(s.ScrollLeft(1), 2);
  EXPECT_EQ(s.OriginX, 0);
  EXPECT_EQ(s.ScrollLeft(5121), 2);
  EXPECT_EQ(s.OriginX, 1);
  s.ScrollRight(3 * 5120 + 2);
  EXPECT_EQ(s.OriginX, 5119);
  s.ScrollUp(2561);
  s.ScrollDown(std::numeric_limits<int>::max());
  EXPECT_GE(s.OriginY, 0);
  EXPECT_LT(s.OriginY, 2560);

  // With the screen toned to black the streak is black too.
  s.OriginX = s.OriginY = 0;
  s.SetTone(0, 0, 0, 100, 0);
  TOrvaneBoard board(320, 240);
  s.DrawWeather(board);
  EXPECT_EQ(LitPixels(board), 0);
}

TEST(Screen, ParticlesFallAndAreReborn) {
  FreshScreen f;
  TLcfgScreen& s = f.screen;
  SpreadParticles(s, 0);
  s.SetWeather(1, 2);
  s.Particle(1) = {.Life = 5, .X = 10, .Y = 10};
  s.Update();
  EXPECT_EQ(s.Particle(1).Life, 4);
  EXPECT_EQ(s.Particle(1).X, 9);
  EXPECT_EQ(s.Particle(1).Y, 14);
  // Dead rain is reborn one time in ten for 12 ticks: about 12 of 22 drops are alive.
  Tick(s, 200);
  for (int i = 1; i <= 100; ++i)
    EXPECT_LE(s.Particle(i).Life, 12) << i;
  EXPECT_GT(s.LiveParticles(), 30);
  EXPECT_LT(s.LiveParticles(), 80);
  EXPECT_EQ(s.Particle(101).Life, 0);  // not a raindrop

  s.SetWeather(2, 0);
  s.Particle(1) = {.Life = 30, .X = 10, .Y = 10};
  s.Update();
  EXPECT_EQ(s.Particle(1).Life, 29);
  EXPECT_GE(s.Particle(1).X, 9);
  EXPECT_LE(s.Particle(1).X, 10);
  EXPECT_GE(s.Particle(1).Y, 12);
  EXPECT_LE(s.Particle(1).Y, 13);

  s.SetWeather(4, 2);
  s.Particle(3) = {.Life = 5,
                   .X = 100,
                   .Y = 100,
                   .Alpha = 200,
                   .VelocityX = 0.5,
                   .VelocityY = -1.5,
                   .AccelerationX = 1.0,
                   .AccelerationY = -0.25};
  s.Update();
  // Velocity (1.5, −1.75); the position moves by the truncated velocity.
  EXPECT_EQ(s.Particle(3).Life, 4);
  EXPECT_EQ(s.Particle(3).X, 101);
  EXPECT_EQ(s.Particle(3).Y, 99);
  EXPECT_EQ(s.Particle(3).Alpha, 202);
  Tick(s, 100);
  int reborn = 0;
  for (int i = 3; i <= 255; ++i) {
    const TScreenParticle& p = s.Particle(i);
    if (p.Life != 79) continue;  // reborn on the last tick, then moved once
    ++reborn;
    // Upper half-turn angles: the sine is positive, the distance 16..95 from (160, 0).
    EXPECT_GT(p.AccelerationY, 0);
    EXPECT_EQ(p.VelocityX, p.AccelerationX);
    EXPECT_EQ(p.Alpha, 182);
    EXPECT_LE(std::abs(p.X - 160), 2 * 95 + 3);
    EXPECT_GE(p.Y, 0);
  }
  EXPECT_GT(reborn, 0);
}

TEST(Screen, FogLayersBlendOverTheBoardAndSandIsOpaque) {
  FreshScreen f;
  TLcfgScreen& s = f.screen;
  s.SetWeather(3, 2);
  TOrvaneBoard board(320, 240);
  s.DrawWeather(board);
  // Pixel (0, 0): layer 1 shows texel (0, 0) at opacity 96 over black, layer 2 (moved up by 4
  // with no wave yet) texel (0, 4) at opacity 160 over that. Weights: w = opacity + 1 of 256
  // for the source, 257 − w for the board.
  const TOrvaneSheet& fog = s.FogSheet();
  auto blend = [](uint16_t src, uint16_t dst, int opacity) {
    const int w = opacity + 1, v = 257 - w;
    return Rgb565((w * Red5(src) + v * Red5(dst)) >> 8, (w * Green6(src) + v * Green6(dst)) >> 8,
                  (w * Blue5(src) + v * Blue5(dst)) >> 8);
  };
  const uint16_t under = blend(fog.Palette16[fog.Pixel(0, 0)], 0, 96);
  EXPECT_EQ(board.Pixel(0, 0), blend(fog.Palette16[fog.Pixel(0, 4)], under, 160));
  EXPECT_EQ(LitPixels(board), 320 * 240);

  // Sand grains are drawn over the fog at full opacity once alpha passes 255: particle 3 takes
  // colour 7 (255, 32, 32), particle 4 colour 4 (255, 255, 240).
  s.SetWeather(4, 2);
  for (int i = 3; i <= 255; ++i)
    s.Particle(i) = {};
  s.Particle(3) = {.Life = 10, .X = 50, .Y = 60, .Alpha = 300};
  s.Particle(4) = {.Life = 10, .X = 51, .Y = 60, .Alpha = 300};
  s.DrawWeather(board);
  EXPECT_EQ(board.Pixel(50, 60), Rgb565(31, 8, 4));
  EXPECT_EQ(board.Pixel(50, 61), Rgb565(31, 8, 4));
  EXPECT_EQ(board.Pixel(51, 61), Rgb565(31, 63, 30));
  EXPECT_EQ(s.LiveParticles(), 2);
}

TEST(Screen, WeatherDrawsNeverShiftTheGameRandomSequence) {
  SeedRandom(77);
  int expected[5];
  for (int& v : expected)
    v = Random(1000);
  SeedRandom(77);
  TLcfgScreen s;
  s.Reset();
  for (int kind = 1; kind <= 4; ++kind) {
    s.SetWeather(kind, 2);
    Tick(s, 100);
  }
  for (int v : expected)
    EXPECT_EQ(Random(1000), v);

  // The same seed gives the same particles.
  SeedRandom(5);
  TLcfgScreen a;
  a.Reset();
  SeedRandom(5);
  TLcfgScreen b;
  b.Reset();
  for (int i = 1; i <= 255; ++i)
    EXPECT_EQ(a.Particle(i).X * 1000 + a.Particle(i).Y, b.Particle(i).X * 1000 + b.Particle(i).Y);
}

// ---- Saved values ----

TEST(Screen, HostileSavedValuesAreBroughtIntoRangeOnLoad) {
  TLcfgScreen saved;
  saved.ToneRed = 250;
  saved.ToneGreen = -5;
  saved.CurrentRed = std::numeric_limits<double>::quiet_NaN();
  saved.CurrentBlue = std::numeric_limits<double>::infinity();
  saved.CurrentGray = 900.0;
  saved.ToneFrames = -1;
  saved.FlashMode = 1;
  saved.FlashRed = 40;
  saved.FlashBlue = -2;
  saved.FlashLevel = -std::numeric_limits<double>::infinity();
  saved.FlashFrames = -1;
  saved.ShakeStrength = 5;
  saved.ShakeSpeed = -7;
  saved.ShakeX = 99;
  saved.ShakeY = 4;
  saved.ShakeFrames = 50;
  saved.OriginX = -1;
  saved.OriginY = 2560;
  saved.AnimationTick = -4;
  saved.WeatherKind = 4;
  saved.WeatherStrength = 5;
  TLcfgScreen s;
  SeedRandom(3);
  s.Reset();
  s.LoadFromBytes(saved.SaveToBytes());
  s.AfterLoad();
  EXPECT_EQ(s.ToneRed, 200);
  EXPECT_EQ(s.ToneGreen, 0);
  EXPECT_EQ(s.CurrentRed, 100.0);
  EXPECT_EQ(s.CurrentBlue, 100.0);
  EXPECT_EQ(s.CurrentGray, 200.0);
  EXPECT_EQ(s.ToneFrames, 0);
  EXPECT_EQ(s.FlashRed, 31);
  EXPECT_EQ(s.FlashBlue, 0);
  EXPECT_EQ(s.FlashLevel, 0.0);
  EXPECT_EQ(s.FlashFrames, 0);
  EXPECT_EQ(s.ShakeSpeed, 0);
  EXPECT_EQ(s.ShakeX, 11);  // 2 × 5 + 1
  EXPECT_EQ(s.ShakeY, 0);
  EXPECT_EQ(s.OriginX, 5119);
  EXPECT_EQ(s.OriginY, 0);
  EXPECT_EQ(s.AnimationTick, 0);
  EXPECT_EQ(s.WeatherStrength, 2);

  saved.WeatherKind = 9;
  saved.ShakeStrength = 5000;
  saved.ShakeX = -std::numeric_limits<int32_t>::max();
  s.LoadFromBytes(saved.SaveToBytes());
  s.AfterLoad();
  EXPECT_EQ(s.WeatherKind, 0);
  EXPECT_EQ(s.ShakeStrength, 1000);
  EXPECT_EQ(s.ShakeX, -2001);

  // Commands get the same ranges.
  s.SetWeather(-1, 3);
  EXPECT_EQ(s.WeatherKind, 0);
  s.SetWeather(4, 3);
  EXPECT_EQ(s.WeatherStrength, 2);
  s.SetShake(-4, 4000, -9, 0);
  EXPECT_EQ(s.ShakeStrength, 0);
  EXPECT_EQ(s.ShakeSpeed, 1000);
  EXPECT_EQ(s.ShakeFrames, 0);
}

TEST(Screen, UnsanitisedValuesStillPlaySafely) {
  // Strength 5 would run the sandstorm past its 255 particles and fog past its opacity lists;
  // ToneFrames −1 would divide by zero. The update and the drawing guard them without AfterLoad.
  FreshScreen f;
  TLcfgScreen& s = f.screen;
  s.WeatherKind = 4;
  s.WeatherStrength = 5;
  s.ToneFrames = -1;
  s.FlashFrames = -1;
  s.FlashLevel = 12;
  s.ToneRed = 0;
  s.ShakeMode = 2;
  s.ShakeStrength = std::numeric_limits<int32_t>::max();
  s.ShakeSpeed = std::numeric_limits<int32_t>::max();
  s.ShakeX = std::numeric_limits<int32_t>::max();
  s.OriginX = std::numeric_limits<int32_t>::min();
  TOrvaneBoard board(320, 240);
  for (int t = 0; t < 120; ++t) {
    s.Update();
    s.DrawWeather(board);
    s.DrawAnimation(board);
  }
  EXPECT_EQ(s.CurrentRed, 0.0);
  EXPECT_EQ(s.FlashLevel, 0.0);
  EXPECT_LE(s.LiveParticles(), 253);
  s.WeatherKind = 77;
  s.Update();
  EXPECT_EQ(s.LiveParticles(), 0);
  s.CurrentGreen = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(s.CurrentTone().Green, 100);
}

TEST(Screen, RepeatingFlashRestartsAtLevelZeroAfterLoading) {
  FreshScreen f;
  f.screen.SetFlash(31, 31, 31, 31, 20, 1);
  Tick(f.screen, 5);
  // Loaded into a screen whose own flash repeats: what it kept is not the saved flash's.
  TLcfgScreen loaded;
  loaded.SetFlash(0, 0, 0, 25, 10, 1);
  loaded.LoadFromBytes(f.screen.SaveToBytes());
  loaded.AfterLoad();
  EXPECT_GT(loaded.FlashLevel, 20.0);
  Tick(loaded, 15);
  EXPECT_EQ(loaded.FlashLevel, 0.0);
  Tick(loaded, 40);
  EXPECT_EQ(loaded.FlashLevel, 0.0);
  EXPECT_EQ(loaded.FlashMode, 1);
}

TEST(Screen, StateNamesEverySavedFieldAndTheLiveParticles) {
  FreshScreen f;
  f.screen.SetWeather(1, 2);
  SpreadParticles(f.screen, 3);
  f.screen.SetShake(5, 5, 60, 0);
  nlohmann::json state;
  f.screen.WriteState(state);
  EXPECT_EQ(state.size(), 31u);  // 30 saved fields and the particle count
  EXPECT_EQ(state["WeatherKind"], 1);
  EXPECT_EQ(state["ShakeFrames"], 60);
  EXPECT_EQ(state["CurrentGray"], 100.0);
  EXPECT_EQ(state["AnimationPlaying"], 0);
  EXPECT_EQ(state["liveParticles"], 100);
}

// ---- The map animation ----

struct FakePlayer : TScreenAnimationPlayer {
  struct Draw {
    int x, y, frame;
    bool operator==(const Draw&) const = default;
  };
  std::vector<int> loaded;
  int clears = 0;
  std::vector<int> sounds;
  std::vector<Draw> draws;
  void SetAnimation(const TLcfAnimationItem& animation) override {
    loaded.push_back(animation.Id());
  }
  void Clear() override { ++clears; }
  TScreenFlash ScreenFlashAt(int frame) const override { return {frame, 2, 3, 10 + frame}; }
  TScreenFlash TargetFlashAt(int frame) const override { return {4, 5, 6, 20 + frame}; }
  void PlaySounds(int frame) override { sounds.push_back(frame); }
  void DrawFrame(TOrvaneBoard&, int x, int y, int frame) override {
    draws.push_back({x, y, frame});
  }
};

struct FakeTarget : TScreenAnimationTarget {
  int x = 100, y = 80;
  std::vector<TScreenFlash> flashes;
  int ScreenX() const override { return x; }
  int ScreenY() const override { return y; }
  void SetFlash(int red, int green, int blue, int level, int frames) override {
    EXPECT_EQ(frames, 0);
    flashes.push_back({red, green, blue, level});
  }
};

struct FakeTargets : TScreenTargets {
  std::map<int32_t, FakeTarget*> present;
  TScreenAnimationTarget* FindTarget(int32_t id) override {
    auto it = present.find(id);
    return it == present.end() ? nullptr : it->second;
  }
};

class ScreenAnimation : public testing::Test {
 protected:
  void SetUp() override {
    // Animation 3: four frames on the target's top; 5: the same placed on the screen.
    for (int id : {3, 5}) {
      TLcfAnimationItem* a = animations.ItemById(id);
      a->Frames.SetCount(4);
      a->Position = 0;
      a->Scope = id == 5;
    }
    auto owned = std::make_unique<FakePlayer>();
    player = owned.get();
    screen.SetAnimationPlayer(std::move(owned));
    screen.SetAnimations(&animations);
    screen.SetTargets(&targets);
    targets.present[10001] = &hero;
    screen.Reset();
  }
  TLcfAnimation animations;
  TLcfgScreen screen;
  FakePlayer* player = nullptr;
  FakeTarget hero;
  FakeTargets targets;
  TOrvaneBoard board{320, 240};
};

TEST_F(ScreenAnimation, PlaysTwoTicksPerFrameWithFlashesAndSounds) {
  screen.ShowAnimation(3, 10001, false);
  EXPECT_EQ(player->loaded, std::vector<int>{3});
  EXPECT_TRUE(screen.AnimationPlaying);
  screen.DrawAnimation(board);
  // Top alignment: 24 above the target's point.
  EXPECT_EQ(player->draws.back(), (FakePlayer::Draw{100, 56, 0}));
  for (int tick = 1; tick <= 7; ++tick) {
    screen.Update();
    ASSERT_TRUE(screen.AnimationPlaying) << tick;
    EXPECT_EQ(screen.CurrentFlash(), (TScreenFlash{tick / 2, 2, 3, 10 + tick / 2})) << tick;
    EXPECT_EQ(hero.flashes.back(), (TScreenFlash{4, 5, 6, 20 + tick / 2})) << tick;
  }
  // Each frame's sounds on its first tick, the first frame's on the very first tick.
  EXPECT_EQ(player->sounds, (std::vector<int>{0, 1, 2, 3}));
  screen.Update();
  EXPECT_FALSE(screen.AnimationPlaying);
  EXPECT_EQ(hero.flashes.size(), 7u);
  player->draws.clear();
  screen.DrawAnimation(board);
  EXPECT_TRUE(player->draws.empty());

  EXPECT_THROW(screen.ShowAnimation(4, 10001, false), ELcfNotFound);
}

TEST_F(ScreenAnimation, DrawsOnTheWholeScreenOnTheScreenOrOnTheTarget) {
  screen.SetShake(5, 5, 60, 0);
  screen.Update();  // ShakeX 3
  screen.OriginX = 1600;
  screen.OriginY = 480;
  screen.ShowAnimation(3, 10001, true);
  screen.DrawAnimation(board);
  // Origin (100, 30) plus the shake, repeated every 320 across and 160 down.
  std::vector<FakePlayer::Draw> expected;
  for (int y : {-130, 30, 190, 350})
    for (int x : {-220, 100, 420})
      expected.push_back({x + 3, y, 0});
  EXPECT_EQ(player->draws, expected);

  player->draws.clear();
  screen.ShowAnimation(5, 10001, false);
  screen.DrawAnimation(board);
  EXPECT_EQ(player->draws, (std::vector<FakePlayer::Draw>{{163, 120, 0}}));

  struct Case {
    uint8_t position;
    int y;
  } cases[] = {{0, 56}, {1, 68}, {2, 80}};
  for (const Case& c : cases) {
    animations.FindItem(3)->Position = c.position;
    player->draws.clear();
    screen.ShowAnimation(3, 10001, false);
    screen.DrawAnimation(board);
    EXPECT_EQ(player->draws, (std::vector<FakePlayer::Draw>{{103, c.y, 0}}));
  }
}

TEST_F(ScreenAnimation, AMissingTargetEndsAnAnimationDrawnOnIt) {
  screen.ShowAnimation(3, 7, false);  // no event 7 on the map
  EXPECT_FALSE(screen.AnimationPlaying);

  screen.ShowAnimation(3, 10001, false);
  screen.Update();
  targets.present.clear();
  screen.Update();
  EXPECT_FALSE(screen.AnimationPlaying);

  // On the whole screen the target only flashes: without it the animation goes on.
  screen.ShowAnimation(3, 10001, true);
  screen.Update();
  EXPECT_TRUE(screen.AnimationPlaying);
  EXPECT_EQ(screen.CurrentFlash().Level, 10);
}

TEST_F(ScreenAnimation, LoadingReloadsOrEndsTheAnimation) {
  auto savedWith = [&](int id, int target, int tick) {
    TLcfgScreen saved;
    saved.AnimationId = id;
    saved.AnimationTarget = target;
    saved.AnimationTick = tick;
    saved.AnimationPlaying = 1;
    screen.Reset();
    screen.LoadFromBytes(saved.SaveToBytes());
    screen.AfterLoad();
  };
  savedWith(3, 10001, 4);
  EXPECT_TRUE(screen.AnimationPlaying);
  EXPECT_EQ(player->loaded.back(), 3);
  screen.DrawAnimation(board);
  EXPECT_EQ(player->draws.back().frame, 2);
  screen.Update();
  EXPECT_EQ(player->sounds.back(), 2);  // tick 5

  // An id the database lacks, id 0 or a target gone from the map: the load goes on without it.
  for (auto [id, target] : {std::pair{42, 10001}, std::pair{0, 10001}, std::pair{3, 10004}}) {
    const int clears = player->clears;
    savedWith(id, target, 1);
    EXPECT_FALSE(screen.AnimationPlaying) << id << " on " << target;
    EXPECT_GT(player->clears, clears);
    screen.Update();
    screen.DrawAnimation(board);
  }
  // A tick past the end ends it on the next update.
  savedWith(3, 10001, 50);
  screen.Update();
  EXPECT_FALSE(screen.AnimationPlaying);
}

}  // namespace
}  // namespace velkor
