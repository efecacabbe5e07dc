/*
 * Builds a one-map game in memory, covers it with grass and empty upper tiles, and publishes its
 * parts as globals that the destructor sets to null. Events are added first, Enter then creates
 * their states, and Frame moves the characters on.
 */
#include "support/WorldFixture.h"

#include "data/GameData.h"

namespace velkor::testing {

WorldFixture::WorldFixture(int width, int height, int scrollType)
    : unit(game.Map(1, width, height)), tileset(*game.DataBase().ChipSet.ItemById(1)) {
  unit.SetSize(width, height);
  unit.ScrollType = static_cast<uint8_t>(scrollType);
  unit.ApplyScrollType();
  for (uint16_t& t : unit.LowerLayer.Tiles())
    t = kGrass;
  for (uint16_t& t : unit.UpperLayer.Tiles())
    t = kEmptyUpper;
  // Lower flags for ids from 5000 start at entry 18, so grass is 18 and water 19; upper flags
  // start at 0 for id 10000. The low four bits are the directions, 16 is the star and 64 the
  // counter, which makes 31 every direction plus the star.
  tileset.LowerFlags[kGrass - 5000 + 18] = 15;
  tileset.LowerFlags[kWater - 5000 + 18] = 0;
  tileset.UpperFlags[0] = 31;
  tileset.UpperFlags[1] = 15;
  tileset.UpperFlags[2] = 0;
  tileset.UpperFlags[3] = 64;
  tileset.UpperFlags[4] = 16;
  DataBase = &game.DataBase();
  MapTree = &game.MapTree();
  GameSystem = &system;
  GameMap = &map;
  GamePartyQueries = &party;
  GameInterpreter = {};
  // The callback reads the field each time, so a test can change mainRunning at any point.
  GameInterpreter.MainRunning = [this] { return mainRunning; };
  map.Unit = &unit;
  map.Hero = &hero;
  hero.SetPosition(1, 0, 0);
  map.PrepareGraphics();
}

WorldFixture::~WorldFixture() {
  GameInterpreter = {};
  GamePartyQueries = nullptr;
  GameMap = nullptr;
  GameSystem = nullptr;
  MapTree = nullptr;
  DataBase = nullptr;
}

TLcfEventPageItem& WorldFixture::AddEvent(int x, int y, int trigger) {
  TLcfEventItem& e = game.AddEvent(1, x, y, {{10110, 0, "Hi", {}}}, trigger);
  return *e.Pages.ItemAt(0);
}

void WorldFixture::Enter() {
  map.EnterUnit(unit, true);
}

void WorldFixture::Frame() {
  // The flags are cleared in a pass of their own, since clearing them between updates could wipe
  // one set earlier in the same frame.
  for (int i = 0; i < map.CharacterCount(); ++i)
    map.CharacterAt(i)->UpdatedThisFrame = 0;
  for (int i = 0; i < map.CharacterCount(); ++i)
    map.CharacterAt(i)->Update();
}

}  // namespace velkor::testing
