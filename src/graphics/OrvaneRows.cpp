#include "graphics/OrvaneRows.h"

#include <algorithm>
#include <cstring>

// On x86-64 each kernel is built twice, for processors with 256-bit integer vectors and for any
// other, and the loader picks one for the machine. The code is the same portable loop: only its
// vector width differs, never a pixel.
#if defined(__x86_64__) && defined(__GNUC__)
#define VELKOR_ROW_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define VELKOR_ROW_KERNEL
#endif

namespace velkor {

namespace {

constexpr int kBlock = 16;

// Whether a block of a keyed row shows nothing.
[[gnu::always_inline]] inline bool BlockIsClear(const uint16_t* colors, uint16_t key) {
  // Inside an image most blocks show their ends: those need no full look.
  if (colors[0] != key || colors[kBlock - 1] != key) return false;
  // Four colours to a 64-bit word.
  static_assert(kBlock == 16);
  uint64_t words[4];
  std::memcpy(words, colors, sizeof words);
  const uint64_t keys = key * uint64_t{0x0001000100010001};
  return ((words[0] ^ keys) | (words[1] ^ keys) | (words[2] ^ keys) | (words[3] ^ keys)) == 0;
}

// A keyed row goes in blocks, and a block that shows nothing (the empty corners of a cell, the
// cleared half of a split picture) is passed over. A blended row writes each other block on its
// own; an unblended one writes each run of them, with the row's tail, as one span: the compiler
// unrolls a lone block of the short copy loop into scalar code before it could vectorise it.
template <bool kBlend>
[[gnu::always_inline]] inline void PutKeyedRow(uint16_t* to, const uint16_t* colors, int n, int w,
                                               int v, uint16_t key) {
  const uint16_t w16 = static_cast<uint16_t>(w), v16 = static_cast<uint16_t>(v);
  int i = 0;
  if constexpr (kBlend) {
    for (; i + kBlock <= n; i += kBlock)
      if (!BlockIsClear(colors + i, key))
        PutSpan<true, TRowSkip::Keyed>(to + i, colors + i, nullptr, kBlock, w16, v16, key);
    PutSpan<true, TRowSkip::Keyed>(to + i, colors + i, nullptr, n - i, w16, v16, key);
  } else {
    while (i < n) {
      if (n - i >= kBlock && BlockIsClear(colors + i, key)) {
        i += kBlock;
        continue;
      }
      int end = std::min(i + kBlock, n);
      while (n - end >= kBlock && !BlockIsClear(colors + end, key))
        end += kBlock;
      if (n - end < kBlock) end = n;
      PutSpan<false, TRowSkip::Keyed>(to + i, colors + i, nullptr, end - i, 0, 0, key);
      i = end;
    }
  }
}

}  // namespace

VELKOR_ROW_KERNEL void BlendRow(uint16_t* to, const uint16_t* colors, int n, int w, int v) {
  PutSpan<true, TRowSkip::None>(to, colors, nullptr, n, static_cast<uint16_t>(w),
                                static_cast<uint16_t>(v), 0);
}

VELKOR_ROW_KERNEL void CopyKeyedRow(uint16_t* to, const uint16_t* colors, int n, uint16_t key) {
  PutKeyedRow<false>(to, colors, n, 0, 0, key);
}

VELKOR_ROW_KERNEL void BlendKeyedRow(uint16_t* to, const uint16_t* colors, int n, int w, int v,
                                     uint16_t key) {
  PutKeyedRow<true>(to, colors, n, w, v, key);
}

void GatherRow(const uint8_t* __restrict from, const int* __restrict column, int n,
               const uint16_t* __restrict palette, uint16_t* __restrict colors) {
  // Four at a time: the loop's own counting would otherwise cost as much as the look-ups.
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const uint16_t a = palette[from[column[i]]], b = palette[from[column[i + 1]]];
    const uint16_t c = palette[from[column[i + 2]]], d = palette[from[column[i + 3]]];
    colors[i] = a;
    colors[i + 1] = b;
    colors[i + 2] = c;
    colors[i + 3] = d;
  }
  for (; i < n; ++i)
    colors[i] = palette[from[column[i]]];
}

VELKOR_ROW_KERNEL void RotatedOffsets(int32_t u, int32_t v, int32_t du, int32_t dv, int32_t stride,
                                      int n, int* offsets) {
  for (int i = 0; i < n; ++i)
    offsets[i] = ((v + i * dv) >> 16) * stride + ((u + i * du) >> 16);
}

TKeyedPalette::TKeyedPalette(const uint16_t* palette, bool transparent) : colors_(palette) {
  if (!transparent) return;
  // The 255 other colours miss at least one of the 256 high bytes; the key takes the first.
  uint64_t seen[4] = {};
  for (int i = 1; i < 256; ++i) {
    const unsigned high = palette[i] >> 8;
    seen[high >> 6] |= uint64_t{1} << (high & 63);
    table_[i] = palette[i];
  }
  unsigned high = 0;
  while ((seen[high >> 6] >> (high & 63)) & 1)
    ++high;
  key_ = static_cast<uint16_t>(high << 8);
  table_[0] = key_;
  colors_ = table_;
}

}  // namespace velkor
