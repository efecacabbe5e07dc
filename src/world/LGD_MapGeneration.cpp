#include "world/LGD_MapGeneration.h"

#include <nlohmann/json.hpp>

#include "data/LD_MapTree.h"
#include "shell/RandomStream.h"

namespace velkor {

TMapGeneration GenerateEnteredMap(TLcfMap& map, const TLcfMapTree& tree, int partyX, int partyY,
                                  const TAutotileJoins& joins) {
  TGeneratorPlace place;
  place.Starts = &tree.StartPosition;
  place.PartyX = partyX;
  place.PartyY = partyY;
  place.Joins = joins;
  return GenerateMapWithSeed(map, place, DrawGeneratorSeed());
}

nlohmann::json MapGenerationJson(const TMapGeneration& g) {
  nlohmann::json points = nlohmann::json::array();
  for (const TMapPoint& p : g.Points)
    points.push_back({p.X, p.Y});
  return {{"enabled", g.Enabled},
          {"mode", g.Mode},
          {"seed", g.Seed},
          {"party", {g.PartyX, g.PartyY}},
          {"points", points},
          {"floorCells", g.FloorCells},
          {"lowerHash", HashText(g.LowerHash)},
          {"upperHash", HashText(g.UpperHash)}};
}

}  // namespace velkor
