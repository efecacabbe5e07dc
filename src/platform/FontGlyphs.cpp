#include "platform/FontGlyphs.h"

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>

#include "platform/CodePage.h"
#include "platform/FontFaces.h"

namespace velkor::platform {

namespace {

// How a character's bytes become the code a font file is addressed by.
enum class TKey : uint8_t {
  Unicode,  // through the code page's conversion
  Hangul,   // the same, for the precomposed Hangul syllables only
  OwnByte,  // the single byte as it is (JIS X 0201)
  Jis,      // Shift-JIS turned back into the JIS X 0208 row and column
  Ks,       // both bytes of the Korean code page minus 0x80 (KS X 1001)
};

struct TStep {
  TFontFile File;
  TKey Key;
};

using F = TFontFile;
using K = TKey;
constexpr TStep kSingle6x12[] = {{F::Fixed6x12, K::Unicode}};
constexpr TStep kShinonomeLatin[] = {{F::ShinonomeLatin, K::Unicode}};
constexpr TStep kShinonomeRoman[] = {{F::ShinonomeRoman, K::OwnByte}};
constexpr TStep kJapaneseGothic[] = {
    {F::ShinonomeGothic, K::Jis}, {F::Efont12, K::Unicode}, {F::WenQuanYi9pt, K::Unicode}};
constexpr TStep kJapaneseMincho[] = {
    {F::ShinonomeMincho, K::Jis}, {F::Efont12, K::Unicode}, {F::WenQuanYi9pt, K::Unicode}};
constexpr TStep kChinese[] = {{F::WenQuanYi9pt, K::Unicode}, {F::Efont12, K::Unicode}};
constexpr TStep kKoreanGothic[] = {
    {F::BaekmukGulim, K::Ks}, {F::BaekmukGulimTtf, K::Hangul}, {F::Efont12, K::Unicode}};
constexpr TStep kKoreanMincho[] = {
    {F::BaekmukBatang, K::Ks}, {F::BaekmukBatangTtf, K::Hangul}, {F::Efont12, K::Unicode}};

// The files a character is looked for in, in order. A single-byte character never falls back
// to a double-byte face nor the other way round: each would come out the wrong width.
std::span<const TStep> Chain(int codePage, bool doubleByte, bool mincho, uint8_t first) {
  if (!doubleByte) {
    if (codePage != 932) return kSingle6x12;
    // Shinonome's Latin half has a backslash where the Japanese code page has the yen sign.
    if (first == 0x5C || (first >= 0xA1 && first <= 0xDF)) return kShinonomeRoman;
    if (first >= 0x20 && first <= 0x7E) return kShinonomeLatin;
    return {};
  }
  switch (codePage) {
    case 932:
      return mincho ? std::span<const TStep>(kJapaneseMincho) : kJapaneseGothic;
    case 936:
    case 950:
      return kChinese;
    case 949:
      return mincho ? std::span<const TStep>(kKoreanMincho) : kKoreanGothic;
    default:
      return {};
  }
}

std::optional<uint32_t> JisCode(uint8_t lead, uint8_t trail) {
  if (trail < 0x40 || trail == 0x7F || trail > 0xFC) return std::nullopt;
  int row = (lead <= 0x9F ? lead - 0x81 : lead - 0xC1) * 2 + 0x21;
  int column;
  if (trail >= 0x9F) {
    ++row;
    column = trail - 0x7E;
  } else {
    column = trail - (trail >= 0x80 ? 0x20 : 0x1F);
  }
  if (row > 0x7E) return std::nullopt;  // the user-defined lead bytes 0xF0..0xFC
  return static_cast<uint32_t>(row << 8 | column);
}

std::optional<uint32_t> KsCode(uint8_t lead, uint8_t trail) {
  if (lead < 0xA1 || lead > 0xFE || trail < 0xA1 || trail > 0xFE) return std::nullopt;
  return static_cast<uint32_t>((lead - 0x80) << 8 | (trail - 0x80));
}

// The one code point of a UTF-8 text, if it is exactly one.
std::optional<uint32_t> SingleCodePoint(const std::string& utf8) {
  if (utf8.empty()) return std::nullopt;
  const auto b = static_cast<uint8_t>(utf8[0]);
  const size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  if (utf8.size() != length) return std::nullopt;
  uint32_t c = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
  for (size_t i = 1; i < length; ++i)
    c = c << 6 | (static_cast<uint8_t>(utf8[i]) & 0x3F);
  return c;
}

struct TEntry {
  TGlyphMask Mask;
  int File = -1;  // the TFontFile that answered, −1 for none
};
const TEntry kNoGlyph;

constexpr const char* kSystemFontFolder = "/usr/share/fonts";

// The masks looked up so far and the faces they came from. Drawing runs on the main thread
// only, so the cache needs no lock.
class TGlyphCache {
 public:
  TGlyphCache() { faces_.SetFolders(userFolder_, systemFolder_); }
  const TEntry& Find(std::string_view bytes, int codePage, bool mincho);
  void SetFolders(const std::string& user, const std::string& system);
  const std::string& UserFolder() const { return userFolder_; }
  const std::string& SystemFolder() const { return systemFolder_; }
  std::string PathOf(int file) {
    return file < 0 ? "" : faces_.PathOf(static_cast<TFontFile>(file));
  }

 private:
  TEntry LookUp(std::string_view bytes, int codePage, bool mincho);
  std::optional<uint32_t> Unicode(std::string_view bytes, int codePage);

  TFontFaces faces_;
  std::string userFolder_, systemFolder_ = kSystemFontFolder;
  std::unordered_map<uint64_t, TEntry> entries_;
  std::map<int, std::unique_ptr<TCodePageDecoder>> decoders_;
};

TGlyphCache gCache;

const TEntry& TGlyphCache::Find(std::string_view bytes, int codePage, bool mincho) {
  if (bytes.empty() || bytes.size() > 2 || codePage < 0 || codePage > 0xFFFF) return kNoGlyph;
  const auto first = static_cast<uint8_t>(bytes[0]);
  const bool doubleByte = bytes.size() == 2;
  if (!doubleByte) mincho = false;  // one single-byte column for both faces
  const uint32_t code = doubleByte ? first << 8 | static_cast<uint8_t>(bytes[1]) : first;
  const uint64_t key = static_cast<uint64_t>(codePage) << 17 | (mincho ? 1u << 16 : 0u) | code;
  auto it = entries_.find(key);
  if (it == entries_.end()) it = entries_.emplace(key, LookUp(bytes, codePage, mincho)).first;
  return it->second;
}

std::optional<uint32_t> TGlyphCache::Unicode(std::string_view bytes, int codePage) {
  auto& decoder = decoders_[codePage];
  if (!decoder) decoder = std::make_unique<TCodePageDecoder>(codePage);
  std::string utf8;
  if (!decoder->ToUtf8(std::string(bytes), utf8)) return std::nullopt;
  std::optional<uint32_t> c = SingleCodePoint(utf8);
  // Control characters have no glyph; the text drawer gives them their own meaning.
  if (c && (*c < 0x20 || (*c >= 0x7F && *c < 0xA0))) return std::nullopt;
  return c;
}

TEntry TGlyphCache::LookUp(std::string_view bytes, int codePage, bool mincho) {
  const auto first = static_cast<uint8_t>(bytes[0]);
  const bool doubleByte = bytes.size() == 2;
  const auto second = doubleByte ? static_cast<uint8_t>(bytes[1]) : uint8_t{0};
  TEntry entry;
  // A lone lead byte or a pair that does not start with one is no character of the code page.
  if (doubleByte != IsLeadByte(first, codePage)) return entry;
  std::optional<std::optional<uint32_t>> unicode;  // converted once, when a step needs it
  for (const TStep& step : Chain(codePage, doubleByte, mincho, first)) {
    std::optional<uint32_t> code;
    switch (step.Key) {
      case TKey::Unicode:
      case TKey::Hangul:
        if (!unicode) unicode = Unicode(bytes, codePage);
        code = *unicode;
        if (step.Key == TKey::Hangul && code && (*code < 0xAC00 || *code > 0xD7A3)) code.reset();
        break;
      case TKey::OwnByte:
        code = first;
        break;
      case TKey::Jis:
        code = JisCode(first, second);
        break;
      case TKey::Ks:
        code = KsCode(first, second);
        break;
    }
    if (code && faces_.Render(step.File, *code, doubleByte ? 12 : 6, entry.Mask)) {
      entry.File = static_cast<int>(step.File);
      return entry;
    }
  }
  return entry;
}

void TGlyphCache::SetFolders(const std::string& user, const std::string& system) {
  userFolder_ = user;
  systemFolder_ = system;
  faces_.SetFolders(userFolder_, systemFolder_);
  entries_.clear();
}

}  // namespace

TGlyphMask GlyphMask(std::string_view bytes, int codePage, bool mincho) {
  return gCache.Find(bytes, codePage, mincho).Mask;
}

std::string GlyphFontFile(std::string_view bytes, int codePage, bool mincho) {
  return gCache.PathOf(gCache.Find(bytes, codePage, mincho).File);
}

void SetFontFolder(const std::string& folder) {
  gCache.SetFolders(folder, gCache.SystemFolder());
}

void SetSystemFontFolder(const std::string& folder) {
  gCache.SetFolders(gCache.UserFolder(), folder.empty() ? kSystemFontFolder : folder);
}

}  // namespace velkor::platform
