// check DIR [--strict] [--codepage N]: loads the database, the map tree and every map unit of a
// game folder and reports, per file, the records per section and the chunks skipped as unknown
// or wrongly sized; then resolves every image, music and sound file the data names and loads it
// as the runtime would, listing each missing and broken one once with the record that names it
// first. Data files that do not load and assets that do not decode fail the check; missing
// assets are warnings (real games name files they never use) unless --strict. Map cells whose
// tile ids the renderer refuses (it ends the game when they come into view) fail the check.
// The 15 save slots of the save folder (and the game folder's older saves) are listed as
// empty, used or broken; a broken one fails the check. check FILE.lsd runs the check a load
// makes before it replaces the game on that one file.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/forge/AssetCheck.h"
#include "app/forge/Verbs.h"
#include "data/AssetReferences.h"
#include "data/GameData.h"
#include "graphics/FileBytes.h"
#include "graphics/GR_ChipSet.h"
#include "platform/FileWrites.h"
#include "save/SaveCheck.h"
#include "save/SaveSlots.h"
#include "shell/DisplayText.h"
#include "shell/Settings.h"
#include "shell/Text.h"

namespace velkor::forge {

namespace {

void PrintStats(const char* what, int records, const TCatalogReadStats& stats) {
  std::printf("  %-20s %7d records, %llu unknown chunks, %llu wrongly sized chunks\n", what,
              records, static_cast<unsigned long long>(stats.unknownChunks),
              static_cast<unsigned long long>(stats.wrongSizeChunks));
}

int CountEvents(const TLcfMap& map) {
  return map.Events.Count();
}

bool IsMapUnitName(const std::string& name) {
  if (name.size() != 11) return false;
  std::string lower = AsciiLower(name);
  return lower.rfind("map", 0) == 0 && lower.substr(7) == ".lmu" &&
         std::all_of(lower.begin() + 3, lower.begin() + 7,
                     [](char c) { return c >= '0' && c <= '9'; });
}

// Lists the first few cells of a map that hold ids the renderer refuses; returns how many do.
int ReportRefusedTiles(const TLcfMap& map) {
  constexpr int kListed = 10;
  int count = 0;
  for (const bool lower : {true, false}) {
    const TLcfMapLayer& layer = lower ? map.LowerLayer : map.UpperLayer;
    for (int y = 0; y < layer.Height(); ++y)
      for (int x = 0; x < layer.Width(); ++x) {
        const int id = layer.Tile(x, y);
        if (!TLcfChipSetGraphic::Refuses(id, lower)) continue;
        if (++count <= kListed)
          std::printf("  refused tile: %s layer (%d, %d) holds id %d\n", lower ? "lower" : "upper",
                      x, y, id);
      }
  }
  if (count > kListed) std::printf("  refused tile: %d cells in all\n", count);
  return count;
}

bool IsSaveFileName(const std::string& path) {
  const std::string lower = AsciiLower(std::filesystem::path(path).filename().string());
  return lower.size() > 4 && lower.substr(lower.size() - 4) == ".lsd";
}

// Lists the slots; returns how many are broken.
int ReportSaveSlots(const std::string& dir, int codePage) {
  std::string folderName = std::filesystem::path(dir).lexically_normal().filename().string();
  if (folderName.empty())
    folderName = std::filesystem::path(dir).lexically_normal().parent_path().filename().string();
  const TSaveFolder folder = TSaveFolder::For(dir, folderName, platform::FolderIsWritable(dir));
  std::printf("save slots in %s%s\n", folder.Folder.c_str(),
              folder.Folder == folder.GameFolder ? "" : " (and older ones in the game folder)");
  int broken = 0;
  for (int slot = 1; slot <= kSaveSlots; ++slot) {
    TLcfgSaveHeader header;
    const TSlotLook look = ReadSlotHeader(folder, slot, header);
    if (look.State == TSlotState::Empty) {
      std::printf("  slot %2d: empty\n", slot);
    } else if (look.State == TSlotState::Used) {
      std::printf("  slot %2d: used, %s level %d HP %d, saved %s\n", slot,
                  DisplayText(header.LeaderName, codePage).c_str(), header.LeaderLevel,
                  header.LeaderHp, DescribeSaveTime(header.SaveTime).c_str());
    } else {
      std::printf("  slot %2d: broken, %s at offset %llu: %s\n", slot, look.File.c_str(),
                  static_cast<unsigned long long>(look.Offset), look.Reason.c_str());
      ++broken;
    }
  }
  return broken;
}

int CheckSaveFile(const std::string& file) {
  RequireRegularFile(file);
  std::vector<uint8_t> bytes;
  if (std::string problem = ReadFileBytes(file, kMaxSaveFileBytes, bytes); !problem.empty())
    throw std::runtime_error(file + ": " + problem);
  const TSaveCheck check = CheckSaveBytes(bytes, file);
  std::printf("%s\n", file.c_str());
  for (const TSaveSectionInfo& s : check.Sections)
    std::printf("  section %3d at offset %6llu, %6llu bytes%s\n", s.Id,
                static_cast<unsigned long long>(s.Offset),
                static_cast<unsigned long long>(s.Length), s.Known ? ", read" : "");
  if (!check.Ok)
    std::printf("  broken at offset %llu: %s\n", static_cast<unsigned long long>(check.Offset),
                check.Reason.c_str());
  std::printf("check %s\n", check.Ok ? "passed" : "failed");
  return check.Ok ? 0 : 1;
}

}  // namespace

int CheckVerb(const TVerbLine& line) {
  const std::string& dir = line.Words[0];
  std::error_code kind;
  if (IsSaveFileName(dir) && std::filesystem::is_regular_file(dir, kind)) return CheckSaveFile(dir);
  RequireGameFolder(dir);
  std::string dbPath = FindDataFile(dir, kDataBaseFile);
  TCodePageChoice choice = ChooseCodePage(line, dir);
  int codePage = choice.CodePage;
  std::printf("code page %s\n", choice.Describe().c_str());
  int errors = 0, warnings = 0, refused = 0;
  auto fail = [&](const std::exception& e) {
    std::printf("  ERROR: %s\n", e.what());
    ++errors;
  };

  TAssetReferences assets;
  std::printf("%s\n", dbPath.c_str());
  try {
    RequireRegularFile(dbPath);
    auto db = std::make_unique<TLcfDataBase>();
    std::vector<TSectionReport> report;
    db->LoadFromFile(dbPath, &report);
    std::printf("  %-20s %s\n", "layout", TLcfDataBase::LayoutName(db->Layout));
    assets.AddDataBase(*db);
    for (const TSectionReport& s : report) {
      TCatalogReadStats stats{s.unknownChunks, s.wrongSizeChunks};
      std::string what = std::to_string(s.id) + " " + s.name;
      PrintStats(what.c_str(), s.records, stats);
    }
  } catch (const std::exception& e) {
    fail(e);
  }

  std::string treePath = FindDataFile(dir, kMapTreeFile);
  std::printf("%s\n", treePath.c_str());
  std::vector<std::string> mapFiles;
  try {
    TLcfMapTree tree;
    RequireRegularFile(treePath);
    std::vector<uint8_t> bytes = ReadDataFile(treePath);
    TCatalogReader r(bytes.data(), bytes.size(), treePath);
    tree.ClearTree();
    ReadHeader(r, kMapTreeHeader);
    tree.LoadTree(r);
    PrintStats("map entries", tree.Count(), r.Stats());
    assets.AddMapTree(tree);
    std::printf("  %-20s %7zu ids\n", "tree order", tree.TreeOrder.size());
    // Not an error until the party enters the map, but worth knowing.
    for (int i = 0; i < tree.Count(); ++i) {
      const TLcfMapTreeItem& e = *tree.ItemAt(i);
      if (e.Id() < 1 || e.IsArea()) continue;
      std::string name = MapFileName(e.Id());
      std::error_code exists;
      if (std::filesystem::exists(FindDataFile(dir, name), exists)) continue;
      std::printf("  missing: map %d has no file %s\n", e.Id(), name.c_str());
      ++warnings;
    }
  } catch (const std::exception& e) {
    fail(e);
  }

  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (IsMapUnitName(it->path().filename().string())) mapFiles.push_back(it->path().string());
  std::sort(mapFiles.begin(), mapFiles.end());
  for (const std::string& path : mapFiles) {
    std::printf("%s\n", path.c_str());
    try {
      RequireRegularFile(path);
      std::vector<uint8_t> bytes = ReadDataFile(path);
      auto map = std::make_unique<TLcfMap>();
      TCatalogReader r(bytes.data(), bytes.size(), path);
      ReadHeader(r, kMapUnitHeader);
      map->LoadFromStream(r);
      std::printf("  %-20s %4d x %d\n", "size", map->Width, map->Height);
      std::string name = std::filesystem::path(path).filename().string();
      assets.AddMap(std::atoi(name.substr(3, 4).c_str()), *map);
      PrintStats("events", CountEvents(*map), r.Stats());
      refused += ReportRefusedTiles(*map);
    } catch (const std::exception& e) {
      fail(e);
    }
  }
  TAssetCheckResult found = CheckAssets(dir, codePage, assets.References());
  warnings += found.missing;
  const int brokenSaves = ReportSaveSlots(dir, codePage);
  if (errors) std::printf("%d data file(s) do not load\n", errors);
  if (found.broken) std::printf("%d asset(s) do not load\n", found.broken);
  if (refused) std::printf("%d map cell(s) hold tile ids the renderer refuses\n", refused);
  if (brokenSaves) std::printf("%d save slot(s) do not read as saves\n", brokenSaves);
  if (warnings)
    std::printf("%d missing file(s)%s\n", warnings,
                line.Strict ? "" : " (warnings: --strict makes them failures)");
  bool failed = errors || found.broken || refused || brokenSaves || (line.Strict && warnings);
  std::printf("check %s\n", failed ? "failed" : "passed");
  return failed ? 1 : 0;
}

}  // namespace velkor::forge
