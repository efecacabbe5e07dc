// A test fixture with a game folder of its own and an empty runtime package, restored
// afterwards, and the palette by which drawn pixels tell which sheet index they came from.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "graphics/OrvaneBitmap.h"
#include "graphics/OrvaneBoard.h"
#include "support/ImageFixtures.h"

namespace velkor::test {

class GameFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes the bitmap as a PNG file below the game folder.
  void WriteImage(const std::string& relative, const TOrvaneBitmap& bitmap);

  ScratchDir dir_;
  std::string savedGameDir_;
};

// Gives index i the colour red i mod 32, green i div 32 (in the board's 5- and 6-bit units).
void SetIndexPalette(TOrvaneBitmap& bitmap);
// The index a neutral, opaque draw with that palette left at a board pixel; 0 where nothing
// was drawn on a cleared board.
int IndexAt(const TOrvaneBoard& board, int x, int y);

}  // namespace velkor::test
