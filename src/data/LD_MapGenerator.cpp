/*
 * Rebuilds a map's tile layers from its generator settings and a stream of random draws. Each
 * layer starts from a shuffled list of points taken from events, start positions, the party and
 * chance; these guide the objects above or the floors below. Both layers draw from one stream, so
 * what the upper layer consumes shifts every draw of the lower one.
 */
#include "data/LD_MapGenerator.h"

#include <algorithm>
#include <cstdio>

#include "data/LD_Map.h"
#include "data/LD_MapLayout.h"
#include "data/LD_MapTree.h"

namespace velkor {

namespace {

int Clamp(int64_t v, int lo, int hi) {
  return static_cast<int>(std::clamp<int64_t>(v, lo, hi));
}

// Event points keep off the outer ring; every other point only stays on the layer. On a side
// below 3 cells there is no inside, so every point just stays on the layer.
int EventAxis(int64_t v, int side) {
  return side >= 3 ? Clamp(v, 1, side - 2) : Clamp(v, 0, side - 1);
}
int OnLayer(int64_t v, int side) {
  return Clamp(v, 0, side - 1);
}

std::vector<TMapPoint> MakePoints(const TLcfMap& map, int w, int h, const TGeneratorPlace& place,
                                  TGeneratorRandom& random) {
  const int events = map.Events.Count();
  // The 5 guarantees slots for the party and three vehicles after the events. A 20 x 15 map with 3
  // events has 3 + 0 + 5 = 8 points.
  const int n = events + (w + h) / 100 + 5;
  std::vector<TMapPoint> points(static_cast<size_t>(n));
  for (int i = 0; i < events; ++i) {
    const TLcfEventItem& e = *map.Events.ItemAt(i);
    points[i] = {EventAxis(e.X, w), EventAxis(e.Y, h)};
  }
  for (int i = events; i < n; ++i) {
    // On a 20 x 15 map x falls in 1..18 and y in 2..13.
    const int x = random.Next(w - 2) + 1;
    const int y = random.Next(h - 3) + 2;
    points[i] = {OnLayer(x, w), OnLayer(y, h)};
  }
  // These replace points already drawn, so the number of draws does not depend on who is on the
  // map.
  if (place.Starts)
    for (int j = 1; j <= 3; ++j)
      if (place.Starts->MapId(j) == map.Id())
        points[events + j] = {OnLayer(place.Starts->X(j), w), OnLayer(place.Starts->Y(j), h)};
  if (place.PartyX >= 0) points[events] = {OnLayer(place.PartyX, w), OnLayer(place.PartyY, h)};
  for (int j = 0; j < n; ++j)
    std::swap(points[j], points[random.Next(n)]);
  return points;
}

}  // namespace

TGeneratedLayer GenerateLayer(TLcfMap& map, bool upper, const TGeneratorPlace& place,
                              TGeneratorRandom& random) {
  TLcfMapLayer& layer = upper ? map.UpperLayer : map.LowerLayer;
  TGeneratedLayer out;
  const int w = layer.Width(), h = layer.Height();
  if (w < 1 || h < 1) return out;
  TGeneratorPlace here = place;
  if (upper) here.PartyX = here.PartyY = -1;
  out.Points = MakePoints(map, w, h, here, random);
  if (upper) {
    layer.FillAll();
    if (map.GeneratorMode == 3) LayObjects(map, out.Points, random);
    return out;
  }
  // Rooms marks plain floor and would overwrite variants, so Variants follows it. ShapeAll comes
  // last because it needs the kinds of all neighbouring tiles.
  TLowerLayout layout(map, out.Points, random);
  layout.LayByMode();
  layout.Rooms();
  layout.Variants();
  out.FloorCells = layout.Floor().Count();
  layout.LayTiles(layer);
  layer.ShapeAll(place.Joins);
  return out;
}

// Runs even when GeneratorEnabled is 0, which is only reported; Seed keeps its 0.
TMapGeneration GenerateMap(TLcfMap& map, const TGeneratorPlace& place, TGeneratorRandom& random) {
  TMapGeneration g;
  g.Enabled = map.GeneratorEnabled != 0;
  g.Mode = map.GeneratorMode;
  g.PartyX = place.PartyX;
  g.PartyY = place.PartyY;
  GenerateLayer(map, true, place, random);
  TGeneratedLayer lower = GenerateLayer(map, false, place, random);
  g.Points = std::move(lower.Points);
  g.FloorCells = lower.FloorCells;
  g.LowerHash = LayerHash(map.LowerLayer);
  g.UpperHash = LayerHash(map.UpperLayer);
  return g;
}

// The size is not hashed, so 2 x 3 and 3 x 2 layers with equal tile sequences match.
uint64_t LayerHash(const TLcfMapLayer& layer) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (uint16_t tile : layer.Tiles())
    for (uint8_t byte : {static_cast<uint8_t>(tile & 0xFF), static_cast<uint8_t>(tile >> 8)}) {
      hash ^= byte;
      hash *= 0x100000001b3ull;
    }
  return hash;
}

std::string HashText(uint64_t hash) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace velkor
