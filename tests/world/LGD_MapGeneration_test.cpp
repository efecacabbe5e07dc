/*
 * Checks the record that map generation leaves behind, first as dumped to JSON, then as filled by
 * a real run. The second test gets a seed through the shared random stream, then passes that seed
 * in directly and expects equal layer hashes and points, so a layout can be rebuilt from its
 * recorded seed.
 */
#include "world/LGD_MapGeneration.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "shell/Random.h"
#include "shell/RandomStream.h"
#include "world/LGD_Map.h"
#include "world/WorldDump.h"

namespace velkor {
namespace {

TEST(MapGeneration, DumpSectionNamesTheRun) {
  TLcfgMap view;
  view.Generation.Enabled = true;
  view.Generation.Mode = 2;
  view.Generation.Seed = 77;
  view.Generation.PartyX = 3;
  view.Generation.PartyY = 4;
  view.Generation.Points = {{3, 4}, {1, 2}};
  view.Generation.FloorCells = 31;
  // The hashes are dumped as text of 16 hex digits padded with zeros, so 0xf becomes
  // 000000000000000f.
  view.Generation.LowerHash = 0x0123456789abcdefull;
  view.Generation.UpperHash = 0xfull;
  nlohmann::json j;
  DumpMapState(view, j);
  EXPECT_EQ(j["generator"], nlohmann::json({{"enabled", true},
                                            {"mode", 2},
                                            {"seed", 77},
                                            {"party", {3, 4}},
                                            {"points", {{3, 4}, {1, 2}}},
                                            {"floorCells", 31},
                                            {"lowerHash", "0123456789abcdef"},
                                            {"upperHash", "000000000000000f"}}));
}

TEST(MapGeneration, EntryDrawsItsSeedFromTheGameAndRecordsIt) {
  TLcfMap map(4);
  map.SetSize(25, 18);
  map.GeneratorEnabled = 1;
  map.GeneratorMode = 1;
  TLcfMapTree tree;
  SeedRandom(123);
  // Takes the first draw after seeding as the expected value. The stream is then seeded again,
  // because this draw has moved it on; an extra draw before the seed inside GenerateEnteredMap
  // would break the match.
  const uint32_t seed = static_cast<uint32_t>(Random(0x7FFFFFFF));
  SeedRandom(123);
  const TMapGeneration g = GenerateEnteredMap(map, &tree.StartPosition, 5, 6, TAutotileJoins{});
  EXPECT_EQ(g.Seed, seed);
  EXPECT_TRUE(g.Enabled);
  EXPECT_EQ(g.Mode, 1);
  EXPECT_EQ(g.PartyX, 5);
  // Hashing the map after the call shows that the layers were written into the map passed in.
  EXPECT_EQ(g.LowerHash, LayerHash(map.LowerLayer));
  // The same seed on a fresh copy gives the same layers.
  TLcfMap again(4);
  again.SetSize(25, 18);
  again.GeneratorEnabled = 1;
  again.GeneratorMode = 1;
  TGeneratorPlace place;
  place.Starts = &tree.StartPosition;
  place.PartyX = 5;
  place.PartyY = 6;
  const TMapGeneration h = GenerateMapWithSeed(again, place, seed);
  EXPECT_EQ(h.LowerHash, g.LowerHash);
  EXPECT_EQ(h.UpperHash, g.UpperHash);
  EXPECT_EQ(h.Points, g.Points);
}

}  // namespace
}  // namespace velkor
