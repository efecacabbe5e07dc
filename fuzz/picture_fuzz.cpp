// The saved picture slots on arbitrary bytes: read with their images (a game folder holds
// "Picture/A", 24×16), written back the same, then 60 ticks of update, drawing and map scrolling.
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "graphics/ImageErrors.h"
#include "graphics/ImageWriters.h"
#include "graphics/LGD_Picture.h"
#include "graphics/OrvaneBoard.h"
#include "shell/AssetFinder.h"
#include "shell/Settings.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace velkor;

namespace {

// Runs once, from the initializer. The process id in the folder name keeps fuzzing processes that
// run side by side out of each other's files.
void MakeGameFolder() {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("velkor-picture-fuzz-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "Picture");
  std::filesystem::create_directories(dir / "rtp");
  TOrvaneBitmap image;
  image.SetFormat(24, 16, 8);
  // The pixels are indexes 0 to 4, for example x = 3, y = 4 gives 12 % 5 = 2, and the first row
  // and column are all 0.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x)
      image.ScanLine(y)[x] = static_cast<uint8_t>(x * y % 5);
  const std::vector<uint8_t> png = WritePng(image);
  std::ofstream(dir / "Picture" / "A.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  GameDir = dir.string() + "/";
  // Points at a folder left empty, and the final 1 replaces a value inherited from the
  // environment, so the machine's own setting plays no part.
  setenv("VELKOR_RUNTIME_PACKAGE", (dir / "rtp").c_str(), 1);
  // Comes after both folders are set, so that no lookup remembered from before can answer for the
  // new ones.
  ClearAssetCache();
}

// Takes a plain function pointer, so the lambdas passed in must capture nothing.
std::vector<uint8_t> Seed(void (*set)(TLcfgPicture&)) {
  TLcfgPicture pictures;
  set(pictures);
  return pictures.SaveToBytes();
}

// Runs straight after the load and again after each tick, so it catches a bad value from the bytes
// as well as one that a step produced. An angle index of 256 fails, while an opacity of 255
// passes.
void CheckInRange(TLcfgPicture& pictures) {
  for (int id : pictures.UsedIds()) {
    const TLcfgPictureItem& pic = pictures.Item(id);
    fuzz::Check(pic.MoveFrames >= 0);
    fuzz::Check(pic.AngleIndex() >= 0 && pic.AngleIndex() < 256);
    fuzz::Check(pic.TopOpacity() >= 0 && pic.TopOpacity() <= 255);
    fuzz::Check(pic.BottomOpacity() >= 0 && pic.BottomOpacity() <= 255);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Must come before the seeds, which show picture "A", whose image lies in this folder.
  MakeGameFolder();
  fuzz::WriteSeedsIfEmpty(argc, argv,
                          {Seed([](TLcfgPicture&) {}), Seed([](TLcfgPicture& p) {
                             TPictureParams a;
                             a.X = 160;
                             a.Y = 120;
                             a.Effect = 2;
                             a.EffectPower = 5;
                             a.TopTransparency = 30;
                             p.Show(1, "A", true, true, a);
                             // The picture is shown with effect 2 and then moved towards effect 0.
                             // No update runs before the save, so the seed holds a move that has
                             // not taken its first step.
                             a.Effect = 0;
                             p.Move(1, a, 20);
                           }),
                           Seed([](TLcfgPicture& p) {
                             TPictureParams a;
                             a.Effect = 1;
                             a.EffectPower = 64;
                             a.Magnify = 250;
                             p.Show(2000, "A", false, false, a);
                             a.Effect = 0;
                             p.Move(2000, a, 3);
                           })});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TLcfgPicture pictures;
  std::vector<uint8_t> bytes(data, data + size);
  try {
    pictures.LoadFromBytes(bytes, "fuzz.lsd");
  } catch (const ECatalogReadError&) {
    return 0;
  } catch (const EImageError&) {
    return 0;  // a picture whose image is not in the game
  }
  // The number of slots is fixed: whatever the bytes list, a load must leave it at kCount.
  fuzz::Check(pictures.Count() == TLcfgPicture::kCount);
  // Read, then written: the same bytes read back give the same bytes again.
  std::vector<uint8_t> first = pictures.SaveToBytes();
  TLcfgPicture again;
  // Stands outside the try on purpose: bytes the record wrote itself have to load, so a read or
  // image error here escapes and counts as a failure.
  again.LoadFromBytes(first, "again.lsd");
  fuzz::Check(again.SaveToBytes() == first);

  CheckInRange(pictures);
  TOrvaneBoard board(320, 240);
  for (int tick = 0; tick < 60; ++tick) {
    pictures.UpdateAll();
    CheckInRange(pictures);
    // The first value sweeps -3 to 3 and the last one 0 to 31: tick 33 gives 33 % 7 - 3 = 2 and 33
    // % 32 = 1.
    pictures.DrawAll(board, {tick % 7 - 3, 0, {31, 0, 31, tick % 32}});
    // Happens at ticks 5, 25 and 45. The distance comes from the input's size, so the same input
    // scrolls the same way: 100 bytes give 1600.
    if (tick % 20 == 5) pictures.ScrollAll(static_cast<int>(size) * 16, -16);
  }
  pictures.EraseMapPictures();
  for (int id : pictures.UsedIds())
    fuzz::Check(id > TLcfgPicture::kMapPictures);
  return 0;
}
