// Tilesets (database section 20): picture, terrain of each lower tile and passability flags.
#pragma once

#include <string>

#include "data/Catalog.h"

namespace velkor {

// Passability flag bits of tileset tiles.
enum : uint8_t {
  kPassDown = 1,
  kPassLeft = 2,
  kPassRight = 4,
  kPassUp = 8,
  kPassStar = 16,
  kPassWall = 32,
  kPassCounter = 64,
};

class TLcfChipSetItem : public TCatalogItem {
 public:
  static constexpr int kLowerTiles = 162;
  static constexpr int kUpperTiles = 144;
  explicit TLcfChipSetItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced a tileset that does not exist.";

  std::string Name;
  std::string ChipName;  // picture, folder "ChipSet"
  uint16_t Terrain[kLowerTiles];
  uint8_t LowerFlags[kLowerTiles];
  uint8_t UpperFlags[kUpperTiles];
  int32_t WaterAnimation;
  int32_t AnimationSpeed;

  // 0 outside the tile range.
  int TerrainOf(int lowerTile) const;
  int LowerFlagsOf(int lowerTile) const;
  int UpperFlagsOf(int upperTile) const;

  void DescribeFields(TCatalogFields& f) override;
  void Clear() override;
};

class TLcfChipSet : public TCatalogOf<TLcfChipSetItem> {};

}  // namespace velkor
