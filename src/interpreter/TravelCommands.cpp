// The commands that move the party between places: teleport and recall, boarding, placing the
// vehicles, and the teleport and escape lists.
#include <array>
#include <optional>

#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"
#include "world/LGD_Map.h"
#include "world/LGD_Party.h"
#include "world/LGD_Ship.h"
#include "world/LGD_System.h"
#include "world/LGD_Teleport.h"
#include "world/LS_Field.h"

namespace velkor {
namespace {

// The main interpreter on the map moves the party inside the command; the running frames then
// name no event of the map left behind. Elsewhere the request waits for the field.
void Transfer(TLcfgBaseScripter& s, int32_t map, int32_t x, int32_t y, int32_t direction) {
  if (!GameField || !GameParty) return;
  GameField->RequestTransfer(map, x, y, direction);
  const bool main = &s == static_cast<TLcfgBaseScripter*>(GameScripter);
  if (!main || !GameSystem || GameSystem->Scene != 0) return;
  const int32_t before = GameParty->MapId;
  GameField->ProcessTransfer();
  if (GameParty->MapId != before)
    for (int i = 0; i < s.Frames.Count(); ++i)
      s.Frames.ItemAt(i)->EventId = 0;
}

// Map, x and y as constants (kind 0) or variable ids (kind 1); none for another kind.
std::optional<std::array<int32_t, 3>> Place(const TLcfEventScriptLine& line, int kindAt) {
  const int32_t m = line.Arg(kindAt + 1), x = line.Arg(kindAt + 2), y = line.Arg(kindAt + 3);
  switch (line.Arg(kindAt)) {
    case 0:
      return std::array<int32_t, 3>{m, x, y};
    case 1:
      return std::array<int32_t, 3>{ScriptWorld->Variable(m), ScriptWorld->Variable(x),
                                    ScriptWorld->Variable(y)};
    default:
      return std::nullopt;
  }
}

void SetVehicleLocation(TLcfgBaseScripter& s, const TLcfEventScriptLine& line) {
  const int32_t vehicle = line.Arg(0);
  if (vehicle < 0 || vehicle > 2) return;
  const auto at = Place(line, 1);
  if (!at) return;
  const int kind = vehicle + 1;
  TLcfgShip* ship = GameShips[kind];
  if (!ship || !GameParty) return;
  auto [map, x, y] = *at;
  const bool ridden = GameParty->Aboard && GameParty->VehicleKind == kind;
  const bool here = GameMap && map == GameParty->MapId;
  if (here) {
    x = GameMap->WrapX(x);
    y = GameMap->WrapY(y);
  }
  TLcfgCharacter* moved = ship;
  if (ridden && !here) {
    // Another map is entered the way a teleport enters it, never inside the command.
    Transfer(s, map, x, y, 0);
    moved = GameParty;
  } else if (ridden) {
    GameParty->SetPosition(map, x, y);
    moved = GameParty;
  } else {
    ship->SetPosition(map, x, y);
  }
  const int32_t direction = line.Arg(5);
  if (direction >= 1 && direction <= 4) {
    moved->MoveDirection = static_cast<uint8_t>(direction - 1);
    moved->UpdateFacing();
    if (ridden) ship->FollowHero(*GameParty);
  }
}

}  // namespace

void RegisterTravelCommands(TScriptCommandTable& table) {
  table.Register(10810,
                 [](TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
                   Transfer(s, line.Arg(0), line.Arg(1), line.Arg(2), line.Arg(3));
                 });
  table.Register(
      10830, [](TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
        Transfer(s, ScriptWorld->Variable(line.Arg(0)), ScriptWorld->Variable(line.Arg(1)),
                 ScriptWorld->Variable(line.Arg(2)), line.Arg(3));
      });
  table.Register(10840, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine&) {
    if (GameParty) GameParty->BoardOrLeave();
  });
  table.Register(10850, [](TLcfgBaseScripter& s, TLcfgScriptData&,
                           const TLcfEventScriptLine& line) { SetVehicleLocation(s, line); });
  table.Register(11810, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
    if (!GameTeleport) return;
    switch (line.Arg(0)) {
      case 0:
        GameTeleport->AddTarget(line.Arg(1), line.Arg(2), line.Arg(3), line.Arg(4) != 0,
                                line.Arg(5));
        break;
      case 1:
        GameTeleport->RemoveTarget(line.Arg(1));
        break;
      default:
        break;
    }
  });
  table.Register(11830, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
    if (GameTeleport)
      GameTeleport->SetEscapeTarget(line.Arg(0), line.Arg(1), line.Arg(2), line.Arg(3) != 0,
                                    line.Arg(4));
  });
}

}  // namespace velkor
