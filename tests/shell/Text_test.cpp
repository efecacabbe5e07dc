#include "shell/Text.h"

#include <gtest/gtest.h>

#include "shell/DisplayText.h"

namespace velkor {
namespace {

TEST(Text, LetterCaseFoldsOnlySingleByteAsciiLetters) {
  struct Case {
    const char* what;
    int codePage;
    std::string a, b;
    bool same;
  } cases[] = {
      {"ASCII letters fold", 932, "Hero01.png", "hERO01.PNG", true},
      {"other ASCII bytes do not", 932, "a_b", "a-b", false},
      {"lengths differ", 932, "Hero", "Hero ", false},
      // 0x83 0x61 and 0x83 0x41 are two katakana; their second bytes are no letters.
      {"932 trail bytes stay", 932, "\x83\x61", "\x83\x41", false},
      {"932 lead 0xE0..0xFC", 932, "\xE0\x41", "\xE0\x61", false},
      {"932 after a two-byte character", 932, "\x83\x41x", "\x83\x41X", true},
      // 0xB1 is a single-byte katakana in 932, so the letter after it is a letter.
      {"932 single-byte katakana", 932,
       "\xB1"
       "A",
       "\xB1"
       "a",
       true},
      {"932 0xFD starts nothing", 932,
       "\xFD"
       "A",
       "\xFD"
       "a",
       true},
      {"936 trail bytes stay", 936, "\xB0\x41", "\xB0\x61", false},
      {"936 lead 0x81", 936, "\x81\x5A", "\x81\x7A", false},
      {"949 trail bytes stay", 949, "\xB0\x41", "\xB0\x61", false},
      {"949 lead 0xFE", 949, "\xFE\x5A", "\xFE\x7A", false},
      {"950 trail bytes stay", 950, "\xA4\x41", "\xA4\x61", false},
      {"950 letters after a character", 950, "\xA4\x41Hi", "\xA4\x41hI", true},
      // Single-byte code pages have no lead bytes: 0x83 is one character there.
      {"1252 folds after 0x83", 1252, "\x83\x41", "\x83\x61", true},
      {"1252 leaves accented letters", 1252, "\xC4", "\xE4", false},
      {"a lead byte at the end", 932, "ab\x83", "AB\x83", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SameIgnoringCase(c.a, c.b, c.codePage), c.same);
    EXPECT_EQ(SameIgnoringCase(c.b, c.a, c.codePage), c.same);
  }
}

TEST(Text, DisplayTextIsUtf8) {
  struct Case {
    const char* what;
    std::string text;
    int codePage;
    std::string expected;
  } cases[] = {
      {"ASCII as it is", "Cannot open \"a.png\".", 932, "Cannot open \"a.png\"."},
      {"UTF-8 as it is", "B\xC3\xA4ume", 1252, "B\xC3\xA4ume"},
      {"1252 a-umlaut", "B\xE4ume8", 1252, "B\xC3\xA4ume8"},
      // U+30A2 and U+30C2, the katakana a and di.
      {"932 katakana", "\x83\x41\x83\x61", 932, "\xE3\x82\xA2\xE3\x83\x82"},
      {"949 hangul ga", "\xB0\xA1", 949, "\xEA\xB0\x80"},
      {"1252 has no 0x81", "\x81x\xE4", 1252, "\xEF\xBF\xBDx\xC3\xA4"},
      {"unknown code page keeps ASCII", "a\xE4", 0, "a\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DisplayText(c.text, c.codePage), c.expected);
  }
  EXPECT_TRUE(IsUtf8("\xF0\x9F\x98\x80"));
  EXPECT_FALSE(IsUtf8("\xC0\x80"));          // overlong
  EXPECT_FALSE(IsUtf8("\xED\xA0\x80"));      // a surrogate
  EXPECT_FALSE(IsUtf8("\xE3\x82"));          // cut short
  EXPECT_FALSE(IsUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
}

}  // namespace
}  // namespace velkor
