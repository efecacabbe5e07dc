// The runtime's side of map generation: a map marked as generated is rebuilt on entry from one
// seed drawn from the game's generator, and the result is kept for the state dump.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "data/LD_MapGenerator.h"

namespace velkor {

class TLcfMap;
class TLcfMapTree;

// Generates both layers of `map` (which must be marked as generated) with the party at
// (partyX, partyY) and the join indices of the tileset it will be drawn with.
TMapGeneration GenerateEnteredMap(TLcfMap& map, const TLcfMapTree& tree, int partyX, int partyY,
                                  const TAutotileJoins& joins);

// The dump's "generator" section of the map: enabled, mode, seed, the party position passed,
// the points in shuffled order, the floor cell count and both layers' hashes in hex.
nlohmann::json MapGenerationJson(const TMapGeneration& generation);

}  // namespace velkor
