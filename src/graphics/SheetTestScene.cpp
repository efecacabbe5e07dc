/*
 * Draws a fixed test picture from a sheet generated in code, so no image file is needed.
 * DrawSheetTestPicture builds the sheet anew on each call and paints four rows, changing the
 * sheet's and the board's settings between draws. Each draw uses the settings left by the lines
 * before it, so their order is part of the picture.
 */
#include "graphics/SheetTestScene.h"

#include "graphics/OrvaneSheet.h"
#include "shell/OrvaneDraw.h"

namespace velkor {

namespace {

// A 32×32 sheet: diagonal colour bands 1..15 inside a circle, index 0 (transparent) outside it,
// and a white frame index 15 along the top row so that orientation shows.
void MakeTestSheet(TOrvaneSheet& sheet) {
  sheet.SetSize(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Doubled coordinates put the centre between pixels 15 and 16 without fractions. A corner
      // gives 31² + 31² = 1922, above 32² = 1024, and stays transparent.
      const int dx = 2 * x - 31, dy = 2 * y - 31;
      // At (16, 16) the sum 32 / 5 is 6, giving index 7.
      int index = dx * dx + dy * dy <= 32 * 32 ? 1 + (x + y) / 5 % 14 : 0;
      // Only the left half is marked, so a sideways mirroring shows too.
      if (y == 0 && x < 16) index = 15;
      sheet.ScanLine(y)[x] = static_cast<uint8_t>(index);
    }
  // Entry 3, for example, becomes 54, 207, 35.
  for (int i = 1; i < 15; ++i)
    sheet.SetPaletteEntry(i, i * 18, 255 - i * 16, (i * 97) % 256);
  sheet.SetPaletteEntry(15, 255, 255, 255);
  sheet.SetPaletteEntry(0, 255, 0, 255);
  sheet.Transparent = true;
  sheet.UpdatePalette();
}

class TSheetTestScene : public TLcfScene {
 public:
  void Reset() override {
    TLcfScene::Reset();
    entered_ = false;
  }
  void Update() override {
    // The scene is shown once after each reset, not on every update.
    if (!entered_) {
      entered_ = true;
      ShowScene(trInstant);
    }
  }
  void Draw() override { DrawSheetTestPicture(GameDraw->Board()); }

 private:
  bool entered_ = false;
};

}  // namespace

void DrawSheetTestPicture(TOrvaneBoard& board) {
  TOrvaneSheet sheet;
  MakeTestSheet(sheet);
  const TRect all = sheet.BoundsRect();
  // Kept because row 4 scales the board's brightness and must put it back for the caller.
  const int brightness = board.Brightness;
  board.FillRect(board.BoundsRect(), 40, 48, 64);
  board.FillRect({0, 120, 320, 240}, 96, 88, 72);

  // Row 1: the draw kinds.
  board.Draw(8, 8, sheet, all);
  sheet.Opacity = 128;
  board.Draw(48, 8, sheet, all);
  sheet.Opacity = 255;
  sheet.Transparent = false;
  board.Draw(88, 8, sheet, all);
  sheet.Transparent = true;
  board.StretchDraw({128, 8, 176, 32}, sheet, all);
  board.ZoomDraw(208, 24, sheet, all, 16, 16, 1.5);
  board.RotateDraw(264, 24, sheet, all, 16, 16, 32, 1.0);
  board.RotateDraw(300, 24, sheet, all, 16, 16, 192, 0.75);

  // Row 2: waves, a part of the sheet, clipping at the board's edges.
  board.WaveDraw(24, 80, sheet, all, 16, 16, 4, 16, 0, 1.0);
  board.WaveDraw(72, 80, sheet, all, 16, 16, 3, 8, 100, 1.5);
  board.Draw(112, 64, sheet, {8, 8, 24, 24});
  board.Draw(-16, 100, sheet, all);
  board.ZoomDraw(316, 80, sheet, all, 16, 16, 2.0);

  // Row 3: colour controls.
  int x = 8;
  // Captures x by reference, so each call moves on 38 pixels: the seven sheets start at 8, 46 and
  // so on up to 236.
  auto next = [&] {
    board.Draw(x, 136, sheet, all);
    x += 38;
  };
  sheet.OwnColor.SetTone(200, 100, 100, 100, true);
  next();
  sheet.OwnColor.SetTone(100, 40, 160, 100, true);
  next();
  sheet.OwnColor.SetTone(100, 100, 100, 0, true);
  next();
  sheet.OwnColor.SetTone(100, 100, 100, 200, true);
  next();
  // The tone goes before the flash is set, so that the flash is seen by itself.
  sheet.OwnColor.Reset(false);
  sheet.OwnColor.SetFlash(31, 31, 31, 16, true);
  next();
  sheet.OwnColor.Reset(false);
  sheet.ScreenColor.SetFlash(31, 0, 0, 24, true);
  next();
  sheet.ScreenColor.Reset(false);
  sheet.RotateHue(120);
  next();
  // Turned back by the same angle, so row 4 starts from the original hues.
  sheet.RotateHue(-120);

  // Row 4: board brightness dark and light, and a blended, greyed rotation.
  board.Brightness = brightness * 50 / 100;
  board.Draw(8, 190, sheet, all);
  board.Brightness = brightness * 160 / 100;
  board.Draw(48, 190, sheet, all);
  board.Brightness = brightness;
  sheet.Opacity = 160;
  sheet.OwnColor.SetTone(100, 100, 100, 0, true);
  board.RotateDraw(120, 206, sheet, all, 16, 16, 64, 1.25);
  sheet.Opacity = 255;
  sheet.OwnColor.Reset(true);
  board.WaveDraw(200, 206, sheet, all, 16, 16, 6, 32, 64, 1.0);
}

std::unique_ptr<TLcfScene> MakeSheetTestScene() {
  return std::make_unique<TSheetTestScene>();
}

}  // namespace velkor
