/*
 * Gives each test a scratch folder as its game folder by redirecting the global GameDir and two
 * environment variables, then puts GameDir back and unsets the variables. The asset cache is
 * cleared after both changes, so that nothing found in one folder is served for another.
 */
#include "support/GameFolderTest.h"

#include <cstdlib>
#include <filesystem>

#include "graphics/ImageWriters.h"
#include "graphics/OrvaneTypes.h"
#include "shell/AssetFinder.h"
#include "shell/Settings.h"

namespace velkor::test {

void GameFolderTest::SetUp() {
  savedGameDir_ = GameDir;
  GameDir = dir_.Path().string() + "/";
  std::filesystem::create_directories(dir_.Path() / "rtp");
  setenv("VELKOR_RUNTIME_PACKAGE", (dir_.Path() / "rtp").c_str(), 1);
  setenv("VELKOR_CONFIG_FILE", (dir_.Path() / "user.ini").c_str(), 1);
  ClearAssetCache();
}

void GameFolderTest::TearDown() {
  GameDir = savedGameDir_;
  unsetenv("VELKOR_RUNTIME_PACKAGE");
  unsetenv("VELKOR_CONFIG_FILE");
  ClearAssetCache();
}

void GameFolderTest::WriteImage(const std::string& relative, const TOrvaneBitmap& bitmap) {
  dir_.Write(relative, WritePng(bitmap));
}

// Index 37 becomes 5 << 3 = 40 and 1 << 2 = 4; a 16-bit board keeps these as 5 and 1, from which
// IndexAt gets 5 + 32 × 1 = 37.
void SetIndexPalette(TOrvaneBitmap& bitmap) {
  for (int i = 0; i < 256; ++i)
    bitmap.Palette[i] = {static_cast<uint8_t>(i % 32 << 3), static_cast<uint8_t>(i / 32 << 2), 0,
                         0};
}

int IndexAt(const TOrvaneBoard& board, int x, int y) {
  const uint16_t c = board.Pixel(x, y);
  return Red5(c) + 32 * Green6(c);
}

}  // namespace velkor::test
