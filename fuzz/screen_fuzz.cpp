// The screen-effects record on arbitrary bytes: loaded, brought into range, then 120 ticks of
// update and drawing with a map animation player and a target standing in for the map.
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "data/LD_Animation.h"
#include "graphics/LGD_Screen.h"
#include "graphics/OrvaneBoard.h"
#include "shell/Random.h"

#include <cmath>

using namespace velkor;

namespace {

// Animations 1..3 with 1, 4 and 20 frames; 2 is placed on the screen, 3 on the target's top.
const TLcfAnimation& Animations() {
  // Built once, on the first call. The screen is handed a pointer to it, so it has to outlive each
  // run.
  static const TLcfAnimation list = [] {
    TLcfAnimation l;
    const int frames[] = {1, 4, 20};
    for (int id = 1; id <= 3; ++id) {
      TLcfAnimationItem* a = l.ItemById(id);
      a->Frames.SetCount(frames[id - 1]);
      // The comparison gives 1 for animation 2 and 0 for the others. Position on the next line is
      // 0 for animation 3 and 2 for the rest.
      a->Scope = id == 2;
      a->Position = id == 3 ? 0 : 2;
    }
    return l;
  }();
  return list;
}

// Checks that the screen only asks for frames of the animation it set.
class CheckingPlayer : public TScreenAnimationPlayer {
 public:
  // Keeps only the frame count. It is 0 before the first call and after Clear, so a request for
  // any frame at those times fails its check.
  void SetAnimation(const TLcfAnimationItem& animation) override {
    frames_ = animation.FrameCount();
  }
  void Clear() override { frames_ = 0; }
  TScreenFlash ScreenFlashAt(int frame) const override {
    fuzz::Check(frame >= 0 && frame < frames_);
    // The values follow the frame number, so successive frames differ: frame 19 gives 19, 31, 0
    // and 12.
    return {frame % 32, 31, 0, 31 - frame % 32};
  }
  TScreenFlash TargetFlashAt(int frame) const override { return ScreenFlashAt(frame); }
  void PlaySounds(int frame) override { fuzz::Check(frame >= 0 && frame < frames_); }
  void DrawFrame(TOrvaneBoard&, int, int, int frame) override {
    fuzz::Check(frame >= 0 && frame < frames_);
  }

 private:
  int frames_ = 0;
};

// Stands still at a point inside the 320×240 board and ignores flashes. Having no state, it can be
// shared between runs.
class Hero : public TScreenAnimationTarget {
 public:
  int ScreenX() const override { return 168; }
  int ScreenY() const override { return 128; }
  void SetFlash(int, int, int, int, int) override {}
};

// Only the hero is on the map.
class HeroOnly : public TScreenTargets {
 public:
  // Any other id gives null, so the screen must also cope with a target that is not there. The
  // pointer belongs to this object, not to the caller.
  TScreenAnimationTarget* FindTarget(int32_t id) override { return id == 10001 ? &hero_ : nullptr; }

 private:
  Hero hero_;
};

// These limits hold only after AfterLoad, because a record fresh from the bytes may carry values
// outside them.
void CheckInRange(const TLcfgScreen& s) {
  for (double tone : {s.CurrentRed, s.CurrentGreen, s.CurrentBlue, s.CurrentGray})
    fuzz::Check(std::isfinite(tone) && tone >= 0 && tone <= 200);
  fuzz::Check(std::isfinite(s.FlashLevel) && s.FlashLevel >= 0 && s.FlashLevel <= 31);
  fuzz::Check(s.ToneFrames >= 0 && s.FlashFrames >= 0);
  fuzz::Check(s.WeatherKind >= 0 && s.WeatherKind <= 4);
  fuzz::Check(s.WeatherStrength >= 0 && s.WeatherStrength <= 2);
  fuzz::Check(s.OriginX >= 0 && s.OriginX < 5120 && s.OriginY >= 0 && s.OriginY < 2560);
  // The allowed offset grows with the strength: at strength 5 it may reach 11 either way.
  fuzz::Check(std::abs(s.ShakeX) <= 2 * s.ShakeStrength + 1);
  fuzz::Check(s.AnimationTick >= 0);
}

std::vector<uint8_t> Seed(void (*set)(TLcfgScreen&)) {
  TLcfgScreen screen;
  set(screen);
  return screen.SaveToBytes();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::WriteSeedsIfEmpty(argc, argv,
                          {Seed([](TLcfgScreen&) {}), Seed([](TLcfgScreen& s) {
                             s.SetTone(40, 60, 180, 20, 30);
                             s.SetFlash(31, 10, 0, 31, 20, 1);
                             s.SetShake(5, 5, 60, 2);
                             s.SetWeather(4, 2);
                           }),
                           Seed([](TLcfgScreen& s) {
                             s.SetWeather(1, 2);
                             // Starts near the upper end of the range that CheckInRange allows,
                             // 5120 being the first value outside it.
                             s.OriginX = 5000;
                             s.AnimationId = 3;
                             s.AnimationTarget = 10001;
                             // Sets the fields directly instead of calling ShowAnimation, so that
                             // the seed holds an animation already under way on the hero.
                             s.AnimationTick = 7;
                             s.AnimationPlaying = 1;
                           }),
                           Seed([](TLcfgScreen& s) {
                             s.SetWeather(3, 1);
                             s.AnimationId = 2;
                             s.AnimationPlaying = 1;
                             s.AnimationWholeScreen = 1;
                           })});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Seeded from the input's size alone, so the same input draws the same random numbers and a
  // failure can be repeated.
  SeedRandom(static_cast<uint32_t>(size));
  static HeroOnly targets;
  TLcfgScreen screen;
  // The player, the animations and the targets are in place before Reset and the load, so no later
  // step runs without them.
  screen.SetAnimationPlayer(std::make_unique<CheckingPlayer>());
  screen.SetAnimations(&Animations());
  screen.SetTargets(&targets);
  screen.Reset();
  std::vector<uint8_t> bytes(data, data + size);
  try {
    screen.LoadFromBytes(bytes, "fuzz.lsd");
  } catch (const ECatalogReadError&) {
    return 0;
  }
  // The record gives back what it read, before anything is brought into range.
  std::vector<uint8_t> first = screen.SaveToBytes();
  TLcfgScreen again;
  // This second record has no player, animations or targets: reading and writing the bytes must
  // not depend on them.
  again.LoadFromBytes(first, "again.lsd");
  fuzz::Check(again.SaveToBytes() == first);

  // Has to follow the comparison above, since bringing values into range can change what would be
  // saved. From here on the limits in CheckInRange must hold after each update.
  screen.AfterLoad();
  CheckInRange(screen);
  TOrvaneBoard board(320, 240);
  for (int tick = 0; tick < 120; ++tick) {
    screen.Update();
    CheckInRange(screen);
    // The particles must stay within their fixed number, however long the weather runs.
    fuzz::Check(screen.LiveParticles() <= TLcfgScreen::kParticleCount);
    screen.DrawWeather(board);
    screen.DrawAnimation(board);
    // A few commands on the way, as scripts give them.
    if (tick == 40) screen.ScrollRight(static_cast<int>(size) * 37);
    // The id stays within the three animations that exist: 7 bytes give animation 2 with a last
    // argument of 1, and 6 bytes give animation 1 with 0.
    if (tick == 60) screen.ShowAnimation(1 + static_cast<int>(size % 3), 10001, size % 2);
  }
  return 0;
}
