// Game data made in code: the minimal demo game, and large generated games for measurements
// and tests. Deterministic: the same arguments always give the same bytes.
#pragma once

#include <string>

#include "data/LD_DataBase.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"

namespace velkor {

// The smallest game the runtime starts on: one hero, one tileset, one 20 × 15 map, naming
// pictures of the demo art.
void MakeDemoDataBase(TLcfDataBase& db);
void MakeDemoMapTree(TLcfMapTree& tree);
void MakeDemoMap(TLcfMap& map);
// Writes Velkor.ldb, Velkor.lmt, Map0001.lmu and the system graphic into `dir`.
void WriteDemoGame(const std::string& dir);
// The system graphic the demo database names (System/Velkor.png), without which no window
// can be drawn and the runtime does not start.
void WriteDemoSystemGraphic(const std::string& dir);

// A populated database: `scale` heroes, items, skills and so on of every kind, with every
// field set away from its default somewhere, and common events with scripts of `scriptLines`
// lines.
void MakeLargeDataBase(TLcfDataBase& db, int scale, int commonEvents, int scriptLines);
// A map of width × height with `events` events of two pages each.
void MakeLargeMap(TLcfMap& map, int width, int height, int events);
// A map tree of `maps` maps under a root, with areas and every setting used.
void MakeLargeMapTree(TLcfMapTree& tree, int maps);

}  // namespace velkor
