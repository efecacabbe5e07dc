/*
 * Checks how FillRect applies board brightness and how a board-to-board copy is clipped.
 */
#include <gtest/gtest.h>

#include "graphics/OrvaneBoard.h"

namespace velkor {
namespace {

TEST(OrvaneBoard, FillRectAppliesBrightness) {
  TOrvaneBoard board(4, 4);
  // Up to 100 a channel scales from black: 248 × 50 / 100 = 124, red field 15. Above 100 it moves
  // towards white, so 0 at 200 gives 31.
  struct Case {
    int brightness, channel, expected5;
  } cases[] = {{100, 248, 31}, {0, 248, 0}, {50, 248, 15}, {200, 0, 31}, {150, 0, 15}};
  for (const Case& c : cases) {
    board.Brightness = c.brightness;
    board.FillRect({0, 0, 1, 1}, c.channel, 0, 0);
    EXPECT_EQ(Red5(board.Pixel(0, 0)), c.expected5) << "brightness " << c.brightness;
  }
}

TEST(OrvaneBoard, CopyFromClipsAgainstBothBoards) {
  TOrvaneBoard a(4, 4), b(4, 4);
  a.FillRect(a.BoundsRect(), 255, 255, 255);
  // Source column 0 falls off the left and rows 2 and 3 off the bottom.
  b.CopyFrom(-1, 2, a, {0, 0, 4, 4});
  int white = 0;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      white += b.Pixel(x, y) != 0;
  EXPECT_EQ(white, 3 * 2);
  EXPECT_EQ(b.Pixel(0, 2), 0xFFFF);
  EXPECT_EQ(b.Pixel(3, 2), 0);
}

}  // namespace
}  // namespace velkor
