// The battle command (10710): the battle scene's set-up from the line, the start through the
// field, and the result into the frame's branch state for the victory, escape and defeat
// branches.
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"
#include "world/LGD_Map.h"
#include "world/LGD_Party.h"
#include "world/LGD_System.h"
#include "world/LS_Field.h"

namespace velkor {
namespace {

// The background of a terrain and its id; a missing terrain gives no background.
void TerrainBackground(TBattleSetup& setup, int32_t terrain) {
  setup.Terrain = terrain;
  if (DataBase)
    if (const TLcfGroundItem* t = DataBase->Ground.FindItem(terrain))
      setup.Background = t->Backdrop;
}

void StartEventBattle(TLcfgBaseScripter& s, const TLcfEventScriptLine& line) {
  if (!GameField || !GameSystem) return;
  int32_t troop = 0;
  switch (line.Arg(0)) {
    case 0:
      troop = line.Arg(1);
      break;
    case 1:
      troop = ScriptWorld->Variable(line.Arg(1));
      break;
    default:
      return;
  }
  const int32_t kind = line.Arg(2);
  if (kind < 0 || kind > 2) return;
  // Integers the line does not hold read 0; the layout and the terrain default to 1.
  const size_t count = line.Args.size();
  TBattleSetup setup;
  setup.MonsterGroup = troop;
  setup.Formation = line.Arg(6);
  switch (kind) {
    case 0:
      if (!GameSystem->BattleBackgroundName.empty() || GameSystem->BattleTerrain > 0) {
        setup.Background = GameSystem->BattleBackgroundName;
        setup.Terrain = GameSystem->BattleTerrain;
      } else {
        TerrainBackground(
            setup, GameMap && GameParty ? GameMap->TerrainAt(GameParty->X, GameParty->Y) : 0);
      }
      break;
    case 1:
      setup.Background = line.Text;
      setup.BackgroundLayout = count > 7 ? line.Arg(7) : 1;
      setup.Terrain = 0;
      break;
    default:
      TerrainBackground(setup, count > 8 ? line.Arg(8) : 1);
      break;
  }
  setup.EscapeAllowed = line.Arg(3) > 0;
  setup.DefeatBranch = line.Arg(4) > 0;
  setup.FirstStrike = line.Arg(5) != 0;
  setup.FromEvent = true;
  const TScriptResultTarget target = s.ResultTarget(line.Indent);
  setup.Result = [target](uint8_t result) { target.Write(result); };
  GameField->Battle = std::move(setup);
  GameField->StartBattle();
  // An event battle keeps the formation it names, whatever the terrain would draw.
  GameField->Battle.Formation = line.Arg(6);
  s.EscapeEndsEvent = line.Arg(3) == 1;
}

}  // namespace

void RegisterBattleStartCommand(TScriptCommandTable& table) {
  table.Register(10710, [](TLcfgBaseScripter& s, TLcfgScriptData&,
                           const TLcfEventScriptLine& line) { StartEventBattle(s, line); });
}

}  // namespace velkor
