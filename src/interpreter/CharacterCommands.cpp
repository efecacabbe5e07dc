// The commands on characters of the current map: the hero's place memorized, events placed and
// swapped, terrain and event ids read, the hero shown or hidden, flashes, and waiting for or
// ending the move routes.
#include <algorithm>
#include <optional>

#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"
#include "world/LGD_Character.h"
#include "world/LGD_Map.h"
#include "world/LGD_Party.h"
#include "world/LGD_System.h"

namespace velkor {
namespace {

// For handlers that cannot work without a map: its absence raises an exception instead of yielding
// a null.
TLcfgMap& Map() {
  if (!GameMap) throw std::logic_error("no map state");
  return *GameMap;
}

// A pair of integers as constants (kind 0) or variable ids (kind 1); none for another kind.
std::optional<std::pair<int32_t, int32_t>> Point(const TLcfEventScriptLine& line, int kind) {
  // The argument named kind is the position of the selector, with the two values right behind it.
  // Position 1 reads arguments 1 to 3 and leaves 4 for the direction in command 10860; position 0
  // leaves 3 for the target variable in 10910 and 10920.
  const int32_t a = line.Arg(kind + 1), b = line.Arg(kind + 2);
  switch (line.Arg(kind)) {
    case 0:
      return std::make_pair(a, b);
    case 1:
      return std::make_pair(ScriptWorld->Variable(a), ScriptWorld->Variable(b));
    default:
      return std::nullopt;
  }
}

// Directions 1..4 (up, right, down, left) become the move direction and the facing; 0 keeps.
void Turn(TLcfgCharacter& c, int32_t direction) {
  if (direction < 1 || direction > 4) return;
  // Characters count directions from 0, so down, 3 on the line, is stored as 2.
  c.MoveDirection = static_cast<uint8_t>(direction - 1);
  c.UpdateFacing();
}

// Positions on a looping map come into its range, so later look-ups compare like with like.
void Place(TLcfgCharacter& c, int64_t x, int64_t y) {
  const TLcfgMap& map = Map();
  // The map id is passed on unchanged, so the character stays on its map. Clamping comes before
  // the narrowing to int, so that a 64-bit position out of range ends at the limit instead of
  // turning into an unrelated number.
  c.SetPosition(c.MapId, map.WrapX(static_cast<int>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX))),
                map.WrapY(static_cast<int>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX))));
}

}  // namespace

// The first four integers are the character and the three settings of command 11330; the route's
// own integers start at the fifth. A line with four or fewer gives an empty route, and the count
// check keeps the pointer and the length within the line.
TLcfMoveRoute RouteFromLine(const TLcfEventScriptLine& line) {
  const size_t count = line.Args.size();
  return count > 4 ? MoveRouteFromIntegers(line.Args.data() + 4, count - 4) : TLcfMoveRoute();
}

// The handlers look up characters and map each time a line runs, so none of them holds a pointer
// to a map that has since been left.
void RegisterCharacterCommands(TScriptCommandTable& table) {
  table.Register(
      11330, [](TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
        // 10001 is the hero and 10002 to 10004 are the vehicles, so subtracting 10001 gives the
        // vehicle kind: 10003 is kind 2.
        const int32_t id = line.Arg(0);
        TLcfgCharacter* c = s.CharacterById(id);
        if (!c) return;
        // The vehicle the hero rides moves with the hero, so the hero walks it.
        if (id >= 10002 && id <= 10004 && GameParty && GameParty->Aboard &&
            GameParty->VehicleKind == id - 10001)
          if (TLcfgCharacter* hero = s.CharacterById(10001)) c = hero;
        c->SetMoveRoute(RouteFromLine(line), line.Arg(1), line.Arg(2) != 0, line.Arg(3) != 0);
      });
  table.Register(10820,
                 [](TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
                   const TLcfgCharacter* hero = s.CharacterById(10001);
                   if (!hero) return;
                   ScriptWorld->SetVariable(line.Arg(0), hero->MapId);
                   ScriptWorld->SetVariable(line.Arg(1), hero->X);
                   ScriptWorld->SetVariable(line.Arg(2), hero->Y);
                 });
  table.Register(10860,
                 [](TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
                   TLcfgCharacter* c = s.CharacterById(line.Arg(0));
                   const auto at = Point(line, 1);
                   // An unknown selector leaves the facing as it is too, not only the place.
                   if (!c || !at) return;
                   Place(*c, at->first, at->second);
                   Turn(*c, line.Arg(4));
                 });
  table.Register(10870,
                 [](TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
                   TLcfgCharacter* a = s.CharacterById(line.Arg(0));
                   TLcfgCharacter* b = s.CharacterById(line.Arg(1));
                   if (!a || !b) return;
                   // Saved first, because placing a overwrites the position that b is to take.
                   // When both ids name the same character, it ends where it stood.
                   const int32_t ax = a->X, ay = a->Y;
                   Place(*a, b->X, b->Y);
                   Place(*b, ax, ay);
                 });
  table.Register(10910, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
    const auto at = Point(line, 0);
    if (!at) return;
    const TLcfgMap& map = Map();
    // Wrapping before the look-up lets a coordinate past the edge of a looping map read the
    // terrain on the opposite side.
    ScriptWorld->SetVariable(line.Arg(3),
                             map.TerrainAt(map.WrapX(at->first), map.WrapY(at->second)));
  });
  table.Register(10920, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
    const auto at = Point(line, 0);
    if (!at) return;
    const TLcfgMap& map = Map();
    ScriptWorld->SetVariable(line.Arg(3), map.EventAt(map.WrapX(at->first), map.WrapY(at->second)));
  });
  table.Register(11310,
                 [](TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
                   TLcfgCharacter* hero = s.CharacterById(10001);
                   if (!hero) return;
                   hero->Hidden = line.Arg(0) == 0;
                   // Runs for hiding and showing alike, so either one puts Through back to the
                   // value of ThroughSetting.
                   hero->Through = hero->ThroughSetting;
                 });
  table.Register(11320,
                 [](TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
                   TLcfgCharacter* c = s.CharacterById(line.Arg(0));
                   if (!c) return;
                   const int frames = ScriptFrames(line.Arg(5));
                   c->SetFlash(line.Arg(1), line.Arg(2), line.Arg(3), line.Arg(4), frames);
                   // At least one frame, so a waiting flash of length 0 still sets a wait.
                   if (line.Arg(6) != 0) s.WaitFrames = std::max(1, frames);
                 });
  table.Register(11340, [](TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine&) {
    // Only sets the flag and returns; the handler itself does not block.
    s.WaitMovement = 1;
  });
  table.Register(11350, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine&) {
    const TLcfgMap& map = Map();
    // Goes through all the characters the map lists, whichever script gave them their routes.
    for (int i = 0; i < map.CharacterCount(); ++i)
      map.CharacterAt(i)->EndMoveRoute();
  });
}

}  // namespace velkor
