// The map state with its events read from arbitrary bytes over a small map whose events use
// every move type and every move-route command, then 300 field frames: no crash, hang or
// undefined behaviour, whatever positions, directions, counters and forced routes were saved.
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "data/LD_Map.h"
#include "world/LGD_Character.h"
#include "world/LGD_FieldLinks.h"
#include "world/LGD_Map.h"
#include "world/LGD_System.h"
#include "world/WorldDump.h"

using namespace velkor;

namespace {

// Saves always match this map's edit.
class SameEdit : public TPartyQueries {
 public:
  bool HasItem(int id) const override { return id % 2 == 0; }
  bool HasMember(int id) const override { return id == 1; }
  int TimerSeconds(int timer) const override { return timer * 10; }
  int32_t MapSerial() const override { return 7; }
};

// Keep only one alive at a time: the constructor points the shared globals at its own members, and
// the destructor sets them to null whichever World set them.
struct World {
  World() {
    TLcfChipSetItem& tiles = *db.ChipSet.ItemById(1);
    tiles.LowerFlags[18 + 1] = 0;   // 5001: water
    tiles.UpperFlags[1] = 0;        // 10001: a rock
    tiles.UpperFlags[2] = 15 | 64;  // 10002: a counter
    unit.SetSize(12, 9);
    unit.ScrollType = 2;
    unit.ApplyScrollType();
    // Has to stay equal to what SameEdit::MapSerial returns.
    unit.EditCounter = 7;
    for (size_t i = 0; i < unit.LowerLayer.Tiles().size(); ++i) {
      // Of the 108 cells, 16 get 5001 and 10 get 10001; the two coincide only at indices 0 and 77.
      unit.LowerLayer.Tiles()[i] = static_cast<uint16_t>(i % 7 == 0 ? 5001 : 5000);
      unit.UpperLayer.Tiles()[i] = static_cast<uint16_t>(i % 11 == 0 ? 10001 : 10000);
    }
    // One event per move type, on each layer, with and without a sheet; the custom one runs
    // every route command, repeating.
    for (int type = 0; type <= 6; ++type) {
      TLcfEventItem& e = *unit.Events.ItemById(type + 1);
      e.X = type + 2;
      e.Y = type % 4 + 2;
      for (int p = 1; p <= 2; ++p) {
        TLcfEventPageItem& page = *e.Pages.ItemById(p);
        page.MoveType = static_cast<uint8_t>(type);
        page.Layer = static_cast<uint8_t>((type + p) % 3);
        page.Trigger = static_cast<uint8_t>(type % 5);
        page.AnimType = static_cast<uint8_t>(type % 6);
        page.MoveFrequency = type + 2;
        // Speeds run from 0 to 6. The 0 of type 0 lies below the 1 to 6 that the final checks
        // accept, so they also cover an out-of-range page value.
        page.MoveSpeed = type;
        page.CharIndex = type * 3;
        page.Script.Append({10110, 0, "Hi", {}});
        page.Script.Append();
        // Page 1 gets no condition flag, while page 2 depends on switch 3, the number that the
        // route commands below carry too.
        if (p == 2) page.Condition.Flags = TLcfEventCondition::kSwitchA;
        page.Condition.SwitchA = 3;
        for (int code = 0; code <= 42; ++code)
          page.MoveRoute.Commands().push_back({.Code = code, .Switch = 3});
      }
    }
    DataBase = &db;
    GameSystem = &system;
    GameMap = &map;
    GamePartyQueries = &party;
    map.Hero = &hero;
    hero.SetPosition(1, 5, 5);
  }

  // The body runs before the members are destroyed, so the globals are cleared while their objects
  // still exist.
  ~World() {
    GamePartyQueries = nullptr;
    GameMap = nullptr;
    GameSystem = nullptr;
    DataBase = nullptr;
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  void Frames(int n) {
    for (int f = 0; f < n; ++f) {
      // All marks are cleared before the first update. In a single loop, a mark set on a later
      // character during an earlier one's update would be wiped again.
      for (int i = 0; i < map.CharacterCount(); ++i)
        map.CharacterAt(i)->UpdatedThisFrame = 0;
      for (int i = 0; i < map.CharacterCount(); ++i)
        map.CharacterAt(i)->Update();
      hero.StepToward(f % 8);
      if (f % 17 == 0) map.CheckDecision();
      for (int i = 0; i < map.Events.Count(); ++i) {
        TLcfgEventItem& e = *map.Events.ItemAt(i);
        // Processing is cleared only together with a pending request; an event loaded with
        // Processing alone set keeps it through this step.
        if (e.StartRequested) e.StartRequested = e.Processing = 0;
      }
    }
  }

  TLcfDataBase db;
  TLcfMap unit;
  TLcfgSystem system;
  TLcfgMap map;
  TLcfgCharacter hero;
  SameEdit party;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  World w;
  w.map.EnterUnit(w.unit, true);
  const std::vector<uint8_t> fresh = w.map.SaveToBytes();
  TLcfMoveRoute turns;
  turns.Commands() = {{.Code = 16}, {.Code = 24}, {.Code = 1}, {.Code = 25}, {.Code = 23}};
  // The second seed is saved after this route and 40 frames, so it holds movement state that the
  // fresh one lacks.
  w.map.Events.ItemAt(0)->SetMoveRoute(turns, 8, true, false);
  w.Frames(40);
  fuzz::WriteSeedsIfEmpty(argc, argv, {fresh, w.map.SaveToBytes()});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World w;
  try {
    // Only a catalog read error counts as a proper refusal. Another exception type would escape
    // and end the run as a failure.
    w.map.LoadFromBytes(std::vector<uint8_t>(data, data + size), "fuzz.lsd");
  } catch (const ECatalogReadError&) {
    return 0;
  }
  w.map.EnterUnit(w.unit, false);
  // However many events the input listed, entering the unit must leave exactly as many as the map
  // has.
  fuzz::Check(w.map.Events.Count() == w.unit.Events.Count());
  w.Frames(300);
  nlohmann::json j;
  DumpEventStates(w.map, j);
  for (int i = 0; i < w.map.Events.Count(); ++i) {
    const TLcfgEventItem& e = *w.map.Events.ItemAt(i);
    fuzz::Check(e.Facing < 4 && e.MoveDirection < 8);
    fuzz::Check(e.MoveFrequency >= 1 && e.MoveFrequency <= 8);
    fuzz::Check(e.MoveSpeed >= 1 && e.MoveSpeed <= 6);
    fuzz::Check(e.RemainingStep >= 0 && e.RemainingStep <= 256);
    (void)e.ScreenX();
    (void)e.JumpHeight();
    (void)e.BushDepth();
  }
  return 0;
}
