// The rows that every sheet draw on a board ends in: a row of colours looked up in a sheet's
// RGB565 table is blended by opacity and has its transparent pixels left out. One element-wise
// loop does it for all; the long rows of scaled draws go through a few kernels built from it.
#pragma once

#include <cstdint>

namespace velkor {

// Blending a colour s over d with weights w = opacity + 1 and v = 257 − w gives each field
// (w × s + v × d) >> 8. The transparent pixels of a row are known by their source index 0
// ("Shown": indices given) or by a key colour that only index 0 looks up to ("Keyed", see
// TKeyedPalette). The kernels take the long rows of the scaled draws.
void BlendRow(uint16_t* to, const uint16_t* colors, int n, int w, int v);
void CopyKeyedRow(uint16_t* to, const uint16_t* colors, int n, uint16_t key);
void BlendKeyedRow(uint16_t* to, const uint16_t* colors, int n, int w, int v, uint16_t key);

enum class TRowSkip { None, Shown, Keyed };

// The element-wise work of every row: a plain loop that the compiler vectorises without changing
// a bit of the result. indices is read only by a Shown row, key only by a Keyed one. Short rows,
// and the 1:1 rows, are cheaper written through it in place than through a kernel.
template <bool kBlend, TRowSkip kSkip>
[[gnu::always_inline]] inline void PutSpan(uint16_t* __restrict to,
                                           const uint16_t* __restrict colors,
                                           const uint8_t* __restrict indices, int n, uint16_t w,
                                           uint16_t v, uint16_t key) {
  for (int i = 0; i < n; ++i) {
    const uint16_t s = colors[i], d = to[i];
    uint16_t out = s;
    if constexpr (kBlend) {
      // Every product sum stays below 257 × 63, so 16-bit lanes hold it exactly.
      const uint16_t r = static_cast<uint16_t>(w * (s >> 11) + v * (d >> 11)) >> 8;
      const uint16_t g = static_cast<uint16_t>(w * ((s >> 5) & 63) + v * ((d >> 5) & 63)) >> 8;
      const uint16_t b = static_cast<uint16_t>(w * (s & 31) + v * (d & 31)) >> 8;
      out = static_cast<uint16_t>((r << 11) | (g << 5) | b);
    }
    if constexpr (kSkip == TRowSkip::Shown) out = indices[i] != 0 ? out : d;
    if constexpr (kSkip == TRowSkip::Keyed) out = s != key ? out : d;
    to[i] = out;
  }
}

// colors[i] = palette[from[column[i]]] for i < n: a row of a scaled or rotated draw.
void GatherRow(const uint8_t* from, const int* column, int n, const uint16_t* palette,
               uint16_t* colors);

// offsets[i] = ((v + i × dv) >> 16) × stride + ((u + i × du) >> 16) for i < n: the sheet
// offsets along a row of a rotated draw, whose source positions are in 16.16 fixed point. Every
// position on the way must lie in 0 .. 2^31 − 1.
void RotatedOffsets(int32_t u, int32_t v, int32_t du, int32_t dv, int32_t stride, int n,
                    int* offsets);

// The colour table of a scaled draw. For a transparent sheet index 0 looks up to a key colour
// that no other index shows, so that the draw's rows carry colours alone (one store a pixel
// instead of two) and their transparent pixels are those of the key.
class TKeyedPalette {
 public:
  TKeyedPalette(const uint16_t* palette, bool transparent);
  TKeyedPalette(const TKeyedPalette&) = delete;
  TKeyedPalette& operator=(const TKeyedPalette&) = delete;

  const uint16_t* Colors() const { return colors_; }
  uint16_t Key() const { return key_; }

 private:
  uint16_t table_[256];
  const uint16_t* colors_;
  uint16_t key_ = 0;
};

}  // namespace velkor
