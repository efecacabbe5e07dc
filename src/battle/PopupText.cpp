/*
 * Draws popup text through a replaceable writer: PopupWriter hands out the one given to
 * SetPopupWriter, or a built-in one when none is set. The built-in writer sizes and clears the
 * sheet, picks its ink from the system graphic and letters the text glyph by glyph.
 */
#include "battle/PopupText.h"

#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "graphics/SheetAssets.h"
#include "kit/BlockFont.h"
#include "world/LGD_System.h"

namespace velkor {

namespace {

constexpr int kWidth = 64, kHeight = 16;
constexpr uint8_t kInk = 1, kShadow = 2;

// The block font of the tools, with a one-pixel shadow, in the colour the system graphic's
// text colour block shows at its centre.
class TStandInPopupWriter : public TPopupWriter {
 public:
  void Write(TOrvaneSheet& sheet, const std::string& text, int color) override {
    sheet.SetSize(kWidth, kHeight);
    sheet.Clear();
    sheet.Transparent = true;
    TPaletteEntry ink = InkOf(color);
    sheet.SetPaletteEntry(kInk, ink.Red, ink.Green, ink.Blue);
    sheet.SetPaletteEntry(kShadow, 0, 0, 0);
    sheet.UpdatePalette();
    int x0 = 0;
    for (char c : text) {
      for (int gy = 0; gy < 7; ++gy)
        for (int gx = 0; gx < 5; ++gx) {
          if (!kit::GlyphInk(c, gx, gy)) continue;
          // Ink may cover anything but the shadow takes blank pixels alone, so a glyph's shadow
          // never darkens ink that is already drawn.
          Put(sheet, x0 + gx + 1, 4 + gy + 1, kShadow, false);
          Put(sheet, x0 + gx, 4 + gy, kInk, true);
        }
      x0 += 6;
    }
  }

 private:
  static void Put(TOrvaneSheet& sheet, int x, int y, uint8_t index, bool over) {
    if (x < 0 || y < 0 || x >= sheet.Width() || y >= sheet.Height()) return;
    uint8_t& p = sheet.ScanLine(y)[x];
    if (over || p == 0) p = index;
  }

  TPaletteEntry InkOf(int color) {
    const std::string& name = GameSystem ? GameSystem->EffectiveSystemGraphic()
                              : DataBase ? DataBase->System.SystemGraphic
                                         : empty_;
    // The graphic is loaded again when the name changes. A failed load is remembered too, so it is
    // not retried for every popup.
    if (name != loadedName_) {
      loadedName_ = name;
      loaded_ = !name.empty() && LoadImageAsset(graphic_, name, "System", false);
    }
    if (color < 0 || color > 19) color = 0;
    // The colour blocks are 16 pixels wide, ten to a row from y 48: colour 13 is read at x 56, y
    // 72.
    int x = 16 * (color % 10) + 8, y = 48 + 16 * (color / 10) + 8;
    if (loaded_ && x < graphic_.Width() && y < graphic_.Height())
      return graphic_.Palette[graphic_.Pixel(x, y)];
    TPaletteEntry e{};
    e.Red = color == 9 ? 96 : 255;
    e.Green = 255;
    e.Blue = color == 9 ? 96 : 255;
    return e;
  }

  TOrvaneSheet graphic_;
  std::string loadedName_ = "\x01";
  bool loaded_ = false;
  const std::string empty_;
};

TStandInPopupWriter& StandIn() {
  static TStandInPopupWriter writer;
  return writer;
}

TPopupWriter* current = nullptr;

}  // namespace

TPopupWriter& PopupWriter() {
  return current ? *current : StandIn();
}

void SetPopupWriter(TPopupWriter* writer) {
  // The pointer is kept but not owned, so the writer must outlive its use here.
  current = writer;
}

}  // namespace velkor
