// TLcfFieldScene: the scene of the walking party (scene 0). Each frame it advances the world in
// its fixed order and draws the map, and it carries out what events and the hero ask of it:
// transfers, battles, inn stays, the wipe-out check and random encounters.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "graphics/GR_CharSet.h"
#include "graphics/GR_ChipSet.h"
#include "shell/LS_Base.h"
#include "world/LGD_MapDrawing.h"

namespace velkor {

// What the battle scene is started with; the encounter and the battle command fill it.
struct TBattleSetup {
  int32_t MonsterGroup = 0;
  int32_t Formation = 0;  // 0 normal … 4 pincer
  int32_t BackgroundLayout = 0;
  std::string Background;
  int32_t Terrain = 0;
  bool EscapeAllowed = true;
  bool DefeatBranch = false;  // false: a defeat ends the game
  bool FromEvent = false;
  bool FirstStrike = false;
  bool ScreenWasDark = false;
  // Where the result goes (0 victory, 1 escape, 2 defeat, 3 ended by an event); may be empty.
  std::function<void(uint8_t)> Result;
};

class TLcfFieldScene : public TLcfScene {
 public:
  TLcfFieldScene();
  ~TLcfFieldScene() override;

  bool Entered = false;
  bool TransferPending = false;
  int32_t TransferMap = 0, TransferX = 0, TransferY = 0;
  int32_t TransferDirection = 0;  // 0 keep, 1 up, 2 right, 3 down, 4 left
  bool ForceDraw = false;
  TBattleSetup Battle;

  // A teleport that keeps asking for itself cannot hold a frame longer than this many moves.
  static constexpr int kMaxTransfersPerFrame = 100;
  // The longest an inn stay waits for its music, in frames.
  static constexpr int kInnMusicFrames = 600;

  void Reset() override;
  void Update() override;
  void Draw() override;
  TPoint ZoomCentre() const override;

  void RequestTransfer(int mapId, int x, int y, int direction);
  void ProcessTransfer();
  void StartBattle();
  void RunInn();
  void CheckPartyDefeated();
  void UpdateWorldOnce();
  // The hero finished a step: the encounter counter and its chance test.
  void HeroStepDone();
  // The hero's decision frame after a successful chance test: the battle, when a group fits.
  void BuildEncounter();
  // The dump's field section: map, hero, pending transfer, encounter total, the message window.
  void WriteState(nlohmann::json& j) const;

  // Seams for tests: each step of Update names itself here; the presentation of one waiting
  // frame; whether the inn music still plays its first round.
  std::function<void(const char*)> Trace;
  std::function<void()> PresentFrame;
  std::function<bool()> InnMusicPlaying;

  TLcfChipSetGraphic ChipSet;
  TLcfCharSetGraphic CharSets;

 private:
  void Enter();
  bool HasMap() const;
  void Step(const char* name) {
    if (Trace) Trace(name);
  }
  void Present();
  void ResetHeroPose();
  std::unique_ptr<TScreenTargets> targets_;
  bool installed_ = false;
};

// The chance of a random encounter after a step, from the terrain's percentage, the encounter
// total (already including this step) and the map's encounter steps; 0 when steps is 0.
double EncounterChance(int terrainPercent, int64_t total, int steps);

// The field while the game has one; the interpreters and other scenes reach it here.
extern TLcfFieldScene* GameField;

}  // namespace velkor
