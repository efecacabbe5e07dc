// All pictures of the demo game: their asset folders and names, and the writer that puts them
// into a game folder. The demo's database and maps name the assets by these names.
#pragma once

#include <string>
#include <vector>

#include "kit/IndexedImage.h"

namespace velkor::kit {

namespace demo_art {
// Asset names (without extension) as the demo's database and maps refer to them.
inline constexpr const char* kTileset = "World";        // ChipSet
inline constexpr const char* kHeroes = "Heroes";        // CharSet: 0 the swordsman, 1 the mage
inline constexpr const char* kTownsfolk = "Townsfolk";  // CharSet: elder, woman, child,
                                                        // merchant, guard, innkeeper, bard
inline constexpr const char* kFaces = "Faces";          // FaceSet: the two heroes, then the
                                                        // seven townsfolk in sheet order
inline constexpr const char* kBattlers[] = {"Swordsman", "Mage"};      // BattleCharSet, the heroes'
                                                                       // poses: row n is pose n
inline constexpr const char* kSystem = "Velkor";                       // System and System2
inline constexpr const char* kTitle = "Dawn";                          // Title
inline constexpr const char* kGameOver = "Fallen";                     // GameOver
inline constexpr const char* kMonsters[] = {"Slime", "Bat", "Golem"};  // Monster
inline constexpr const char* kStrikes =
    "Strikes";  // Battle: cells 0..4 slash, 5..9 spark, 10..14 heal
inline constexpr const char* kBackdrop = "Meadow";    // Backdrop of the field
inline constexpr const char* kCaveBackdrop = "Cave";  // Backdrop of the cave
inline constexpr const char* kPanorama = "Sky";       // Panorama
inline constexpr const char* kCrest = "Crest";        // Picture
inline constexpr const char* kBanner = "Banner";      // Picture
inline constexpr const char* kCloud = "Cloud";        // Picture, shown with index 0 clear
}  // namespace demo_art

struct DemoAsset {
  std::string folder;  // asset folder of the game, such as "ChipSet"
  std::string name;    // file name without extension
  IndexedImage image;
};

// Draws every picture of the demo.
std::vector<DemoAsset> DrawDemoArt();

struct AssetName {
  std::string folder, name;
};
// Writes every picture as "<gameDir>/<folder>/<name>.png", creating the folders, and returns
// what it wrote in order. Throws std::runtime_error naming the file when one cannot be written.
std::vector<AssetName> WriteDemoArt(const std::string& gameDir);

}  // namespace velkor::kit
