/*
 * Assembles a small game in memory and turns it into a folder the runtime can open. The
 * constructor starts from the demo's database and map tree. Map, AddEvent and AddCommonEvent then
 * change the in-memory objects, and no file appears until Write saves them all. AddEvent reaches
 * its map through Map, so an id not used before creates that map on the way.
 */
#include "support/GameBuilder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "data/GameData.h"
#include "data/SampleData.h"

namespace velkor::testing {

// Replaces whatever the script held. The line appended last keeps its default fields and serves as
// the end line, so callers leave it out of `lines`.
void FillScript(TLcfEventScriptList& script, const std::vector<ScriptLine>& lines) {
  script.Clear();
  for (const ScriptLine& l : lines) {
    TLcfEventScriptLine& line = script.Append();
    line.Code = l.code;
    line.Indent = l.indent;
    line.Text = l.text;
    line.Args = l.args;
  }
  script.Append();
}

GameBuilder::GameBuilder()
    : db_(std::make_unique<TLcfDataBase>()),
      ini_("[Velkor]\nGameTitle=Test Game\nFullPackageFlag=1\nCodePage=1252\n") {
  // The minimal demo's database and tree are the smallest the runtime starts on.
  MakeDemoDataBase(*db_);
  MakeDemoMapTree(tree_);
  tree_.ItemById(1)->Name = "Map 1";
  Map(1);
  StartAt(1, 10, 7);
}

// Width and height count only when the map is made: Map(1, 40, 30) still returns the 20 × 15 map
// from the constructor. Each map has its own heap object, so a returned reference stays good while
// maps_ grows.
TLcfMap& GameBuilder::Map(int id, int width, int height) {
  for (auto& map : maps_)
    if (map->Id() == id) return *map;
  auto& map = maps_.emplace_back(std::make_unique<TLcfMap>());
  map->Clear();
  map->SetId(id);
  map->ChipSetId = 1;
  map->SetSize(width, height);
  // An entry already in the tree keeps its fields, as map 1's does: the constructor has named it
  // before it calls Map(1).
  if (!tree_.FindItem(id)) {
    TLcfMapTreeItem& entry = *tree_.ItemById(id);
    entry.Name = "Map " + std::to_string(id);
    entry.ParentId = 0;
    entry.Depth = 1;
    entry.EntryType = 1;
    entry.MusicMode = kMusicLeave;
  }
  if (std::find(tree_.TreeOrder.begin(), tree_.TreeOrder.end(), id) == tree_.TreeOrder.end())
    tree_.TreeOrder.push_back(id);
  return *map;
}

TLcfEventItem& GameBuilder::AddEvent(int mapId, int x, int y, const std::vector<ScriptLine>& script,
                                     int trigger) {
  TLcfMap& map = Map(mapId);
  TLcfEventItem& event = *map.Events.AddItem();
  event.Name = "Event " + std::to_string(event.Id());
  event.X = x;
  event.Y = y;
  TLcfEventPageItem& page = *event.Pages.ItemById(1);
  page.Trigger = static_cast<uint8_t>(trigger);
  FillScript(page.Script, script);
  return event;
}

void GameBuilder::AddCommonEvent(int id, const std::vector<ScriptLine>& script, int trigger) {
  TLcfCommonEventItem& event = *db_->CommonEvent.ItemById(id);
  event.Name = "Common " + std::to_string(id);
  event.Trigger = static_cast<uint8_t>(trigger);
  FillScript(event.Script, script);
}

// Only records the position; the map itself has to be made through Map.
void GameBuilder::StartAt(int mapId, int x, int y) {
  tree_.StartPosition.Pos[0][0] = mapId;
  tree_.StartPosition.Pos[0][1] = x;
  tree_.StartPosition.Pos[0][2] = y;
}

std::string GameBuilder::Write() {
  dir_.Write("Velkor.ini", ini_);
  WriteDataFile((dir_.path() / kDataBaseFile).string(), db_->SaveToBytes());
  WriteDataFile((dir_.path() / kMapTreeFile).string(), SaveMapTreeBytes(tree_));
  for (auto& map : maps_)
    WriteDataFile((dir_.path() / MapFileName(map->Id())).string(), SaveMapBytes(*map));
  WriteDemoSystemGraphic(dir_.dir());
  // The title, the map's tileset and the hero's sheet the demo's database names: a game that
  // names images it does not ship stops with an error.
  for (const char* image : {"ChipSet/World.png", "CharSet/Heroes.png", "Title/Dawn.png"}) {
    const std::filesystem::path to = dir_.path() / image;
    // copy_file fails on an existing target, so this skip is what lets Write run a second time.
    if (std::filesystem::exists(to)) continue;
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(std::filesystem::path(VELKOR_BINARY_DIR) / "games/demo" / image, to);
  }
  return dir_.dir();
}

}  // namespace velkor::testing
