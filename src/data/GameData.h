// The game data objects the whole runtime reads: the map tree, the current map and the
// database. The main form creates and frees them; these functions fill them from the game folder.
#pragma once

#include <string>
#include <vector>

#include "data/CatalogFiles.h"
#include "data/LD_DataBase.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"

namespace velkor {

extern TLcfMapTree* MapTree;
extern TLcfMap* CurrentMap;
extern TLcfDataBase* DataBase;

inline constexpr const char* kDataBaseFile = "Velkor.ldb";
inline constexpr const char* kMapTreeFile = "Velkor.lmt";

// Whole files from and to bytes. Read errors throw ECatalogReadError naming `file` and the
// byte offset.
void LoadMapTreeBytes(TLcfMapTree& tree, const std::vector<uint8_t>& bytes,
                      const std::string& file);
std::vector<uint8_t> SaveMapTreeBytes(TLcfMapTree& tree);
void LoadMapBytes(TLcfMap& map, int mapId, const std::vector<uint8_t>& bytes,
                  const std::string& file);
std::vector<uint8_t> SaveMapBytes(TLcfMap& map);
// An explicit save of a map by a tool: counts the edit, then writes the file.
void SaveMapFile(TLcfMap& map, const std::string& path);

// Start-up: fills *MapTree from gameDir's Velkor.lmt and *DataBase from its Velkor.ldb.
// A missing file throws EFileOpenError, a broken one ECatalogReadError (both std::runtime_error).
void LoadMapTree(const std::string& gameDir);
void LoadDataBase(const std::string& gameDir);
// Entering a map: clears *CurrentMap and reads "Map%.4d.lmu" of the map into it.
void LoadCurrentMap(const std::string& gameDir, int mapId);

}  // namespace velkor
