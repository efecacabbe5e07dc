// Characters drawn on the board: the foot point, the jump, the copy on small looping maps,
// hiding, the character's own flash and tile graphics outside the upper tiles.
#include <gtest/gtest.h>

#include <memory>

#include "graphics/GR_CharSet.h"
#include "support/GameFolderTest.h"
#include "support/WorldFixture.h"

namespace velkor {
namespace {

using test::IndexAt;

// Every pixel of character c, direction d, frame f holds index 1 + 12c + 3d + f.
TOrvaneBitmap Sheet() {
  TOrvaneBitmap b;
  b.SetFormat(288, 256, 8);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 288; ++x)
      b.ScanLine(y)[x] =
          static_cast<uint8_t>(1 + (x / 72 + y / 128 * 4) * 12 + y % 128 / 32 * 3 + x % 72 / 24);
  test::SetIndexPalette(b);
  return b;
}

class CharacterDraw : public test::GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    WriteImage("CharSet/Folk.png", Sheet());
  }
  // Draws the character of a world of that size and scroll type on a cleared board.
  std::unique_ptr<TOrvaneBoard> Draw(testing::WorldFixture& w) {
    auto board = std::make_unique<TOrvaneBoard>(320, 240);
    TCharacterCanvas canvas;
    canvas.Board = board.get();
    canvas.CharSets = &sheets;
    w.hero.Draw(canvas);
    return board;
  }
  TLcfCharSetGraphic sheets;
};

TEST_F(CharacterDraw, FootPointJumpAndTheCopyOnSmallLoopingMaps) {
  testing::WorldFixture w(10, 15, 2);
  w.hero.SetPosition(1, 2, 3);
  w.hero.SetGraphic("Folk", 0);
  w.map.CharSets = &sheets;
  // Facing down (row 2), frame 1: index 1 + 6 + 1, with its foot at (2 × 16 + 8, 3 × 16 + 16).
  auto board = Draw(w);
  EXPECT_EQ(IndexAt(*board, 40, 63), 8);
  EXPECT_EQ(IndexAt(*board, 40, 64), 0);
  EXPECT_EQ(IndexAt(*board, 40, 32), 8);  // 32 rows high
  EXPECT_EQ(IndexAt(*board, 40, 31), 0);
  // The map is 10 tiles wide and loops: again 160 pixels to the right.
  EXPECT_EQ(IndexAt(*board, 200, 63), 8);
  // Half way through a jump the character is 16 pixels up.
  w.hero.Jumping = 1;
  w.hero.RemainingStep = 128;
  w.hero.JumpFromX = 2;
  w.hero.JumpFromY = 3;
  board = Draw(w);
  EXPECT_EQ(IndexAt(*board, 40, 47), 8);
  EXPECT_EQ(IndexAt(*board, 40, 60), 0);
  w.hero.Jumping = 0;
  w.hero.RemainingStep = 0;
  w.hero.Hidden = 1;
  board = Draw(w);
  EXPECT_EQ(IndexAt(*board, 40, 63), 0);
}

TEST_F(CharacterDraw, OwnFlashReachesTheSheetAndFadesAway) {
  testing::WorldFixture w;
  w.hero.SetPosition(1, 2, 3);
  w.hero.SetGraphic("Folk", 0);
  const uint16_t plain = Draw(w)->Pixel(40, 60);
  w.hero.SetFlash(31, 31, 31, 32, 0);  // white only
  const uint16_t flashed = Draw(w)->Pixel(40, 60);
  EXPECT_NE(flashed, plain);
  // Flash colour 31 of 31 on every channel: red 31, green 62 of the six-bit 63, blue 31.
  EXPECT_EQ(flashed, 31 << 11 | 62 << 5 | 31);
  w.hero.Update();  // no frames left: the level goes at once
  EXPECT_EQ(Draw(w)->Pixel(40, 60), plain);
}

TEST_F(CharacterDraw, TileGraphicsOutsideTheUpperTilesDrawNothing) {
  testing::WorldFixture w;
  w.hero.SetPosition(1, 2, 3);
  TLcfChipSetGraphic tiles;  // no tileset: drawing any tile would raise
  auto board = std::make_unique<TOrvaneBoard>(320, 240);
  TCharacterCanvas canvas;
  canvas.Board = board.get();
  canvas.Tiles = &tiles;
  for (int index : {-1, -10000, 144, 2147483647}) {
    w.hero.GraphicIndex = index;
    EXPECT_NO_THROW(w.hero.Draw(canvas)) << index;
  }
  EXPECT_EQ(IndexAt(*board, 40, 60), 0);
}

}  // namespace
}  // namespace velkor
