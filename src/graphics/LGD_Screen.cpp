/*
 * Advances the screen-wide effects one tick at a time and draws the two that have pictures of
 * their own, the weather and the map animation. Commands such as SetTone and SetShake store
 * clamped values; Update then counts the timers down and moves the current values toward their
 * goals, and the draw methods read the result. Tone and flash reach a picture through ApplyTo,
 * which copies them to a sheet. After a load AfterLoad must run, because it brings the fields into
 * range and finds again the playing animation, which the record holds only as an id.
 */
#include "graphics/LGD_Screen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "data/LD_Animation.h"
#include "graphics/OrvaneBoard.h"
#include "shell/FloorDivision.h"
#include "shell/Random.h"
#include "shell/SavedNumbers.h"

namespace velkor {

TLcfgScreen* GameScreen = nullptr;

namespace {

constexpr int kMaxTone = 200;
constexpr int kMaxFlash = 31;
// Shake mode 2 and the counter it restarts with: the shake never ends by itself.
constexpr int32_t kEndlessShakeMode = 2;
constexpr int32_t kEndlessShakeFrames = 65535;
// Rain and snow use particles 1..100, the sandstorm 3..255.
constexpr int kFallingParticles = 100;
constexpr int kFirstSandParticle = 3;

const TRect kStreak{0, 0, 6, 24};
const TRect kFlake{0, 24, 2, 26};
const TRect kFogTile{0, 0, 16, 16};

// Opacity of the fog layers by strength.
constexpr int kFogLayer1Opacity[] = {32, 64, 96};
constexpr int kFogLayer2Opacity[] = {64, 80, 160};

// A 1:1 draw at a position computed in 64 bits; what lies wholly outside the board is skipped
// before any int arithmetic could overflow.
void DrawAt(TOrvaneBoard& board, int64_t x, int64_t y, TOrvaneSheet& sheet, const TRect& rect) {
  // Past this test x lies above -rect.Width() and below the board's width, and y likewise, so the
  // casts to int lose nothing.
  if (x >= board.Width() || y >= board.Height() || x + rect.Width() <= 0 || y + rect.Height() <= 0)
    return;
  board.Draw(static_cast<int>(x), static_cast<int>(y), sheet, rect);
}

struct TFogColor {
  uint8_t red, green, blue;
};
constexpr TFogColor kFogPalette[] = {{255, 255, 255}, {240, 240, 240}, {230, 230, 230}};
// The first three entries recolour the fog texture for a sandstorm; the last four colour the
// flying grains.
constexpr TFogColor kSandPalette[] = {{240, 240, 180}, {230, 230, 170}, {220, 220, 160},
                                      {255, 255, 240}, {255, 255, 32},  {255, 180, 32},
                                      {255, 32, 32}};

}  // namespace

TLcfgScreen::TLcfgScreen() {
  Clear();
  // The weather sheet: a slanted streak in rows 0..23 and a 2×2 flake in rows 24..25.
  weatherSheet_.SetSize(6, 26);
  weatherSheet_.Transparent = true;
  // The streak starts at column 5 and moves one column left every four rows, ending at column 0 in
  // rows 20..23. That is the slope of the rain's own movement, 1 left and 4 down per tick, so a
  // drop travels along its length.
  for (int y = 0; y < 24; ++y)
    weatherSheet_.ScanLine(y)[5 - y / 4] = 1;
  for (int y = 24; y < 26; ++y)
    weatherSheet_.ScanLine(y)[0] = weatherSheet_.ScanLine(y)[1] = 1;
  weatherSheet_.SetPaletteEntry(1, 255, 255, 255);
  weatherSheet_.UpdatePalette();
  // The fog sheet: a 16×16 texture of the three fog shades, and below it the four sand colours.
  fogSheet_.SetSize(16, 18);
  // The added 1 keeps the texture off index 0, as BuildFogPalette fills the palette from index 1
  // on.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      fogSheet_.ScanLine(y)[x] = static_cast<uint8_t>(EffectRandom(3) + 1);
  // Indexes 4..7 match entries 3..6 of kSandPalette, since palette index i + 1 takes entry i.
  for (int y = 16; y < 18; ++y)
    for (int x = 0; x < 4; ++x)
      fogSheet_.ScanLine(y)[x] = static_cast<uint8_t>(4 + x);
  fogSheet_.UpdatePalette();
}

TLcfgScreen::~TLcfgScreen() = default;

// WriteState walks this same description, so a field added here also appears in its output. The
// last argument is the field's default; tone uses 100, the value AfterLoad also puts in place of a
// current tone that is not finite.
void TLcfgScreen::DescribeFields(TCatalogFields& f) {
  f.Int(1, "ToneRed", ToneRed, 100);
  f.Int(2, "ToneGreen", ToneGreen, 100);
  f.Int(3, "ToneBlue", ToneBlue, 100);
  f.Int(4, "ToneGray", ToneGray, 100);
  f.Real(11, "CurrentRed", CurrentRed, 100.0);
  f.Real(12, "CurrentGreen", CurrentGreen, 100.0);
  f.Real(13, "CurrentBlue", CurrentBlue, 100.0);
  f.Real(14, "CurrentGray", CurrentGray, 100.0);
  f.Int(15, "ToneFrames", ToneFrames, 0);
  f.Int(20, "FlashMode", FlashMode, 0);
  f.Int(21, "FlashRed", FlashRed, 0);
  f.Int(22, "FlashGreen", FlashGreen, 0);
  f.Int(23, "FlashBlue", FlashBlue, 0);
  f.Real(24, "FlashLevel", FlashLevel, 0.0);
  f.Int(25, "FlashFrames", FlashFrames, 0);
  f.Int(30, "ShakeMode", ShakeMode, 0);
  f.Int(31, "ShakeStrength", ShakeStrength, 0);
  f.Int(32, "ShakeSpeed", ShakeSpeed, 0);
  f.Int(33, "ShakeX", ShakeX, 0);
  f.Int(34, "ShakeY", ShakeY, 0);
  f.Int(35, "ShakeFrames", ShakeFrames, 0);
  f.Int(41, "OriginX", OriginX, 0);
  f.Int(42, "OriginY", OriginY, 0);
  f.Int(43, "AnimationId", AnimationId, 0);
  f.Int(44, "AnimationTarget", AnimationTarget, 0);
  f.Int(45, "AnimationTick", AnimationTick, 0);
  f.Byte(46, "AnimationPlaying", AnimationPlaying, 0);
  f.Byte(47, "AnimationWholeScreen", AnimationWholeScreen, 0);
  f.Int(48, "WeatherKind", WeatherKind, 0);
  f.Int(49, "WeatherStrength", WeatherStrength, 0);
}

// Takes ownership and destroys any earlier player. A player that arrives while a record is held
// gets that animation at once, because SetAnimation is otherwise called only when an animation
// starts or a save is loaded.
void TLcfgScreen::SetAnimationPlayer(std::unique_ptr<TScreenAnimationPlayer> player) {
  player_ = std::move(player);
  if (player_ && animation_) player_->SetAnimation(*animation_);
}

void TLcfgScreen::SetAnimations(const TLcfAnimation* animations) {
  animations_ = animations;
  // A record of another list: the next update ends an animation that was playing.
  animation_ = nullptr;
}

// ---- Lifecycle ----

void TLcfgScreen::Reset() {
  // Clear deals with the record; the lines after it reset what is not saved: particles, the repeat
  // values of the flash, the fog counter and the animation pointer.
  Clear();
  ResetParticles();
  flashStartLevel_ = flashPeriod_ = 0;
  fogCounter_ = 0;
  animation_ = nullptr;
  if (player_) player_->Clear();
  BuildFogPalette();
}

// Random lives keep the particles from dying and being reborn in step. A life may be above what
// the weather draws, for example 35 in rain, which shows up to 12; such a particle ages unseen
// until it comes into range.
void TLcfgScreen::ResetParticles() {
  for (int i = 1; i <= kParticleCount; ++i) {
    TScreenParticle& p = particles_[static_cast<size_t>(i)];
    p = {};
    p.Life = EffectRandom(40);
    p.X = EffectRandom(320);
    p.Y = EffectRandom(160);
  }
}

void TLcfgScreen::AfterLoad() {
  for (int32_t* tone : {&ToneRed, &ToneGreen, &ToneBlue, &ToneGray})
    *tone = std::clamp(*tone, 0, kMaxTone);
  // FiniteOr has to come before the clamp: comparisons with NaN are false, so a NaN would pass
  // through clamp and then spread through each later tone step.
  for (double* tone : {&CurrentRed, &CurrentGreen, &CurrentBlue, &CurrentGray})
    *tone = std::clamp(FiniteOr(*tone, 100.0), 0.0, double(kMaxTone));
  ToneFrames = std::max(ToneFrames, 0);
  for (int32_t* colour : {&FlashRed, &FlashGreen, &FlashBlue})
    *colour = std::clamp(*colour, 0, kMaxFlash);
  FlashLevel = std::clamp(FiniteOr(FlashLevel, 0.0), 0.0, double(kMaxFlash));
  FlashFrames = std::max(FlashFrames, 0);
  // The start level and period of a repeating flash are not saved: it repeats at level 0.
  flashStartLevel_ = flashPeriod_ = 0;
  ShakeStrength = std::clamp(ShakeStrength, 0, kShakeLimit);
  ShakeSpeed = std::clamp(ShakeSpeed, 0, kShakeLimit);
  // The same factor scales the sine in UpdateShake, so this is the widest offset a shake of this
  // strength aims for: strength 3 gives -7..7.
  const int32_t reach = 2 * ShakeStrength + 1;
  ShakeX = std::clamp(ShakeX, -reach, reach);
  ShakeY = 0;
  // Wraps rather than clamps, as the particle field repeats: an origin of -1 becomes 5119.
  OriginX = static_cast<int32_t>(FloorMod(OriginX, kOriginWidth));
  OriginY = static_cast<int32_t>(FloorMod(OriginY, kOriginHeight));
  AnimationTick = std::max(AnimationTick, 0);
  // Kind and Strength read the fields and answer values in range; storing their answers corrects
  // the fields themselves before the palette is chosen.
  WeatherKind = static_cast<int32_t>(Kind());
  WeatherStrength = Strength();
  BuildFogPalette();

  // A save names its animation by id and its target by character id; either may be gone
  // from the game the save is loaded into, which ends the animation rather than the load.
  animation_ = nullptr;
  if (AnimationPlaying && AnimationId > 0 && animations_)
    animation_ = animations_->FindItem(AnimationId);
  // The record must be looked up first, because DrawnOnTarget reads its Scope. An animation that
  // does not depend on its target's position goes on without one.
  if (AnimationPlaying && (!animation_ || (DrawnOnTarget() && !Target()))) {
    AnimationPlaying = 0;
    animation_ = nullptr;
  }
  if (player_) {
    if (animation_)
      player_->SetAnimation(*animation_);
    else
      player_->Clear();
  }
}

// ---- Commands ----

void TLcfgScreen::SetTone(int red, int green, int blue, int gray, int frames) {
  ToneRed = std::clamp(red, 0, kMaxTone);
  ToneGreen = std::clamp(green, 0, kMaxTone);
  ToneBlue = std::clamp(blue, 0, kMaxTone);
  ToneGray = std::clamp(gray, 0, kMaxTone);
  ToneFrames = std::max(frames, 0);
  // With no frames the change shows at once, even before the next Update. Otherwise the current
  // tone stays as it is and UpdateTone moves it from there, also when an earlier fade was still
  // under way.
  if (ToneFrames == 0) {
    CurrentRed = ToneRed;
    CurrentGreen = ToneGreen;
    CurrentBlue = ToneBlue;
    CurrentGray = ToneGray;
  }
}

void TLcfgScreen::SetFlash(int red, int green, int blue, int level, int frames, int mode) {
  FlashRed = std::clamp(red, 0, kMaxFlash);
  FlashGreen = std::clamp(green, 0, kMaxFlash);
  FlashBlue = std::clamp(blue, 0, kMaxFlash);
  FlashLevel = std::clamp(level, 0, kMaxFlash);
  FlashFrames = std::max(frames, 0);
  FlashMode = mode;
  // A repeating flash needs its first level and length again, but FlashLevel and FlashFrames are
  // used up as it fades; UpdateFlash restarts it from these copies.
  flashStartLevel_ = static_cast<int>(FlashLevel);
  flashPeriod_ = FlashFrames;
}

// The level is left alone here. The next UpdateFlash divides it by 1 and so takes all of it away,
// and the changed mode prevents a restart.
void TLcfgScreen::StopFlash() {
  FlashMode = static_cast<int32_t>(TFlashMode::Stopped);
  FlashFrames = 0;
}

void TLcfgScreen::SetShake(int strength, int speed, int frames, int mode) {
  // ShakeX is not reset, so a new shake moves on from the present offset without a jump.
  ShakeStrength = std::clamp(strength, 0, kShakeLimit);
  ShakeSpeed = std::clamp(speed, 0, kShakeLimit);
  ShakeFrames = std::max(frames, 0);
  ShakeMode = mode;
}

void TLcfgScreen::StopShake() {
  ShakeFrames = 0;
}

void TLcfgScreen::SetWeather(int kind, int strength) {
  WeatherKind = kind;
  WeatherStrength = strength;
  // The raw values are stored first because Kind and Strength read the fields. Kind 9 with
  // strength 5 thus ends as kind 0 with strength 2.
  WeatherKind = static_cast<int32_t>(Kind());
  WeatherStrength = Strength();
  BuildFogPalette();
}

void TLcfgScreen::ShowAnimation(int animationId, int target, bool wholeScreen) {
  if (!animations_) throw ELcfNotFound(TLcfAnimationItem::kNotFoundText);
  // The lookup comes before any field changes, so an unknown id throws and leaves an animation
  // already playing as it was.
  const TLcfAnimationItem& animation = animations_->Get(animationId);
  animation_ = &animation;
  if (player_) player_->SetAnimation(animation);
  AnimationId = animationId;
  AnimationTarget = target;
  AnimationWholeScreen = wholeScreen;
  AnimationTick = 0;
  AnimationPlaying = 1;
  // This check has to come last: DrawnOnTarget and Target read the record, the whole-screen flag
  // and the target id set above.
  if (DrawnOnTarget() && !Target()) StopAnimation();
}

// Only the flag changes; the record and the tick stay. UpdateAnimation and DrawAnimation both test
// the flag before they use either.
void TLcfgScreen::StopAnimation() {
  AnimationPlaying = 0;
}

namespace {
// Moves an origin by delta within 0..span-1 and answers the quotient of the unwrapped sum.
int ShiftOrigin(int32_t& origin, int64_t delta, int span) {
  // The added span makes a move without a wrap answer 1. With span 5120, origin 5000 and delta 200
  // the sum is 10320, giving quotient 2 and origin 80; origin 100 and delta -200 give quotient 0
  // and origin 5020.
  const int64_t sum = int64_t{origin} + delta + span;
  origin = static_cast<int32_t>(FloorMod(sum, span));
  return static_cast<int>(FloorDiv(sum, span));
}
}  // namespace

// The view moving right moves the map, and the weather with it, left on the screen.
int TLcfgScreen::ScrollLeft(int amount) {
  return ShiftOrigin(OriginX, amount, kOriginWidth);
}

int TLcfgScreen::ScrollRight(int amount) {
  // Widened before the sign changes, since negating the smallest int would overflow.
  return ShiftOrigin(OriginX, -int64_t{amount}, kOriginWidth);
}

int TLcfgScreen::ScrollUp(int amount) {
  return ShiftOrigin(OriginY, amount, kOriginHeight);
}

int TLcfgScreen::ScrollDown(int amount) {
  return ShiftOrigin(OriginY, -int64_t{amount}, kOriginHeight);
}

TScreenTone TLcfgScreen::CurrentTone() const {
  // The current tone is fractional during a fade, so it is rounded here. The range is applied
  // again because the fields are public and can be written without SetTone.
  return {RoundWithin(CurrentRed, 0, kMaxTone, 100), RoundWithin(CurrentGreen, 0, kMaxTone, 100),
          RoundWithin(CurrentBlue, 0, kMaxTone, 100), RoundWithin(CurrentGray, 0, kMaxTone, 100)};
}

TScreenFlash TLcfgScreen::CurrentFlash() const {
  return {std::clamp(FlashRed, 0, kMaxFlash), std::clamp(FlashGreen, 0, kMaxFlash),
          std::clamp(FlashBlue, 0, kMaxFlash), RoundWithin(FlashLevel, 0, kMaxFlash, 0)};
}

// A sheet holds only what was last put on it, so this has to be repeated before drawing once
// Update has changed the tone or flash. DrawWeather does so for both its sheets.
void TLcfgScreen::ApplyTo(TOrvaneSheet& sheet) const {
  const TScreenTone t = CurrentTone();
  const TScreenFlash f = CurrentFlash();
  sheet.ScreenColor.SetAll(t.Red, t.Green, t.Blue, t.Gray, f.Red, f.Green, f.Blue, f.Level, true);
}

// ---- Update ----

void TLcfgScreen::Update() {
  // The counters go down before the steps run, so the last step of a fade sees 0 ticks left and
  // lands on its goal.
  if (ToneFrames > 0) --ToneFrames;
  if (FlashFrames > 0) --FlashFrames;
  if (ShakeFrames > 0) --ShakeFrames;
  UpdateTone();
  UpdateFlash();
  UpdateShake();
  // Must follow UpdateFlash: the animation sets its flash with 0 frames, so it lasts through this
  // tick's drawing and the next UpdateFlash removes it.
  UpdateAnimation();
  UpdateParticles();
}

void TLcfgScreen::UpdateTone() {
  // Dividing by the ticks left reaches the target exactly when the counter runs out. A counter
  // below 0 (a hostile save) counts as 0 rather than dividing by zero.
  const double steps = std::max(ToneFrames, 0) + 1.0;
  // From 100 to 200 in 4 frames the counter is already 3 here, so the steps are 100/4, 75/3, 50/2
  // and 25/1: 125, 150, 175, 200. The change is even although the divisor shrinks.
  CurrentRed += (ToneRed - CurrentRed) / steps;
  CurrentGreen += (ToneGreen - CurrentGreen) / steps;
  CurrentBlue += (ToneBlue - CurrentBlue) / steps;
  CurrentGray += (ToneGray - CurrentGray) / steps;
}

void TLcfgScreen::UpdateFlash() {
  FlashLevel -= FlashLevel / (std::max(FlashFrames, 0) + 1.0);
  // The level has just reached 0 when the counter is out; a repeating flash is set back to full in
  // the same tick, so that 0 is not shown unless it began at 0.
  if (FlashFrames <= 0 && FlashMode == static_cast<int32_t>(TFlashMode::Repeating)) {
    FlashLevel = flashStartLevel_;
    FlashFrames = flashPeriod_;
  }
}

void TLcfgScreen::UpdateShake() {
  if (ShakeFrames <= 0) {
    if (ShakeMode != kEndlessShakeMode) {
      ShakeX = ShakeY = 0;
      return;
    }
    ShakeFrames = kEndlessShakeFrames;
  }
  const int64_t strength = std::clamp(ShakeStrength, 0, kShakeLimit);
  const int64_t speed = std::clamp(ShakeSpeed, 0, kShakeLimit);
  // The wave's phase comes from the frame counter, with 256 steps to a turn. Speed 2 moves it (2 +
  // 2) * 4 = 16 steps a tick, so one swing there and back takes 16 ticks. The product is 64-bit
  // because a saved counter can be large.
  const int index = static_cast<int>(FloorMod(int64_t{ShakeFrames} * (speed + 2) * 4, 256));
  const int64_t aim =
      static_cast<int64_t>(std::trunc(TOrvaneBoard::SinTable(index) * double(2 * strength + 1)));
  // The offset moves toward the sine's value by at most step pixels a tick.
  const int64_t step = strength * speed / 4 + 1;
  const int64_t x = ShakeX;
  // Holds aim within step of the old offset. Strength 4 and speed 5 give a step of 6, so an aim of
  // 9 is reached from 0 by way of 6. The 1 added to step keeps weak or slow shakes moving.
  ShakeX = static_cast<int32_t>(std::max(x - step, std::min(x + step, aim)));
  ShakeY = 0;
}

void TLcfgScreen::UpdateAnimation() {
  if (!AnimationPlaying) return;
  // Looked up anew every tick, so no pointer to a character is kept that may leave the map
  // meanwhile.
  TScreenAnimationTarget* target = Target();
  if (!animation_ || (DrawnOnTarget() && !target)) {
    StopAnimation();
    return;
  }
  // Stops at the largest value instead of overflowing, as a loaded tick can be anything from 0 up.
  if (AnimationTick < std::numeric_limits<int32_t>::max()) ++AnimationTick;
  // Two ticks per animation frame.
  if (int64_t{AnimationTick} >= 2 * int64_t{animation_->FrameCount()}) {
    StopAnimation();
    return;
  }
  const int frame = AnimationTick / 2;
  const TScreenFlash flash = player_ ? player_->ScreenFlashAt(frame) : TScreenFlash{};
  // Written on every tick of the animation, also for a frame without a flash, so it replaces a
  // flash set by command, including a repeating one.
  SetFlash(flash.Red, flash.Green, flash.Blue, flash.Level, 0,
           static_cast<int32_t>(TFlashMode::Once));
  if (target) {
    const TScreenFlash own = player_ ? player_->TargetFlashAt(frame) : TScreenFlash{};
    target->SetFlash(own.Red, own.Green, own.Blue, own.Level, 0);
  }
  // A frame's sounds once, on its first tick.
  if (player_ && AnimationTick % 2 == 1) player_->PlaySounds(frame);
}

namespace {
// Rain and snow, particles 1..100: a living one ages and moves; a dead one is reborn, one time
// in `chance`, with `life` ticks at a random place of the particle field.
template <class Particles, class Move>
void Fall(Particles& particles, int chance, int life, Move move) {
  // All hundred particles move at any strength; strength only decides how many are drawn, so a
  // stronger rain shows drops already in motion.
  for (int i = 1; i <= kFallingParticles; ++i) {
    TScreenParticle& p = particles[static_cast<size_t>(i)];
    if (p.Life > 0) {
      --p.Life;
      move(p);
    } else if (EffectRandom(chance) == 0) {
      p.Life = life;
      p.X = EffectRandom(320);
      p.Y = EffectRandom(160);
    }
  }
}
}  // namespace

void TLcfgScreen::UpdateParticles() {
  const TWeatherKind kind = Kind();
  // The counter may wrap past its 32 bits without a jump in the fog, since DrawFog's cycles all
  // have lengths that are powers of two.
  if (kind == TWeatherKind::Fog || kind == TWeatherKind::Sandstorm) ++fogCounter_;
  switch (kind) {
    case TWeatherKind::Rain:
      Fall(particles_, 10, 12, [](TScreenParticle& p) {
        p.X -= 1;
        p.Y += 4;
      });
      break;
    case TWeatherKind::Snow:
      Fall(particles_, 20, 30, [](TScreenParticle& p) {
        // Drift and fall are drawn anew each tick, so flakes flutter: 0 or 1 pixel left and 2 or 3
        // down.
        p.X -= EffectRandom(2);
        p.Y += EffectRandom(2) + 2;
      });
      break;
    case TWeatherKind::Sandstorm:
      for (int i = kFirstSandParticle; i <= kParticleCount; ++i) {
        TScreenParticle& p = particles_[static_cast<size_t>(i)];
        if (p.Life > 0) {
          --p.Life;
          // Velocity grows each tick, so grains start slowly and then rush away. The casts cut
          // toward zero: with an acceleration of 0.4 a grain first moves in its third tick, at
          // velocity 1.2.
          p.VelocityX += p.AccelerationX;
          p.VelocityY += p.AccelerationY;
          p.X += static_cast<int32_t>(p.VelocityX);
          p.Y += static_cast<int32_t>(p.VelocityY);
          p.Alpha += 2;
        } else if (EffectRandom(10) == 0) {
          // The cosine and the sine come from separate angles, both in the upper half-turn.
          const int a = EffectRandom(127) + 1;
          const int b = EffectRandom(127) + 1;
          const int d = EffectRandom(80) + 16;
          const double cosA = TOrvaneBoard::CosTable(a), sinB = TOrvaneBoard::SinTable(b);
          p.Life = 80;
          // Grains start around the point (160, 0), up to 2 * d to either side and up to d below
          // it. Position and acceleration share cosA and sinB, so a grain flies outward from that
          // point.
          p.X = static_cast<int32_t>(std::trunc(d * cosA * 2)) + 160;
          p.Y = static_cast<int32_t>(std::trunc(d * sinB));
          p.Alpha = 180;
          p.VelocityX = p.VelocityY = 0;
          p.AccelerationX = 2 * cosA;
          p.AccelerationY = 2 * sinB;
        }
      }
      break;
    case TWeatherKind::None:
    case TWeatherKind::Fog:
      break;
  }
}

// Has to run after each change of the weather kind, because fog and sandstorm share the texture's
// indexes 1..3. Other kinds keep the old colours, as they do not draw the fog sheet.
void TLcfgScreen::BuildFogPalette() {
  switch (Kind()) {
    case TWeatherKind::Fog:
      for (int i = 0; i < 3; ++i)
        fogSheet_.SetPaletteEntry(i + 1, kFogPalette[i].red, kFogPalette[i].green,
                                  kFogPalette[i].blue);
      break;
    case TWeatherKind::Sandstorm:
      for (int i = 0; i < 7; ++i)
        fogSheet_.SetPaletteEntry(i + 1, kSandPalette[i].red, kSandPalette[i].green,
                                  kSandPalette[i].blue);
      break;
    default:
      return;
  }
  fogSheet_.UpdatePalette();
}

int TLcfgScreen::Strength() const {
  // DrawFog uses the result as an index into its three-entry opacity tables.
  return std::clamp(WeatherStrength, 0, kMaxWeatherStrength);
}

// A kind outside the five is none.
TWeatherKind TLcfgScreen::Kind() const {
  if (WeatherKind < 0 || WeatherKind > static_cast<int32_t>(TWeatherKind::Sandstorm))
    return TWeatherKind::None;
  return static_cast<TWeatherKind>(WeatherKind);
}

TScreenAnimationTarget* TLcfgScreen::Target() const {
  return targets_ ? targets_->FindTarget(AnimationTarget) : nullptr;
}

// False also when no record is held, so callers that must notice a missing record test animation_
// themselves.
bool TLcfgScreen::DrawnOnTarget() const {
  // Animations shown on the whole screen or placed on the screen do not need their target's
  // position; a missing target then only misses its flash.
  return !AnimationWholeScreen && animation_ && animation_->Scope != 1;
}

// ---- Drawing ----

namespace {
// The particles the falling weathers draw at a strength.
int FallingDrawn(int strength) {
  // Strengths 0, 1 and 2 give 20, 60 and 100; the last equals kFallingParticles, so each drawn
  // particle is one that Fall moves.
  return 40 * strength + 20;
}
int LastSandDrawn(int strength) {
  // Strengths 0, 1 and 2 give 127, 191 and 255 as the last particle, which at full strength is the
  // end of the array.
  return std::min(kFirstSandParticle + 64 * strength + 124, TLcfgScreen::kParticleCount);
}
}  // namespace

// Repeats the ranges and life limits of DrawWeather, so a change there is needed here too. For no
// weather and for fog last stays 0, the loop does not run and the count is 0.
int TLcfgScreen::LiveParticles() const {
  const int strength = Strength();
  int first = 1, last = 0, maxLife = std::numeric_limits<int>::max();
  switch (Kind()) {
    case TWeatherKind::Rain:
      last = FallingDrawn(strength), maxLife = 12;
      break;
    case TWeatherKind::Snow:
      last = FallingDrawn(strength), maxLife = 30;
      break;
    case TWeatherKind::Sandstorm:
      first = kFirstSandParticle, last = LastSandDrawn(strength);
      break;
    default:
      break;
  }
  int live = 0;
  for (int i = first; i <= last; ++i) {
    const int life = particles_[static_cast<size_t>(i)].Life;
    live += life > 0 && life <= maxLife;
  }
  return live;
}

void TLcfgScreen::DrawWeather(TOrvaneBoard& board) {
  const TWeatherKind kind = Kind();
  if (kind == TWeatherKind::None) return;
  ApplyTo(weatherSheet_);
  ApplyTo(fogSheet_);
  const int strength = Strength();
  if (kind == TWeatherKind::Rain || kind == TWeatherKind::Snow) {
    const bool rain = kind == TWeatherKind::Rain;
    const TRect& piece = rain ? kStreak : kFlake;
    const int maxLife = rain ? 12 : 30;
    const int opacityPerLife = strength + (rain ? 5 : 7);
    // The 320×160 particle field, fixed to the map through the origin, repeats over the screen.
    const int64_t left = int64_t{OriginX} / 16 + ShakeX, top = int64_t{OriginY} / 16 + ShakeY;
    for (int i = 1; i <= FallingDrawn(strength); ++i) {
      const TScreenParticle& p = particles_[static_cast<size_t>(i)];
      // After a change from snow to rain a particle can have more life left than rain gives; it is
      // hidden until it has aged to 12.
      if (p.Life < 1 || p.Life > maxLife) continue;
      // Pieces fade as they age: rain of strength 0 goes from opacity 60 with 12 ticks left down
      // to 5 with one.
      weatherSheet_.Opacity = p.Life * opacityPerLife;
      // The copies fill the gap the origin opens: a particle at X 200 with the origin at 300
      // pixels lands at 500, off a 320-pixel screen, and its copy at k = -1 shows at 180. DrawAt
      // drops the copies outside the board.
      for (int j = -1; j <= 2; ++j)
        for (int k = -1; k <= 1; ++k)
          DrawAt(board, p.X + left + 320 * k, p.Y + top + 160 * j, weatherSheet_, piece);
    }
    return;
  }
  DrawFog(board);
  if (kind != TWeatherKind::Sandstorm) return;
  for (int i = kFirstSandParticle; i <= LastSandDrawn(strength); ++i) {
    const TScreenParticle& p = particles_[static_cast<size_t>(i)];
    if (p.Life <= 0) continue;
    // Alpha starts at 180 and grows by 2 a tick for 80 ticks, up to 340, so it passes 255 about
    // halfway and needs the limit.
    fogSheet_.Opacity = std::min(255, p.Alpha);
    const int column = i % 4;
    // Unlike rain and snow, the grains ignore the origin: they stay with the screen when the map
    // scrolls.
    DrawAt(board, int64_t{p.X} + ShakeX, int64_t{p.Y} + ShakeY, fogSheet_,
           {column, 16, column + 1, 18});
  }
}

void TLcfgScreen::DrawFog(TOrvaneBoard& board) {
  const int strength = Strength();
  const uint32_t c = fogCounter_;
  // One layer drifts right a pixel every 4 ticks, the other left every 8. The remainder by 16, the
  // tile size, hides the wrap, since the pattern repeats there. At c = 100 the drifts are 9 and
  // 12.
  const int64_t drift1 = (c / 4) % 16, drift2 = (c / 8) % 16;
  // The second layer also sways up to 8 pixels up and down; its phase moves once in 32 ticks, so a
  // full sway takes 8192.
  const int64_t wave = static_cast<int64_t>(std::trunc(TOrvaneBoard::SinTable((c / 32) % 256) * 8));
  fogSheet_.Opacity = kFogLayer1Opacity[strength];
  for (int row = 0; row <= 14; ++row)
    for (int col = -16; col <= 19; ++col)
      DrawAt(board, 16 * col + int64_t{ShakeX} + drift1, 16 * row + int64_t{ShakeY}, fogSheet_,
             kFogTile);
  fogSheet_.Opacity = kFogLayer2Opacity[strength];
  for (int row = -16; row <= 15; ++row)
    for (int col = 0; col <= 20; ++col)
      DrawAt(board, 16 * col + int64_t{ShakeX} - drift2, 16 * row + int64_t{ShakeY} + wave - 4,
             fogSheet_, kFogTile);
}

void TLcfgScreen::DrawAnimation(TOrvaneBoard& board) {
  if (!AnimationPlaying || !animation_ || !player_) return;
  const int frame = AnimationTick / 2;
  // A draw between ShowAnimation and the first Update sees tick 0 and shows frame 0. The range is
  // tested again because the tick is a public field.
  if (AnimationTick < 0 || frame >= animation_->FrameCount()) return;
  if (AnimationWholeScreen) {
    const int64_t left = int64_t{OriginX} / 16 + ShakeX, top = int64_t{OriginY} / 16 + ShakeY;
    for (int j = -1; j <= 2; ++j)
      for (int k = -1; k <= 1; ++k)
        player_->DrawFrame(board, ClampToInt(left + 320 * k), ClampToInt(top + 160 * j), frame);
  } else if (animation_->Scope == 1) {
    player_->DrawFrame(board, ClampToInt(160 + int64_t{ShakeX}), ClampToInt(120 + int64_t{ShakeY}),
                       frame);
  } else if (TScreenAnimationTarget* target = Target()) {
    // The target's point is the bottom of its tile; top and middle alignments rise from it.
    const int rise = animation_->Position == 0 ? 24 : animation_->Position == 1 ? 12 : 0;
    // For a target at y 100 and no shake, Position 0 draws at 76, Position 1 at 88 and other
    // values at 100.
    player_->DrawFrame(board, ClampToInt(int64_t{target->ScreenX()} + ShakeX),
                       ClampToInt(int64_t{target->ScreenY()} + ShakeY - rise), frame);
  }
}

void TLcfgScreen::WriteState(nlohmann::json& out) {
  TCatalogFields fields(false);
  DescribeFields(fields);
  // Names and values come from the save description, so the output follows DescribeFields; a field
  // of a kind not tested here is left out.
  for (const TCatalogVarData& d : fields.Items()) {
    if (d.kind == TFieldKind::Integer)
      out[d.name] = d.Int();
    else if (d.kind == TFieldKind::Byte)
      out[d.name] = d.Byte();
    else if (d.kind == TFieldKind::Real)
      out[d.name] = d.Real();
  }
  out["liveParticles"] = LiveParticles();
}

}  // namespace velkor
