/*
 * Keeps a sheet's indexed pixels and turns its palette and colour settings into the RGB565 table
 * that drawing reads. A load clears the sheet, decodes into a temporary bitmap, copies indices and
 * palette, then ends in UpdatePalette. That function reads Palette, both colour controls and
 * Brightness and writes only Palette16, so effects never pile up; RotateHue instead rewrites
 * Palette itself. SetPaletteEntry, or a control set without update, leaves Palette16 as it was
 * until UpdatePalette runs.
 */
#include "graphics/OrvaneSheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/ImageErrors.h"
#include "graphics/ImageFile.h"

namespace velkor {

// ---- TOrvaneColorControl ----

void TOrvaneColorControl::Reset(bool update) {
  SetAll(100, 100, 100, 100, 0, 0, 0, 0, update);
}

void TOrvaneColorControl::SetTone(int red, int green, int blue, int gray, bool update) {
  SetAll(red, green, blue, gray, FlashRed, FlashGreen, FlashBlue, FlashLevel, update);
}

void TOrvaneColorControl::SetFlash(int red, int green, int blue, int level, bool update) {
  SetAll(Red, Green, Blue, Gray, red, green, blue, level, update);
}

void TOrvaneColorControl::SetAll(int red, int green, int blue, int gray, int flashRed,
                                 int flashGreen, int flashBlue, int flashLevel, bool update) {
  // Returning here skips the update too: after a change stored with update false, repeating the
  // same values with update true does not refresh the table.
  if (red == Red && green == Green && blue == Blue && gray == Gray && flashRed == FlashRed &&
      flashGreen == FlashGreen && flashBlue == FlashBlue && flashLevel == FlashLevel)
    return;
  Red = red;
  Green = green;
  Blue = blue;
  Gray = gray;
  FlashRed = flashRed;
  FlashGreen = flashGreen;
  FlashBlue = flashBlue;
  FlashLevel = flashLevel;
  if (update) Sheet.UpdatePalette();
}

bool TOrvaneColorControl::IsNeutral() const {
  return Red == 100 && Green == 100 && Blue == 100 && Gray == 100 && FlashRed == 0 &&
         FlashGreen == 0 && FlashBlue == 0 && FlashLevel == 0;
}

// ---- TOrvaneSheet ----

void TOrvaneSheet::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  // Checked in 64 bits and before anything changes, so a rejected size leaves the sheet as it was.
  if (static_cast<int64_t>(width) * height > kMaxImagePixels)
    throw EInvalidGraphic("Invalid Bitmap Image.");
  pixels_.assign(static_cast<size_t>(width) * height, 0);
  // If either side is zero both are stored as zero, so an empty sheet is 0 by 0.
  width_ = pixels_.empty() ? 0 : width;
  height_ = pixels_.empty() ? 0 : height;
}

void TOrvaneSheet::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  Palette.fill({});
  Palette16.fill(0);
}

void TOrvaneSheet::FreePixels() {
  // clear() alone would keep the capacity. The sizes must drop to zero with the buffer, since row
  // access and clipping rely on them.
  pixels_.clear();
  pixels_.shrink_to_fit();
  width_ = height_ = 0;
}

void TOrvaneSheet::SetPaletteEntry(int index, int red, int green, int blue) {
  if (index < 0 || index > 255) return;
  Palette[index] = {static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                    static_cast<uint8_t>(blue), 0};
}

namespace {

struct Flash {
  int red, green, blue, level;
};

// Values come from game data and saves; out of range they would spill into the neighbouring
// colour fields of the packed RGB565 value.
Flash ClampedFlash(const TOrvaneColorControl& c) {
  return {std::clamp(c.FlashRed, 0, 31), std::clamp(c.FlashGreen, 0, 31),
          std::clamp(c.FlashBlue, 0, 31), std::clamp(c.FlashLevel, 0, 32)};
}

// Above 100 a channel moves towards max, below 100 towards 0. With c = 10 and max = 31, t = 150
// gives 10 + 50 * 21 / 100 = 20, t = 50 gives 5 and t = 200 gives 31.
int Tone(int c, int t, int max) {
  if (t > 100) return c + (t - 100) * (max - c) / 100;
  if (t < 100) return t * c / 100;
  return c;
}

}  // namespace

void TOrvaneSheet::UpdatePalette() {
  // The two controls add up as offsets from 100: 120 and 90 give 110.
  const int tr = std::clamp(OwnColor.Red + ScreenColor.Red - 100, 0, 200);
  const int tg = std::clamp(OwnColor.Green + ScreenColor.Green - 100, 0, 200);
  const int tb = std::clamp(OwnColor.Blue + ScreenColor.Blue - 100, 0, 200);
  const int ts = std::clamp(OwnColor.Gray + ScreenColor.Gray - 100, 0, 200);
  const Flash flashes[2] = {ClampedFlash(OwnColor), ClampedFlash(ScreenColor)};
  const int bright = std::clamp(Brightness, 0, 200);
  // Tone, flash and brightness treat each channel on its own, so they are worked out once per
  // channel value into a table; only the saturation step mixes the channels of an entry. After
  // it red and blue lie in 0..31 and green in 0..63.
  uint8_t red[32], green[64], blue[32];
  auto fill = [&](uint8_t* table, int size, int tone, int max, auto flashColour) {
    for (int c = 0; c < size; ++c) {
      // The order matters: tone, own flash, screen flash, then brightness, so brightness 0
      // blackens a flash as well. A flash of 31 at level 16 over v = 10 gives (16 * 31 + 16 * 10)
      // >> 5 = 20.
      int v = Tone(c, tone, max);
      for (const Flash& f : flashes)
        if (f.level >= 1) v = (f.level * flashColour(f) + (32 - f.level) * v) >> 5;
      table[c] = static_cast<uint8_t>(Tone(v, bright, max));
    }
  };
  fill(red, 32, tr, 31, [](const Flash& f) { return f.red; });
  // Flash green is stored on the 0..31 scale but the green channel runs to 63, hence the doubling.
  fill(green, 64, tg, 63, [](const Flash& f) { return 2 * f.green; });
  fill(blue, 32, tb, 31, [](const Flash& f) { return f.blue; });
  for (int i = 0; i < 256; ++i) {
    int r = Palette[i].Red >> 3, g = Palette[i].Green >> 2, b = Palette[i].Blue >> 3;
    if (ts < 100) {
      // Grey level on the 0..31 scale. Green already runs to 63, so its weight of 3 counts about
      // double; white gives 313 / 10 = 31. Green's own target is therefore 2 * e.
      int e = (3 * r + 3 * g + b) / 10;
      r = (e * (100 - ts) + ts * r) / 100;
      g = ((100 - ts) * 2 * e + ts * g) / 100;
      b = (e * (100 - ts) + ts * b) / 100;
    } else if (ts > 100) {
      // Oversaturation pushes each channel away from grey: at ts = 150, r = 20 with e = 15 becomes
      // (50 * 20 + 50 * 30) / 100 = 25. The result can leave the channel's range, and the clamps
      // keep it a valid index into the tables above.
      int e = (3 * r + 3 * g + b) / 10, h = 200 - ts, l = ts - 100;
      r = std::clamp((h * r + l * (3 * r - 2 * e)) / 100, 0, 31);
      g = std::clamp((h * g + l * (3 * g - 4 * e)) / 100, 0, 63);
      b = std::clamp((h * b + l * (3 * b - 2 * e)) / 100, 0, 31);
    }
    Palette16[i] = static_cast<uint16_t>(red[r] * 2048 + green[g] * 32 + blue[b]);
  }
}

// Repeated calls add up, because each starts from the already rotated Palette. Zero degrees still
// recomputes the table.
void TOrvaneSheet::RotateHue(int degrees) {
  if (degrees != 0) {
    for (int i = 1; i < 256; ++i) {
      TPaletteEntry& p = Palette[i];
      const int red = p.Red, green = p.Green, blue = p.Blue;
      const int hi = std::max({red, green, blue}), lo = std::min({red, green, blue});
      const int v = hi;
      const int s = hi == 0 ? 0 : (hi - lo) * 255 / hi;
      // Greys have no hue to turn; leaving here also avoids dividing by a zero delta below.
      if (s == 0) {
        p.Red = p.Green = p.Blue = static_cast<uint8_t>(v);
        continue;
      }
      const double delta = hi - lo;
      double h;
      if (red == hi)
        h = 60.0 * ((green - blue) / delta);
      else if (green == hi)
        h = 60.0 * (2.0 + (blue - red) / delta);
      else
        h = 60.0 * (4.0 + (red - green) / delta);
      if (h < 0) h += 360.0;
      // Ties go to even, as the rest of the runtime rounds; the modulo stays non-negative for
      // negative rotations.
      int hue = static_cast<int>(std::nearbyint(h + degrees)) % 360;
      if (hue < 0) hue += 360;
      // The sector tells which channel peaks at v, which sits at low and which lies between. For
      // (200, 100, 50) turned by 120, the hue goes from 20 to 140: sector 2, l about 149.8, m =
      // 50, giving (50, 200, 100).
      const int sector = hue / 60;
      const double f = (hue % 60) / 60.0;
      const double l = s * v / 255.0;
      const double m = std::nearbyint(f * l);
      const double low = v - l;
      double c[3];
      switch (sector) {
        case 0:
          c[0] = v, c[1] = m + low, c[2] = low;
          break;
        case 1:
          c[0] = v - m, c[1] = v, c[2] = low;
          break;
        case 2:
          c[0] = low, c[1] = v, c[2] = m + low;
          break;
        case 3:
          c[0] = low, c[1] = v - m, c[2] = v;
          break;
        case 4:
          c[0] = m + low, c[1] = low, c[2] = v;
          break;
        default:
          c[0] = v, c[1] = low, c[2] = v - m;
          break;
      }
      auto channel = [](double x) {
        return static_cast<uint8_t>(std::clamp(std::nearbyint(x), 0.0, 255.0));
      };
      p.Red = channel(c[0]);
      p.Green = channel(c[1]);
      p.Blue = channel(c[2]);
    }
  }
  UpdatePalette();
}

void TOrvaneSheet::LoadFromBitmap(const TOrvaneBitmap& bitmap, TPoint origin) {
  if (bitmap.BitsPerPixel() != 8) throw EInvalidGraphic("Inavlid image format");
  if (AutoSize) SetSize(bitmap.Width(), bitmap.Height());
  // An origin outside the bitmap (a face index beyond the face set, say) copies nothing.
  if (origin.X >= 0 && origin.Y >= 0) {
    // Only the overlap is copied: from a bitmap 480 wide, origin 460 leaves 20 columns for a sheet
    // 48 wide. Sheet pixels outside it keep their indices.
    const int64_t w = std::min<int64_t>(int64_t{bitmap.Width()} - origin.X, width_);
    const int64_t h = std::min<int64_t>(int64_t{bitmap.Height()} - origin.Y, height_);
    for (int64_t y = 0; y < h && w > 0; ++y)
      std::memcpy(ScanLine(static_cast<int>(y)),
                  bitmap.ScanLine(static_cast<int>(y + origin.Y)) + origin.X,
                  static_cast<size_t>(w));
  }
  // The palette is taken even when no pixel was copied.
  Palette = bitmap.Palette;
  UpdatePalette();
}

bool TOrvaneSheet::LoadFromFile(const std::string& fileName, TPoint origin, bool raiseErrors) {
  Clear();
  // An empty name is a plain false, even with raiseErrors set.
  if (fileName.empty()) return false;
  try {
    TOrvaneBitmap bitmap;
    LoadImageFile(bitmap, fileName);
    LoadFromBitmap(bitmap, origin);
    return true;
  } catch (const std::exception&) {
    Clear();
    if (raiseErrors) throw;
    return false;
  }
}

bool TOrvaneSheet::LoadFromMemory(const uint8_t* data, size_t size, TPoint origin,
                                  bool raiseErrors) {
  // Clearing first means a failed load never leaves the previous picture behind.
  Clear();
  try {
    TOrvaneBitmap bitmap;
    DecodeImage(data, size, bitmap);
    LoadFromBitmap(bitmap, origin);
    return true;
  } catch (const std::exception&) {
    Clear();
    if (raiseErrors) throw;
    return false;
  }
}

void TOrvaneSheet::Mirror() {
  for (int y = 0; y < height_; ++y)
    std::reverse(ScanLine(y), ScanLine(y) + width_);
}

// Compares indices, not colours. Nothing is clipped, so both rectangles must lie inside the sheet;
// two empty ones of equal size count as the same.
bool TOrvaneSheet::SameContent(const TRect& a, const TRect& b) const {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int row = 0; row < a.Height(); ++row)
    if (std::memcmp(ScanLine(a.Top + row) + a.Left, ScanLine(b.Top + row) + b.Left,
                    static_cast<size_t>(std::max(a.Width(), 0))) != 0)
      return false;
  return true;
}

// The rectangle must lie inside the sheet, as Pixel does no bounds check. An empty one counts as
// clear here and as solid in RectIsSolid.
bool TOrvaneSheet::RectIsClear(const TRect& rect) const {
  for (int y = rect.Top; y < rect.Bottom; ++y)
    for (int x = rect.Left; x < rect.Right; ++x)
      if (Pixel(x, y) != 0) return false;
  return true;
}

bool TOrvaneSheet::RectIsSolid(const TRect& rect) const {
  for (int y = rect.Top; y < rect.Bottom; ++y)
    for (int x = rect.Left; x < rect.Right; ++x)
      if (Pixel(x, y) == 0) return false;
  return true;
}

void TOrvaneSheet::FillRect(const TRect& rect, int index) {
  const int left = std::max(rect.Left, 0), top = std::max(rect.Top, 0);
  const int right = std::min(rect.Right, width_), bottom = std::min(rect.Bottom, height_);
  // The left < right test keeps std::fill from getting a reversed range when the rectangle lies
  // wholly to one side.
  for (int y = top; y < bottom && left < right; ++y)
    std::fill(ScanLine(y) + left, ScanLine(y) + right, static_cast<uint8_t>(index));
}

void TOrvaneSheet::Draw(int x, int y, const TOrvaneSheet& source, const TRect& sourceRect) {
  int sx = sourceRect.Left, sy = sourceRect.Top, w = sourceRect.Width(), h = sourceRect.Height();
  if (!ClipCopy(sx, sy, x, y, w, h, source.width_, source.height_, width_, height_)) return;
  for (int row = 0; row < h; ++row) {
    const uint8_t* from = source.ScanLine(sy + row) + sx;
    uint8_t* to = ScanLine(y + row) + x;
    if (!source.Transparent) {
      // memmove, because source may be this very sheet and the two spans of a row may overlap.
      std::memmove(to, from, static_cast<size_t>(w));
    } else {
      for (int i = 0; i < w; ++i)
        if (from[i] != 0) to[i] = from[i];
    }
  }
}

bool ClipCopy(int& sx, int& sy, int& dx, int& dy, int& w, int& h, int sourceWidth, int sourceHeight,
              int destWidth, int destHeight) {
  // 64-bit while clipping: rectangles from game data may sit near the ends of the int range.
  int64_t x0 = sx, y0 = sy, x1 = dx, y1 = dy, ww = w, hh = h;
  // A start left of the source shortens the block and shifts the destination: sx = -5, dx = 10, w
  // = 20 become 0, 15, 15. x0 is reset last since both adjustments read it.
  if (x0 < 0) ww += x0, x1 -= x0, x0 = 0;
  ww = std::min<int64_t>(ww, sourceWidth - x0);
  if (y0 < 0) hh += y0, y1 -= y0, y0 = 0;
  hh = std::min<int64_t>(hh, sourceHeight - y0);
  // Here the source start moves right by as much as the width shrinks, so the block's right edge
  // in the source stays put and the source limits still hold.
  if (x1 < 0) ww += x1, x0 -= x1, x1 = 0;
  ww = std::min<int64_t>(ww, destWidth - x1);
  if (y1 < 0) hh += y1, y0 -= y1, y1 = 0;
  hh = std::min<int64_t>(hh, destHeight - y1);
  // The caller's values are written only on success; on false they are untouched.
  if (ww <= 0 || hh <= 0) return false;
  sx = static_cast<int>(x0), sy = static_cast<int>(y0), dx = static_cast<int>(x1);
  dy = static_cast<int>(y1), w = static_cast<int>(ww), h = static_cast<int>(hh);
  return true;
}

}  // namespace velkor
