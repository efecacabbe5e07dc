/*
 * Holds the tile tables of a tileset, answers lookups by tile index and saves a table only when it
 * departs from its defaults. Clear and the comparison in DescribeFields both spell out those
 * defaults, so a change to one must be made in the other, or omitted tables read back wrongly.
 */
#include "data/LD_ChipSet.h"

namespace velkor {

int TLcfChipSetItem::TerrainOf(int tile) const {
  return tile >= 0 && tile < kLowerTiles ? Terrain[tile] : 0;
}
int TLcfChipSetItem::LowerFlagsOf(int tile) const {
  return tile >= 0 && tile < kLowerTiles ? LowerFlags[tile] : 0;
}
int TLcfChipSetItem::UpperFlagsOf(int tile) const {
  return tile >= 0 && tile < kUpperTiles ? UpperFlags[tile] : 0;
}

void TLcfChipSetItem::DescribeFields(TCatalogFields& f) {
  f.String(1, "Name", Name, false);
  f.String(2, "ChipName", ChipName, false);
  // The three tables are written only when they differ from what a cleared tileset holds
  // (upper entry 0 included: left out, a changed entry 0 would read back as 31).
  bool writing = !f.Reading();
  bool terrainDefault = true, lowerDefault = true, upperDefault = true;
  if (writing) {
    for (uint16_t t : Terrain)
      terrainDefault &= t == 1;
    for (uint8_t b : LowerFlags)
      lowerDefault &= b == 15;
    upperDefault = UpperFlags[0] == 31;
    for (int i = 1; i < kUpperTiles; ++i)
      upperDefault &= UpperFlags[i] == 15;
  }
  // When reading, all three tables are described whatever they hold. The size is in bytes, 324 for
  // the 162 terrain entries, and U16 states the element width.
  if (!writing || !terrainDefault) f.Fixed(3, "Terrain", Terrain, sizeof Terrain, TBlockElem::U16);
  if (!writing || !lowerDefault) f.Fixed(4, "LowerFlags", LowerFlags, sizeof LowerFlags);
  if (!writing || !upperDefault) f.Fixed(5, "UpperFlags", UpperFlags, sizeof UpperFlags);
  f.Int(11, "WaterAnimation", WaterAnimation, 0);
  f.Int(12, "AnimationSpeed", AnimationSpeed, 0);
}

void TLcfChipSetItem::Clear() {
  ClearFields();
  for (uint16_t& t : Terrain)
    t = 1;
  // 15 sets all four direction bits (1 + 2 + 4 + 8).
  for (uint8_t& b : LowerFlags)
    b = 15;
  for (uint8_t& b : UpperFlags)
    b = 15;
  // Must follow the loop, which would overwrite it; 31 is the four directions plus kPassStar.
  UpperFlags[0] = 31;
}

}  // namespace velkor
