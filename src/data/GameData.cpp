/*
 * Moves map trees and maps between memory and file bytes: a load clears its target, checks a
 * header string and lets the object read the rest, and a save writes the same header first. The
 * loaders that take a game folder work on the global objects, which start out null and must be
 * created before such a call.
 */
#include "data/GameData.h"

namespace velkor {

TLcfMapTree* MapTree = nullptr;
TLcfMap* CurrentMap = nullptr;
TLcfDataBase* DataBase = nullptr;

void LoadMapTreeBytes(TLcfMapTree& tree, const std::vector<uint8_t>& bytes,
                      const std::string& file) {
  tree.ClearTree();
  TCatalogReader r(bytes.data(), bytes.size(), file);
  try {
    ReadHeader(r, kMapTreeHeader);
    tree.LoadTree(r);
  } catch (...) {
    // The caller gets the exception and an empty tree.
    tree.ClearTree();
    throw;
  }
}

std::vector<uint8_t> SaveMapTreeBytes(TLcfMapTree& tree) {
  TCatalogWriter w;
  w.WriteString(kMapTreeHeader);
  tree.SaveTree(w);
  return std::move(w.Bytes());
}

void LoadMapBytes(TLcfMap& map, int mapId, const std::vector<uint8_t>& bytes,
                  const std::string& file) {
  map.Clear();
  TCatalogReader r(bytes.data(), bytes.size(), file);
  try {
    ReadHeader(r, kMapUnitHeader);
    map.LoadFromStream(r);
  } catch (...) {
    map.Clear();  // nothing half read stays behind
    throw;
  }
  // Reached only after a complete read.
  map.SetId(mapId);
}

std::vector<uint8_t> SaveMapBytes(TLcfMap& map) {
  TCatalogWriter w;
  w.WriteString(kMapUnitHeader);
  map.SaveToStream(w);
  return std::move(w.Bytes());
}

void SaveMapFile(TLcfMap& map, const std::string& path) {
  // Counted first, so SaveMapBytes sees the new value.
  ++map.EditCounter;
  WriteDataFile(path, SaveMapBytes(map));
}

void LoadMapTree(const std::string& gameDir) {
  std::string path = FindDataFile(gameDir, kMapTreeFile);
  LoadMapTreeBytes(*MapTree, ReadDataFile(path), path);
}

void LoadDataBase(const std::string& gameDir) {
  DataBase->LoadFromFile(FindDataFile(gameDir, kDataBaseFile));
}

void LoadCurrentMap(const std::string& gameDir, int mapId) {
  // Cleared before the file lookup, so a missing file leaves no previous map in place.
  CurrentMap->Clear();
  std::string path = FindDataFile(gameDir, MapFileName(mapId));
  LoadMapBytes(*CurrentMap, mapId, ReadDataFile(path), path);
}

}  // namespace velkor
