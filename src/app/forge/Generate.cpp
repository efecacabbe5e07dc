// generate MAP.lmu OUT.png: generates a map's two layers exactly as the runtime does when the
// party enters it (the same tileset analysis and join indices, the stream seeded by --seed) and
// draws them at frame 0, with the event cells outlined and the party's cell crossed. Prints one
// line with the layout's points, floor cells and the state dump's layer hashes. Writes OUT.png
// and nothing else.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/forge/Verbs.h"
#include "data/GameData.h"
#include "data/LD_ChipSet.h"
#include "data/LD_MapGenerator.h"
#include "graphics/GR_ChipSet.h"
#include "graphics/ImageWriters.h"
#include "graphics/OrvaneBoard.h"
#include "platform/FileWrites.h"
#include "shell/AssetFinder.h"
#include "shell/RandomStream.h"
#include "shell/Settings.h"

namespace velkor::forge {

namespace {

// Larger maps are drawn smaller so the picture stays within this many pixels a side.
constexpr int kLargestPicture = 4096;

// The map id of a file named like "Map0004.lmu", else 0.
int MapIdOfFile(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  // The 11 characters are the prefix, four digits and a four-character ending. compare returns 0
  // on a match, so the name is refused only when neither spelling fits.
  if (name.size() != 11 || (name.compare(0, 3, "Map") && name.compare(0, 3, "map"))) return 0;
  int id = 0;
  for (int i = 3; i < 7; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    // Builds the number digit by digit: "0012" goes through 0, 0, 1 and 12.
    id = id * 10 + (name[i] - '0');
  }
  return id;
}

// All four lines lie inside the square: with x = 32 and size 16 the right one is at 47, so a
// neighbouring cell is not touched.
void Outline(TOrvaneBoard& board, int x, int y, int size, int r, int g, int b) {
  board.FillRect(TRect::Sized(x, y, size, 1), r, g, b);
  board.FillRect(TRect::Sized(x, y + size - 1, size, 1), r, g, b);
  board.FillRect(TRect::Sized(x, y, 1, size), r, g, b);
  board.FillRect(TRect::Sized(x + size - 1, y, 1, size), r, g, b);
}

// Draws both diagonals pixel by pixel. At size 16, row 0 gets columns 0 and 15, and row 15 gets 15
// and 0.
void Cross(TOrvaneBoard& board, int x, int y, int size, int r, int g, int b) {
  for (int i = 0; i < size; ++i) {
    board.FillRect(TRect::Sized(x + i, y + i, 1, 1), r, g, b);
    board.FillRect(TRect::Sized(x + size - 1 - i, y + i, 1, 1), r, g, b);
  }
}

}  // namespace

// Prints warnings about the generator's settings and returns their number; the map is left as it
// is, and no warning stops the remaining tests.
int ReportGeneratedMap(const TLcfMap& map) {
  std::printf("  %-20s mode %d; the stored layers are not used\n", "generated", map.GeneratorMode);
  int warnings = 0;
  auto warn = [&](const std::string& text) {
    std::printf("  generator: %s\n", text.c_str());
    ++warnings;
  };
  if (map.GeneratorMode < 0 || map.GeneratorMode > 3)
    warn("mode " + std::to_string(map.GeneratorMode) +
         " is none of 0..3 (passages, caves, maze, open field): only the points' rooms are floor");
  const char* const roles[6] = {"ground", "wall face",       "wall top",
                                "floor",  "floor variant A", "floor variant B"};
  auto upperId = [](int id) { return id >= 10000 && id < 10000 + TLcfChipSetGraphic::kUpperTiles; };
  // Slots 0 to 5 are the lower-layer roles above, and slots 6 to 17 are three objects of four
  // tiles each. Slot 11 gives (11 - 6) / 4 = 1, so it is reported under object B. The tests form
  // one chain, so a slot gives at most one warning.
  for (int i = 0; i < 18; ++i) {
    const int id = map.GeneratorTiles[i];
    if (i < 6 && upperId(id))
      warn(std::string("tile ") + std::to_string(i) + " (" + roles[i] + ") is " +
           std::to_string(id) + ", an upper-layer id, on the lower layer");
    else if (i < 6 && TLcfChipSetGraphic::Refuses(id, true))
      warn(std::string("tile ") + std::to_string(i) + " (" + roles[i] + ") is " +
           std::to_string(id) + ", which the renderer refuses on the lower layer");
    else if (i >= 6 && !upperId(id))
      warn("tile " + std::to_string(i) + " (object " + std::string(1, char('A' + (i - 6) / 4)) +
           ") is " + std::to_string(id) + ", neither blank (10000) nor an upper-layer id");
  }
  for (int i = 0; i < map.Events.Count(); ++i) {
    const TLcfEventItem& e = *map.Events.ItemAt(i);
    // Cells count from 0, so an X equal to Width is already outside.
    if (e.X < 0 || e.Y < 0 || e.X >= map.Width || e.Y >= map.Height)
      warn("event " + std::to_string(e.Id()) + " at (" + std::to_string(e.X) + ", " +
           std::to_string(e.Y) + ") is outside the map; its room is moved onto it");
  }
  return warnings;
}

int GenerateVerb(const TVerbLine& line) {
  const std::string& mapPath = line.Words[0];
  const std::string& outPath = line.Words[1];
  RequireRegularFile(mapPath);
  std::string dir = line.Game;
  if (dir.empty()) {
    dir = std::filesystem::path(mapPath).parent_path().string();
    // A bare file name has an empty parent path, which stands for the current folder.
    if (dir.empty()) dir = ".";
  }
  RequireGameFolder(dir);
  // The game folder, asset cache and code page are shared state, so they are set up before the
  // tileset image is looked up by name.
  GameDir = dir.back() == '/' ? dir : dir + "/";
  ClearAssetCache();
  SetGameCodePage(std::nullopt);

  auto db = std::make_unique<TLcfDataBase>();
  db->LoadFromFile(FindDataFile(dir, kDataBaseFile));
  auto tree = std::make_unique<TLcfMapTree>();
  LoadMapTreeBytes(*tree, ReadDataFile(FindDataFile(dir, kMapTreeFile)), kMapTreeFile);
  // A file not named like a map gets id 0 and is still generated, but the tree's start position is
  // then not used for the party.
  const int mapId = MapIdOfFile(mapPath);
  auto map = std::make_unique<TLcfMap>();
  LoadMapBytes(*map, mapId, ReadDataFile(mapPath), mapPath);
  if (!map->GeneratorEnabled && !line.Force)
    throw std::runtime_error("map " + std::to_string(mapId) +
                             " is not marked as generated (GeneratorEnabled is 0), so the "
                             "runtime shows its stored layers; --force generates it anyway");

  const TLcfChipSetItem& tileset = db->ChipSetForMap(*map);
  TLcfChipSetGraphic chipSet;
  try {
    chipSet.SetChipSet(&tileset);
  } catch (const std::exception& e) {
    // Rethrown with the tileset's id and image name, so the message says which record led to the
    // failure.
    throw std::runtime_error("tileset " + std::to_string(tileset.Id()) + " image \"" +
                             PathForPrinting(tileset.ChipName, GameCodePage) + "\": " + e.what());
  }

  TGeneratorPlace place;
  // This points into the tree, which must therefore stay alive until generation is done. The joins
  // on the next line come from the tileset, so SetChipSet has to run first.
  place.Starts = &tree->StartPosition;
  place.Joins = chipSet.Joins();
  if (line.Party) {
    place.PartyX = line.Party->first;
    // A party cell given on the command line wins over the game's start position, which counts
    // only if it lies on this map. The test of mapId keeps a file without an id from matching a
    // start map of 0. With neither, the place keeps its default cell.
    place.PartyY = line.Party->second;
  } else if (mapId && tree->StartPosition.MapId(0) == mapId) {
    place.PartyX = tree->StartPosition.X(0);
    place.PartyY = tree->StartPosition.Y(0);
  }
  // Without a seed option the seed is 0, so repeated runs start from the same stream.
  const TMapGeneration g = GenerateMapWithSeed(*map, place, line.Seed.value_or(0));

  const int w = map->LowerLayer.Width(), h = map->LowerLayer.Height();
  int size = line.Scale ? line.Scale : 16;
  if (std::max(w, h) > 256) {
    // At 16 pixels a tile, 256 tiles fill exactly 4096, so only longer sides are fitted. A side of
    // 500 gives 4096 / 500 = 8 pixels a tile and a picture 4000 wide. The lower bound of 1 keeps
    // sides above 4096 tiles from getting size 0, and a smaller requested scale is kept.
    const int fits = std::max(1, kLargestPicture / std::max(w, h));
    if (fits < size) {
      size = fits;
      std::printf("%d x %d tiles: drawn at %d pixel(s) a tile\n", w, h, size);
    }
  }
  TOrvaneBoard board(w * size, h * size);
  board.Clear();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      chipSet.DrawTile(board, x * size, y * size, size, map->LowerLayer.Tile(x, y), 0);
      // Drawn second so that the upper tile lies over the lower one.
      chipSet.DrawTile(board, x * size, y * size, size, map->UpperLayer.Tile(x, y), 0);
    }
  // Below 3 pixels an outline has no inside: at size 2 it would cover the whole tile, while size 3
  // leaves one pixel visible.
  if (!line.Plain && size >= 3) {
    for (int i = 0; i < map->Events.Count(); ++i) {
      const TLcfEventItem& e = *map->Events.ItemAt(i);
      if (e.X >= 0 && e.Y >= 0 && e.X < w && e.Y < h)
        Outline(board, e.X * size, e.Y * size, size, 255, 224, 0);
    }
    // The cell is the one the generation reports, not the one asked for, and no cross is drawn if
    // it lies off the map.
    if (g.PartyX >= 0 && g.PartyX < w && g.PartyY >= 0 && g.PartyY < h)
      Cross(board, g.PartyX * size, g.PartyY * size, size, 255, 32, 32);
  }

  const std::vector<uint8_t> png = WritePng(BoardToBitmap(board));
  std::string error;
  // The view borrows the PNG's bytes without a copy, so png must outlive the call. A failed write
  // throws, so the summary line below is printed only once the picture is written.
  if (!platform::WriteFileAtomically(
          outPath, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), error))
    throw std::runtime_error(error);

  std::printf("map %d, %d x %d, mode %d, seed %u, %zu points, %d floor cells, lower %s, upper %s\n",
              mapId, w, h, g.Mode, g.Seed, g.Points.size(), g.FloorCells,
              HashText(g.LowerHash).c_str(), HashText(g.UpperHash).c_str());
  return 0;
}

}  // namespace velkor::forge
