// The system record of the database (section 22): start party, vehicles, system graphics,
// system music and sounds, transitions and the test-battle party.
#pragma once

#include <string>

#include "data/Catalog.h"
#include "data/LD_IdSet.h"
#include "data/LD_Sound.h"

namespace velkor {

// One hero of the test battle's party.
class TLcfTestPlayerItem : public TCatalogItem {
 public:
  explicit TLcfTestPlayerItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced a hero that does not exist.";

  int32_t HeroId;
  int32_t Level;
  int32_t Equipment[5];  // item ids of slots 0..4

  void DescribeFields(TCatalogFields& f) override;
};

class TLcfTestPlayer : public TCatalogOf<TLcfTestPlayerItem> {};

// Which system music and sound is which.
enum TLcfSystemMusic {
  kMusicTitle,
  kMusicBattle,
  kMusicBattleEnd,
  kMusicInn,
  kMusicBoat,
  kMusicShip,
  kMusicAirship,
  kMusicGameOver,
  kSystemMusicCount
};
enum TLcfSystemSound {
  kSoundCursor,
  kSoundDecision,
  kSoundCancel,
  kSoundBuzzer,
  kSoundBattleStart,
  kSoundEscape,
  kSoundEnemyAttack,
  kSoundEnemyDamaged,
  kSoundAllyDamaged,
  kSoundEvasion,
  kSoundEnemyDefeated,
  kSoundItemUse,
  kSystemSoundCount
};
enum TLcfSystemTransition {
  kTransTeleportHide,
  kTransTeleportShow,
  kTransBattleStartHide,
  kTransBattleStartShow,
  kTransBattleEndHide,
  kTransBattleEndShow,
  kSystemTransitionCount
};

// Field names of the slots, in slot order (the save state's overrides use them too).
extern const char* const kSystemMusicNames[kSystemMusicCount];
extern const char* const kSystemSoundNames[kSystemSoundCount];
extern const char* const kSystemTransitionNames[kSystemTransitionCount];

class TLcfSystem : public TCatalogBaseItem {
 public:
  TLcfSystem() { Clear(); }

  int32_t DataVersion;
  std::string BoatGraphic, ShipGraphic, AirshipGraphic;
  int32_t BoatIndex, ShipIndex, AirshipIndex;
  std::string TitleGraphic, GameOverGraphic, SystemGraphic, BattleSystemGraphic;
  TLcfWordList StartParty;    // hero ids of a new game's party
  TLcfWordList MenuCommands;  // main menu command codes
  TLcfMusic Music[kSystemMusicCount];
  TLcfSound Sounds[kSystemSoundCount];
  uint8_t Transitions[kSystemTransitionCount];
  int32_t WindowTiling;
  int32_t FontIndex;
  int32_t Chunk81;
  uint8_t Chunk82;
  std::string TestBackdrop;
  TLcfTestPlayer TestParty;
  int32_t EditCounter;
  int32_t Chunk94, Chunk95, Chunk96;
  int32_t EquipByClass;
  int32_t Chunk98;
  int32_t ShowFrame;
  std::string FrameGraphic;
  uint8_t AnimationFollowsFacing;

  int StartPartyCount() const { return StartParty.Usable(); }
  int StartPartyHero(int index) const { return StartParty.At(index); }
  int MenuCommandCount() const { return MenuCommands.Usable(); }
  int MenuCommand(int index) const { return MenuCommands.At(index); }

  void DescribeFields(TCatalogFields& f) override;
  void Clear() override;
};

}  // namespace velkor
