/*
 * Encodes small generated bitmaps with the image writers and decodes them again, so that XYZ, PNG
 * and BMP input is held against the picture it came from. Damaged input starts as a well-formed
 * encoding that is then patched, cut or given extra chunks, which keeps everything but the tested
 * detail intact. DecodeError turns the outcome into a string, and the error tables compare it with
 * the exact message. The tests share no state, and only the last one goes through a file on disk.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "graphics/ByteOrder.h"
#include "graphics/ImageErrors.h"
#include "graphics/ImageFile.h"
#include "graphics/ImageWriters.h"
#include "graphics/OrvaneSheet.h"
#include "support/ImageFixtures.h"

namespace velkor {
namespace {

using test::IhdrChunk;
using test::InsertBeforeChunk;
using test::MakePatternBitmap;
using test::PngChunk;
using test::ReplaceChunk;

// The message of the error decoding raises, or "" when it decodes.
std::string DecodeError(const std::vector<uint8_t>& bytes) {
  // Only EImageError becomes a string. Another exception type leaves the helper and fails the
  // calling test, so a reader that throws the wrong type is noticed.
  try {
    TOrvaneBitmap bitmap;
    DecodeImage(bytes, bitmap);
    return "";
  } catch (const EImageError& e) {
    return e.what();
  }
}

// Sizes and depth are asserted before the rows, because the row loop reads both bitmaps with the
// dimensions of the first. A failed ASSERT returns from this helper only and the caller goes on,
// so the label must tell which picture differed. The palette is compared for 8-bit pictures alone.
void ExpectSameBitmap(const TOrvaneBitmap& a, const TOrvaneBitmap& b, const std::string& what) {
  ASSERT_EQ(a.Width(), b.Width()) << what;
  ASSERT_EQ(a.Height(), b.Height()) << what;
  ASSERT_EQ(a.BitsPerPixel(), b.BitsPerPixel()) << what;
  for (int y = 0; y < a.Height(); ++y)
    ASSERT_EQ(std::vector<uint8_t>(a.ScanLine(y), a.ScanLine(y) + a.BytesPerRow()),
              std::vector<uint8_t>(b.ScanLine(y), b.ScanLine(y) + b.BytesPerRow()))
        << what << " row " << y;
  if (a.BitsPerPixel() == 8) {
    EXPECT_EQ(a.Palette, b.Palette) << what;
  }
}

TEST(ImageReaders, EveryFormatAndVariantGivesTheSamePicture) {
  // 13 pixels wide: odd rows, BMP row padding, RLE runs and literals of every length.
  TOrvaneBitmap picture = MakePatternBitmap(13, 9);
  // Row 2 becomes eight 5s followed by 8, 9, 10, 11, 12: one run and one stretch without repeats,
  // so the RLE variants meet both kinds of code.
  for (int x = 0; x < 13; ++x)
    picture.ScanLine(2)[x] = x < 8 ? 5 : static_cast<uint8_t>(x);
  struct Variant {
    std::string name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Variant> variants = {
      {"xyz", WriteXyz(picture)},
      {"png", WritePng(picture)},
      {"png with each filter, IDAT split mid-row",
       WritePng(picture, {TPngWriteOptions::kFilterEachRow, 5, 256})},
      {"png in one-byte IDATs", WritePng(picture, {2, 1, 256})},
  };
  // The header sizes are crossed with compression and row order, since the place and width of the
  // fields depend on the header.
  for (uint32_t header : {12u, 16u, 40u, 52u, 56u, 64u, 108u, 124u}) {
    variants.push_back({"bmp header " + std::to_string(header), WriteBmp(picture, {header})});
    if (header >= 40)  // the shorter headers have no compression field
      variants.push_back({"bmp rle8 header " + std::to_string(header),
                          WriteBmp(picture, {header, false, true, 256})});
    // The 12-byte header stores its height as an unsigned 16-bit number, so it cannot carry the
    // negative height that marks top-down rows.
    if (header != 12)
      variants.push_back({"bmp top-down header " + std::to_string(header),
                          WriteBmp(picture, {header, true, false, 256})});
  }
  variants.push_back({"bmp rle8 top-down", WriteBmp(picture, {40, true, true, 256})});
  // The reference sheet is filled straight from the bitmap, without any file format. Each variant
  // is then loaded from memory into its own sheet and must match it in pixels and in converted
  // palette, which covers the sheet's loading path as well as the decoder.
  TOrvaneSheet reference;
  reference.AutoSize = true;
  reference.LoadFromBitmap(picture);
  for (const Variant& v : variants) {
    TOrvaneBitmap decoded;
    DecodeImage(v.bytes, decoded);
    ExpectSameBitmap(decoded, picture, v.name);
    TOrvaneSheet sheet;
    sheet.AutoSize = true;
    sheet.LoadFromMemory(v.bytes.data(), v.bytes.size(), {}, true);
    EXPECT_TRUE(sheet.SameContent(sheet.BoundsRect(), reference.BoundsRect())) << v.name;
    EXPECT_EQ(sheet.Palette16, reference.Palette16) << v.name;
  }
}

// Decoding and loading into a sheet have different limits: DecodeImage accepts 24 bits per pixel,
// while a sheet must throw EInvalidGraphic for the same bytes. ADD_FAILURE is reached only when
// the load returns without throwing.
TEST(ImageReaders, TrueColourFilesDecodeButSheetsRefuseThem) {
  const TOrvaneBitmap rgb = MakePatternBitmap(5, 3, 24);
  for (const auto& bytes :
       {WritePng(rgb, {TPngWriteOptions::kFilterEachRow, 0, 256}), WriteBmp(rgb)}) {
    TOrvaneBitmap decoded;
    DecodeImage(bytes, decoded);
    ExpectSameBitmap(decoded, rgb, "24-bit");
    TOrvaneSheet sheet;
    try {
      sheet.LoadFromMemory(bytes.data(), bytes.size(), {}, true);
      ADD_FAILURE();
    } catch (const EInvalidGraphic& e) {
      EXPECT_STREQ(e.what(), "Inavlid image format");
    }
  }
}

TEST(ImageReaders, TruncatedXyzStreamLeavesTheMissingPixelsAtZero) {
  TOrvaneBitmap picture = MakePatternBitmap(64, 64);
  // The generator gives values from 1 to 255, never 0, so a zero in the decoded picture can only
  // be a missing pixel. Noise also hardly compresses, so half of the file holds very roughly half
  // of the pixels. The unsigned multiplication wraps by definition, which makes the picture the
  // same on each run.
  uint32_t noise = 1;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      picture.ScanLine(y)[x] = static_cast<uint8_t>(1 + (noise = noise * 1103515245 + 12345) % 255);
  std::vector<uint8_t> bytes = WriteXyz(picture);
  bytes.resize(bytes.size() / 2);
  TOrvaneBitmap decoded;
  DecodeImage(bytes, decoded);
  // The palette comes before the pixels in the compressed stream, so it must survive the cut
  // whole.
  EXPECT_EQ(decoded.Palette, picture.Palette);
  // A prefix of the pixels arrives intact, everything after it is index 0.
  int k = 0;
  while (k < 64 * 64 && decoded.ScanLine(k / 64)[k % 64] == picture.ScanLine(k / 64)[k % 64])
    ++k;
  // The bounds are wide, 1024 to 3072 of 4096 pixels, because the exact cut depends on how the
  // compressor packed the data.
  EXPECT_GT(k, 64 * 16);
  EXPECT_LT(k, 64 * 48);
  for (int i = k; i < 64 * 64; ++i)
    ASSERT_EQ(decoded.ScanLine(i / 64)[i % 64], 0) << i;
  // Only the header: the palette is black and every pixel 0.
  bytes.resize(8);
  // The bitmap is reused on purpose: pixel (10, 10) is number 650, inside the prefix that arrived
  // intact above, so it held a nonzero value. Reading 0 now shows that decoding clears what an
  // earlier picture left.
  DecodeImage(bytes, decoded);
  EXPECT_EQ(decoded.Width(), 64);
  EXPECT_EQ(decoded.ScanLine(10)[10], 0);
}

TEST(ImageReaders, XyzErrors) {
  // Bytes 0 to 3 are the signature, 4 and 5 the width, 6 and 7 the height, low byte first, and the
  // zlib stream starts at 8. A width of 4 has a zero high byte, so clearing byte 4 alone makes it
  // zero.
  const std::vector<uint8_t> good = WriteXyz(MakePatternBitmap(4, 4));
  auto with = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> b = good;
    b[at] = value;
    return b;
  };
  // 0xFF as the first deflate byte selects block type 3, which is reserved. For the dictionary
  // case, 0x20 after a first byte of 0x78 gives 30752 = 31 × 992, so the header check passes and
  // only the dictionary flag is left to refuse.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;
  } cases[] = {
      {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 6), "Invalid XYZ Image"},
      {"zero width", with(4, 0), "Invalid XYZ Image"},
      {"zero height", with(6, 0), "Invalid XYZ Image"},
      {"bad zlib header", with(8, 0x00), "Zlib Error"},
      {"corrupt deflate data", with(10, 0xFF), "Zlib Error"},
      {"dictionary demanded", with(9, 0x20), "Zlib Error"},  // FDICT set, check bits valid
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecodeError(c.bytes), c.error) << c.name;
  // 65535 × 65535 pixels: refused before anything is allocated.
  std::vector<uint8_t> huge = good;
  // The product is 4,294,836,225, which fits 32 unsigned bits but not a signed int, so the size
  // check must not be done in int.
  huge[4] = huge[5] = huge[6] = huge[7] = 0xFF;
  EXPECT_EQ(DecodeError(huge), "Invalid XYZ Image");
}

TEST(ImageReaders, PngChunkHandling) {
  const TOrvaneBitmap picture = MakePatternBitmap(6, 5);
  const std::vector<uint8_t> good = WritePng(picture, {0, 0, 256});
  TOrvaneBitmap decoded;
  // tRNS and other ancillary chunks are skipped.
  DecodeImage(InsertBeforeChunk(good, "IDAT", PngChunk("tRNS", {0, 255, 255})), decoded);
  ExpectSameBitmap(decoded, picture, "tRNS");
  DecodeImage(InsertBeforeChunk(good, "IEND", PngChunk("tEXt", {'a', 0, 'b'})), decoded);
  ExpectSameBitmap(decoded, picture, "tEXt after IDAT");
  // PLTE takes length div 3 entries; the missing ones are black.
  DecodeImage(ReplaceChunk(good, "PLTE", PngChunk("PLTE", {1, 2, 3, 4, 5, 6, 7})), decoded);
  // Seven bytes give 7 div 3 = 2 entries, and the seventh byte is dropped. Entry 2 must be black
  // although the reused bitmap held the full palette before.
  EXPECT_EQ(decoded.Palette[1], (TPaletteEntry{4, 5, 6, 0}));
  EXPECT_EQ(decoded.Palette[2], TPaletteEntry{});
  // Data after the last row is ignored.
  EXPECT_EQ(DecodeError(InsertBeforeChunk(good, "IEND", PngChunk("IDAT", {1, 2, 3}))), "");
}

TEST(ImageReaders, PngErrors) {
  // With three data bytes in each full IDAT, such a chunk takes 4 + 4 + 3 + 4 = 15 bytes for
  // length, type, data and CRC. The insertion points below count in those 15 bytes and rest on the
  // exact compressed stream, so a change to the picture, the filter or the compression means
  // working them out again.
  const std::vector<uint8_t> good = WritePng(MakePatternBitmap(6, 5), {0, 3, 256});
  const size_t iend = test::FindPngChunk(good, "IEND");
  const size_t firstIdat = test::FindPngChunk(good, "IDAT");
  std::vector<uint8_t> longChunk = good;
  longChunk[firstIdat] = 0x7F;  // an IDAT length running far past the file
  // A chunk between two IDATs that split a row (the first four carry 12 bytes of the stream,
  // which inflate to part of a row).
  std::vector<uint8_t> interrupted = good;
  const std::vector<uint8_t> text = PngChunk("tEXt", {'x'});
  interrupted.insert(interrupted.begin() + static_cast<std::ptrdiff_t>(firstIdat + 4 * 15),
                     text.begin(), text.end());
  // The same after eight IDATs, whose 24 bytes inflate to exactly three rows, is allowed.
  std::vector<uint8_t> betweenRows = good;
  betweenRows.insert(betweenRows.begin() + static_cast<std::ptrdiff_t>(firstIdat + 8 * 15),
                     text.begin(), text.end());
  EXPECT_EQ(DecodeError(betweenRows), "");
  std::vector<uint8_t> noIhdr = good;
  // Skips the 8-byte signature and removes the whole IHDR chunk: 8 bytes of length and type, 13 of
  // data and 4 of CRC make 25.
  noIhdr.erase(noIhdr.begin() + 8, noIhdr.begin() + 8 + 25);
  // Two messages are kept apart: "Invalid" for files that break the format or the size limits,
  // "Unsupported" for legal kinds the reader does not take. The 16-bit case uses colour type 2, so
  // depth alone is the reason. 771 bytes of PLTE are 257 entries, one too many.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;
  } cases[] = {
      {"signature", std::vector<uint8_t>{137, 'P', 'N', 'G', 13, 10, 26, 11, 0, 0, 0, 0},
       "Invalid PNG Image"},
      {"end of file before IEND", std::vector<uint8_t>(good.begin(), good.begin() + iend),
       "Invalid PNG Image"},
      {"CRC cut off", std::vector<uint8_t>(good.begin(), good.end() - 2), "Invalid PNG Image"},
      {"chunk past the file", longChunk, "Invalid PNG Image"},
      {"IEND with data", ReplaceChunk(good, "IEND", PngChunk("IEND", {0})), "Invalid PNG Image"},
      {"IHDR not first", noIhdr, "Invalid PNG Image"},
      {"second IHDR", InsertBeforeChunk(good, "IDAT", IhdrChunk(6, 5, 8, 3)), "Invalid PNG Image"},
      {"IHDR of 14 bytes", ReplaceChunk(good, "IHDR", PngChunk("IHDR", std::vector<uint8_t>(14))),
       "Invalid PNG Image"},
      {"IHDR of 12 bytes", ReplaceChunk(good, "IHDR", PngChunk("IHDR", std::vector<uint8_t>(12))),
       "Invalid PNG Image"},
      {"zero width", ReplaceChunk(good, "IHDR", IhdrChunk(0, 5, 8, 3)), "Invalid PNG Image"},
      {"more than 16 million pixels", ReplaceChunk(good, "IHDR", IhdrChunk(5000, 5000, 8, 3)),
       "Invalid PNG Image"},
      {"width above 2^31", ReplaceChunk(good, "IHDR", IhdrChunk(0x80000000u, 1, 8, 3)),
       "Invalid PNG Image"},
      {"PLTE above 768", ReplaceChunk(good, "PLTE", PngChunk("PLTE", std::vector<uint8_t>(771))),
       "Invalid PNG Image"},
      {"IDAT interrupted mid-row", interrupted, "Invalid PNG Image"},
      {"interlaced", ReplaceChunk(good, "IHDR", IhdrChunk(6, 5, 8, 3, 1)), "Unsupported PNG Image"},
      {"16-bit", ReplaceChunk(good, "IHDR", IhdrChunk(6, 5, 16, 2)), "Unsupported PNG Image"},
      {"greyscale", ReplaceChunk(good, "IHDR", IhdrChunk(6, 5, 8, 0)), "Unsupported PNG Image"},
      {"grey with alpha", ReplaceChunk(good, "IHDR", IhdrChunk(6, 5, 8, 4)),
       "Unsupported PNG Image"},
      {"RGBA", ReplaceChunk(good, "IHDR", IhdrChunk(6, 5, 8, 6)), "Unsupported PNG Image"},
      {"4-bit indexed", ReplaceChunk(good, "IHDR", IhdrChunk(6, 5, 4, 3)), "Unsupported PNG Image"},
      {"corrupt deflate data",
       ReplaceChunk(good, "IDAT", PngChunk("IDAT", {0x78, 0x9C, 0xFF, 0xFF, 0xFF})), "Zlib Error"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecodeError(c.bytes), c.error) << c.name;
}

TEST(ImageReaders, BmpPaletteAndRleEdges) {
  TOrvaneBitmap picture = MakePatternBitmap(5, 2);
  // A short palette is padded with black.
  std::vector<uint8_t> shortPalette = WriteBmp(picture, {40, false, false, 16});
  TOrvaneBitmap decoded;
  DecodeImage(shortPalette, decoded);
  // Entry 15 is the last one stored and entry 16 the first that has to be filled in.
  EXPECT_EQ(decoded.Palette[15], picture.Palette[15]);
  EXPECT_EQ(decoded.Palette[16], TPaletteEntry{});
  EXPECT_EQ(decoded.ScanLine(1)[4], picture.ScanLine(1)[4]);
  // A colour count above 256 is capped.
  std::vector<uint8_t> manyColours = WriteBmp(picture);
  // The colour count sits 32 bytes into the info header, after the 14-byte file header, low byte
  // first: 0x03E8 is 1000.
  manyColours[14 + 32] = 0xE8;
  manyColours[14 + 33] = 0x03;  // 1000
  DecodeImage(manyColours, decoded);
  ExpectSameBitmap(decoded, picture, "colour count 1000");
  // RLE runs and literals that overrun a row are clipped to it; a delta moves the position.
  std::vector<uint8_t> rle = WriteBmp(picture, {40, false, true, 256});
  // Bytes 10 to 13 of the file hold the start of the pixel data. Cutting there keeps the headers
  // and palette and drops the encoded rows, so a handwritten stream can follow.
  const size_t offset = ReadLe32(rle.data() + 10);
  rle.resize(offset);
  rle.insert(rle.end(), {9, 7,              // a run of 9 into a row of 5
                         0, 2, 1, 1,        // delta: right 1, up 1
                         0, 3, 4, 5, 6, 0,  // a literal of 3 (padded), the last is clipped
                         0, 0, 0, 1});      // end of line, end of bitmap
  DecodeImage(rle, decoded);
  EXPECT_EQ(std::vector<uint8_t>(decoded.ScanLine(1), decoded.ScanLine(1) + 5),
            (std::vector<uint8_t>{7, 7, 7, 7, 7}));
  // Rows are stored bottom-up, so the run fills row 1 and the delta leads to row 0. The delta adds
  // to a column that already stands at the row's end, so the whole literal falls past column 4 and
  // row 0 keeps its zeros.
  EXPECT_EQ(std::vector<uint8_t>(decoded.ScanLine(0), decoded.ScanLine(0) + 5),
            (std::vector<uint8_t>{0, 0, 0, 0, 0}));
  // A stream cut short leaves the rest at index 0.
  std::vector<uint8_t> rleShort = WriteBmp(picture, {40, false, true, 256});
  // Three bytes are one complete two-byte code and half of the next. Only the absence of an error
  // is checked here.
  rleShort.resize(offset + 3);
  EXPECT_EQ(DecodeError(rleShort), "");
}

TEST(ImageReaders, BmpErrors) {
  const TOrvaneBitmap picture = MakePatternBitmap(5, 3);
  // A row of 5 pixels is padded to 8 bytes, so three rows take 24 bytes, of which the reader needs
  // 2 × 8 + 5 = 21. Dropping 6 bytes leaves 18 and must fail, while dropping 3 leaves exactly 21
  // and must decode.
  const std::vector<uint8_t> good = WriteBmp(picture);
  auto with32 = [&](size_t at, uint32_t value) {
    std::vector<uint8_t> b = good;
    b[at] = static_cast<uint8_t>(value);
    b[at + 1] = static_cast<uint8_t>(value >> 8);
    b[at + 2] = static_cast<uint8_t>(value >> 16);
    b[at + 3] = static_cast<uint8_t>(value >> 24);
    return b;
  };
  // Writes two bytes only, because the compression field follows the bit depth directly at offset
  // 30.
  auto with16 = [&](size_t at, uint32_t value) {
    std::vector<uint8_t> b = good;
    b[at] = static_cast<uint8_t>(value);
    b[at + 1] = static_cast<uint8_t>(value >> 8);
    return b;
  };
  // The large offset guards against wrapping: 0xFFFFFFF0 + 24 is 8 in 32 bits and would seem to
  // lie inside the file. INT_MIN has no positive counterpart in int, so it cannot be negated like
  // other top-down heights. Wrong depths get the message for unusable formats, not the one for
  // broken files.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;
  } cases[] = {
      {"not a bitmap", {'X', 'Y', 'Z'}, "Invalid Bitmap Image."},
      {"empty file", {}, "Invalid Bitmap Image."},
      {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 30),
       "Invalid Bitmap Image."},
      {"unknown header size", with32(14, 200), "Invalid Bitmap Image."},
      {"pixel offset past the file", with32(10, 0xFFFFFFF0u), "Invalid Bitmap Image."},
      {"pixel offset inside the header", with32(10, 20), "Invalid Bitmap Image."},
      {"pixels cut short", std::vector<uint8_t>(good.begin(), good.end() - 6),
       "Invalid Bitmap Image."},
      {"zero width", with32(18, 0), "Invalid Bitmap Image."},
      {"negative width", with32(18, 0xFFFFFFFFu), "Invalid Bitmap Image."},
      {"height INT_MIN", with32(22, 0x80000000u), "Invalid Bitmap Image."},
      {"more than 16 million pixels", with32(18, 100000), "Invalid Bitmap Image."},
      {"unknown compression", with32(30, 3), "Invalid Bitmap Image."},
      {"4-bit", with16(28, 4), "Inavlid image format"},
      {"32-bit", with16(28, 32), "Inavlid image format"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecodeError(c.bytes), c.error) << c.name;
  // The last row's padding may be missing.
  EXPECT_EQ(DecodeError(std::vector<uint8_t>(good.begin(), good.end() - 3)), "");
}

// A missing file must raise the same EImageError as a broken one, so callers need only one
// handler.
TEST(ImageReaders, LoadImageFileReadsFromDisk) {
  test::ScratchDir dir;
  const TOrvaneBitmap picture = MakePatternBitmap(3, 3);
  const std::string path = dir.Write("a.png", WritePng(picture));
  TOrvaneBitmap decoded;
  LoadImageFile(decoded, path);
  ExpectSameBitmap(decoded, picture, "file");
  EXPECT_THROW(LoadImageFile(decoded, (dir.Path() / "missing.png").string()), EImageError);
}

}  // namespace
}  // namespace velkor
