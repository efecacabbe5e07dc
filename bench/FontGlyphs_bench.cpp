// Glyph masks per code page: the first look-up of a character (the font asked and the glyph
// rasterised) and a look-up from the cache, as the text drawer makes each frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/FontGlyphs.h"

namespace {

using velkor::platform::GlyphMask;

// Characters of the code page that have a glyph, in code order: the single bytes of a
// single-byte page, else the double-byte ones from the first of its main set (Japanese and
// Chinese characters, Korean syllables of the bitmap face); for 949 with outlineOnly, the
// syllables only the extended code page has, which come from the outline face.
std::vector<std::string> Characters(int codePage, bool outlineOnly, size_t most) {
  std::vector<std::string> list;
  const bool doubleByte = velkor::platform::IsLeadByte(0x81, codePage);
  const int first = !doubleByte       ? 0x20
                    : outlineOnly     ? 0x8141
                    : codePage == 932 ? 0x889F
                    : codePage == 950 ? 0xA440
                                      : 0xB0A1;
  for (int code = first; code <= (doubleByte ? 0xFEFE : 0xFF); ++code) {
    std::string bytes =
        doubleByte ? std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)}
                   : std::string(1, static_cast<char>(code));
    if (doubleByte && !velkor::platform::IsLeadByte(code >> 8, codePage)) continue;
    const bool extended = (code & 0xFF) < 0xA1 || (code >> 8) < 0xA1;
    if (codePage == 949 && doubleByte && extended != outlineOnly) continue;
    if (!GlyphMask(bytes, codePage, false).Found) continue;
    list.push_back(bytes);
    if (list.size() == most) break;
  }
  return list;
}

void FirstLookUp(benchmark::State& state, bool outlineOnly) {
  const int codePage = static_cast<int>(state.range(0));
  const std::vector<std::string> list = Characters(codePage, outlineOnly, 2000);
  size_t next = list.size();
  for (auto _ : state) {
    if (next == list.size()) {
      // A fresh cache, with the faces already open: opening a file is not the glyph's cost.
      state.PauseTiming();
      velkor::platform::SetFontFolder("");
      GlyphMask(list[0], codePage, false);
      next = 1;
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(GlyphMask(list[next++], codePage, false));
  }
  state.SetLabel(std::to_string(list.size()) + " characters");
}

void BM_GlyphFirstLookUp(benchmark::State& state) {
  FirstLookUp(state, false);
}
BENCHMARK(BM_GlyphFirstLookUp)->Arg(1252)->Arg(932)->Arg(936)->Arg(949)->Arg(950);

void BM_GlyphFirstLookUpKoreanOutline(benchmark::State& state) {
  FirstLookUp(state, true);
}
BENCHMARK(BM_GlyphFirstLookUpKoreanOutline)->Arg(949);

void BM_GlyphCachedLookUp(benchmark::State& state) {
  const int codePage = static_cast<int>(state.range(0));
  const std::vector<std::string> line = Characters(codePage, false, 40);
  for (const std::string& c : line)
    GlyphMask(c, codePage, false);
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(GlyphMask(line[next], codePage, false));
    next = next + 1 == line.size() ? 0 : next + 1;
  }
}
BENCHMARK(BM_GlyphCachedLookUp)->Arg(1252)->Arg(932)->Arg(936)->Arg(949)->Arg(950);

}  // namespace
