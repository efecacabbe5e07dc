#include "world/LGD_MapGeneration.h"

#include <nlohmann/json.hpp>

#include "data/GameData.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "graphics/GR_ChipSet.h"
#include "shell/RandomStream.h"
#include "world/LGD_Character.h"
#include "world/LGD_Map.h"

namespace velkor {

TMapGeneration GenerateEnteredMap(TLcfMap& map, const TLcfMapStartPosition* starts, int partyX,
                                  int partyY, const TAutotileJoins& joins) {
  TGeneratorPlace place;
  place.Starts = starts;
  place.PartyX = partyX;
  place.PartyY = partyY;
  place.Joins = joins;
  return GenerateMapWithSeed(map, place, DrawGeneratorSeed());
}

namespace {

std::vector<uint8_t> LayerBytes(const TLcfMapLayer& layer) {
  std::vector<uint8_t> bytes;
  bytes.reserve(layer.Tiles().size() * 2);
  for (uint16_t tile : layer.Tiles()) {
    bytes.push_back(static_cast<uint8_t>(tile & 0xFF));
    bytes.push_back(static_cast<uint8_t>(tile >> 8));
  }
  return bytes;
}

void TakeLayerBytes(TLcfMapLayer& layer, const std::vector<uint8_t>& bytes) {
  std::vector<uint16_t>& tiles = layer.Tiles();
  for (size_t i = 0; i < tiles.size(); ++i)
    tiles[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
}

// The join indices of the tileset the map will be drawn with: the renderer's, which the
// graphics step has just given the tileset in effect, or a fresh analysis of its image when
// there is no renderer.
TAutotileJoins JoinsInEffect(const TLcfgMap& state) {
  if (state.TileGraphic) return state.TileGraphic->Joins();
  if (!state.Tileset()) return {};
  TLcfChipSetGraphic graphic;
  graphic.SetChipSet(state.Tileset());
  return graphic.Joins();
}

}  // namespace

void EnterGeneratedMap(TLcfgMap& state, TLcfMap& unit, bool fromSave, bool sameEdit, bool reset) {
  if (!unit.GeneratorEnabled) {
    state.Generation = {};
    state.GeneratedMapId = state.GeneratedSeed = 0;
    state.GeneratedLower.clear();
    state.GeneratedUpper.clear();
    return;
  }
  const size_t bytes = unit.LowerLayer.Tiles().size() * 2;
  const bool kept = state.GeneratedMapId == unit.Id() && state.GeneratedLower.size() == bytes &&
                    state.GeneratedUpper.size() == bytes &&
                    unit.UpperLayer.Tiles().size() * 2 == bytes;
  // A save of the same map version, or a move within the map, keeps the layout; every other
  // entry (a new game, another map, a changed map file) makes a new one.
  if (kept && !reset && (fromSave ? sameEdit : state.Generation.Enabled)) {
    TakeLayerBytes(unit.LowerLayer, state.GeneratedLower);
    TakeLayerBytes(unit.UpperLayer, state.GeneratedUpper);
    if (fromSave) {
      state.Generation = {};
      state.Generation.Enabled = true;
      state.Generation.Mode = unit.GeneratorMode;
      state.Generation.Seed = static_cast<uint32_t>(state.GeneratedSeed);
      state.Generation.LowerHash = LayerHash(unit.LowerLayer);
      state.Generation.UpperHash = LayerHash(unit.UpperLayer);
    }
    return;
  }
  const int x = state.Hero ? state.Hero->X : -1, y = state.Hero ? state.Hero->Y : -1;
  state.Generation = GenerateEnteredMap(unit, MapTree ? &MapTree->StartPosition : nullptr, x, y,
                                        JoinsInEffect(state));
  state.GeneratedMapId = unit.Id();
  state.GeneratedSeed = static_cast<int32_t>(state.Generation.Seed);
  state.GeneratedLower = LayerBytes(unit.LowerLayer);
  state.GeneratedUpper = LayerBytes(unit.UpperLayer);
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
