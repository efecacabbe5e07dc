/*
 * Exercises palette-indexed sheets by writing pixels and colours directly, running one operation
 * and reading the result back. Palette holds the 8-bit colours; Palette16 is the 5-6-5 table
 * derived from them through OwnColor, ScreenColor and Brightness. Entries and settings stored
 * without an update reach that table only after UpdatePalette, while RotateHue, LoadFromBitmap and
 * setters asked to update refresh it themselves. Rectangles exclude their right and bottom edges.
 */
#include "graphics/OrvaneSheet.h"

#include <gtest/gtest.h>

#include "graphics/ImageErrors.h"
#include "graphics/OrvaneBoard.h"

namespace velkor {
namespace {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

Rgb Channels(uint16_t c) {
  return {Red5(c), Green6(c), Blue5(c)};
}

// Entry 1 is (200, 100, 50): on the 5-6-5 scales (25, 25, 6).
TEST(OrvaneSheet, PaletteConversionFollowsToneGreyFlashAndBrightness) {
  // Tone above 100 moves a field towards its maximum: red 25 at 150 becomes 25 + (31 − 25) / 2 =
  // 28. Flash green is doubled onto the 6-bit scale, so level 16 of 32 mixes 25 with 2 × 20 to 32.
  // Own and screen settings add as offsets from 100: red 150 and 50 cancel out, grey 50 and 50
  // come to 0.
  struct Case {
    const char* name;
    int own[8];     // red, green, blue, gray, flash red, green, blue, level
    int screen[8];  //
    int brightness;
    Rgb expected;
  };
  const int n[8] = {100, 100, 100, 100, 0, 0, 0, 0};
  const Case cases[] = {
      {"neutral", {100, 100, 100, 100, 0, 0, 0, 0}, {}, 100, {25, 25, 6}},
      {"tone 0", {0, 0, 0, 100, 0, 0, 0, 0}, {}, 100, {0, 0, 0}},
      {"tone 200", {200, 200, 200, 100, 0, 0, 0, 0}, {}, 100, {31, 63, 31}},
      {"tone 150 red", {150, 100, 100, 100, 0, 0, 0, 0}, {}, 100, {28, 25, 6}},
      {"grey 0", {100, 100, 100, 0, 0, 0, 0, 0}, {}, 100, {15, 30, 15}},
      {"grey 200", {100, 100, 100, 200, 0, 0, 0, 0}, {}, 100, {31, 15, 0}},
      {"flash level 32", {100, 100, 100, 100, 10, 20, 5, 32}, {}, 100, {10, 40, 5}},
      {"flash level 16", {100, 100, 100, 100, 10, 20, 5, 16}, {}, 100, {17, 32, 5}},
      {"brightness 0", {100, 100, 100, 100, 0, 0, 0, 0}, {}, 0, {0, 0, 0}},
      {"brightness 50", {100, 100, 100, 100, 0, 0, 0, 0}, {}, 50, {12, 12, 3}},
      {"brightness 200", {100, 100, 100, 100, 0, 0, 0, 0}, {}, 200, {31, 63, 31}},
      {"own and screen tone add",
       {150, 100, 100, 50, 0, 0, 0, 0},
       {50, 100, 100, 50},
       100,
       {15, 30, 15}},
      {"own flash then screen flash",
       {100, 100, 100, 100, 10, 20, 5, 32},
       {100, 100, 100, 100, 0, 0, 0, 16},
       100,
       {5, 20, 2}},
      // Out-of-range values are clamped instead of spilling into the neighbouring fields.
      {"flash clamped", {100, 100, 100, 100, 99, -5, 31, 40}, {}, 100, {31, 0, 31}},
      {"tone clamped", {300, -50, 100, 100, 0, 0, 0, 0}, {}, 100, {31, 0, 6}},
      {"brightness 250 clamped", {100, 100, 100, 100, 0, 0, 0, 0}, {}, 250, {31, 63, 31}},
      {"brightness -10 clamped", {100, 100, 100, 100, 0, 0, 0, 0}, {}, -10, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    TOrvaneSheet sheet;
    sheet.SetPaletteEntry(1, 200, 100, 50);
    // Taken literally, zeros would mean tone 0 and turn every case black. Only red and grey are
    // tested, so a screen list with both at 0 cannot be expressed here.
    const int* s = c.screen[0] == 0 && c.screen[3] == 0 ? n : c.screen;  // {} means neutral
    sheet.OwnColor.SetAll(c.own[0], c.own[1], c.own[2], c.own[3], c.own[4], c.own[5], c.own[6],
                          c.own[7], false);
    sheet.ScreenColor.SetAll(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], false);
    sheet.Brightness = c.brightness;
    sheet.UpdatePalette();
    EXPECT_EQ(Channels(sheet.Palette16[1]), c.expected) << c.name;
  }
}

TEST(OrvaneSheet, ColourControlRecomputesOnlyOnChangeWithUpdate) {
  TOrvaneSheet sheet;
  sheet.SetPaletteEntry(1, 200, 100, 50);
  sheet.UpdatePalette();
  // A stale table shows whether a setter recomputed it.
  sheet.Palette16[1] = 0x1234;
  sheet.OwnColor.SetTone(100, 100, 100, 100, true);  // unchanged: no recomputation
  EXPECT_EQ(sheet.Palette16[1], 0x1234);
  sheet.OwnColor.SetTone(0, 0, 0, 100, false);  // stored, not applied
  EXPECT_EQ(sheet.Palette16[1], 0x1234);
  EXPECT_EQ(sheet.OwnColor.Red, 0);
  // Tone 0 is still stored, but flash is applied after tone and level 32 replaces the toned colour
  // completely.
  sheet.OwnColor.SetFlash(31, 31, 31, 32, true);
  EXPECT_EQ(sheet.Palette16[1], Rgb565(31, 62, 31));  // green doubled onto the 6-bit scale
  // The first colour comes back because conversion starts from the 8-bit entry, which tone and
  // flash leave unchanged.
  sheet.OwnColor.Reset(true);
  EXPECT_TRUE(sheet.OwnColor.IsNeutral());
  EXPECT_EQ(Channels(sheet.Palette16[1]), (Rgb{25, 25, 6}));
}

TEST(OrvaneSheet, RotateHueTurnsColoursAndKeepsEntryZeroAndGreys) {
  struct Case {
    int degrees;
    TPaletteEntry in, out;
  } cases[] = {
      {120, {255, 0, 0}, {0, 255, 0}},
      {-120, {255, 0, 0}, {0, 0, 255}},
      {240, {0, 255, 0}, {255, 0, 0}},
      {60, {255, 0, 0}, {255, 255, 0}},
      {90, {128, 128, 128}, {128, 128, 128}},
      {360, {200, 100, 50}, {200, 100, 50}},
      // Hue 20 + 30 = 50: sector 0, f = 5/6, S = 191, l = 149.8, m = 125, low = 50.2.
      {30, {200, 100, 50}, {200, 175, 50}},
  };
  for (const Case& c : cases) {
    TOrvaneSheet sheet;
    // The same colour goes into both entries, so one run shows entry 0 skipped and entry 7 turned.
    // Hues wrap: green at 120 plus 240 is 360, red again.
    sheet.Palette[0] = c.in;
    sheet.Palette[7] = c.in;
    sheet.RotateHue(c.degrees);
    EXPECT_EQ(sheet.Palette[0], c.in) << "entry 0 is left alone";
    EXPECT_EQ(sheet.Palette[7], c.out) << c.degrees;
    EXPECT_EQ(sheet.Palette16[7], Rgb565(c.out.Red >> 3, c.out.Green >> 2, c.out.Blue >> 3));
  }
}

TEST(OrvaneSheet, SizeClearFillAndQueries) {
  TOrvaneSheet sheet;
  EXPECT_EQ(sheet.Width(), 0);
  sheet.SetSize(4, 3);
  EXPECT_TRUE(sheet.RectIsClear(sheet.BoundsRect()));
  sheet.FillRect({-2, 1, 9, 2}, 5);  // clipped to the sheet
  EXPECT_TRUE(sheet.RectIsSolid({0, 1, 4, 2}));
  EXPECT_TRUE(sheet.RectIsClear({0, 0, 4, 1}));
  // An empty rectangle has no pixel that could contradict either query, so it counts as both clear
  // and solid.
  EXPECT_TRUE(sheet.RectIsClear({0, 0, 0, 0}));
  EXPECT_TRUE(sheet.RectIsSolid({2, 2, 2, 2}));
  sheet.ScanLine(0)[0] = 1;
  sheet.ScanLine(0)[1] = 2;
  // Column x moves to 3 − x, so the indices at 0 and 1 end at 3 and 2.
  sheet.Mirror();
  EXPECT_EQ(sheet.Pixel(3, 0), 1);
  EXPECT_EQ(sheet.Pixel(2, 0), 2);
  EXPECT_TRUE(sheet.SameContent({0, 1, 2, 2}, {2, 1, 4, 2}));
  EXPECT_FALSE(sheet.SameContent({0, 0, 4, 1}, {0, 1, 4, 2}));
  // Rectangles of different sizes never match, whereas two empty ones of equal size do, wherever
  // they lie.
  EXPECT_FALSE(sheet.SameContent({0, 0, 2, 1}, {0, 0, 3, 1}));
  EXPECT_TRUE(sheet.SameContent({0, 0, 4, 0}, {0, 2, 4, 2}));
  sheet.SetSize(4, 3);  // unchanged: pixels stay
  EXPECT_EQ(sheet.Pixel(3, 0), 1);
  sheet.FreePixels();
  EXPECT_EQ(sheet.Height(), 0);
}

TEST(OrvaneSheet, DrawOntoSheetCopiesIndicesClippedAndTransparent) {
  TOrvaneSheet from, to;
  from.SetSize(3, 2);
  const uint8_t indices[2][3] = {{1, 0, 2}, {3, 4, 0}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      from.ScanLine(y)[x] = indices[y][x];
  to.SetSize(3, 2);
  to.FillRect(to.BoundsRect(), 9);
  from.Transparent = true;
  to.Draw(1, 0, from, from.BoundsRect());  // the right column falls off
  EXPECT_EQ(to.Pixel(0, 0), 9);
  EXPECT_EQ(to.Pixel(1, 0), 1);
  EXPECT_EQ(to.Pixel(2, 0), 9);  // index 0 keeps the destination
  EXPECT_EQ(to.Pixel(1, 1), 3);
  EXPECT_EQ(to.Pixel(2, 1), 4);
  from.Transparent = false;
  // Source column 0 is cut off, so columns 1 and 2, holding 0 and 2, land at 0 and 1; the opaque 0
  // now overwrites the 9.
  to.Draw(-1, 0, from, {0, 0, 3, 1});
  EXPECT_EQ(to.Pixel(0, 0), 0);
  EXPECT_EQ(to.Pixel(1, 0), 2);
}

TEST(OrvaneSheet, LoadFromBitmapCopiesFromOriginAndRefusesOtherDepths) {
  TOrvaneBitmap bitmap;
  bitmap.SetFormat(4, 4, 8);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      bitmap.ScanLine(y)[x] = static_cast<uint8_t>(y * 4 + x);
  bitmap.Palette[5] = {255, 0, 0, 0};
  TOrvaneSheet sheet;
  sheet.SetSize(3, 3);
  // Sheet pixel (x, y) takes bitmap pixel (x + 2, y + 1), index (y + 1) × 4 + x + 2: 6 at (0, 0),
  // 15 at (1, 2).
  sheet.LoadFromBitmap(bitmap, {2, 1});
  EXPECT_EQ(sheet.Pixel(0, 0), 6);
  EXPECT_EQ(sheet.Pixel(1, 2), 15);
  EXPECT_EQ(sheet.Pixel(2, 0), 0);  // past the bitmap's right edge
  EXPECT_EQ(sheet.Palette16[5], Rgb565(31, 0, 0));
  // An origin outside the bitmap copies nothing (a face index out of range).
  sheet.Clear();
  sheet.LoadFromBitmap(bitmap, {8, 0});
  sheet.LoadFromBitmap(bitmap, {-1, 0});
  EXPECT_TRUE(sheet.RectIsClear(sheet.BoundsRect()));
  sheet.AutoSize = true;
  sheet.LoadFromBitmap(bitmap);
  EXPECT_EQ(sheet.Width(), 4);
  TOrvaneBitmap rgb;
  rgb.SetFormat(2, 2, 24);
  // Catching by hand gives access to the message, which is compared character for character, so
  // the thrown text and this string must change together.
  try {
    sheet.LoadFromBitmap(rgb);
    FAIL();
  } catch (const EInvalidGraphic& e) {
    EXPECT_STREQ(e.what(), "Inavlid image format");
  }
}

TEST(OrvaneSheet, FailedLoadRaisesOnlyWhenAskedAndLeavesTheSheetCleared) {
  TOrvaneSheet sheet;
  sheet.SetSize(2, 2);
  // Pixels and palette get non-zero contents first, so the checks after the failed load prove that
  // it cleared them while keeping the size.
  sheet.FillRect(sheet.BoundsRect(), 3);
  sheet.SetPaletteEntry(3, 1, 2, 3);
  EXPECT_FALSE(sheet.LoadFromFile("/nonexistent/velkor/image.png", false));
  EXPECT_EQ(sheet.Width(), 2);
  EXPECT_TRUE(sheet.RectIsClear(sheet.BoundsRect()));
  EXPECT_EQ(sheet.Palette[3], TPaletteEntry{});
  EXPECT_THROW(sheet.LoadFromFile("/nonexistent/velkor/image.png", true), EImageError);
  // Undecodable bytes raise EInvalidGraphic, where the missing file raised EImageError; with the
  // flag false both just answer false.
  const uint8_t garbage[] = {1, 2, 3, 4, 5};
  EXPECT_FALSE(sheet.LoadFromMemory(garbage, sizeof garbage, {}, false));
  EXPECT_THROW(sheet.LoadFromMemory(garbage, sizeof garbage, {}, true), EInvalidGraphic);
  EXPECT_FALSE(sheet.LoadFromFile("", true));  // an empty name only clears
}

}  // namespace
}  // namespace velkor
