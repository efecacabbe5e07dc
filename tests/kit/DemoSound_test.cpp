/*
 * Writes the demo sounds into a temporary game folder, checks that the asset lookup finds them and
 * the file checks accept them, and then that generating them twice gives equal bytes.
 */
#include <gtest/gtest.h>

#include "audio/AudioCheck.h"
#include "kit/DemoSound.h"
#include "shell/AssetFinder.h"
#include "shell/Settings.h"
#include "support/TempDir.h"

namespace velkor {
namespace {

TEST(DemoSound, EveryFileIsReadAsThePlayersReadIt) {
  testing::TempDir game;
  auto written = kit::WriteDemoSounds(game.dir());
  ASSERT_EQ(written.size(), 17u);
  GameDir = game.dir();
  // Lookups can be answered from a cache, so paths found under an earlier GameDir have to go
  // before the first FindAssetFile.
  ClearAssetCache();
  for (const auto& asset : written) {
    SCOPED_TRACE(asset.folder + "/" + asset.name);
    bool music = asset.folder == "Music";
    std::string path =
        FindAssetFile(asset.name, asset.folder, music ? AssetKind::Music : AssetKind::Sound);
    TAudioCheck check = music ? CheckMusicFile(path) : CheckSoundFile(path);
    EXPECT_TRUE(check.ok) << check.reason;
  }
  GameDir.clear();
}

TEST(DemoSound, TheSameBytesOnEveryRun) {
  auto a = kit::MakeDemoSounds(), b = kit::MakeDemoSounds();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].bytes, b[i].bytes) << a[i].name;
    EXPECT_GT(a[i].bytes.size(), 100u) << a[i].name;
  }
}

}  // namespace
}  // namespace velkor
