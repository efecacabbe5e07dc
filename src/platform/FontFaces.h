// The font files glyph masks come from, opened with FreeType on first use and rasterised into
// 12×12 masks; private to the platform layer (FontGlyphs.cpp chooses which file to ask).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/FontGlyphs.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace velkor::platform {

// Every font file the glyphs may come from.
enum class TFontFile : uint8_t {
  Fixed6x12,         // Unicode, 6 wide: the single-byte column of most code pages
  ShinonomeLatin,    // Latin-1, 6 wide: ASCII of code page 932
  ShinonomeRoman,    // JIS X 0201 by its own bytes, 6 wide: the yen sign and half-width kana
  ShinonomeGothic,   // JIS X 0208 by its raw row and column code
  ShinonomeMincho,   // the same in Mincho
  Efont12,           // Unicode: circled digits, Roman numerals, vendor kanji
  WenQuanYi9pt,      // Unicode: Chinese
  BaekmukGulim,      // KS X 1001 by its raw code (each byte − 0x80)
  BaekmukBatang,     // the same in Mincho
  BaekmukGulimTtf,   // Unicode outlines: the syllables only the extended Korean code page has
  BaekmukBatangTtf,  // the same in Mincho
};
inline constexpr int kFontFileCount = 11;

struct TFontFileInfo {
  const char* Path;     // under the system font folder
  const char* Package;  // the Debian package that installs it
};
const TFontFileInfo& FontFileInfo(TFontFile file);

// The open faces. A file is looked for first by its base name in the user's font folder, then
// under the system font folder; one found in neither (or unreadable in both) counts as empty and
// is named once on standard error with its package.
class TFontFaces {
 public:
  TFontFaces();
  ~TFontFaces();
  TFontFaces(const TFontFaces&) = delete;
  TFontFaces& operator=(const TFontFaces&) = delete;

  // Closes every face and forgets which files were reported missing.
  void SetFolders(const std::string& userFolder, const std::string& systemFolder);

  // The glyph of code (in the file's own encoding) painted into mask with its baseline on row 10,
  // keeping columns 0..columns−1; false when the file has no such glyph.
  bool Render(TFontFile file, uint32_t code, int columns, TGlyphMask& mask);
  // The path a face was opened from, empty when the file is missing.
  std::string PathOf(TFontFile file);

 private:
  struct TFace;
  TFace* Open(TFontFile file);
  // A face with its 12-pixel size chosen, or null; a compressed file is inflated into bytes,
  // which must outlive the face.
  FT_FaceRec_* OpenFace(const std::string& path, std::vector<unsigned char>& bytes);
  void CloseAll();

  FT_LibraryRec_* library_ = nullptr;
  std::string userFolder_, systemFolder_;
  std::array<std::unique_ptr<TFace>, kFontFileCount> faces_;
};

}  // namespace velkor::platform
