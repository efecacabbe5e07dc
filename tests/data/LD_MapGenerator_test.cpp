#include "data/LD_MapGenerator.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "data/LD_Map.h"
#include "data/LD_MapLayout.h"
#include "data/LD_MapTree.h"
#include "shell/RandomStream.h"
#include "support/ScriptedRandom.h"

namespace velkor {
namespace {

using testing::ScriptedRandom;

// The generator drawing from the game's Random, which a ScriptedRandom scripts and logs.
struct GameDraws : TGeneratorRandom {
  int Next(int n) override { return Random(n); }
};

// A generated map of the given size; every generator switch off unless a test sets it.
struct GenMap {
  TLcfMap map;
  GenMap(int w, int h, int mode = 0) {
    map.SetId(4);
    map.SetSize(w, h);
    map.GeneratorEnabled = 1;
    map.GeneratorMode = mode;
    map.SolidBorder = map.TallWalls = map.FloorVariantA = map.FloorVariantB = 0;
    map.ObjectsB = map.ObjectsC = 0;
    map.RoomWidth = map.RoomHeight = 0;
    const uint16_t tiles[18] = {4400,  5030,  5031,  5032,  5033,  5034,  10001, 10002, 10003,
                                10004, 10005, 10006, 10007, 10008, 10009, 10010, 10011, 10012};
    std::copy(std::begin(tiles), std::end(tiles), map.GeneratorTiles);
  }
};

std::set<std::pair<int, int>> MarkedCells(TMarkGrid& grid) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < grid.Height(); ++y)
    for (int x = 0; x < grid.Width(); ++x)
      if (grid.Marked(x, y)) out.insert({x, y});
  return out;
}

using Cells = std::set<std::pair<int, int>>;

TEST(MapGenerator, PointsFromEventsDrawsVehiclesAndPartyThenShuffled) {
  // 20 x 15: two events + 0 + 5 points. Mode 7 lays nothing of its own.
  GenMap g(20, 15, 7);
  TLcfEventItem* e1 = g.map.Events.AddItem();
  e1->X = 0;  // raised to 1; y 14 lowered to 13
  e1->Y = 14;
  TLcfEventItem* e2 = g.map.Events.AddItem();
  e2->X = -50;  // off the map: onto column 1
  e2->Y = 7;
  TLcfMapStartPosition starts;
  starts.Pos[1][0] = 4;  // the boat on this map, off its right edge: onto column 19
  starts.Pos[1][1] = 30;
  starts.Pos[1][2] = 3;
  starts.Pos[2][0] = 5;  // the ship elsewhere
  starts.Pos[3][0] = 4;  // the airship here
  starts.Pos[3][1] = starts.Pos[3][2] = 2;
  TGeneratorPlace place;
  place.Starts = &starts;
  place.PartyX = place.PartyY = 6;
  // Points 2..6 draw x = Random(18) + 1 and y = Random(12) + 2: (1,2) (2,3) (3,4) (4,5) (5,6).
  // Then point 3 is the boat, point 5 the airship and point 2 the party:
  // (1,13) (1,7) (6,6) (19,3) (3,4) (2,2) (5,6). Shuffle draws 6, 0, 0, ...: swap 0 and 6,
  // then each later point with the first.
  ScriptedRandom scripted({0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 6, 0, 0, 0, 0, 0, 0});
  GameDraws draws;
  const TGeneratedLayer lower = GenerateLayer(g.map, false, place, draws);
  const std::vector<TMapPoint> expected = {{1, 13}, {5, 6}, {1, 7}, {6, 6},
                                           {19, 3}, {3, 4}, {2, 2}};
  EXPECT_EQ(lower.Points, expected);
  std::vector<int> ranges = scripted.Ranges();
  ranges.resize(17);
  EXPECT_EQ(ranges,
            (std::vector<int>{18, 12, 18, 12, 18, 12, 18, 12, 18, 12, 7, 7, 7, 7, 7, 7, 7}));
}

TEST(MapGenerator, LinkTakesEitherWayAndLeavesItsBranch) {
  GenMap g(6, 5);
  const std::vector<TMapPoint> points = {{1, 1}, {4, 3}};
  const Cells firstWay = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}};
  const struct {
    std::initializer_list<int> draws;
    Cells cells;
    TMapPoint branch;
  } cases[] = {
      // Draw 0: along the row of the point further left, then down; a 15 on the row leg
      // moves the branch there.
      {{0, 15, 0, 0, 0}, firstWay, {1, 1}},
      {{0, 0, 0, 15, 0}, firstWay, {3, 1}},
      {{0, 0, 0, 0, 0}, firstWay, {4, 3}},
      // Draw 1: along the row of the point further right, then up; the branch is the end.
      {{1}, {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {1, 2}, {1, 1}}, {4, 3}},
  };
  for (const auto& c : cases) {
    ScriptedRandom scripted(c.draws);
    GameDraws draws;
    TLowerLayout layout(g.map, points, draws);
    EXPECT_EQ(layout.LinkPoints(), c.branch);
    EXPECT_EQ(MarkedCells(layout.Floor()), c.cells);
    EXPECT_EQ(scripted.Ranges().size(), c.draws.size() == 1 ? 1u : 5u);
  }
  // Points on one row take no choice: only the row leg's four branch draws.
  ScriptedRandom scripted;
  GameDraws draws;
  const std::vector<TMapPoint> row = {{1, 2}, {4, 2}};
  TLowerLayout layout(g.map, row, draws);
  EXPECT_EQ(layout.LinkPoints(), (TMapPoint{4, 2}));
  EXPECT_EQ(scripted.Ranges(), (std::vector<int>{16, 16, 16, 16}));
}

TEST(MapGenerator, MazeWalkRunsUntilItMeetsFloor) {
  GenMap g(9, 9, 2);
  g.map.TallWalls = 1;  // legs of 8 down
  const std::vector<TMapPoint> none;
  {
    // 5 keeps heading right for 4 cells; 2 turns down and the leg stops at the ring (row 8).
    ScriptedRandom scripted({5, 2});
    GameDraws draws;
    TLowerLayout layout(g.map, none, draws);
    layout.BeginMaze();
    const Cells ring = MarkedCells(layout.Floor());
    layout.Walk(1, 1, 1);
    Cells painted;
    for (const auto& c : MarkedCells(layout.Floor()))
      if (!ring.count(c)) painted.insert(c);
    Cells expected = {{1, 1}, {2, 1}, {3, 1}, {4, 1}};
    for (int y = 1; y <= 7; ++y)
      expected.insert({5, y});
    EXPECT_EQ(painted, expected);
    EXPECT_EQ(scripted.Ranges(), (std::vector<int>{8, 8}));
  }
  {
    // Without TallWalls the legs down are 6 cells. A draw of 0 (up) would turn back on the leg
    // just walked, so it turns right instead; then 2 runs down into the ring.
    GenMap low(9, 9, 2);
    ScriptedRandom scripted({5, 0, 2});
    GameDraws draws;
    TLowerLayout layout(low.map, none, draws);
    layout.BeginMaze();
    const int ring = layout.Floor().Count();
    layout.Walk(1, 1, 2);
    Cells expected = {{2, 7}, {3, 7}, {4, 7}, {5, 7}};
    for (int y = 1; y <= 7; ++y)
      expected.insert({1, y});
    for (const auto& c : expected)
      EXPECT_TRUE(layout.Floor().Marked(c.first, c.second)) << c.first << "," << c.second;
    EXPECT_EQ(layout.Floor().Count(), ring + static_cast<int>(expected.size()));
    EXPECT_EQ(scripted.Ranges().size(), 3u);
  }
  {
    // A first draw that turns does not start the walk.
    ScriptedRandom scripted({2});
    GameDraws draws;
    TLowerLayout layout(g.map, none, draws);
    layout.BeginMaze();
    const int ring = layout.Floor().Count();
    layout.Walk(1, 1, 1);
    EXPECT_EQ(layout.Floor().Count(), ring);
    EXPECT_EQ(scripted.Ranges().size(), 1u);
  }
}

TEST(MapGenerator, CaveBrushAndPath) {
  GenMap g(10, 10, 1);
  g.map.RoomWidth = 4;
  g.map.RoomHeight = 1;
  const std::vector<TMapPoint> none;
  {
    // Left 5 - 1 - 2, right 5 + 0 + 2, top 5 - 0 - 0, bottom 5 + 1 + 0.
    ScriptedRandom scripted({1, 0, 0, 1});
    GameDraws draws;
    TLowerLayout layout(g.map, none, draws);
    layout.BeginCarve();
    layout.Brush(5, 5);
    layout.EndCarve();
    Cells expected;
    for (int y = 5; y <= 6; ++y)
      for (int x = 2; x <= 7; ++x)
        expected.insert({x, y});
    EXPECT_EQ(MarkedCells(layout.Floor()), expected);
  }
  {
    // A brush of one cell shows where each one went: along row 2 short of column 5, then down
    // column 5 short of row 4.
    g.map.RoomWidth = g.map.RoomHeight = 0;
    ScriptedRandom scripted;
    GameDraws draws;
    TLowerLayout layout(g.map, none, draws);
    layout.BeginCarve();
    layout.CavePath({2, 2}, {5, 4});
    layout.EndCarve();
    EXPECT_EQ(MarkedCells(layout.Floor()), (Cells{{2, 2}, {3, 2}, {4, 2}, {5, 2}, {5, 3}}));
    EXPECT_EQ(scripted.Ranges().size(), 20u);
  }
}

TEST(MapGenerator, FloorVariantsByDraw) {
  for (bool variants : {true, false}) {
    GenMap g(6, 1);
    g.map.FloorVariantA = g.map.FloorVariantB = variants;
    ScriptedRandom scripted({0, 1, 3, 4, 5, 15});
    GameDraws draws;
    const std::vector<TMapPoint> none;
    TLowerLayout layout(g.map, none, draws);
    for (int x = 0; x < 6; ++x)
      layout.Floor().Mark(x, 0, 5032);
    layout.Variants();
    std::vector<int> tiles;
    for (int x = 0; x < 6; ++x)
      tiles.push_back(layout.Floor().TileOf(x, 0));
    if (variants)
      EXPECT_EQ(tiles, (std::vector<int>{5032, 5033, 5033, 5034, 5032, 5032}));
    else
      EXPECT_EQ(tiles, std::vector<int>(6, 5032));
    EXPECT_EQ(scripted.Ranges(), std::vector<int>(6, 16));
  }
}

TEST(MapGenerator, GoldenOpenField) {
  // 7 x 6, open field from row 1, the border solid: floor on rows 1..4, columns 1..5, a wall
  // face above it, and the rock autotile shaped around them. The points all fall inside, so
  // neither the draws nor the join indices change the lower layer.
  const std::vector<uint16_t> row0 = {4424, 5030, 5030, 5030, 5030, 5030, 4416};
  const std::vector<uint16_t> inner = {4424, 5032, 5032, 5032, 5032, 5032, 4416};
  const std::vector<uint16_t> row5 = {4402, 4420, 4420, 4420, 4420, 4420, 4401};
  for (uint32_t seed : {0u, 1u, 99u}) {
    GenMap g(7, 6, 3);
    g.map.SolidBorder = 1;
    TGeneratorPlace place;
    place.PartyX = place.PartyY = 3;
    place.Joins.Index[14] = static_cast<int8_t>(seed % 2 ? 6 : -1);
    TRandomStream stream(seed);
    GenerateLayer(g.map, false, place, stream);
    for (int y = 0; y < 6; ++y) {
      const std::vector<uint16_t>& want = y == 0 ? row0 : y == 5 ? row5 : inner;
      std::vector<uint16_t> got(g.map.LowerLayer.Tiles().begin() + y * 7,
                                g.map.LowerLayer.Tiles().begin() + y * 7 + 7);
      EXPECT_EQ(got, want) << "seed " << seed << ", row " << y;
    }
  }
}

bool IsFloor(int tile) {
  return tile >= 5032 && tile <= 5034;
}

// Cells reachable from (x, y) over floor, four directions.
std::vector<bool> Reach(const TLcfMapLayer& layer, int x, int y) {
  const int w = layer.Width(), h = layer.Height();
  std::vector<bool> seen(static_cast<size_t>(w * h));
  std::deque<std::pair<int, int>> todo = {{x, y}};
  seen[y * w + x] = true;
  while (!todo.empty()) {
    auto [cx, cy] = todo.front();
    todo.pop_front();
    const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& s : d) {
      const int nx = cx + s[0], ny = cy + s[1];
      if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[ny * w + nx]) continue;
      if (!IsFloor(layer.Tile(nx, ny))) continue;
      seen[ny * w + nx] = true;
      todo.push_back({nx, ny});
    }
  }
  return seen;
}

TEST(MapGenerator, LayoutProperties) {
  std::mt19937 rng(30);
  for (int seed = 0; seed < 40; ++seed)
    for (int mode = 0; mode < 4; ++mode)
      for (int flags = 0; flags < 8; ++flags) {
        const int w = 5 + static_cast<int>(rng() % 36), h = 5 + static_cast<int>(rng() % 36);
        GenMap g(w, h, mode);
        g.map.TallWalls = flags & 1;
        g.map.WidePassages = flags & 2 ? 1 : 0;
        g.map.SolidBorder = flags & 4 ? 1 : 0;
        g.map.FloorVariantA = g.map.FloorVariantB = seed % 3 != 0;
        g.map.ObjectsB = g.map.ObjectsC = 1;
        g.map.RoomWidth = static_cast<int>(rng() % 5);
        g.map.RoomHeight = static_cast<int>(rng() % 3);
        const int events = static_cast<int>(rng() % 4);
        for (int e = 0; e < events; ++e) {
          TLcfEventItem* item = g.map.Events.AddItem();
          // Some far off the map, as a map file or a teleport may leave them.
          item->X = e == 2 ? -100000 : static_cast<int>(rng() % (w + 6)) - 3;
          item->Y = e == 2 ? 1 << 30 : static_cast<int>(rng() % (h + 6)) - 3;
        }
        TGeneratorPlace place;
        place.PartyX = 1 + static_cast<int>(rng() % (w - 2));
        place.PartyY = 1 + static_cast<int>(rng() % (h - 2));
        TRandomStream stream(static_cast<uint32_t>(seed));
        const TGeneratedLayer upper = GenerateLayer(g.map, true, place, stream);
        const TGeneratedLayer lower = GenerateLayer(g.map, false, place, stream);
        const TLcfMapLayer& layer = g.map.LowerLayer;
        const std::string where = "seed " + std::to_string(seed) + " mode " + std::to_string(mode) +
                                  " flags " + std::to_string(flags) + ", " + std::to_string(w) +
                                  " x " + std::to_string(h);
        const std::vector<bool> reached = Reach(layer, place.PartyX, place.PartyY);
        for (const TMapPoint& p : lower.Points) {
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
              const int x = p.X + dx, y = p.Y + dy;
              const bool ring = x <= 0 || y <= 0 || x >= w - 1 || y >= h - 1;
              if ((dx || dy) && (x < 0 || y < 0 || x >= w || y >= h || (ring && g.map.SolidBorder)))
                continue;
              ASSERT_TRUE(IsFloor(layer.Tile(x, y))) << where << " at " << x << "," << y;
            }
          ASSERT_TRUE(reached[p.Y * w + p.X]) << where << ": " << p.X << "," << p.Y;
        }
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            const int tile = layer.Tile(x, y);
            if (g.map.SolidBorder && (x == 0 || y == 0 || x == w - 1 || y == h - 1)) {
              ASSERT_FALSE(IsFloor(tile)) << where << " ring at " << x << "," << y;
            }
            if (!g.map.FloorVariantA) {
              ASSERT_TRUE(tile != 5033 && tile != 5034) << where;
            }
            if (mode != 3) {
              ASSERT_EQ(g.map.UpperLayer.Tile(x, y), 10000) << where;
            }
          }
        for (const TMapPoint& p : upper.Points)
          ASSERT_EQ(g.map.UpperLayer.Tile(p.X, p.Y), 10000) << where;
      }
}

TEST(MapGenerator, TinyMapsAndAFloorOfTileZero) {
  // Tile 3 is 0 (water A), a real tile: points must still be floor, and the maze's ring must
  // still stop its walks. The rock is a plain tile, so the floor shows as water.
  const std::pair<int, int> sizes[] = {{1, 1}, {2, 2}, {3, 3}, {1, 40}, {40, 1}, {12, 9}};
  for (int mode = 0; mode < 5; ++mode)
    for (const auto& [w, h] : sizes)
      for (bool zeros : {false, true}) {
        GenMap g(w, h, mode);
        std::fill(std::begin(g.map.GeneratorTiles), std::end(g.map.GeneratorTiles), 0);
        if (!zeros) g.map.GeneratorTiles[0] = 5030;
        g.map.SolidBorder = g.map.TallWalls = 1;
        TLcfEventItem* e = g.map.Events.AddItem();
        e->X = 5;
        e->Y = -7;
        TGeneratorPlace place;
        place.PartyX = 99;
        place.PartyY = 0;
        TRandomStream stream(3);
        const TGeneratedLayer lower = GenerateLayer(g.map, false, place, stream);
        EXPECT_GT(lower.FloorCells, 0);
        for (const TMapPoint& p : lower.Points) {
          ASSERT_TRUE(p.X >= 0 && p.Y >= 0 && p.X < w && p.Y < h);
          if (!zeros) {
            EXPECT_LT(KindOf(g.map.LowerLayer.Tile(p.X, p.Y)), 3) << w << "x" << h;
          }
        }
      }
}

TEST(MapGenerator, OneSeedDrawFromTheGameAndRepeatableLayouts) {
  auto run = [](uint32_t gameSeed, int w, int h) {
    SeedRandom(gameSeed);
    GenMap g(w, h, 1);
    g.map.RoomWidth = 4;
    g.map.RoomHeight = 2;
    TGeneratorPlace place;
    place.PartyX = place.PartyY = 3;
    const TMapGeneration gen = GenerateMapWithSeed(g.map, place, DrawGeneratorSeed());
    return std::make_pair(gen, Random(1000000));
  };
  // The game's sequence moves by one draw whatever the map's size.
  SeedRandom(8);
  Random(0x7FFFFFFF);
  const int next = Random(1000000);
  EXPECT_EQ(run(8, 10, 10).second, next);
  EXPECT_EQ(run(8, 90, 70).second, next);
  // One game seed, one layout; another seed, another.
  const TMapGeneration a = run(8, 30, 20).first, b = run(8, 30, 20).first;
  const TMapGeneration c = run(9, 30, 20).first;
  EXPECT_EQ(a.Seed, b.Seed);
  EXPECT_EQ(a.LowerHash, b.LowerHash);
  EXPECT_EQ(a.Points, b.Points);
  EXPECT_NE(a.LowerHash, c.LowerHash);
}

TEST(MapGenerator, LayerHashIsFnv1aOfLittleEndianIds) {
  TLcfMapLayer layer(0);
  layer.Resize(1, 1);
  layer.SetTile(0, 0, 0x0102);
  // Bytes 02 01: ((offset ^ 2) * prime ^ 1) * prime, worked out in 64 bits.
  uint64_t h = 0xcbf29ce484222325ull;
  h = (h ^ 0x02) * 0x100000001b3ull;
  h = (h ^ 0x01) * 0x100000001b3ull;
  EXPECT_EQ(LayerHash(layer), h);
  EXPECT_EQ(HashText(0xabcull), "0000000000000abc");
}

}  // namespace
}  // namespace velkor
