/*
 * Checks which font file supplies the glyph for a character's bytes in a code page, and where its
 * pixels land in a 12 by 12 mask. The tests ask GlyphFontFile for the source and GlyphMask for the
 * pixels, then examine the rows directly or paint a whole line with Picture and compare it with a
 * stored text file. Both font folders are settings shared by all look-ups, so the fixture resets
 * them around each test. Tests of missing or substituted fonts point them at temporary folders
 * first, and capture stderr before the look-ups whose messages they check.
 */
#include "platform/FontGlyphs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/CodePage.h"
#include "support/TempDir.h"

namespace velkor::platform {
namespace {

namespace fs = std::filesystem;

// Ends in a slash because file names are appended to it directly. The tests that use it need the
// font packages installed in this folder.
constexpr const char* kMisc = "/usr/share/fonts/X11/misc/";

// Every test starts and ends with the fonts of the installed packages only.
class FontGlyphs : public ::testing::Test {
 protected:
  void SetUp() override { UseSystemFonts(); }
  // Google Test runs this even after a failed ASSERT has left the test body, so a test may change
  // the folders without putting them back itself.
  void TearDown() override { UseSystemFonts(); }
  static void UseSystemFonts() {
    SetSystemFontFolder("");
    SetFontFolder("");
  }
};

// An empty path stays empty, which is how the table of faces below writes "no glyph anywhere".
std::string FileName(const std::string& path) {
  return path.empty() ? "" : fs::path(path).filename().string();
}

int InkOutsideColumns(const TGlyphMask& mask, int columns) {
  int ink = 0;
  // Column 0 is bit 11 of a row and column 11 is bit 0. For 6 columns the mask is (1 << 6) - 1 =
  // 0x3F, which covers columns 6 to 11; for 0 columns it is 0xFFFF cut to 0xFFF, so all twelve
  // columns count.
  const uint16_t outside = static_cast<uint16_t>((1u << (12 - columns)) - 1);
  for (uint16_t row : mask.Rows)
    ink += __builtin_popcount(row & outside);
  return ink;
}

TEST_F(FontGlyphs, EachCharacterComesFromTheFaceOfItsCodePage) {
  struct Case {
    const char* what;
    std::string bytes;
    int codePage;
    bool mincho;
    const char* file;  // "" for no glyph anywhere
  } cases[] = {
      {"hiragana a, Gothic", "\x82\xA0", 932, false, "shnmk12.pcf.gz"},
      {"hiragana a, Mincho", "\x82\xA0", 932, true, "shnmk12min.pcf.gz"},
      {"circled digit one (vendor row)", "\x87\x40", 932, false, "f12.pcf.gz"},
      {"broken bar of the IBM rows: nobody has it", "\xEE\xFA", 932, false, ""},
      {"ASCII letter in 932", "A", 932, false, "shnm6x12a.pcf.gz"},
      {"the yen sign where ASCII has the backslash", "\x5C", 932, false, "shnm6x12r.pcf.gz"},
      {"half-width katakana a", "\xB1", 932, true, "shnm6x12r.pcf.gz"},
      {"ni (Simplified Chinese)", "\xC4\xE3", 936, false, "wenquanyi_9pt.pcf"},
      {"zhong (Traditional Chinese)", "\xA4\xA4", 950, true, "wenquanyi_9pt.pcf"},
      {"ga, Gothic bitmap", "\xB0\xA1", 949, false, "gulim12.pcf.gz"},
      {"ga, Mincho bitmap", "\xB0\xA1", 949, true, "batang12.pcf.gz"},
      {"a syllable only the extended code page has, Gothic", "\x81\x41", 949, false, "gulim.ttf"},
      {"the same, Mincho", "\x81\x41", 949, true, "batang.ttf"},
      {"the euro sign", "\x80", 1252, false, "6x12.pcf.gz"},
      {"Cyrillic capital ya", "\xDF", 1251, false, "6x12.pcf.gz"},
      {"Latin l with stroke", "\xB3", 1250, false, "6x12.pcf.gz"},
      {"a lone lead byte", "\x82", 932, false, ""},
      {"a pair that starts with no lead byte", "AB", 932, false, ""},
      {"two bytes in a single-byte code page", "\x82\xA0", 1252, false, ""},
      {"a control character", "\x07", 1252, false, ""},
      {"nothing", "", 1252, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TGlyphMask mask = GlyphMask(c.bytes, c.codePage, c.mincho);
    EXPECT_EQ(FileName(GlyphFontFile(c.bytes, c.codePage, c.mincho)), c.file);
    // The file name and the mask must agree: a glyph is found exactly when a file is named for it.
    EXPECT_EQ(mask.Found, *c.file != '\0');
    if (!mask.Found) {
      // A missing glyph must have blank rows, since Picture and the ink counts read Rows without
      // looking at Found.
      EXPECT_EQ(mask.Rows, (std::array<uint16_t, 12>{}));
    }
  }
}

// Bitmap strikes are 12 pixels high with the baseline under row 9: capitals stand on row 9 and
// descenders reach rows 10 and 11; single-byte glyphs keep to their 6 columns.
TEST_F(FontGlyphs, BitmapGlyphsSitOnTheBaselineInsideTheirCells) {
  for (int codePage : {1250, 1251, 1252, 932, 936, 949, 950}) {
    SCOPED_TRACE(codePage);
    const TGlyphMask a = GlyphMask("A", codePage, false);
    const TGlyphMask g = GlyphMask("g", codePage, false);
    ASSERT_TRUE(a.Found && g.Found);
    EXPECT_NE(a.Rows[9], 0);
    EXPECT_EQ(a.Rows[10] | a.Rows[11], 0);
    EXPECT_NE(g.Rows[10] | g.Rows[11], 0);
    // The range takes in lead bytes and bytes without a character. They pass as well, because a
    // mask without a glyph has no ink to count.
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
      const std::string bytes(1, static_cast<char>(byte));
      EXPECT_EQ(InkOutsideColumns(GlyphMask(bytes, codePage, false), 6), 0) << byte;
    }
  }
  // The double-byte circled digit comes from a 12-wide face, never the single-byte one.
  EXPECT_GT(InkOutsideColumns(GlyphMask("\x87\x40", 932, false), 6), 0);
}

// One line of text per code page, each glyph painted at its pen position, as '#' and '.'.
std::string Picture(const std::string& text, int codePage) {
  std::vector<std::pair<std::string, int>> glyphs;  // bytes, x
  int width = 0;
  for (size_t i = 0; i < text.size();) {
    // A lead byte takes the next byte with it; at the very end of the text it stands alone as one
    // byte.
    const size_t length =
        IsLeadByte(static_cast<unsigned char>(text[i]), codePage) && i + 1 < text.size() ? 2 : 1;
    glyphs.emplace_back(text.substr(i, length), width);
    // Each byte is 6 pixels wide, so a double-byte character takes 12. A kana followed by "A"
    // gives pen positions 0 and 12 and a total width of 18.
    width += 6 * static_cast<int>(length);
    i += length;
  }
  std::vector<std::string> rows(12, std::string(width, '.'));
  // Painting waits until all positions are known, because the rows are created at the full width.
  // It also relies on single-byte masks having no ink past column 5: for a last letter at x, x + 6
  // is already the end of the row.
  for (const auto& [bytes, x] : glyphs) {
    const TGlyphMask mask = GlyphMask(bytes, codePage, false);
    for (int r = 0; r < 12; ++r)
      for (int c = 0; c < 12; ++c)
        if (mask.Rows[r] >> (11 - c) & 1) rows[r][x + c] = '#';
  }
  // Every row ends in a newline, the twelfth too, so the stored files must end in one as well.
  std::string picture;
  for (const std::string& row : rows)
    picture += row + "\n";
  return picture;
}

TEST_F(FontGlyphs, ALineOfBitmapGlyphsPerCodePageLooksAsInspected) {
  struct Case {
    int codePage;
    const char* utf8;
  } cases[] = {
      {1250, "Łódź: řeč"},           {1251, "Щука, ёж!"}, {1252, "Größe 5€ ñ?"},
      {932, "あもア漢字漾熙ｱ\\①Ag"}, {936, "你好，中文"}, {949, "가나한국어"},
      {950, "中文繁體字"},
  };
  const fs::path actualDir = fs::path(VELKOR_BINARY_DIR) / "font-lines";
  fs::create_directories(actualDir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePage);
    std::string text;
    // A character that the code page lacks should stop the test here, before a picture of the
    // wrong text is compared.
    ASSERT_TRUE(Utf8ToCodePage(c.utf8, c.codePage, text));
    const std::string actual = Picture(text, c.codePage);
    const std::string name = "font-line-" + std::to_string(c.codePage) + ".txt";
    const std::string expected =
        testing::ReadText(fs::path(VELKOR_SOURCE_DIR) / "tests/platform/expected" / name);
    // The drawn line goes to the build folder and only on a mismatch, so the expected file in the
    // source tree is never overwritten by a run.
    if (actual != expected) std::ofstream(actualDir / name) << actual;
    EXPECT_EQ(actual, expected) << "the line drawn is kept in " << (actualDir / name).string();
  }
}

TEST_F(FontGlyphs, MissingFontFilesGiveNoGlyphAndAreNamedOnce) {
  testing::TempDir empty;
  SetSystemFontFolder(empty.path().string());
  ::testing::internal::CaptureStderr();
  // Nine look-ups in all. Repeating them shows that a file already reported as missing is not
  // reported again.
  for (int round = 0; round < 3; ++round) {
    EXPECT_FALSE(GlyphMask("A", 1252, false).Found);
    EXPECT_FALSE(GlyphMask("B", 1251, false).Found);
    EXPECT_FALSE(GlyphMask("\x82\xA0", 932, false).Found);
  }
  const std::string messages = ::testing::internal::GetCapturedStderr();
  auto count = [&](const std::string& word) {
    int n = 0;
    for (size_t at = messages.find(word); at != std::string::npos; at = messages.find(word, at + 1))
      ++n;
    return n;
  };
  // 6x12 for both single-byte pages; shnmk12 and its two fallbacks for the kana.
  EXPECT_EQ(count("\n"), 4) << messages;
  // The leading slash ties the match to the whole file name. Together with the total of four
  // lines, the four single matches leave no room for other messages.
  EXPECT_EQ(count("/6x12.pcf.gz is not installed (package xfonts-base)"), 1) << messages;
  EXPECT_EQ(count("/shnmk12.pcf.gz is not installed (package xfonts-shinonome)"), 1) << messages;
  EXPECT_EQ(count("/f12.pcf.gz is not installed (package xfonts-efont-unicode)"), 1) << messages;
  EXPECT_EQ(count("/wenquanyi_9pt.pcf is not installed (package xfonts-wqy)"), 1) << messages;
  // Another folder is a fresh start.
  SetSystemFontFolder("");
  // The same letter failed above, so a miss remembered from the empty folder must not outlive the
  // change of folder.
  EXPECT_TRUE(GlyphMask("A", 1252, false).Found);
}

TEST_F(FontGlyphs, TheUsersFontFolderIsSearchedFirst) {
  testing::TempDir empty, user;
  fs::copy_file(std::string(kMisc) + "6x12.pcf.gz", user.path() / "6x12.pcf.gz");
  // With the system folder empty, a glyph can come only from the copy in the user's folder.
  SetSystemFontFolder(empty.path().string());
  SetFontFolder(user.path().string());
  ::testing::internal::CaptureStderr();
  const TGlyphMask fromUser = GlyphMask("A", 1252, false);
  // A hit in the user's folder must not lead to a complaint that the system folder lacks the same
  // file.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(fromUser.Found);
  EXPECT_EQ(fs::path(GlyphFontFile("A", 1252, false)).parent_path(), user.path());

  // A file there that is no font is named and passed over for the system's own.
  user.Write("shnmk12.pcf.gz", "not a font");
  SetSystemFontFolder("");
  ::testing::internal::CaptureStderr();
  const TGlyphMask kana = GlyphMask("\x82\xA0", 932, false);
  const std::string messages = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(kana.Found);
  // The search goes on to the file of the same name in the system folder, not straight to another
  // face such as f12.
  EXPECT_EQ(GlyphFontFile("\x82\xA0", 932, false), std::string(kMisc) + "shnmk12.pcf.gz");
  EXPECT_NE(messages.find((user.path() / "shnmk12.pcf.gz").string()), std::string::npos)
      << messages;
}

// Another system's font under the single-byte file's name may be wider than 6 pixels: the
// board of a single-byte character still ends at column 5. (The outline face's "W" is 9 wide.)
TEST_F(FontGlyphs, ASingleByteGlyphKeepsToSixColumnsWhateverTheFont) {
  testing::TempDir user;
  // An outline font is stored under the bitmap font's name, so the look-up for code page 1252
  // opens it in place of the usual 6-wide face.
  fs::copy_file("/usr/share/fonts/truetype/baekmuk/gulim.ttf", user.path() / "6x12.pcf.gz");
  SetFontFolder(user.path().string());
  const TGlyphMask w = GlyphMask("W", 1252, false);
  ASSERT_TRUE(w.Found);
  EXPECT_EQ(InkOutsideColumns(w, 6), 0);
  // Counts the ink of the whole glyph. Without this check a blank mask would also pass the line
  // above.
  EXPECT_GT(InkOutsideColumns(w, 0), 10);
}

}  // namespace
}  // namespace velkor::platform
