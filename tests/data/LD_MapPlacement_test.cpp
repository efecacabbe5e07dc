#include "data/LD_MapPlacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "data/LD_Map.h"

namespace velkor {
namespace {

TEST(MapPlacement, KindAndBaseOverAllIds) {
  const struct {
    int id, kind;
  } kinds[] = {{-1, -1},  {0, 0},    {999, 0},  {1000, 1},  {2999, 2},  {3000, 3},   {3049, 3},
               {3050, 4}, {3149, 5}, {4000, 6}, {4599, 17}, {5000, 18}, {5143, 161}, {10000, 5018}};
  for (const auto& c : kinds)
    EXPECT_EQ(KindOf(c.id), c.kind) << "id " << c.id;
  const struct {
    int index, base;
  } bases[] = {{0, 0},    {2, 2000},  {3, 3000},  {5, 3100},
               {6, 4000}, {17, 4550}, {18, 5000}, {5018, 10000}};
  for (const auto& c : bases)
    EXPECT_EQ(BaseOf(c.index), c.base) << "index " << c.index;
}

TEST(MapPlacement, ShapeFromMaskAndMaskOfShape) {
  // Sides: 16 left, 32 top, 64 right, 128 bottom; corners 1, 2, 4, 8 from the top-left round.
  const struct {
    unsigned mask;
    int shape;
  } shapes[] = {{0, 0},   {15, 15}, {16, 16}, {17, 16},  {18, 17},  {48, 34},
                {52, 35}, {68, 24}, {80, 32}, {112, 42}, {160, 33}, {255, 46}};
  for (const auto& c : shapes)
    EXPECT_EQ(ShapeFromMask(c.mask), c.shape) << "mask " << c.mask;
  const struct {
    int shape;
    unsigned mask;
  } masks[] = {{5, 5}, {16, 25}, {20, 35}, {32, 95}, {33, 175}, {35, 63}, {46, 255}, {47, 0}};
  for (const auto& c : masks)
    EXPECT_EQ(MaskOfShape(c.shape), c.mask) << "shape " << c.shape;
}

TLcfMapLayer Layer(int w, int h, uint16_t fill) {
  TLcfMapLayer layer(fill);
  layer.Resize(w, h);
  return layer;
}

TEST(MapPlacement, AutotileRowOnGrassEitherOrder) {
  // A row of three: the ends have three edges, the middle top and bottom only.
  const TAutotileJoins joins;
  for (bool reversed : {false, true}) {
    TLcfMapLayer layer = Layer(5, 5, 5010);
    for (int i = 0; i < 3; ++i)
      layer.PlaceTile(reversed ? 3 - i : 1 + i, 2, 4000, joins);
    EXPECT_EQ(layer.Tile(1, 2), 4043);
    EXPECT_EQ(layer.Tile(2, 2), 4033);
    EXPECT_EQ(layer.Tile(3, 2), 4045);
    EXPECT_EQ(layer.Tile(0, 2), 5010);
    EXPECT_EQ(layer.Tile(2, 1), 5010);
  }
}

TEST(MapPlacement, JoinIndexIsOneWay) {
  // Autotile 1 continues autotile 0, so autotile 0 sees it as joining; autotile 1 sees an edge
  // on its left.
  TAutotileJoins joins;
  joins.Index[7] = 6;
  for (bool reversed : {false, true}) {
    TLcfMapLayer layer = Layer(2, 1, 5000);
    layer.PlaceTile(reversed ? 1 : 0, 0, reversed ? 4050 : 4000, joins);
    layer.PlaceTile(reversed ? 0 : 1, 0, reversed ? 4000 : 4050, joins);
    EXPECT_EQ(layer.Tile(0, 0), 4000);
    EXPECT_EQ(layer.Tile(1, 0), 4066);
  }
}

TEST(MapPlacement, DeepWaterCornersAndReplacing) {
  const TAutotileJoins joins;
  TLcfMapLayer layer = Layer(2, 2, 5000);
  layer.PlaceTile(0, 0, 0, joins);
  layer.PlaceTile(1, 0, 2000, joins);
  layer.PlaceTile(0, 1, 2000, joins);
  layer.PlaceTile(1, 1, 2000, joins);
  // Water A: deep water right, below and diagonal: its bottom-right corner (8) is deep.
  // Deep water: a corner shows when it and both sides are shallow or outside: (1,0) top-left
  // and top-right (1 + 2), (0,1) top-left and bottom-left (1 + 4), (1,1) bottom-right (8).
  const std::vector<uint16_t> expected = {400, 2150, 2250, 2400};
  EXPECT_EQ(layer.Tiles(), expected);
  for (int id : {400, 449}) {
    layer.PlaceTile(0, 0, id, joins);
    EXPECT_EQ(layer.Tiles(), expected) << id;
  }
  // Deep water on one diagonal, water A on the other: deep water shows its corners towards the
  // outside only (its diagonal is deep), each water A the corner between the two deep cells.
  TLcfMapLayer cross = Layer(2, 2, 5000);
  for (int i = 0; i < 4; ++i)
    cross.PlaceTile(i % 2, i / 2, i == 0 || i == 3 ? 2000 : 0, joins);
  EXPECT_EQ(cross.Tiles(), (std::vector<uint16_t>{2350, 200, 100, 2700}));
}

TEST(MapPlacement, UnnamedBitsKeepThePresentShape) {
  TLcfMapLayer layer = Layer(3, 3, 4000);
  // Shape 46 has every edge; recomputing the left side alone finds it joined.
  layer.ShapeTile(1, 1, kEdgeLeft, 4046, TAutotileJoins{});
  EXPECT_EQ(layer.Tile(1, 1), 4045);
}

TEST(MapPlacement, LoopingLayerJoinsAcrossTheSeam) {
  const TAutotileJoins joins;
  for (bool loops : {false, true}) {
    TLcfMapLayer layer = Layer(3, 1, 5000);
    layer.WrapH = loops;
    layer.PlaceTile(0, 0, 4000, joins);
    // One column past the right edge: (1, 0) on a looping layer, no cell otherwise.
    layer.PlaceTile(4, 0, 4000, joins);
    if (loops) {
      // (0,0) has grass on its left across the seam; (1,0) grass on its right.
      EXPECT_EQ(layer.Tile(0, 0), 4016);
      EXPECT_EQ(layer.Tile(1, 0), 4024);
      EXPECT_EQ(layer.Tile(2, 0), 5000);
    } else {
      EXPECT_EQ(layer.Tile(0, 0), 4024);
      EXPECT_EQ(layer.Tile(1, 0), 5000);
    }
    layer.ShapeTile(-1, 5, kEdgeAll, 4000, joins);
    layer.PlaceTile(1, -1, 4000, joins);
    EXPECT_EQ(layer.Tile(2, 0), 5000);
    EXPECT_EQ(layer.Tile(1, 0), loops ? 4024 : 5000);
  }
}

TEST(MapPlacement, ShapingTheWholeLayerEqualsPlacingEveryCell) {
  // Water, deep water, animated tiles, two joined autotiles, ids beyond the tables and plain
  // tiles, on layers that loop or not: placing the cells one by one in any order ends where
  // shaping the laid ids at once does.
  const int ids[] = {0, 1049, 2000, 2449, 3000, 3150, 4000, 4050, 4099, 4600, 5000, 5001};
  TAutotileJoins joins;
  joins.Index[7] = 6;
  std::mt19937 rng(7);
  for (int round = 0; round < 60; ++round) {
    const int w = 1 + static_cast<int>(rng() % 6), h = 1 + static_cast<int>(rng() % 6);
    TLcfMapLayer placed = Layer(w, h, 0);
    placed.WrapH = rng() % 2;
    placed.WrapV = rng() % 2;
    TLcfMapLayer shaped = placed;
    // First every cell, as the generator lays its ground, then a part of them again.
    const int ground = ids[rng() % std::size(ids)];
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        placed.PlaceTile(x, y, ground, joins);
        shaped.SetTile(x, y, static_cast<uint16_t>(ground));
      }
    std::vector<int> order;
    for (int i = 0; i < w * h; ++i)
      if (rng() % 3) order.push_back(i);
    if (round % 2) std::shuffle(order.begin(), order.end(), rng);
    for (int cell : order) {
      const int id = ids[rng() % std::size(ids)];
      placed.PlaceTile(cell % w, cell / w, id, joins);
      shaped.SetTile(cell % w, cell / w, static_cast<uint16_t>(id));
    }
    shaped.ShapeAll(joins);
    ASSERT_EQ(shaped.Tiles(), placed.Tiles()) << "round " << round << ", " << w << " x " << h;
  }
}

}  // namespace
}  // namespace velkor
