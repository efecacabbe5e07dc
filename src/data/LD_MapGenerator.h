// The map generator: a map marked as generated gets both layers built anew from its generator
// settings and tile table, its events, the vehicles' start positions and the party's position.
// Floor marks are laid on a working grid first; the layer's autotile placement then lays tiles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/LD_MapPlacement.h"

namespace velkor {

class TLcfMap;
class TLcfMapLayer;
class TLcfMapStartPosition;

// Where the generator takes its numbers from: uniform integers 0..n-1, and 0 when n is below 1.
// The draws follow the order of the generation rules step by step (points, shuffle, objects,
// corridors, caves, walks, variants); velkor-forge generate reproduces the runtime's layouts
// by replaying them from the same seed, so any change to their order changes every layout.
class TGeneratorRandom {
 public:
  virtual ~TGeneratorRandom() = default;
  virtual int Next(int n) = 0;
};

struct TMapPoint {
  int X = 0, Y = 0;
  bool operator==(const TMapPoint&) const = default;
};

// Everything a generation reads besides the map itself.
struct TGeneratorPlace {
  const TLcfMapStartPosition* Starts = nullptr;  // the vehicles' start positions, if any
  int PartyX = -1, PartyY = -1;                  // x below 0: no party on this layer
  TAutotileJoins Joins;                          // of the tileset the map is drawn with
};

// What one layer's generation produced.
struct TGeneratedLayer {
  std::vector<TMapPoint> Points;  // in shuffled order
  int FloorCells = 0;             // cells marked as floor before tiles were laid
};

// Rebuilds the upper or the lower layer of `map`.
TGeneratedLayer GenerateLayer(TLcfMap& map, bool upper, const TGeneratorPlace& place,
                              TGeneratorRandom& random);

// A whole map's generation as the state dump and the tools show it.
struct TMapGeneration {
  bool Enabled = false;
  int Mode = 0;
  uint32_t Seed = 0;
  int PartyX = -1, PartyY = -1;
  std::vector<TMapPoint> Points;  // the lower layer's, shuffled
  int FloorCells = 0;
  uint64_t LowerHash = 0, UpperHash = 0;
};

// The upper layer (no party), then the lower one (the party of `place`), on one stream.
TMapGeneration GenerateMap(TLcfMap& map, const TGeneratorPlace& place, TGeneratorRandom& random);

// FNV-1a 64 of the tile ids as little-endian bytes, row by row.
uint64_t LayerHash(const TLcfMapLayer& layer);
// 16 lower-case hex digits.
std::string HashText(uint64_t hash);

}  // namespace velkor
