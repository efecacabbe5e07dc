// TOrvaneBoard: a 16-bit RGB565 surface with a brightness in percent. The screen board that
// every scene draws into is one of these; scenes keep two more for their transitions. Sheets are
// drawn onto it through their RGB565 palette table, 1:1, stretched, zoomed, rotated or waved.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/OrvaneTypes.h"

namespace velkor {

class TOrvaneSheet;

class TOrvaneBoard {
 public:
  TOrvaneBoard() = default;
  TOrvaneBoard(int width, int height) { SetSize(width, height); }

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Byte distance between rows (rows are stored top-down without padding); 0 below two rows,
  // as the bitmap it stands for reports it.
  int Pitch() const { return height_ >= 2 ? width_ * 2 : 0; }

  // Percent: 0 black, 100 normal, 200 white. Drawing operations apply it; the pixels hold
  // what is shown.
  int Brightness = 100;

  // Resizes (only clears when the size is unchanged); pixels become black.
  void SetSize(int width, int height);
  void Clear();

  uint16_t* ScanLine(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
  const uint16_t* ScanLine(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
  uint16_t Pixel(int x, int y) const { return ScanLine(y)[x]; }
  const uint16_t* Pixels() const { return pixels_.data(); }

  // Fills a rectangle (clipped) with an 8-bit-per-channel colour adjusted by Brightness.
  void FillRect(const TRect& rect, int red, int green, int blue);
  // The colour FillRect would store for an 8-bit-per-channel colour at this Brightness.
  uint16_t AdjustedColor(int red, int green, int blue) const;

  // Copies SourceRect of another board 1:1 to (x, y), clipped against both boards.
  void CopyFrom(int x, int y, const TOrvaneBoard& source, const TRect& sourceRect);
  void CopyFrom(const TOrvaneBoard& source) { CopyFrom(0, 0, source, source.BoundsRect()); }
  // Scales SourceRect of another board into DestRect, nearest-neighbour; the mapping comes from
  // the unclipped rectangles and an empty source draws nothing.
  void StretchCopyFrom(const TRect& destRect, const TOrvaneBoard& source, const TRect& sourceRect);

  TRect BoundsRect() const { return {0, 0, width_, height_}; }

  // Sheet drawing. Every operation first gives the sheet this board's brightness (recomputing its
  // palette only when that changes), then obeys the sheet's Transparent (index 0 not drawn) and
  // Opacity (below 255 blends, 0 leaves the board unchanged). Everything is clipped.
  void Draw(int x, int y, TOrvaneSheet& sheet, const TRect& sourceRect);
  // The mapping comes from the unclipped rectangles, so a partly visible image keeps its scale.
  void StretchDraw(const TRect& destRect, TOrvaneSheet& sheet, const TRect& sourceRect);
  // (x, y) is the centre; callers pass half the source size. Zoom 1 is a plain Draw.
  void ZoomDraw(int x, int y, TOrvaneSheet& sheet, const TRect& sourceRect, int halfWidth,
                int halfHeight, double zoom);
  // Angle in 256 steps per turn about (Left + halfWidth, Top + halfHeight), which lands on (x, y).
  void RotateDraw(int x, int y, TOrvaneSheet& sheet, const TRect& sourceRect, int halfWidth,
                  int halfHeight, int angle, double zoom);
  // A zoomed draw centred on (x, y) whose rows are shifted sideways along a sine wave; one full
  // wave spans period source rows.
  void WaveDraw(int x, int y, TOrvaneSheet& sheet, const TRect& sourceRect, int halfWidth,
                int halfHeight, int amplitude, int period, int phase, double zoom);

  // The 256-step tables the rotation and the wave use.
  static double SinTable(int index);
  static double CosTable(int index);

 private:
  void PrepareSheet(TOrvaneSheet& sheet) const;
  void StretchDraw64(int64_t left, int64_t top, int64_t right, int64_t bottom, TOrvaneSheet& sheet,
                     const TRect& sourceRect);

  // Work space for the scaled draws (a column map and a row of colours), kept so that drawing
  // allocates nothing once it has grown to the widest row drawn.
  uint16_t* WorkColors(size_t n);

  int width_ = 0, height_ = 0;
  std::vector<uint16_t> pixels_;
  std::vector<int> columns_;
  std::vector<uint16_t> workColors_;
};

}  // namespace velkor
