// TLcfgScreen: the saved state of the screen-wide effects (tone, flash, shake, weather and the
// battle animation shown on the map) with its save record. Tone and flash are not drawn here:
// scenes copy CurrentTone and CurrentFlash into the ScreenColor of the sheets they draw.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "data/Catalog.h"
#include "graphics/OrvaneSheet.h"

namespace velkor {

class TOrvaneBoard;
class TLcfAnimation;
class TLcfAnimationItem;

// The saved weather kinds.
enum class TWeatherKind : int32_t { None = 0, Rain = 1, Snow = 2, Fog = 3, Sandstorm = 4 };

// The saved flash modes.
enum class TFlashMode : int32_t { Once = 0, Repeating = 1, Stopped = 2 };

struct TScreenTone {
  int Red = 100, Green = 100, Blue = 100, Gray = 100;
  bool operator==(const TScreenTone&) const = default;
};

// A flash colour on the 0..31 scale and its level 0..31.
struct TScreenFlash {
  int Red = 0, Green = 0, Blue = 0, Level = 0;
  bool operator==(const TScreenFlash&) const = default;
};

// One weather particle; not saved.
struct TScreenParticle {
  int32_t Life = 0, X = 0, Y = 0, Alpha = 0;
  double VelocityX = 0, VelocityY = 0, AccelerationX = 0, AccelerationY = 0;
};

// The battle animation player as the screen uses it for the animation shown on the map.
class TScreenAnimationPlayer {
 public:
  virtual ~TScreenAnimationPlayer() = default;
  // Takes the animation (image, flash and shake tables) for playing.
  virtual void SetAnimation(const TLcfAnimationItem& animation) = 0;
  virtual void Clear() = 0;
  // The flash entries of a 0-based frame; neutral outside the animation.
  virtual TScreenFlash ScreenFlashAt(int frame) const = 0;
  virtual TScreenFlash TargetFlashAt(int frame) const = 0;
  virtual void PlaySounds(int frame) = 0;
  // Draws the frame's cells centred on (x, y).
  virtual void DrawFrame(TOrvaneBoard& board, int x, int y, int frame) = 0;
};

// A character an animation is shown on: its screen point (the bottom centre of its tile) and
// its own flash.
class TScreenAnimationTarget {
 public:
  virtual ~TScreenAnimationTarget() = default;
  virtual int ScreenX() const = 0;
  virtual int ScreenY() const = 0;
  virtual void SetFlash(int red, int green, int blue, int level, int frames) = 0;
};

// Finds characters by the ids event commands use (10001 the hero, 10002..10004 the vehicles,
// otherwise a map event); nullptr for one not on the map.
class TScreenTargets {
 public:
  virtual ~TScreenTargets() = default;
  virtual TScreenAnimationTarget* FindTarget(int32_t id) = 0;
};

class TLcfgScreen : public TCatalogBaseItem {
 public:
  // Particles are numbered 1..kParticleCount.
  static constexpr int kParticleCount = 255;
  // The weather origin's range in sixteenths of a pixel: one 320×160 particle field.
  static constexpr int kOriginWidth = 5120, kOriginHeight = 2560;
  // Shake strength and speed beyond this only overflow the offset arithmetic.
  static constexpr int kShakeLimit = 1000;
  static constexpr int kMaxWeatherStrength = 2;

  TLcfgScreen();
  ~TLcfgScreen() override;
  TLcfgScreen(const TLcfgScreen&) = delete;
  TLcfgScreen& operator=(const TLcfgScreen&) = delete;

  // Saved fields, in chunk order.
  int32_t ToneRed, ToneGreen, ToneBlue, ToneGray;  // target tone, percent 0..200
  double CurrentRed, CurrentGreen, CurrentBlue, CurrentGray;
  int32_t ToneFrames;  // ticks left to reach the target
  int32_t FlashMode;   // TFlashMode
  int32_t FlashRed, FlashGreen, FlashBlue;
  double FlashLevel;  // 0..31
  int32_t FlashFrames;
  int32_t ShakeMode;  // 2: shake until stopped
  int32_t ShakeStrength, ShakeSpeed;
  int32_t ShakeX, ShakeY;  // offsets in pixels (ShakeY stays 0)
  int32_t ShakeFrames;
  int32_t OriginX, OriginY;  // sixteenths of a pixel, 0..5119 and 0..2559
  int32_t AnimationId, AnimationTarget, AnimationTick;
  uint8_t AnimationPlaying, AnimationWholeScreen;
  int32_t WeatherKind;  // TWeatherKind
  int32_t WeatherStrength;

  void DescribeFields(TCatalogFields& f) override;

  // The collaborators of the map animation. The animation list is the database's, read-only for
  // the whole run; the screen owns the player; the targets belong to the map state.
  void SetAnimationPlayer(std::unique_ptr<TScreenAnimationPlayer> player);
  void SetAnimations(const TLcfAnimation* animations);
  void SetTargets(TScreenTargets* targets) { targets_ = targets; }
  TScreenAnimationPlayer* AnimationPlayer() const { return player_.get(); }

  // New game (and before a save is read): reset values and fresh particles.
  void Reset();
  // After the record was read from a save: every value brought into its range, the fog palette
  // rebuilt, the map animation reloaded, or stopped when its animation or target is gone.
  void AfterLoad();

  void SetTone(int red, int green, int blue, int gray, int frames);
  void SetFlash(int red, int green, int blue, int level, int frames, int mode);
  void StopFlash();
  void SetShake(int strength, int speed, int frames, int mode);
  void StopShake();
  void SetWeather(int kind, int strength);
  // Starts a database animation on the map; an id the database lacks raises ELcfNotFound.
  void ShowAnimation(int animationId, int target, bool wholeScreen);
  void StopAnimation();

  // Called by the map view when it scrolls by amount (sixteenths of a pixel), so the weather
  // stays fixed to the map. Each returns how many whole fields the shifted origin spans before
  // it is wrapped into range (1 when it needed no wrap).
  int ScrollLeft(int amount);
  int ScrollRight(int amount);
  int ScrollUp(int amount);
  int ScrollDown(int amount);

  // The values scenes give to each sheet's ScreenColor.
  TScreenTone CurrentTone() const;
  TScreenFlash CurrentFlash() const;
  // Puts the current tone and flash on a sheet's ScreenColor.
  void ApplyTo(TOrvaneSheet& sheet) const;

  // Once per tick, on the map and in battle.
  void Update();
  // Drawing changes no state: the loop skips it when the game lags.
  void DrawWeather(TOrvaneBoard& board);
  void DrawAnimation(TOrvaneBoard& board);

  // For tests and the test scene: particle 1..255 (another index throws std::out_of_range).
  TScreenParticle& Particle(int index) { return particles_.at(static_cast<size_t>(index)); }
  // Particles alive among those the current weather draws.
  int LiveParticles() const;
  int FlashStartLevel() const { return flashStartLevel_; }
  int FlashPeriod() const { return flashPeriod_; }
  const TOrvaneSheet& WeatherSheet() const { return weatherSheet_; }
  const TOrvaneSheet& FogSheet() const { return fogSheet_; }
  // Every saved field by name, and the live particle count.
  void WriteState(nlohmann::json& out);

 private:
  void ResetParticles();
  void UpdateTone();
  void UpdateFlash();
  void UpdateShake();
  void UpdateAnimation();
  void UpdateParticles();
  void BuildFogPalette();
  // The strength and kind as the drawing may use them, whatever the fields hold.
  int Strength() const;
  TWeatherKind Kind() const;
  // The target the animation is drawn on or flashes; nullptr when it is not on the map.
  TScreenAnimationTarget* Target() const;
  // Whether the animation is drawn at its target's position.
  bool DrawnOnTarget() const;
  void DrawFog(TOrvaneBoard& board);

  std::array<TScreenParticle, kParticleCount + 1> particles_{};  // index 0 unused
  int flashStartLevel_ = 0, flashPeriod_ = 0;
  // The fog layers' scroll counter: one step per tick while fog or a sandstorm blows, so a
  // frame the loop does not draw still moves the fog on.
  uint32_t fogCounter_ = 0;
  TOrvaneSheet weatherSheet_, fogSheet_;
  std::unique_ptr<TScreenAnimationPlayer> player_;
  const TLcfAnimation* animations_ = nullptr;
  const TLcfAnimationItem* animation_ = nullptr;  // the record playing, from animations_
  TScreenTargets* targets_ = nullptr;
};

extern TLcfgScreen* GameScreen;

}  // namespace velkor
