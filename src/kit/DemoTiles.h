// The tile ids of the demo tileset, for the demo's maps and its tileset record: what each block
// and plain tile of the image shows, and the passability flags that go with it.
#pragma once

#include <array>
#include <cstdint>

namespace velkor::kit::demo_tiles {

// Water and animated tiles (add the shape, 0..49, to the water ids).
constexpr int kPond = 0;          // shallow water with a grassy bank
constexpr int kCaveWater = 1000;  // water with a stone bank
constexpr int kDeepWater = 2000;
constexpr int kFountain = 3000;  // sparkling water basin
constexpr int kTorch = 3050;     // flame on a dungeon wall face
constexpr int kCrystal = 3100;   // glowing crystal on the cave floor

// Autotiles: the base id of autotile k is 4000 + 50 k; add the shape.
constexpr int kGrass = 4000;      // grass, its edges fall to bare earth
constexpr int kPath = 4050;       // earth path on grass
constexpr int kTallGrass = 4100;  // long grass on grass (random encounters)
constexpr int kPlaza = 4150;      // cobbled square on grass
constexpr int kSand = 4200;       // sand on grass
constexpr int kForest = 4250;     // tree canopy on grass, not passable
constexpr int kCliff = 4300;      // rock on grass, not passable
constexpr int kCaveFloor = 4350;  // flagstones, their edges fall to dark rock
constexpr int kCaveRock = 4400;   // dark rock mass on the cave floor, not passable
constexpr int kPit = 4450;        // a bottomless pit in the cave floor
constexpr int kWoodFloor = 4500;  // indoor planks on darkness
constexpr int kCarpet = 4550;     // red carpet on planks

// Plain lower tiles: 5000 + index.
constexpr int kLowerBase = 5000;
enum Lower : int {
  kGrassPlain = 5000,
  kGrassFlowers,
  kGrassTufts,
  kEarth,
  kSandPlain,
  kCobbles,
  kWoodWall = 5006,
  kWoodWallWindow,
  kWoodDoor,
  kStoneWall,
  kStoneWallWindow,
  kStoneDoor,
  kRedRoofTopLeft = 5012,
  kRedRoofTop,
  kRedRoofTopRight,
  kRedRoofLeft,
  kRedRoof,
  kRedRoofRight,
  kRedEaveLeft = 5018,
  kRedEave,
  kRedEaveRight,
  kBlueRoofTopLeft,
  kBlueRoofTop,
  kBlueRoofTopRight,
  kBlueRoofLeft = 5024,
  kBlueRoof,
  kBlueRoofRight,
  kBlueEaveLeft,
  kBlueEave,
  kBlueEaveRight,
  kCaveWallFace = 5030,
  kCaveWallFaceCracked,
  kCaveFloorPlain,
  kCaveFloorCracked,
  kCaveFloorMoss,
  kCaveWallBase,
  kStairsDown = 5036,
  kStairsUp,
  kCaveDoorway,
  kBridgeAcross,
  kBridgeAlong,
  kWoodFloorPlain,
  kShopCounter = 5042,
  kBedTop,
  kBedBottom,
  kHearth,
  kBookshelf,
  kDarkness,
  kBrambles = 5048,  // thorny scrub on grass: walking through it hurts
  kSpring,           // a clear spring welling up in the grass: it heals
};

// Upper tiles: 10000 + index; 10000 itself is empty.
constexpr int kUpperBase = 10000;
enum Upper : int {
  kNothing = 10000,
  kTreeTop,
  kTreeTrunk,
  kPineTop,
  kPineTrunk,
  kBush,
  kFenceAcross = 10006,
  kFencePost,
  kSignpost,
  kBarrel,
  kCrate,
  kFlowerPot,
  kChestClosed = 10012,
  kChestOpen,
  kCaveGateClosed,
  kCaveGateOpen,
  kLeverOff,
  kLeverOn,
  kWellTop = 10018,
  kWellBottom,
  kLampTop,
  kLampPost,
  kRock,
  kBones,
  kBigTreeTopLeft = 10024,
  kBigTreeTopRight,
  kBigTreeBottomLeft,
  kBigTreeBottomRight,
  kTable,
  kStool,
  kPillarTop = 10030,
  kPillarBottom,
  kPot,
  kMushrooms,
  kHangingSign,
  kLanternDark,
  kLanternLit,
  kStallCounter,  // a market stall's counter, talked across
};

// Passability flags for the tileset record: bits 1 down, 2 left, 4 right, 8 up are the
// directions one may pass by, 16 draws the tile above characters, 32 marks a wall and 64 a
// counter that one can talk across.
struct TilesetFlags {
  std::array<uint8_t, 162> lower;
  std::array<uint8_t, 144> upper;
};
TilesetFlags DemoTilesetFlags();

}  // namespace velkor::kit::demo_tiles
