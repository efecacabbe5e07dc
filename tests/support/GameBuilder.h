// Small game folders made from C++ for tests: a database with one hero, a tileset and the
// system record set up, a map tree, and maps with events whose scripts are given line by line.
// Written with the runtime's own writers, with the demo's title, tileset and hero sheet, into a
// temporary folder that goes away with the builder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/LD_DataBase.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "support/TempDir.h"

namespace velkor::testing {

// One event script line: {code, indent, "text", {arguments}}.
struct ScriptLine {
  int32_t code = 0;
  int32_t indent = 0;
  std::string text;
  std::vector<int32_t> args;
};

class GameBuilder {
 public:
  // Map 1 (20 × 15, tileset 1, all tiles 0) is there from the start, with the party starting
  // on it at (10, 7).
  GameBuilder();

  TLcfDataBase& DataBase() { return *db_; }
  TLcfMapTree& MapTree() { return tree_; }
  // The map with the id; a new one is width × height on tileset 1, entered in the tree under
  // the root.
  TLcfMap& Map(int id, int width = 20, int height = 15);
  // An event at (x, y) of the map with one page that runs `script` (the end line is added) and
  // starts by `trigger` (0 decision key, 1 touch by the hero, 2 touch by the event,
  // 3 automatic, 4 parallel).
  TLcfEventItem& AddEvent(int mapId, int x, int y, const std::vector<ScriptLine>& script,
                          int trigger = 0);
  // A common event running `script` with the given trigger (3 automatic, 4 parallel, 5 called).
  void AddCommonEvent(int id, const std::vector<ScriptLine>& script, int trigger = 5);
  void StartAt(int mapId, int x, int y);
  // The text of Velkor.ini (the default makes the game complete, code page 1252).
  void SetIni(const std::string& text) { ini_ = text; }

  // Writes Velkor.ini, Velkor.ldb, Velkor.lmt and every map; returns the folder with a
  // trailing '/'. May be called again after further changes.
  std::string Write();
  const std::filesystem::path& Path() const { return dir_.path(); }

 private:
  TempDir dir_;
  std::unique_ptr<TLcfDataBase> db_;
  TLcfMapTree tree_;
  std::vector<std::unique_ptr<TLcfMap>> maps_;
  std::string ini_;
};

// The lines as a script, with the end line added.
void FillScript(TLcfEventScriptList& script, const std::vector<ScriptLine>& lines);

}  // namespace velkor::testing
