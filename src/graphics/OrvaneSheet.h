// TOrvaneSheet: an 8-bit indexed image with a 256-colour palette, the form in which every game
// graphic is held and drawn onto a board. Colour effects (tone, grey, flash, brightness, hue)
// change only the palette, which is turned once into the RGB565 table all drawing uses.
// TOrvaneColorControl carries one tone-and-flash setting; each sheet has two.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/OrvaneBitmap.h"
#include "graphics/OrvaneTypes.h"

namespace velkor {

class TOrvaneSheet;

class TOrvaneColorControl {
 public:
  explicit TOrvaneColorControl(TOrvaneSheet& sheet) : Sheet(sheet) {}

  TOrvaneSheet& Sheet;
  // Tone per channel and saturation in percent (100 neutral); flash colour on the 0..31 scale
  // and its level 0 (none) .. 32 (flash colour only).
  int Red = 100, Green = 100, Blue = 100, Gray = 100;
  int FlashRed = 0, FlashGreen = 0, FlashBlue = 0, FlashLevel = 0;

  // Each setter does nothing when the values are already stored; otherwise it stores them and,
  // with update set, recomputes the owner's palette table.
  void Reset(bool update);
  void SetTone(int red, int green, int blue, int gray, bool update);
  void SetFlash(int red, int green, int blue, int level, bool update);
  void SetAll(int red, int green, int blue, int gray, int flashRed, int flashGreen, int flashBlue,
              int flashLevel, bool update);
  bool IsNeutral() const;
};

class TOrvaneSheet {
 public:
  TOrvaneSheet() = default;
  TOrvaneSheet(const TOrvaneSheet&) = delete;
  TOrvaneSheet& operator=(const TOrvaneSheet&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  TRect BoundsRect() const { return {0, 0, width_, height_}; }
  uint8_t* ScanLine(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
  const uint8_t* ScanLine(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
  uint8_t Pixel(int x, int y) const { return ScanLine(y)[x]; }

  std::array<TPaletteEntry, 256> Palette{};
  std::array<uint16_t, 256> Palette16{};
  bool Transparent = false;
  int Opacity = 255;  // 0..255; below 255 blends
  bool AutoSize = false;
  TOrvaneColorControl OwnColor{*this};
  TOrvaneColorControl ScreenColor{*this};
  // Percent 0..200, kept equal to the brightness of the board the sheet was last drawn on.
  int Brightness = 100;

  // Reallocates a zero-filled buffer unless the size is unchanged.
  void SetSize(int width, int height);
  // Zeroes the pixels and both palette tables.
  void Clear();
  void FreePixels();

  void SetPaletteEntry(int index, int red, int green, int blue);
  void UpdatePalette();
  // Rotates the hue of entries 1..255 by the given degrees, then recomputes the table.
  void RotateHue(int degrees);

  // Copies an 8-bit bitmap's indices from origin into the sheet's top-left and takes its
  // palette; any other depth fails with "Inavlid image format".
  void LoadFromBitmap(const TOrvaneBitmap& bitmap, TPoint origin = {});
  // Clears the sheet, then decodes an image file (PNG, XYZ or BMP) into it. Errors propagate only
  // with raiseErrors; otherwise the sheet stays cleared at its size. Returns whether it loaded.
  bool LoadFromFile(const std::string& fileName, TPoint origin, bool raiseErrors);
  bool LoadFromFile(const std::string& fileName, bool raiseErrors) {
    return LoadFromFile(fileName, {}, raiseErrors);
  }
  // The same for image bytes held in memory (resources built into the executable).
  bool LoadFromMemory(const uint8_t* data, size_t size, TPoint origin, bool raiseErrors);

  void Mirror();
  bool SameContent(const TRect& a, const TRect& b) const;
  bool RectIsClear(const TRect& rect) const;
  bool RectIsSolid(const TRect& rect) const;
  void FillRect(const TRect& rect, int index);
  // Copies indices (not the palette) from another sheet, clipped against both; a transparent
  // source leaves the destination under its index-0 pixels unchanged.
  void Draw(int x, int y, const TOrvaneSheet& source, const TRect& sourceRect);

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
};

// Clips a 1:1 copy of a w×h block from (sx, sy) of a source to (dx, dy) of a destination:
// first against the source, then against the destination, moving the other side along.
// False when nothing is left.
bool ClipCopy(int& sx, int& sy, int& dx, int& dy, int& w, int& h, int sourceWidth, int sourceHeight,
              int destWidth, int destHeight);

}  // namespace velkor
