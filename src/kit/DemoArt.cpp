/*
 * Gathers the demo's pictures from their drawing functions and writes them as PNG files.
 * DrawDemoArt pairs each image with its asset folder and name, and WriteDemoArt saves that list
 * entry by entry. The whole list is drawn in memory before the first file is written.
 */
#include "kit/DemoArt.h"

#include <filesystem>
#include <stdexcept>

#include "graphics/FileBytes.h"
#include "kit/DemoBattle.h"
#include "kit/DemoCharacters.h"
#include "kit/DemoEventPictures.h"
#include "kit/DemoPictures.h"
#include "kit/DemoSystem.h"
#include "kit/DemoTileset.h"

namespace velkor::kit {

std::vector<DemoAsset> DrawDemoArt() {
  std::vector<DemoAsset> art;
  art.push_back({"ChipSet", demo_art::kTileset, DrawDemoTileset()});
  std::vector<PersonLook> heroes = DemoHeroLooks(), folk = DemoTownsfolkLooks();
  art.push_back({"CharSet", demo_art::kHeroes, DrawCharacterSheet(heroes)});
  art.push_back({"CharSet", demo_art::kTownsfolk, DrawCharacterSheet(folk)});
  std::vector<PersonLook> faces = heroes;
  // Heroes take faces 0 and 1, and the townsfolk follow from 2 on in the order of their sheet.
  faces.insert(faces.end(), folk.begin(), folk.end());
  art.push_back({"FaceSet", demo_art::kFaces, DrawFaceSet(faces)});
  // kBattlers is indexed by hero, so it needs a name for each look that DemoHeroLooks returns.
  for (size_t i = 0; i < heroes.size(); ++i)
    art.push_back({"BattleCharSet", demo_art::kBattlers[i], DrawBattlePoses(heroes[i])});
  art.push_back({"System", demo_art::kSystem, DrawDemoSystem()});
  // The name is that of the System picture; the folder keeps the two files apart.
  art.push_back({"System2", demo_art::kSystem, DrawDemoSystem2()});
  art.push_back({"Title", demo_art::kTitle, DrawDemoTitle()});
  art.push_back({"GameOver", demo_art::kGameOver, DrawDemoGameOver()});
  for (DemoMonsterPicture& m : DrawDemoMonsters())
    art.push_back({"Monster", m.name, std::move(m.image)});
  art.push_back({"Battle", demo_art::kStrikes, DrawDemoStrikes()});
  art.push_back({"Backdrop", demo_art::kBackdrop, DrawDemoBackdrop()});
  art.push_back({"Backdrop", demo_art::kCaveBackdrop, DrawDemoCaveBackdrop()});
  art.push_back({"Panorama", demo_art::kPanorama, DrawDemoPanorama()});
  art.push_back({"Picture", demo_art::kCrest, DrawDemoCrest()});
  art.push_back({"Picture", demo_art::kBanner, DrawDemoBanner()});
  art.push_back({"Picture", demo_art::kCloud, DrawDemoCloud()});
  return art;
}

std::vector<AssetName> WriteDemoArt(const std::string& gameDir) {
  std::vector<AssetName> written;
  for (const DemoAsset& asset : DrawDemoArt()) {
    std::filesystem::path folder = std::filesystem::path(gameDir) / asset.folder;
    std::error_code ec;
    // A failure here is not looked at, because the write below then fails and names the file.
    std::filesystem::create_directories(folder, ec);
    std::string path = (folder / (asset.name + ".png")).string();
    // Pictures written before a failure stay on disk.
    if (!WriteFileBytes(path, EncodePng(asset.image)))
      throw std::runtime_error("cannot write " + path);
    written.push_back({asset.folder, asset.name});
  }
  return written;
}

}  // namespace velkor::kit
