/*
 * Turns character codes into 12-row one-bit masks by way of FreeType. Render and PathOf both go
 * through Open, which looks for a file on first use and keeps the outcome, good or bad, in faces_
 * until CloseAll empties it. OpenFace does the FreeType side: it inflates gzip files into memory,
 * then picks the 12-pixel size and a charmap. All faces hang on one library handle, created when
 * first needed and released after them.
 */
#include "platform/FontFaces.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace velkor::platform {

namespace {

// FontFileInfo indexes this table by enum value, so the rows must keep the order of TFontFile:
// WenQuanYi9pt is 6 and finds the seventh row.
constexpr std::array<TFontFileInfo, kFontFileCount> kFiles = {{
    {"X11/misc/6x12.pcf.gz", "xfonts-base"},
    {"X11/misc/shnm6x12a.pcf.gz", "xfonts-shinonome"},
    {"X11/misc/shnm6x12r.pcf.gz", "xfonts-shinonome"},
    {"X11/misc/shnmk12.pcf.gz", "xfonts-shinonome"},
    {"X11/misc/shnmk12min.pcf.gz", "xfonts-shinonome"},
    {"X11/misc/f12.pcf.gz", "xfonts-efont-unicode"},
    {"X11/misc/wenquanyi_9pt.pcf", "xfonts-wqy"},
    {"X11/75dpi/gulim12.pcf.gz", "xfonts-baekmuk"},
    {"X11/75dpi/batang12.pcf.gz", "xfonts-baekmuk"},
    {"truetype/baekmuk/gulim.ttf", "fonts-baekmuk"},
    {"truetype/baekmuk/batang.ttf", "fonts-baekmuk"},
}};

constexpr int kBoard = 12;
constexpr int kBaselineRow = 10;
constexpr int kPixelHeight = 12;

bool IsFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// A compressed font file inflated whole, or false when it is no gzip file or does not inflate.
// FreeType reads a compressed file through a stream that inflates again from the start on
// every backward seek, which makes a first glyph about ten times slower.
bool Inflate(const std::string& path, std::vector<unsigned char>& out) {
  std::ifstream in(path, std::ios::binary);
  char magic[2] = {};
  if (!in.read(magic, 2) || magic[0] != '\x1F' || magic[1] != '\x8B') return false;
  in.seekg(0);
  std::vector<unsigned char> packed((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
  constexpr size_t kMost = 16 << 20;  // the largest installed font inflates to under 2 MB
  z_stream z{};
  // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own
  // format.
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return false;
  z.next_in = packed.data();
  z.avail_in = static_cast<uInt>(packed.size());
  out.assign(std::min(packed.size() * 4, kMost), 0);
  int status = Z_OK;
  while (status == Z_OK) {
    if (z.total_out == out.size()) {
      // Output that would outgrow the cap leaves status at Z_OK, so the function returns false.
      if (out.size() == kMost) break;
      out.resize(std::min(out.size() * 2, kMost));
    }
    // Set afresh each round, because resize may have moved the buffer.
    z.next_out = out.data() + z.total_out;
    z.avail_out = static_cast<uInt>(out.size() - z.total_out);
    status = inflate(&z, Z_NO_FLUSH);
  }
  out.resize(z.total_out);
  inflateEnd(&z);
  return status == Z_STREAM_END;
}

}  // namespace

const TFontFileInfo& FontFileInfo(TFontFile file) {
  return kFiles[static_cast<size_t>(file)];
}

struct TFontFaces::TFace {
  bool Tried = false;
  FT_Face Face = nullptr;  // null: the file counts as empty
  std::string Path;
  std::vector<unsigned char> Bytes;  // an inflated file the face reads from
};

// Defined here, where TFace is complete, because the unique_ptr members need its full type to
// delete it.
TFontFaces::TFontFaces() = default;

TFontFaces::~TFontFaces() {
  CloseAll();
  if (library_) FT_Done_FreeType(library_);
}

// Each face is closed before its TFace goes, since FreeType may still read from Bytes. Dropping
// the TFace also clears Tried, so the next Open searches again.
void TFontFaces::CloseAll() {
  for (auto& face : faces_) {
    if (face && face->Face) FT_Done_Face(face->Face);
    face.reset();
  }
}

void TFontFaces::SetFolders(const std::string& userFolder, const std::string& systemFolder) {
  CloseAll();
  userFolder_ = userFolder;
  systemFolder_ = systemFolder;
}

TFontFaces::TFace* TFontFaces::Open(TFontFile file) {
  auto& slot = faces_[static_cast<size_t>(file)];
  if (!slot) slot = std::make_unique<TFace>();
  TFace& face = *slot;
  if (face.Tried) return face.Face ? &face : nullptr;
  // Set before the attempt, so a failure is remembered as well: later calls return null without
  // searching or warning again.
  face.Tried = true;
  const TFontFileInfo& info = FontFileInfo(file);
  namespace fs = std::filesystem;
  const std::string system = (fs::path(systemFolder_) / info.Path).string();
  const std::string user =
      userFolder_.empty() ? "" : (fs::path(userFolder_) / fs::path(info.Path).filename()).string();
  bool present = false;
  // An unusable file in the user folder does not end the search; the system one is still tried. An
  // empty user path fails IsFile and is skipped.
  for (const std::string& path : {user, system}) {
    if (!IsFile(path)) continue;
    present = true;
    if (FT_Face ft = OpenFace(path, face.Bytes)) {
      face.Face = ft;
      face.Path = path;
      return &face;
    }
    std::fprintf(stderr,
                 "velkor: warning: the font file %s is no font with 12-pixel glyphs FreeType can "
                 "read\n",
                 path.c_str());
  }
  std::fprintf(stderr,
               "velkor: warning: the font file %s is %s (package %s); its characters draw as "
               "boxes\n",
               system.c_str(), present ? "not usable" : "not installed", info.Package);
  return nullptr;
}

FT_FaceRec_* TFontFaces::OpenFace(const std::string& path, std::vector<unsigned char>& bytes) {
  if (!library_ && FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  if (!library_) return nullptr;
  FT_Face ft = nullptr;
  // Whatever Inflate turns down, such as a plain .pcf or .ttf, is opened by path instead.
  const bool opened = Inflate(path, bytes)
                          ? FT_New_Memory_Face(library_, bytes.data(),
                                               static_cast<FT_Long>(bytes.size()), 0, &ft) == 0
                          : FT_New_Face(library_, path.c_str(), 0, &ft) == 0;
  if (!opened) return nullptr;
  bool sized = false;
  if (FT_IS_SCALABLE(ft)) {
    sized = FT_Set_Pixel_Sizes(ft, 0, kPixelHeight) == 0;
  } else if (ft->num_fixed_sizes > 0) {
    // The strike of 12 pixels per em (the height of wqy's strike counts its descent and line
    // gap too).
    int strike = -1;
    // y_ppem is in 64ths of a pixel, so the strike sought has 12 * 64 = 768; without one, strike
    // stays -1 and the face is refused.
    for (int i = 0; i < ft->num_fixed_sizes; ++i)
      if (ft->available_sizes[i].y_ppem == kPixelHeight * 64) strike = i;
    sized = strike >= 0 && FT_Select_Size(ft, strike) == 0;
  }
  // Fonts in a legacy encoding (JIS, KS) carry one charmap that FreeType does not select by
  // itself; it is addressed by the encoding's raw codes.
  if (sized && !ft->charmap && ft->num_charmaps > 0)
    sized = FT_Set_Charmap(ft, ft->charmaps[0]) == 0;
  if (!sized) {
    FT_Done_Face(ft);
    return nullptr;
  }
  return ft;
}

// Opens the file if that has not been tried yet, so asking for a path can print the warnings too.
std::string TFontFaces::PathOf(TFontFile file) {
  TFace* face = Open(file);
  return face ? face->Path : "";
}

// mask is written only once a glyph has been rendered, so after false the caller can pass the same
// mask on to another file. columns must not exceed 12, or the shift that sets a bit would go
// negative.
bool TFontFaces::Render(TFontFile file, uint32_t code, int columns, TGlyphMask& mask) {
  TFace* face = Open(file);
  if (!face) return false;
  FT_UInt index = FT_Get_Char_Index(face->Face, code);
  // Index 0 is the font's missing-glyph shape; drawing it would hide that another file may have
  // the character.
  if (index == 0) return false;
  if (FT_Load_Glyph(face->Face, index, FT_LOAD_TARGET_MONO | FT_LOAD_RENDER) != 0) return false;
  const FT_GlyphSlot slot = face->Face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
  if (!mono && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
  mask = TGlyphMask{};
  mask.Found = true;
  // bitmap_top counts rows from the baseline up to the bitmap's top: 9 puts the first line on row
  // 1, 10 on row 0. Anything falling outside the cell is clipped below.
  const int top = kBaselineRow - slot->bitmap_top;
  const int left = slot->bitmap_left;
  for (unsigned y = 0; y < bitmap.rows; ++y) {
    const int row = top + static_cast<int>(y);
    if (row < 0 || row >= kBoard) continue;
    // A negative pitch stores the rows bottom-up.
    const ptrdiff_t pitch = bitmap.pitch;
    const unsigned char* line =
        bitmap.buffer + (pitch >= 0 ? static_cast<ptrdiff_t>(y) * pitch
                                    : static_cast<ptrdiff_t>(bitmap.rows - 1 - y) * -pitch);
    for (unsigned x = 0; x < bitmap.width; ++x) {
      const int column = left + static_cast<int>(x);
      if (column < 0 || column >= columns) continue;
      // Mono rows pack eight pixels to a byte, leftmost in the highest bit: x = 10 is byte 1
      // shifted right by 5. Gray pixels count as ink from half coverage.
      const bool ink = mono ? (line[x / 8] >> (7 - x % 8)) & 1 : line[x] >= 128;
      // Column 0 lands in bit 11 and column 5 in bit 6.
      if (ink) mask.Rows[row] |= static_cast<uint16_t>(1u << (kBoard - 1 - column));
    }
  }
  return true;
}

}  // namespace velkor::platform
