/*
 * Describes the game's system record and the test battle's party members. Music, sounds and
 * transitions are arrays whose names come from the tables at the top, and the chunk id is a base
 * plus the array index. Clear then adds the starting values that differ from a plain reset.
 */
#include "data/LD_System.h"

namespace velkor {

// The order is part of the format: index 0 is chunk 31 and index 7, "GameOverMusic", is chunk 38.
// Moving a name would attach it to another chunk's music.
const char* const kSystemMusicNames[kSystemMusicCount] = {
    "TitleMusic", "BattleMusic", "BattleEndMusic", "InnMusic",
    "BoatMusic",  "ShipMusic",   "AirshipMusic",   "GameOverMusic"};
// Indexes 0 to 11 stand for chunks 41 to 52.
const char* const kSystemSoundNames[kSystemSoundCount] = {
    "CursorSound",      "DecisionSound", "CancelSound",        "BuzzerSound",
    "BattleStartSound", "EscapeSound",   "EnemyAttackSound",   "EnemyDamagedSound",
    "AllyDamagedSound", "EvasionSound",  "EnemyDefeatedSound", "ItemUseSound"};
// Indexes 0 to 5 stand for chunks 61 to 66.
const char* const kSystemTransitionNames[kSystemTransitionCount] = {
    "TeleportHide",    "TeleportShow",  "BattleStartHide",
    "BattleStartShow", "BattleEndHide", "BattleEndShow"};

void TLcfTestPlayerItem::DescribeFields(TCatalogFields& f) {
  f.Int(1, "HeroId", HeroId, 1);
  f.Int(2, "Level", Level, 1);
  static const char* const kSlots[5] = {"Weapon", "Shield", "Armor", "Helmet", "Accessory"};
  // Equipment slots take chunks 11 to 15, so the helmet, index 3, is chunk 14.
  for (int i = 0; i < 5; ++i)
    f.Int(11 + i, kSlots[i], Equipment[i], 0);
}

void TLcfSystem::DescribeFields(TCatalogFields& f) {
  f.Int(10, "DataVersion", DataVersion, 2000);
  f.String(11, "BoatGraphic", BoatGraphic, true);
  f.String(12, "ShipGraphic", ShipGraphic, true);
  f.String(13, "AirshipGraphic", AirshipGraphic, true);
  f.Int(14, "BoatIndex", BoatIndex, 0);
  f.Int(15, "ShipIndex", ShipIndex, 0);
  f.Int(16, "AirshipIndex", AirshipIndex, 0);
  f.String(17, "TitleGraphic", TitleGraphic, true);
  f.String(18, "GameOverGraphic", GameOverGraphic, true);
  f.String(19, "SystemGraphic", SystemGraphic, true);
  f.String(20, "BattleSystemGraphic", BattleSystemGraphic, true);
  StartParty.Describe(f, 21, "StartPartyCount", "StartParty", 1);
  MenuCommands.Describe(f, 26, "MenuCommandCount", "MenuCommands", 1);
  for (int i = 0; i < kSystemMusicCount; ++i)
    f.Record(31 + i, kSystemMusicNames[i], Music[i]);
  for (int i = 0; i < kSystemSoundCount; ++i)
    f.Record(41 + i, kSystemSoundNames[i], Sounds[i]);
  // Each transition is a single byte, described as a block without a default.
  for (int i = 0; i < kSystemTransitionCount; ++i)
    f.Fixed(61 + i, kSystemTransitionNames[i], &Transitions[i], 1);
  f.Int(71, "WindowTiling", WindowTiling, 0);
  f.Int(72, "FontIndex", FontIndex, 0);
  f.Int(81, "Chunk81", Chunk81, 1);
  f.Fixed(82, "Chunk82", &Chunk82, 1);
  f.String(84, "TestBackdrop", TestBackdrop, true);
  f.List(85, "TestParty", TestParty);
  f.Int(91, "EditCounter", EditCounter, 0);
  f.Int(94, "Chunk94", Chunk94, 1);
  f.Int(95, "Chunk95", Chunk95, 0);
  f.Int(96, "Chunk96", Chunk96, 0);
  f.Int(97, "EquipByClass", EquipByClass, 0);
  f.Int(98, "Chunk98", Chunk98, 0);
  f.Int(99, "ShowFrame", ShowFrame, 0);
  f.String(100, "FrameGraphic", FrameGraphic, true);
  f.Byte(101, "AnimationFollowsFacing", AnimationFollowsFacing, 0);
}

void TLcfSystem::Clear() {
  ClearFields();
  // These follow ClearFields so that the general reset cannot undo them. A fresh system starts
  // with hero 1 in the party and a single menu command, 0.
  StartParty.Assign({1});
  MenuCommands.Assign({0});
  // Chunk 82 is described as a block without a default, so its starting value is set here.
  Chunk82 = 1;
}

}  // namespace velkor
