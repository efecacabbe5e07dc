// A test fixture with a game folder of its own and an empty runtime package, restored afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "graphics/ImageWriters.h"
#include "shell/AssetFinder.h"
#include "shell/Settings.h"
#include "support/ImageFixtures.h"

namespace velkor::test {

class GameFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedGameDir_ = GameDir;
    GameDir = dir_.Path().string() + "/";
    std::filesystem::create_directories(dir_.Path() / "rtp");
    setenv("VELKOR_RUNTIME_PACKAGE", (dir_.Path() / "rtp").c_str(), 1);
    setenv("VELKOR_CONFIG_FILE", (dir_.Path() / "user.ini").c_str(), 1);
    ClearAssetCache();
  }
  void TearDown() override {
    GameDir = savedGameDir_;
    unsetenv("VELKOR_RUNTIME_PACKAGE");
    unsetenv("VELKOR_CONFIG_FILE");
    ClearAssetCache();
  }
  void WriteImage(const std::string& relative, const TOrvaneBitmap& bitmap) {
    dir_.Write(relative, WritePng(bitmap));
  }

  ScratchDir dir_;
  std::string savedGameDir_;
};

}  // namespace velkor::test
