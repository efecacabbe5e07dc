// The runtime's side of map generation: a map marked as generated is rebuilt on entry from one
// seed drawn from the game's generator, and the result is kept for the state dump.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "data/LD_MapGenerator.h"

namespace velkor {

class TLcfMap;
class TLcfMapStartPosition;
class TLcfgMap;

// Generates both layers of `map` (which must be marked as generated) with the party at
// (partyX, partyY) and the join indices of the tileset it will be drawn with.
TMapGeneration GenerateEnteredMap(TLcfMap& map, const TLcfMapStartPosition* starts, int partyX,
                                  int partyY, const TAutotileJoins& joins);

// The generator step of entering `unit` (map loading, after the unit is read and the tileset in
// effect is analysed, before the event states are made). A map not marked as generated forgets
// any kept layout. A generated map takes the layers the state kept for it when they fit its
// size and either a save of an equal edit counter was read or the party moved within the map;
// otherwise it is generated with the hero's position and the tileset's join indices, and the
// state keeps the new layers.
void EnterGeneratedMap(TLcfgMap& state, TLcfMap& unit, bool fromSave, bool sameEdit, bool reset);

// The dump's "generator" section of the map: enabled, mode, seed, the party position passed,
// the points in shuffled order, the floor cell count and both layers' hashes in hex.
nlohmann::json MapGenerationJson(const TMapGeneration& generation);

}  // namespace velkor
