// The files event scripts name for the forge's asset check: a battle's named backdrop and the
// graphics and sounds inside a move-character line's route.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/AssetReferences.h"
#include "data/LD_Event.h"
#include "data/LD_EventScript.h"
#include "data/LD_Map.h"

namespace velkor {
namespace {

TEST(AssetReferences, BattleBackdropsAndRouteNamesInScripts) {
  TLcfMap map;
  TLcfEventScriptList& script = map.Events.ItemById(1)->Pages.ItemById(1)->Script;
  script.Clear();
  // Background kind 1 names a file; kinds 0 and 2 take the terrain's.
  script.Append({10710, 0, "Cave", {0, 1, 1, 0, 0, 0, 0, 1}});
  script.Append({10710, 0, "Ignored", {0, 1, 0, 0, 0, 0}});
  script.Append({10710, 0, "Ignored", {0, 1, 2, 0, 0, 0, 0, 1, 3}});
  // Graphic "Folk" 2, then sound "Door" 100 100 50, then a name cut off by the line's end.
  script.Append({11330, 0, "", {10001, 3,   0,   0,   34,  4,   'F', 'o', 'l', 'k', 2,   35,
                                4,     'D', 'o', 'o', 'r', 100, 100, 50,  34,  5,   'G', 'o'}});
  script.Append();
  TAssetReferences refs;
  refs.AddMap(1, map);
  std::set<std::string> named;
  for (const TAssetReference& r : refs.References())
    named.insert(r.Folder + "/" + r.Name);
  // The page's own graphic is empty and names nothing.
  EXPECT_EQ(named, (std::set<std::string>{"Backdrop/Cave", "CharSet/Folk", "Sound/Door"}));
}

}  // namespace
}  // namespace velkor
