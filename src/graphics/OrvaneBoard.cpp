#include "graphics/OrvaneBoard.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "graphics/OrvaneSheet.h"
#include "shell/FloorDivision.h"

namespace velkor {

void TOrvaneBoard::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width != width_ || height != height_) {
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height, 0);
  }
  Clear();
}

void TOrvaneBoard::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
}

uint16_t TOrvaneBoard::AdjustedColor(int red, int green, int blue) const {
  int b = std::clamp(Brightness, 0, 200);
  auto adjust = [b](int c) {
    c = std::clamp(c, 0, 255);
    if (b < 100) return c * b / 100;
    if (b > 100) return c + (255 - c) * (b - 100) / 100;
    return c;
  };
  return Rgb565(adjust(red) >> 3, adjust(green) >> 2, adjust(blue) >> 3);
}

void TOrvaneBoard::FillRect(const TRect& rect, int red, int green, int blue) {
  int left = std::max(rect.Left, 0), top = std::max(rect.Top, 0);
  int right = std::min(rect.Right, width_), bottom = std::min(rect.Bottom, height_);
  if (left >= right || top >= bottom) return;
  uint16_t color = AdjustedColor(red, green, blue);
  for (int y = top; y < bottom; ++y)
    std::fill(ScanLine(y) + left, ScanLine(y) + right, color);
}

void TOrvaneBoard::CopyFrom(int dx, int dy, const TOrvaneBoard& source, const TRect& sourceRect) {
  int sx = sourceRect.Left, sy = sourceRect.Top;
  int w = sourceRect.Width(), h = sourceRect.Height();
  // Clip against the source, then against this board, moving the other side along.
  if (sx < 0) {
    w += sx;
    dx -= sx;
    sx = 0;
  }
  w = std::min(w, source.width_ - sx);
  if (sy < 0) {
    h += sy;
    dy -= sy;
    sy = 0;
  }
  h = std::min(h, source.height_ - sy);
  if (dx < 0) {
    w += dx;
    sx -= dx;
    dx = 0;
  }
  w = std::min(w, width_ - dx);
  if (dy < 0) {
    h += dy;
    sy -= dy;
    dy = 0;
  }
  h = std::min(h, height_ - dy);
  if (w <= 0 || h <= 0) return;
  for (int row = 0; row < h; ++row) {
    const uint16_t* from = source.ScanLine(sy + row) + sx;
    uint16_t* to = ScanLine(dy + row) + dx;
    if (&source == this)
      std::memmove(to, from, static_cast<size_t>(w) * 2);
    else
      std::memcpy(to, from, static_cast<size_t>(w) * 2);
  }
}

void TOrvaneBoard::StretchCopyFrom(const TRect& destRect, const TOrvaneBoard& source,
                                   const TRect& sourceRect) {
  int dw = destRect.Width(), dh = destRect.Height();
  int sw = sourceRect.Width(), sh = sourceRect.Height();
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || &source == this) return;
  int x0 = std::max(destRect.Left, 0), x1 = std::min(destRect.Right, width_);
  int y0 = std::max(destRect.Top, 0), y1 = std::min(destRect.Bottom, height_);
  if (x0 >= x1 || y0 >= y1) return;
  std::vector<int> columns(static_cast<size_t>(x1 - x0));
  for (int x = x0; x < x1; ++x)
    columns[x - x0] =
        sourceRect.Left + static_cast<int>(static_cast<int64_t>(x - destRect.Left) * sw / dw);
  for (int y = y0; y < y1; ++y) {
    int sy = sourceRect.Top + static_cast<int>(static_cast<int64_t>(y - destRect.Top) * sh / dh);
    if (sy < 0 || sy >= source.height_) continue;
    const uint16_t* from = source.ScanLine(sy);
    uint16_t* to = ScanLine(y);
    for (int x = x0; x < x1; ++x) {
      int sx = columns[x - x0];
      if (sx >= 0 && sx < source.width_) to[x] = from[sx];
    }
  }
}

// ---- Drawing sheets ----

namespace {

// Quarter-wave symmetric tables: the quarter turns come out exactly 0 and ±1, so axis-aligned
// rotations do not lose an edge row to rounding.
struct TrigTables {
  std::array<double, 256> sin{}, cos{};
  TrigTables() {
    const double pi = std::acos(-1.0);
    for (int a = 0; a <= 64; ++a) {
      double s = a == 0 ? 0.0 : a == 64 ? 1.0 : std::sin(a * pi / 128);
      sin[a] = s;
      sin[128 - a] = s;
      sin[(128 + a) & 255] = -s;
      sin[(256 - a) & 255] = -s;
    }
    for (int a = 0; a < 256; ++a)
      cos[a] = sin[(a + 64) & 255];
  }
};

const TrigTables& Trig() {
  static const TrigTables tables;
  return tables;
}

int Mod256(int64_t a) {
  return static_cast<int>(((a % 256) + 256) % 256);
}

// Truncation toward zero of a real that may be far outside the int range (absurd zooms).
int64_t Trunc64(double x) {
  if (!(x == x)) return 0;
  return static_cast<int64_t>(std::clamp(x, -1e15, 1e15));
}

int64_t Round64(double x) {
  if (!(x == x)) return 0;
  return static_cast<int64_t>(std::nearbyint(std::clamp(x, -1e15, 1e15)));
}

// How a draw writes its source indices onto the board: the four variants of transparent/solid
// and opaque/blended, chosen once per draw, with the palette and the blend weights. Every draw
// writes whole rows through DrawRow with them.
template <bool Transparent, bool Blended>
struct Plot {
  static constexpr bool kTransparent = Transparent, kBlend = Blended;
  const uint16_t* palette;
  int w, v;
};

// Calls body with the Plot matching the sheet's transparency and opacity; nothing for opacity 0.
template <class Body>
void WithPlot(const TOrvaneSheet& sheet, Body&& body) {
  // Opacity comes from game data; out of range it would spill into neighbouring colour fields.
  const int opacity = std::clamp(sheet.Opacity, 0, 255);
  if (opacity == 0) return;
  const int w = opacity + 1, v = 257 - w;
  const uint16_t* p = sheet.Palette16.data();
  if (opacity >= 255) {
    if (sheet.Transparent)
      body(Plot<true, false>{p, w, v});
    else
      body(Plot<false, false>{p, w, v});
  } else {
    if (sheet.Transparent)
      body(Plot<true, true>{p, w, v});
    else
      body(Plot<false, true>{p, w, v});
  }
}

TRect Intersect(const TRect& a, const TRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}

}  // namespace

double TOrvaneBoard::SinTable(int index) {
  return Trig().sin[Mod256(index)];
}

double TOrvaneBoard::CosTable(int index) {
  return Trig().cos[Mod256(index)];
}

void TOrvaneBoard::PrepareSheet(TOrvaneSheet& sheet) const {
  if (sheet.Brightness != Brightness) {
    sheet.Brightness = Brightness;
    sheet.UpdatePalette();
  }
}

namespace {

// Writes looked-up colours onto a board row: the blend and the transparency select are plain
// element-wise work that the compiler vectorises without changing a bit of the result.
// indices gives each colour's source index, read only to skip index 0 of a transparent sheet.
template <bool kTransparent, bool kBlend>
void PutRow(uint16_t* to, const uint16_t* colors, const uint8_t* indices, int n, int w, int v) {
  const uint16_t w16 = static_cast<uint16_t>(w), v16 = static_cast<uint16_t>(v);
  for (int i = 0; i < n; ++i) {
    const uint16_t s = colors[i], d = to[i];
    uint16_t out = s;
    if constexpr (kBlend) {
      // Every product sum stays below 257 × 63, so 16-bit lanes hold it exactly.
      const uint16_t r = static_cast<uint16_t>(w16 * (s >> 11) + v16 * (d >> 11)) >> 8;
      const uint16_t g = static_cast<uint16_t>(w16 * ((s >> 5) & 63) + v16 * ((d >> 5) & 63)) >> 8;
      const uint16_t b = static_cast<uint16_t>(w16 * (s & 31) + v16 * (d & 31)) >> 8;
      out = static_cast<uint16_t>((r << 11) | (g << 5) | b);
    }
    if constexpr (kTransparent) out = indices[i] != 0 ? out : d;
    to[i] = out;
  }
}

// One row of a 1:1 draw. The palette look-up goes first into a small buffer, then PutRow.
template <bool kTransparent, bool kBlend>
void DrawRow(uint16_t* to, const uint8_t* from, int n, const uint16_t* palette, int w, int v) {
  // Short unblended rows (map tiles and their quarters are 16 and 8 pixels wide) go straight
  // from the palette to the board: the buffered form below only pays off on long rows.
  if constexpr (!kBlend) {
    if (n <= 16) {
      for (int i = 0; i < n; ++i) {
        const uint8_t index = from[i];
        // A select, not a branch: which pixels are transparent follows no pattern.
        to[i] = !kTransparent || index != 0 ? palette[index] : to[i];
      }
      return;
    }
  }
  constexpr int kChunk = 256;
  uint16_t source[kChunk];
  for (int start = 0; start < n; start += kChunk) {
    const int count = std::min(kChunk, n - start);
    const uint8_t* f = from + start;
    for (int i = 0; i < count; ++i)
      source[i] = palette[f[i]];
    PutRow<kTransparent, kBlend>(to + start, source, f, count, w, v);
  }
}

// Narrows [first, last] to the steps k at which a + k × d lies in lo .. hi − 1 (an empty range
// when first > last).
void ColumnsInside(int64_t a, int64_t d, int64_t lo, int64_t hi, int64_t& first, int64_t& last) {
  auto ceilDiv = [](int64_t n, int64_t m) { return -FloorDiv(-n, m); };
  if (d == 0) {
    if (a < lo || a >= hi) last = first - 1;
  } else if (d > 0) {
    first = std::max(first, ceilDiv(lo - a, d));
    last = std::min(last, FloorDiv(hi - 1 - a, d));
  } else {
    first = std::max(first, ceilDiv(a - (hi - 1), -d));
    last = std::min(last, FloorDiv(a - lo, -d));
  }
}

}  // namespace

void TOrvaneBoard::Draw(int x, int y, TOrvaneSheet& sheet, const TRect& sourceRect) {
  PrepareSheet(sheet);
  int sx = sourceRect.Left, sy = sourceRect.Top, w = sourceRect.Width(), h = sourceRect.Height();
  if (!ClipCopy(sx, sy, x, y, w, h, sheet.Width(), sheet.Height(), width_, height_)) return;
  WithPlot(sheet, [&](auto plot) {
    using P = decltype(plot);
    for (int row = 0; row < h; ++row) {
      const uint8_t* from = sheet.ScanLine(sy + row) + sx;
      uint16_t* to = ScanLine(y + row) + x;
      DrawRow<P::kTransparent, P::kBlend>(to, from, w, plot.palette, plot.w, plot.v);
    }
  });
}

void TOrvaneBoard::StretchDraw(const TRect& destRect, TOrvaneSheet& sheet,
                               const TRect& sourceRect) {
  if (destRect.Width() == sourceRect.Width() && destRect.Height() == sourceRect.Height()) {
    Draw(destRect.Left, destRect.Top, sheet, sourceRect);
    return;
  }
  StretchDraw64(destRect.Left, destRect.Top, destRect.Right, destRect.Bottom, sheet, sourceRect);
}

namespace {

// Moves floor(k × s / d) on to k + 1 kept as a quotient and a remainder (0 <= rest < d), so a
// stretch needs no wide division per row or column. whole and part are s / d and s % d.
void Advance(int64_t& quotient, int64_t& rest, int64_t whole, int64_t part, int64_t d) {
  quotient += whole;
  // rest + part >= d, written so that the sum cannot overflow.
  if (rest >= d - part) {
    rest -= d - part;
    ++quotient;
  } else {
    rest += part;
  }
}

}  // namespace

void TOrvaneBoard::StretchDraw64(int64_t left, int64_t top, int64_t right, int64_t bottom,
                                 TOrvaneSheet& sheet, const TRect& sourceRect) {
  PrepareSheet(sheet);
  const int64_t dw = right - left, dh = bottom - top;
  const int64_t sw = sourceRect.Width(), sh = sourceRect.Height();
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  // Only source pixels inside both the source rectangle and the sheet are drawn.
  const TRect valid = Intersect(sourceRect, sheet.BoundsRect());
  const int x0 = static_cast<int>(std::max<int64_t>(left, 0));
  const int x1 = static_cast<int>(std::min<int64_t>(right, width_));
  const int y0 = static_cast<int>(std::max<int64_t>(top, 0));
  const int y1 = static_cast<int>(std::min<int64_t>(bottom, height_));
  if (x0 >= x1 || y0 >= y1 || valid.IsEmpty()) return;
  // The column map, computed once; -1 marks a column whose source lies off the sheet.
  std::vector<int> columns(static_cast<size_t>(x1 - x0));
  {
    int64_t step = static_cast<int64_t>(__int128{x0 - left} * sw / dw);
    int64_t rest = static_cast<int64_t>(__int128{x0 - left} * sw % dw);
    for (int x = x0; x < x1; ++x) {
      const int64_t sx = sourceRect.Left + step;
      columns[x - x0] = sx >= valid.Left && sx < valid.Right ? static_cast<int>(sx) : -1;
      Advance(step, rest, sw / dw, sw % dw, dw);
    }
  }
  // The map is monotonic, so the columns on the sheet form one run; each row's indices are
  // gathered along it and drawn as a 1:1 row.
  const auto first = std::find_if(columns.begin(), columns.end(), [](int c) { return c >= 0; });
  const auto last = std::find_if(first, columns.end(), [](int c) { return c < 0; });
  if (first == last) return;
  const int runStart = x0 + static_cast<int>(first - columns.begin());
  const size_t n = static_cast<size_t>(last - first);
  std::vector<uint8_t> row(n);
  std::vector<uint16_t> colors(n);
  int64_t gathered = -1;
  int64_t rowStep = static_cast<int64_t>(__int128{y0 - top} * sh / dh);
  int64_t rowRest = static_cast<int64_t>(__int128{y0 - top} * sh % dh);
  const int64_t stepWhole = sh / dh, stepRest = sh % dh;
  WithPlot(sheet, [&](auto plot) {
    using P = decltype(plot);
    for (int y = y0; y < y1; ++y) {
      const int64_t sy = sourceRect.Top + rowStep;
      Advance(rowStep, rowRest, stepWhole, stepRest, dh);
      if (sy < valid.Top || sy >= valid.Bottom) continue;
      // An enlarged row repeats the previous source row: its indices and colours are
      // gathered already.
      if (sy != gathered) {
        const uint8_t* from = sheet.ScanLine(static_cast<int>(sy));
        const int* __restrict column = &*first;
        uint8_t* __restrict indices = row.data();
        uint16_t* __restrict looked = colors.data();
        for (size_t i = 0; i < n; ++i) {
          const uint8_t index = from[column[i]];
          indices[i] = index;
          looked[i] = plot.palette[index];
        }
        gathered = sy;
      }
      PutRow<P::kTransparent, P::kBlend>(ScanLine(y) + runStart, colors.data(), row.data(),
                                         static_cast<int>(n), plot.w, plot.v);
    }
  });
}

void TOrvaneBoard::ZoomDraw(int x, int y, TOrvaneSheet& sheet, const TRect& sourceRect,
                            int halfWidth, int halfHeight, double zoom) {
  if (!(zoom > 0)) return;
  if (zoom == 1.0) {
    Draw(x - halfWidth, y - halfHeight, sheet, sourceRect);
    return;
  }
  StretchDraw64(Round64(x - zoom * halfWidth), Round64(y - zoom * halfHeight),
                Round64(x + zoom * halfWidth), Round64(y + zoom * halfHeight), sheet, sourceRect);
}

void TOrvaneBoard::RotateDraw(int x, int y, TOrvaneSheet& sheet, const TRect& sourceRect,
                              int halfWidth, int halfHeight, int angle, double zoom) {
  PrepareSheet(sheet);
  if (!(zoom > 0) || !std::isfinite(zoom)) return;
  const TRect valid = Intersect(sourceRect, sheet.BoundsRect());
  if (valid.IsEmpty()) return;
  const double sn = SinTable(angle), cs = CosTable(angle);
  const double w = sourceRect.Width(), h = sourceRect.Height();
  const double hw = halfWidth, hh = halfHeight;
  // Corners of the turned, scaled rectangle; their bounding box is the area scanned.
  const double tlx = x - zoom * (hw * cs - hh * sn), tly = y - zoom * (hw * sn + hh * cs);
  const double trx = tlx + zoom * w * cs, try_ = tly + zoom * w * sn;
  const double blx = tlx - zoom * h * sn, bly = tly + zoom * h * cs;
  const double brx = blx + zoom * w * cs, bry = bly + zoom * w * sn;
  const int64_t cx[4] = {Trunc64(tlx), Trunc64(trx), Trunc64(blx), Trunc64(brx)};
  const int64_t cy[4] = {Trunc64(tly), Trunc64(try_), Trunc64(bly), Trunc64(bry)};
  const int left = static_cast<int>(std::max<int64_t>(*std::min_element(cx, cx + 4), 0));
  const int right = static_cast<int>(std::min<int64_t>(*std::max_element(cx, cx + 4), width_));
  const int top = static_cast<int>(std::max<int64_t>(*std::min_element(cy, cy + 4), 0));
  const int bottom = static_cast<int>(std::min<int64_t>(*std::max_element(cy, cy + 4), height_));
  if (left >= right || top >= bottom) return;
  // The source is walked in 16.16 fixed point. Positions are taken at pixel centres: sampling at
  // the pixel's top-left corner would shift half and quarter turns by one pixel and cut an edge.
  const int64_t du = Trunc64(cs * 65536 / zoom), dv = Trunc64(-sn * 65536 / zoom);
  const double ox = sourceRect.Left + hw, oy = sourceRect.Top + hh;
  const int64_t uLo = int64_t{valid.Left} << 16, uHi = int64_t{valid.Right} << 16;
  const int64_t vLo = int64_t{valid.Top} << 16, vHi = int64_t{valid.Bottom} << 16;
  WithPlot(sheet, [&](auto plot) {
    using P = decltype(plot);
    constexpr int kChunk = 256;
    uint8_t indices[kChunk];
    for (int row = top; row < bottom; ++row) {
      const double ddx = left + 0.5 - x, ddy = row + 0.5 - y;
      const int64_t u = Trunc64(((ddx * cs + ddy * sn) / zoom + ox) * 65536);
      const int64_t v = Trunc64(((-ddx * sn + ddy * cs) / zoom + oy) * 65536);
      // The columns whose source point falls inside the source form one run: find its ends,
      // then read the run without a test per pixel and write it as a 1:1 row is written.
      int64_t first = 0, last = right - left - 1;
      ColumnsInside(u, du, uLo, uHi, first, last);
      ColumnsInside(v, dv, vLo, vHi, first, last);
      if (first > last) continue;
      // Both ends lie inside the source, so these products stay as small as the positions.
      int64_t su = u + first * du, sv = v + first * dv;
      uint16_t* to = ScanLine(row) + left;
      for (int64_t k = first; k <= last;) {
        const int count = static_cast<int>(std::min<int64_t>(kChunk, last - k + 1));
        for (int i = 0; i < count; ++i, su += du, sv += dv)
          indices[i] = sheet.ScanLine(static_cast<int>(sv >> 16))[su >> 16];
        DrawRow<P::kTransparent, P::kBlend>(to + k, indices, count, plot.palette, plot.w, plot.v);
        k += count;
      }
    }
  });
}

void TOrvaneBoard::WaveDraw(int x, int y, TOrvaneSheet& sheet, const TRect& sourceRect,
                            int halfWidth, int halfHeight, int amplitude, int period, int phase,
                            double zoom) {
  PrepareSheet(sheet);
  if (!(zoom > 0) || !std::isfinite(zoom) || period <= 0) return;
  const TRect src = Intersect(sourceRect, sheet.BoundsRect());
  if (src.IsEmpty()) return;
  // The rectangle's edges, not its offsets and sizes, are held within ±2^36, so a huge zoom still
  // covers the board around its centre and the proportional maps cannot overflow (the sheet is at
  // most 2^24 pixels wide or high). A shift at its own limit of 2^38 moves a whole row off.
  static constexpr int64_t kLimit = int64_t{1} << 36;
  static constexpr int64_t kShiftLimit = int64_t{1} << 38;
  auto edge = [](double v) { return std::clamp(Trunc64(v), -kLimit, kLimit); };
  const int64_t sw = src.Width(), sh = src.Height();
  const double destLeft = x - std::trunc(halfWidth * zoom);
  const double destTop = y - std::trunc(halfHeight * zoom);
  const int64_t dl = edge(destLeft), dt = edge(destTop);
  const int64_t dw = edge(destLeft + std::trunc(zoom * sw)) - dl;
  const int64_t dh = edge(destTop + std::trunc(zoom * sh)) - dt;
  if (dw <= 0 || dh <= 0) return;
  // Rows clipped against the board; the source rows they show follow proportionally.
  const int64_t ys = std::max<int64_t>(dt, 0), ye = std::min<int64_t>(dt + dh, height_);
  if (ys >= ye) return;
  const int64_t firstSource = (ys - dt) * sh / dh;
  const int64_t endSource = ((ye - dt) * sh + dh - 1) / dh;  // rounded up: partly shown rows count
  const int64_t visibleDest = ye - ys;
  const int64_t visibleSource = std::max<int64_t>(endSource - firstSource, 1);
  const int64_t lastSource = std::max(endSource - 1, firstSource);
  WithPlot(sheet, [&](auto plot) {
    using P = decltype(plot);
    constexpr int kChunk = 256;
    uint8_t indices[kChunk];
    const int64_t whole = sw / dw, part = sw % dw;
    for (int64_t q = 0; q < visibleDest; ++q) {
      const int64_t row = std::min((ys + q - dt) * sh / dh, lastSource);
      const int index = Mod256(phase + visibleSource * q * 256 / visibleDest / period);
      const int64_t shift =
          std::clamp(Trunc64(zoom * amplitude * SinTable(index)), -kShiftLimit, kShiftLimit);
      const int64_t left = dl + shift;
      // Only the columns that land on the board are visited.
      const int64_t i0 = std::max<int64_t>(0, -left);
      const int64_t i1 = std::min<int64_t>(dw, width_ - left);
      const uint8_t* from = sheet.ScanLine(static_cast<int>(src.Top + row)) + src.Left;
      uint16_t* to = ScanLine(static_cast<int>(ys + q));
      if (i0 >= i1) continue;
      // Source column floor(sw × i / dw), stepped on without a division per pixel; i < dw keeps
      // it below sw.
      int64_t column = sw * i0 / dw, rest = sw * i0 % dw;
      for (int64_t i = i0; i < i1;) {
        const int count = static_cast<int>(std::min<int64_t>(kChunk, i1 - i));
        for (int k = 0; k < count; ++k) {
          indices[k] = from[column];
          Advance(column, rest, whole, part, dw);
        }
        DrawRow<P::kTransparent, P::kBlend>(to + (left + i), indices, count, plot.palette, plot.w,
                                            plot.v);
        i += count;
      }
    }
  });
}

}  // namespace velkor
