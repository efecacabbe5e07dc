// Entering a map marked as generated through map loading: the layers come from the tileset the
// map is drawn with, every entry from elsewhere makes a new layout, and a save or a move within
// the map keeps it.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/GameData.h"
#include "data/LD_ChipSet.h"
#include "graphics/GR_ChipSet.h"
#include "graphics/ImageWriters.h"
#include "graphics/OrvaneBitmap.h"
#include "platform/FileWrites.h"
#include "shell/AssetFinder.h"
#include "shell/Random.h"
#include "shell/Settings.h"
#include "support/WorldFixture.h"

namespace velkor::testing {
namespace {

// A tileset image whose every 16 x 16 piece differs; with `joined`, autotile 1's piece at
// (16, 0) of its block repeats autotile 0's top-left, so autotile 1 continues autotile 0.
std::vector<uint8_t> TilesetPng(bool joined) {
  TOrvaneBitmap b;
  b.SetFormat(480, 256, 8);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 480; ++x)
      b.ScanLine(y)[x] = static_cast<uint8_t>((x * 7 + y * 13) % 250 + 1);
  for (int i = 0; i < 256; ++i)
    b.Palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 0, 0};
  if (joined)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        b.ScanLine(128 + y)[48 + 16 + x] = b.ScanLine(128 + y)[x];
  return WritePng(b);
}

struct GeneratedWorld : WorldFixture {
  TLcfChipSetGraphic graphic;
  TLcfMap current;  // what map loading reads the hero's map into

  GeneratedWorld() {
    TLcfDataBase& db = game.DataBase();
    db.ChipSet.ItemById(1)->ChipName = "Apart";
    db.ChipSet.ItemById(2)->ChipName = "Joined";
    // Map 2: the open field of 7 x 6 with a solid border (floor on rows 1..4, columns 1..5),
    // autotile 0 as ground and autotile 1 as floor, on the joined tileset.
    TLcfMap& field = game.Map(2, 7, 6);
    field.ChipSetId = 2;
    Generated(field, 3);
    const uint16_t tiles[6] = {4000, 5030, 5031, 4050, 4050, 4050};
    std::copy(std::begin(tiles), std::end(tiles), field.GeneratorTiles);
    field.TallWalls = 0;
    // Map 3: caves with an event, for entries and saves.
    TLcfMap& caves = game.Map(3, 30, 20);
    Generated(caves, 1);
    game.AddEvent(3, 6, 6, {{10110, 0, "Hi", {}}});
    const std::string dir = game.Write();
    std::filesystem::create_directories(std::filesystem::path(dir) / "ChipSet");
    for (bool joined : {false, true}) {
      const std::vector<uint8_t> png = TilesetPng(joined);
      std::string error;
      platform::WriteFileAtomically(dir + "ChipSet/" + (joined ? "Joined" : "Apart") + ".png",
                                    std::string(png.begin(), png.end()), error);
    }
    savedDir = GameDir;
    GameDir = dir;
    ClearAssetCache();
    map.TileGraphic = &graphic;
    CurrentMap = &current;
  }
  ~GeneratedWorld() {
    CurrentMap = nullptr;
    GameDir = savedDir;
    ClearAssetCache();
  }

  static void Generated(TLcfMap& m, int mode) {
    m.GeneratorEnabled = 1;
    m.GeneratorMode = mode;
    m.FloorVariantA = m.FloorVariantB = 0;
    m.RoomWidth = 2;
    m.RoomHeight = 1;
    const uint16_t tiles[18] = {4000,  5030,  5031,  5032,  5033,  5034,  10001, 10002, 10003,
                                10004, 10005, 10006, 10007, 10008, 10009, 10010, 10011, 10012};
    std::copy(std::begin(tiles), std::end(tiles), m.GeneratorTiles);
  }

  // The hero goes to (x, y) of the map, which is then loaded as on a transfer.
  void Go(int mapId, int x, int y) {
    hero.SetPosition(mapId, x, y);
    map.LoadMap(false);
  }
  uint64_t Lower() const { return LayerHash(map.Unit->LowerLayer); }
  uint64_t Upper() const { return LayerHash(map.Unit->UpperLayer); }

  std::string savedDir;
};

TEST(MapEntryGeneration, ShapesComeFromTheTilesetTheMapIsDrawnWith) {
  GeneratedWorld w;
  w.hero.SetPosition(1, 3, 3);
  w.map.LoadMap(true);
  EXPECT_EQ(w.graphic.FileName(), "Apart");
  w.Go(2, 3, 3);
  EXPECT_EQ(w.graphic.FileName(), "Joined");
  EXPECT_EQ(w.map.TilesetId(), 2);
  // (0, 2) is ground with floor on its right, above and below that. On the joined tileset the
  // floor (autotile 1) continues the ground (autotile 0), so the ground has no edge: shape 0.
  // With the first map's tileset it would show its right edge (4024).
  EXPECT_EQ(w.map.Unit->LowerLayer.Tile(0, 2), 4000);
  // The floor sees ground that does not continue it on its left: shape 16.
  EXPECT_EQ(w.map.Unit->LowerLayer.Tile(1, 2), 4066);
  EXPECT_TRUE(w.map.Generation.Enabled);
  EXPECT_EQ(w.map.Generation.PartyX, 3);
  // Leaving for an ordinary map forgets the generation.
  w.Go(1, 3, 3);
  EXPECT_FALSE(w.map.Generation.Enabled);
  EXPECT_TRUE(w.map.GeneratedLower.empty());
}

TEST(MapEntryGeneration, EachEntryANewLayoutAMoveWithinKeepsItAndRunsRepeat) {
  auto run = [] {
    GeneratedWorld w;
    SeedRandom(41);
    w.hero.SetPosition(1, 3, 3);
    w.map.LoadMap(true);
    w.Go(3, 5, 5);
    const uint64_t first = w.Lower();
    const uint32_t seed = w.map.Generation.Seed;
    // A teleport within the map keeps the layout.
    w.Go(3, 6, 6);
    EXPECT_EQ(w.Lower(), first);
    EXPECT_EQ(w.map.Generation.Seed, seed);
    w.Go(1, 3, 3);
    w.Go(3, 5, 5);
    EXPECT_NE(w.Lower(), first);
    EXPECT_NE(w.map.Generation.Seed, seed);
    return std::make_pair(first, w.Lower());
  };
  EXPECT_EQ(run(), run());
}

TEST(MapEntryGeneration, ASaveInTheMapLoadsIntoTheSameLayout) {
  GeneratedWorld w;
  SeedRandom(7);
  w.hero.SetPosition(3, 5, 5);
  w.map.LoadMap(true);
  w.party.serial = w.map.Unit->EditCounter;
  const uint64_t lower = w.Lower(), upper = w.Upper();
  const uint32_t seed = w.map.Generation.Seed;
  TLcfgEventItem& e = w.Event(1);
  e.X = 7;
  e.Y = 6;
  const std::vector<uint8_t> save = w.map.SaveToBytes();

  // Reading the save enters the map again: same layers, the event where it was.
  w.map.LoadFromBytes(save);
  w.map.LoadMap(false);
  EXPECT_EQ(w.Lower(), lower);
  EXPECT_EQ(w.Upper(), upper);
  EXPECT_EQ(w.map.Generation.Seed, seed);
  EXPECT_EQ(w.map.Generation.LowerHash, lower);
  EXPECT_EQ(w.Event(1).X, 7);
  EXPECT_EQ(w.Event(1).Y, 6);

  // The map file changed since: a new layout (and fresh events).
  w.party.serial = w.map.Unit->EditCounter + 1;
  w.map.LoadFromBytes(save);
  w.map.LoadMap(false);
  EXPECT_NE(w.Lower(), lower);
  EXPECT_EQ(w.Event(1).X, 6);

  // A save without the layers (written before the map was generated): a new layout too.
  w.party.serial = w.map.Unit->EditCounter;
  TLcfgMap older;
  older.LoadFromBytes(save);
  older.GeneratedLower.clear();
  older.GeneratedUpper.clear();
  const std::vector<uint8_t> withoutLayers = older.SaveToBytes();
  w.map.LoadFromBytes(withoutLayers);
  w.map.LoadMap(false);
  EXPECT_NE(w.Lower(), lower);
  EXPECT_EQ(w.Event(1).X, 7);
}

}  // namespace
}  // namespace velkor::testing
