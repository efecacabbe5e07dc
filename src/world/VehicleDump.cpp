/*
 * Writes the vehicles, the teleport targets and a battle set-up as JSON for the state dump. The
 * first two read the game's globals and replace whatever the caller's value held with an array,
 * which stays empty when there is nothing to list; the battle set-up is passed in and becomes one
 * object.
 */
#include "world/VehicleDump.h"

#include "data/CatalogJson.h"
#include "shell/Settings.h"
#include "world/LGD_Party.h"
#include "world/LGD_Ship.h"
#include "world/LGD_Teleport.h"
#include "world/LS_Field.h"

namespace velkor {

void DumpVehicles(nlohmann::json& j) {
  j = nlohmann::json::array();
  for (int kind = 1; kind <= 3; ++kind) {
    TLcfgShip* ship = GameShips[kind];
    // A vehicle that does not exist leaves no gap: with only vehicle 3 present, its entry is the
    // first of the array, so the array index is not the vehicle number.
    if (!ship) continue;
    // The record's JSON goes through text and back, which gives a plain json value to add keys to,
    // whatever JSON type RecordToJson returns.
    nlohmann::json v = nlohmann::json::parse(RecordToJson(*ship, GameCodePage).dump());
    v["flying"] = ship->Flying != 0;
    v["airborne"] = ship->Airborne();
    // How the airborne airship is drawn: its shadow's strength and its lift in pixels.
    v["shadowStrength"] = ship->Airborne() ? ship->AirStrength() : 0;
    v["raised"] = ship->Airborne() ? ship->AirRaise() : 0;
    v["graphic"] = {{"name", GameTextToUtf8(ship->GraphicName, GameCodePage)},
                    {"index", ship->GraphicIndex}};
    // False as well when there is no party to compare with.
    v["onHeroMap"] = GameParty && GameParty->MapId == ship->MapId;
    j.push_back(v);
  }
}

void DumpTeleports(nlohmann::json& j) {
  j = nlohmann::json::array();
  // The array is assigned before this check, so a missing list dumps as an empty array and not as
  // null.
  if (!GameTeleport) return;
  for (int i = 0; i < GameTeleport->Count(); ++i) {
    const TLcfgTeleportItem& t = *GameTeleport->ItemAt(i);
    j.push_back({{"id", t.Id()},
                 {"TargetMap", t.TargetMap},
                 {"TargetX", t.TargetX},
                 {"TargetY", t.TargetY},
                 {"SetsSwitch", t.SetsSwitch != 0},
                 {"SwitchId", t.SwitchId}});
  }
}

void DumpBattleSetup(const TBattleSetup& s, nlohmann::json& j) {
  j = {{"MonsterGroup", s.MonsterGroup},
       {"Formation", s.Formation},
       {"BackgroundLayout", s.BackgroundLayout},
       {"Background", GameTextToUtf8(s.Background, GameCodePage)},
       {"Terrain", s.Terrain},
       {"EscapeAllowed", s.EscapeAllowed},
       {"DefeatBranch", s.DefeatBranch},
       {"FromEvent", s.FromEvent},
       {"FirstStrike", s.FirstStrike},
       {"ScreenWasDark", s.ScreenWasDark}};
}

}  // namespace velkor
