#include "kit/DemoTiles.h"

namespace velkor::kit {

namespace demo_tiles {

namespace {
// The tile index that the flags of a lower-layer id are stored under: 0..2 water, 3..5 the
// animated tiles, 6..17 the autotiles, then the plain tiles.
int TileIndex(int id) {
  if (id >= kLowerBase) return id - kLowerBase + 18;
  if (id < 3000) return id / 1000;
  if (id < 4000) return 3 + (id - 3000) / 50;
  return 6 + (id - 4000) / 50;
}
}  // namespace

TilesetFlags DemoTilesetFlags() {
  TilesetFlags f;
  f.lower.fill(15);
  f.upper.fill(15);
  f.upper[0] = 31;
  auto lower = [&f](int id, uint8_t v) { f.lower[TileIndex(id)] = v; };
  auto upper = [&f](int id, uint8_t v) { f.upper[id - kUpperBase] = v; };
  for (int id : {kPond, kCaveWater, kDeepWater, kFountain, kForest, kCliff, kCaveRock, kPit})
    lower(id, 0);
  lower(kTorch, 32);
  lower(kCrystal, 0);
  for (int id = kWoodWall; id <= kBlueEaveRight; ++id)
    lower(id, 32);
  lower(kWoodDoor, 15);
  lower(kStoneDoor, 15);
  for (int id : {kCaveWallFace, kCaveWallFaceCracked, kCaveWallBase, kDarkness, kBookshelf, kHearth,
                 kBedTop})
    lower(id, 32);
  lower(kShopCounter, 64);
  // The counter rule reads the upper tile in front: the stall's counter carries the flag there.
  upper(kStallCounter, 64);
  lower(kBridgeAcross, 2 | 4);
  lower(kBridgeAlong, 1 | 8);
  // Tree tops and lamp heads are drawn above the hero, who can walk behind them; their foot
  // tiles block.
  for (int id : {kTreeTop, kPineTop, kBigTreeTopLeft, kBigTreeTopRight, kWellTop, kLampTop,
                 kPillarTop, kHangingSign})
    upper(id, 15 | 16);
  for (int id : {kTreeTrunk,
                 kPineTrunk,
                 kBush,
                 kFenceAcross,
                 kFencePost,
                 kSignpost,
                 kBarrel,
                 kCrate,
                 kFlowerPot,
                 kChestClosed,
                 kChestOpen,
                 kCaveGateClosed,
                 kLeverOff,
                 kLeverOn,
                 kWellBottom,
                 kLampPost,
                 kRock,
                 kBigTreeBottomLeft,
                 kBigTreeBottomRight,
                 kTable,
                 kPillarBottom,
                 kPot,
                 kLanternDark,
                 kLanternLit})
    upper(id, 0);
  return f;
}

}  // namespace demo_tiles

}  // namespace velkor::kit
