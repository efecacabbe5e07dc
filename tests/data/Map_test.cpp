/*
 * Checks that maps and map trees survive being saved to bytes and loaded again, and that odd input
 * ends in a fill value, a read error or no result. Some tests compare a second save with the
 * first, while others read single bytes out of a saved record. Small map files are put together by
 * hand where the layer and the stated size have to disagree. Tree tests build their entries from
 * short lists and ask which entry decides the music. The tests share no objects, so their order
 * does not matter.
 */
#include <gtest/gtest.h>

#include <array>

#include "data/GameData.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "data/SampleData.h"
#include "support/CatalogPopulate.h"

namespace velkor {
namespace {

using test::Ber;
using test::Bytes;
using test::Cat;
using test::Header;

// Finds a top-level chunk of a record's bytes: its payload.
std::vector<uint8_t> Chunk(const std::vector<uint8_t>& bytes, size_t start, int wanted) {
  // Steps over whole chunks (id, length, payload) from start, which must lie just past the header.
  // Payloads are not searched, so an equal id nested inside one is not found. Id 0 ends the
  // record; an absent chunk and one with no payload both come back empty.
  TCatalogReader r(bytes.data(), bytes.size());
  r.Skip(start);
  for (;;) {
    int id = r.ReadBer();
    if (!id) return {};
    uint64_t n = r.ReadBer64();
    std::vector<uint8_t> payload(n);
    r.ReadBytes(payload.data(), n);
    if (id == wanted) return payload;
  }
}

TEST(Map, ThirtyByTwentyLayersAreStoredWhole) {
  TLcfMap map;
  map.SetSize(30, 20);
  // The last cell: 19 * 30 + 29 = 599, so its two bytes are 1198 and 1199 of the 30 * 20 * 2 =
  // 1200, low byte first.
  map.LowerLayer.SetTile(29, 19, 0x1234);
  auto bytes = SaveMapBytes(map);
  size_t body = Header(kMapUnitHeader).size();
  auto lower = Chunk(bytes, body, 71);
  ASSERT_EQ(lower.size(), 1200u);
  EXPECT_EQ(lower[1198], 0x34);
  EXPECT_EQ(lower[1199], 0x12);
  EXPECT_EQ(Chunk(bytes, body, 72).size(), 1200u);
  // The first chunks: tileset default omitted, width 30 and height 20.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + body, bytes.begin() + body + 6),
            Bytes({2, 1, 30, 3, 1, 20}));

  TLcfMap back;
  LoadMapBytes(back, 7, bytes, "Map0007.lmu");
  EXPECT_EQ(back.Id(), 7);
  EXPECT_EQ(back.LowerLayer.Tile(29, 19), 0x1234);
  EXPECT_EQ(back.UpperLayer.Tile(0, 0), TLcfMap::kUpperFill);
  // Column 30 is one past the right edge; reading there gives the fill value instead of the next
  // row's first tile.
  EXPECT_EQ(back.LowerLayer.Tile(30, 0), TLcfMap::kLowerFill);
}

TEST(Map, ClearedMapAndScrollTypes) {
  TLcfMap map;
  EXPECT_EQ(map.LowerLayer.Width(), 20);
  EXPECT_EQ(map.UpperLayer.Height(), 15);
  EXPECT_EQ(map.RoomHeight, 2);
  struct Case {
    uint8_t scroll;
    bool h, v;
  } cases[] = {{0, false, false}, {1, false, true}, {2, true, false}, {3, true, true}};
  // Bit 0 of the scroll type loops the map vertically and bit 1 horizontally. The loaded map is
  // checked because the layers' wrap flags are set from the scroll type on loading.
  for (const Case& c : cases) {
    map.ScrollType = c.scroll;
    TLcfMap back;
    LoadMapBytes(back, 1, SaveMapBytes(map), "m");
    EXPECT_EQ(back.LowerLayer.WrapH, c.h) << int(c.scroll);
    EXPECT_EQ(back.UpperLayer.WrapV, c.v) << int(c.scroll);
  }
}

TEST(MapLayer, ResizeKeepsTheTopLeftPart) {
  TLcfMapLayer layer(10000);
  layer.Resize(3, 2);
  layer.SetTile(0, 0, 1);
  layer.SetTile(2, 1, 2);
  layer.SetTile(1, 1, 3);
  // One column narrower and one row taller: the 2 at (2, 1) is dropped and row 2 is fill. Tile (1,
  // 1) moves from index 1 * 3 + 1 = 4 to 1 * 2 + 1 = 3, so rows must be moved one by one.
  layer.Resize(2, 3);
  EXPECT_EQ(layer.Tile(0, 0), 1);
  EXPECT_EQ(layer.Tile(1, 1), 3);
  EXPECT_EQ(layer.Tile(0, 2), 10000);
  layer.Resize(4, 4);
  EXPECT_EQ(layer.Tile(1, 1), 3);
  EXPECT_EQ(layer.Tile(3, 3), 10000);
  EXPECT_EQ(layer.Tiles().size(), 16u);
}

std::vector<uint8_t> MapWith(std::initializer_list<std::vector<uint8_t>> chunks) {
  std::vector<uint8_t> out = Header(kMapUnitHeader);
  for (const auto& c : chunks)
    out.insert(out.end(), c.begin(), c.end());
  // Id 0 closes the record, so callers pass chunks without an end mark.
  out.push_back(0);
  return out;
}

TEST(Map, LayerChunksMustMatchTheStatedSize) {
  // Lower layer chunk with three tiles, 1, 2 and 3. It fits 3 x 1 only when that size has been
  // read before it; a 4 x 1 map needs 8 bytes, and a new map is still 20 x 15, which needs 600.
  std::vector<uint8_t> sixBytes = Bytes({71, 6, 1, 0, 2, 0, 3, 0});
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    int width, height;
    uint16_t tile0;
  } cases[] = {
      {"3x1 layer", MapWith({Bytes({2, 1, 3, 3, 1, 1}), sixBytes}), 3, 1, 1},
      {"wrong length skipped", MapWith({Bytes({2, 1, 4, 3, 1, 1}), sixBytes}), 4, 1, 0},
      {"size after the layer", MapWith({sixBytes, Bytes({2, 1, 3, 3, 1, 1})}), 3, 1, 0},
      {"no layers", MapWith({Bytes({2, 1, 5, 3, 1, 2})}), 5, 2, 0},
  };
  for (const Case& c : cases) {
    TLcfMap map;
    LoadMapBytes(map, 1, c.file, "m");
    EXPECT_EQ(map.LowerLayer.Width(), c.width) << c.what;
    EXPECT_EQ(map.UpperLayer.Height(), c.height) << c.what;
    EXPECT_EQ(map.LowerLayer.Tiles().size(), size_t(c.width * c.height)) << c.what;
    EXPECT_EQ(map.LowerLayer.Tile(0, 0), c.tile0) << c.what;
  }
}

TEST(Map, AMapReadAfterALargerOneHoldsOnlyItsOwnTiles) {
  // One object is loaded three times on purpose: loading has to reset what the previous map left.
  TLcfMap map;
  LoadMapBytes(map, 1, MapWith({Bytes({2, 1, 3, 3, 1, 1, 71, 6, 1, 0, 2, 0, 3, 0})}), "m");
  ASSERT_EQ(map.LowerLayer.Tile(2, 0), 3);
  // 2 x 1 without layers: every cell the fill value, none left from the 3 x 1 map.
  LoadMapBytes(map, 2, MapWith({Bytes({2, 1, 2, 3, 1, 1})}), "m");
  EXPECT_EQ(map.LowerLayer.Tiles(), (std::vector<uint16_t>{0, 0}));
  EXPECT_EQ(map.UpperLayer.Tiles(), (std::vector<uint16_t>{10000, 10000}));
  // 1 x 2 with a lower layer: both tiles from the file.
  LoadMapBytes(map, 3, MapWith({Bytes({2, 1, 1, 3, 1, 2, 71, 4, 7, 0, 8, 1})}), "m");
  // The second tile is 8 + 1 * 256 = 264.
  EXPECT_EQ(map.LowerLayer.Tiles(), (std::vector<uint16_t>{7, 264}));
  EXPECT_EQ(map.LowerLayer.Width(), 1);
  EXPECT_EQ(map.UpperLayer.Tiles(), (std::vector<uint16_t>{10000, 10000}));
}

TEST(Map, SizesOutsideOneToTenThousandAreReadErrors) {
  struct Case {
    const char* what;
    std::vector<uint8_t> size;
  } cases[] = {
      {"width 0", Bytes({2, 1, 0})},
      {"negative height", Cat({Bytes({3, 5}), Ber(0xFFFFFFFF)})},
      {"width 10001", Cat({Bytes({2, 2}), Ber(10001)})},
      {"65536 x 32768", Cat({Bytes({2, 3}), Ber(65536), Bytes({3, 3}), Ber(32768)})},
  };
  // 65536 * 32768 is 2^31, too large for a signed 32-bit cell count, so each side has to be
  // checked before they are multiplied. The error must come with or without a layer chunk.
  for (const Case& c : cases) {
    for (bool withLayer : {false, true}) {
      auto file = withLayer ? MapWith({c.size, Bytes({71, 2, 0, 0})}) : MapWith({c.size});
      TLcfMap map;
      EXPECT_THROW(LoadMapBytes(map, 1, file, "m"), ECatalogReadError) << c.what;
    }
  }
  TLcfMap map;
  // 10000 is the largest side still accepted; height 1 keeps the layers small.
  LoadMapBytes(map, 1, MapWith({Cat({Bytes({2, 2}), Ber(10000)}), Bytes({3, 1, 1})}), "m");
  EXPECT_EQ(map.LowerLayer.Width(), 10000);
}

TEST(Map, GeneratedMapAndTreeRoundTrip) {
  TLcfMap map;
  MakeLargeMap(map, 40, 25, 30);
  auto first = SaveMapBytes(map);
  TLcfMap back;
  LoadMapBytes(back, 1, first, "m");
  // Comparing the bytes of a second save covers every stored field without naming them.
  EXPECT_EQ(SaveMapBytes(back), first);
  EXPECT_EQ(back.Events.Count(), 30);
  EXPECT_EQ(back.Events.Get(30).Pages.Get(2).MoveRoute.Count(), 6);

  TLcfMapTree tree;
  MakeLargeMapTree(tree, 30);
  auto treeBytes = SaveMapTreeBytes(tree);
  TLcfMapTree treeBack;
  LoadMapTreeBytes(treeBack, treeBytes, "t");
  EXPECT_EQ(SaveMapTreeBytes(treeBack), treeBytes);
  EXPECT_EQ(treeBack.TreeOrder.size(), 31u);
}

TEST(Map, FileNamesHaveFourDigits) {
  EXPECT_EQ(MapFileName(12), "Map0012.lmu");
  EXPECT_EQ(MapFileName(1), "Map0001.lmu");
  // Four digits are a minimum: longer ids are not cut.
  EXPECT_EQ(MapFileName(12345), "Map12345.lmu");
}

TEST(Map, EditCounterCountsExplicitSavesOnly) {
  TLcfMap map;
  auto a = SaveMapBytes(map);
  auto b = SaveMapBytes(map);
  EXPECT_EQ(a, b);
  EXPECT_EQ(map.EditCounter, 0);
  std::string path = ::testing::TempDir() + "/Map0001.lmu";
  SaveMapFile(map, path);
  // The counter goes up before the bytes are written, since the file read back below already holds
  // 1. SaveMapBytes leaves it alone, which keeps repeated saves equal.
  EXPECT_EQ(map.EditCounter, 1);
  TLcfMap back;
  LoadMapBytes(back, 1, ReadDataFile(path), path);
  EXPECT_EQ(back.EditCounter, 1);
}

// A tree of entries: {id, parent, music mode}.
TLcfMapTree Tree(std::initializer_list<std::array<int, 3>> entries) {
  TLcfMapTree tree;
  for (const auto& e : entries) {
    // ItemById adds an entry that is not there yet, unlike Entry, which throws.
    TLcfMapTreeItem& item = *tree.ItemById(e[0]);
    item.ParentId = e[1];
    item.MusicMode = static_cast<uint8_t>(e[2]);
    item.Music.FileName = std::to_string(e[0]);
  }
  return tree;
}

// Mode 0 passes the question to the parent; another mode decides. Map 3 asks 2, then 1, whose mode
// 1 ends the search. A parent that does not exist falls back to the root entry, and a cycle has to
// end without a result.
TEST(MapTree, InheritanceStopsOnRootsCyclesAndMissingParents) {
  struct Case {
    const char* what;
    TLcfMapTree tree;
    int map;
    int deciding;  // 0: no entry decides
  } cases[] = {
      {"own setting", Tree({{0, 0, 0}, {1, 0, 2}}), 1, 1},
      {"parent decides", Tree({{0, 0, 0}, {1, 0, 2}, {2, 1, 0}}), 2, 1},
      {"grandparent decides", Tree({{0, 0, 0}, {1, 0, 1}, {2, 1, 0}, {3, 2, 0}}), 3, 1},
      {"root entry with mode 0", Tree({{0, 0, 0}, {1, 0, 0}}), 1, 0},
      {"root entry itself", Tree({{0, 0, 0}}), 0, 0},
      {"root entry with its own mode", Tree({{0, 0, 2}, {1, 0, 0}}), 1, 100},
      {"cycle", Tree({{0, 0, 0}, {1, 2, 0}, {2, 1, 0}}), 1, 0},
      {"self parent", Tree({{1, 1, 0}}), 1, 0},
      {"missing parent", Tree({{0, 0, 2}, {1, 9, 0}}), 1, 100},
      {"missing map", Tree({{0, 0, 0}}), 5, 0},
  };
  for (const Case& c : cases) {
    const TLcfMapTreeItem* e = c.tree.MusicEntry(c.map);
    // The root's id is 0, which already means that no entry decides, so the root is reported as
    // 100.
    int got = !e ? 0 : e->Id() == 0 ? 100 : e->Id();
    EXPECT_EQ(got, c.deciding) << c.what;
  }
}

TEST(MapTree, AreasBelongToTheirMapAndStartPositions) {
  TLcfMapTree tree = Tree({{0, 0, 0}, {1, 0, 2}, {2, 1, 0}});
  tree.ItemById(2)->EntryType = kEntryArea;
  // Entry 2 is now an area, so its map is its parent, 1; a map is its own.
  EXPECT_EQ(tree.MapOf(2)->Id(), 1);
  EXPECT_EQ(tree.MapOf(1)->Id(), 1);
  EXPECT_EQ(tree.MapOf(9), nullptr);
  EXPECT_THROW(tree.Entry(9), ELcfNotFound);
  tree.StartPosition.Pos[2][1] = 44;
  TLcfMapTree back;
  LoadMapTreeBytes(back, SaveMapTreeBytes(tree), "t");
  EXPECT_EQ(back.StartPosition.X(2), 44);
  EXPECT_EQ(back.StartPosition.MapId(4), 0);
  // An index of -1 reads as 0 instead of reaching outside the positions.
  EXPECT_EQ(back.StartPosition.Y(-1), 0);
  EXPECT_EQ(back.Entry(2).IsArea(), true);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(back.Entry(1).AreaRect[i], 0);
}

}  // namespace
}  // namespace velkor
