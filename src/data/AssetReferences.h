// Every image, music and sound file a game's data names, with the record that names it, so the
// authoring tools can check that each one exists and loads.
#pragma once

#include <string>
#include <vector>

#include "data/LD_DataBase.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "shell/AssetFinder.h"

namespace velkor {

struct TAssetReference {
  std::string Name;    // bare asset name, as stored
  std::string Folder;  // asset folder: "CharSet", "Music", "Sound", ...
  AssetKind Kind;
  std::string Record;  // who names it, such as "hero 2 (Lysa): face"
};

// Gathers the references in a fixed order: database, map tree, then the maps as given. Empty
// names and silent music and sounds ("(OFF)") name nothing and are left out.
class TAssetReferences {
 public:
  void AddDataBase(const TLcfDataBase& db);
  void AddMapTree(const TLcfMapTree& tree);
  void AddMap(int mapId, const TLcfMap& map);
  const std::vector<TAssetReference>& References() const { return references_; }

 private:
  void Add(const std::string& name, const char* folder, AssetKind kind, const std::string& record);
  void AddMusic(const TLcfMusic& music, const std::string& record);
  void AddSound(const TLcfSound& sound, const std::string& record);
  void AddScript(const TLcfEventScriptList& script, const std::string& record);
  void AddRoute(const TLcfMoveRoute& route, const std::string& record);

  std::vector<TAssetReference> references_;
};

}  // namespace velkor
