// The demo game's description in games/demo/: it loads, names only assets the recipes make, its
// teleports and start lead to places one can stand on, its autotiles carry their shapes, and
// the island, the animations' flashes, the cave's gloom and the rain shrine are as designed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/AssetReferences.h"
#include "data/GameData.h"
#include "data/GameJson.h"
#include "kit/DemoArt.h"
#include "kit/DemoSound.h"
#include "kit/DemoTiles.h"
#include "kit/TileCanvas.h"
#include "shell/IniFile.h"
#include "shell/RandomStream.h"

namespace velkor::kit {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
constexpr int kCodePage = 1252;

const fs::path kDemo = fs::path(VELKOR_SOURCE_DIR) / "games" / "demo";

json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  return json::parse(in);
}

struct DemoGame {
  std::unique_ptr<TLcfDataBase> db = std::make_unique<TLcfDataBase>();
  TLcfMapTree tree;
  std::map<int, std::unique_ptr<TLcfMap>> maps;
};

const DemoGame& Demo() {
  static const DemoGame* game = [] {
    auto* g = new DemoGame;
    DataBaseFromJson(*g->db, ReadJson(kDemo / "database.json"), kCodePage);
    MapTreeFromJson(g->tree, ReadJson(kDemo / "maptree.json"), kCodePage);
    for (const auto& file : fs::directory_iterator(kDemo / "maps")) {
      int id = std::stoi(file.path().stem().string());
      auto map = std::make_unique<TLcfMap>();
      MapFromJson(*map, ReadJson(file.path()), kCodePage);
      g->maps[id] = std::move(map);
    }
    return g;
  }();
  return *game;
}

TEST(DemoContent, EveryFileLoadsAndTheSettingsFileDeclaresTheGame) {
  ASSERT_NO_THROW(Demo());
  const DemoGame& g = Demo();
  EXPECT_EQ(g.db->Player.Count(), 2);
  EXPECT_EQ(g.db->System.StartParty.Count, 2);
  EXPECT_EQ(ReadJson(kDemo / "recipes.json"), json::array({"demo-art", "demo-sound"}));
  // Every map in the tree has a file, and every file a tree entry; an area is a part of its
  // parent map and has none.
  std::set<int> inTree;
  for (int i = 0; i < g.tree.Count(); ++i)
    if (g.tree.ItemAt(i)->Id() > 0 && !g.tree.ItemAt(i)->IsArea())
      inTree.insert(g.tree.ItemAt(i)->Id());
  std::set<int> files;
  for (const auto& [id, map] : g.maps)
    files.insert(id);
  EXPECT_EQ(inTree, files);
  EXPECT_GE(files.size(), 3u);

  TIniFile ini((kDemo / "Velkor.ini").string());
  EXPECT_EQ(ini.ReadInteger("Velkor", "FullPackageFlag", 0), 1);
  EXPECT_EQ(ini.ReadInteger("Velkor", "CodePage", 0), 1252);
  EXPECT_FALSE(ini.ReadString("Velkor", "GameTitle", "").empty());
}

TEST(DemoContent, NamesOnlyAssetsTheRecipesMake) {
  std::set<std::string> made;
  for (const DemoAsset& a : DrawDemoArt())
    made.insert(a.folder + "/" + a.name);
  for (const DemoSoundFile& s : MakeDemoSounds())
    made.insert(s.folder + "/" + s.name);
  const DemoGame& g = Demo();
  TAssetReferences refs;
  refs.AddDataBase(*g.db);
  refs.AddMapTree(g.tree);
  for (const auto& [id, map] : g.maps)
    refs.AddMap(id, *map);
  std::set<std::string> folders;
  for (const TAssetReference& r : refs.References()) {
    EXPECT_TRUE(made.count(r.Folder + "/" + r.Name))
        << r.Folder << "/" << r.Name << " named by " << r.Record;
    folders.insert(r.Folder);
  }
  // The demo shows off every kind of asset it has.
  for (const char* folder :
       {"ChipSet", "CharSet", "FaceSet", "System", "System2", "Title", "GameOver", "Monster",
        "Battle", "Backdrop", "Panorama", "BattleCharSet", "Music", "Sound"})
    EXPECT_TRUE(folders.count(folder)) << folder;
}

bool CanStandOnLayers(const DemoGame& g, const TLcfMap& map, int x, int y);

// Whether the party can stand on (x, y) of a map: passable tiles and no event of the hero's
// layer there. A generated map is judged by the layers it gets when the party arrives there,
// for a few seeds.
bool CanStand(const DemoGame& g, TLcfMap& map, int x, int y) {
  if (!map.GeneratorEnabled) return CanStandOnLayers(g, map, x, y);
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    TLcfMap entered;
    LoadMapBytes(entered, map.Id(), SaveMapBytes(map), "entered.lmu");
    TGeneratorPlace place;
    place.Starts = &g.tree.StartPosition;
    place.PartyX = x;
    place.PartyY = y;
    GenerateMapWithSeed(entered, place, seed);
    if (!CanStandOnLayers(g, entered, x, y)) return false;
  }
  return true;
}

bool CanStandOnLayers(const DemoGame& g, const TLcfMap& map, int x, int y) {
  if (x < 0 || y < 0 || x >= map.Width || y >= map.Height) return false;
  const TLcfChipSetItem& tiles = *g.db->ChipSet.FindItem(map.ChipSetId);
  int lower = map.LowerLayer.Tile(x, y), upper = map.UpperLayer.Tile(x, y);
  int index = lower >= 5000  ? lower - 5000 + 18
              : lower < 3000 ? lower / 1000
              : lower < 4000 ? 3 + (lower - 3000) / 50
                             : 6 + (lower - 4000) / 50;
  int l = tiles.LowerFlagsOf(index), u = tiles.UpperFlagsOf(upper - 10000);
  if (!(u & 15)) return false;
  if ((u & 16) && !(l & 15)) return false;
  for (int i = 0; i < map.Events.Count(); ++i) {
    const TLcfEventItem& e = *map.Events.ItemAt(i);
    if (e.X == x && e.Y == y && e.Pages.ItemAt(0)->Layer == 1) return false;
  }
  return true;
}

TEST(DemoContent, TeleportsAndTheStartLeadToPlacesToStand) {
  const DemoGame& g = Demo();
  const int startMap = g.tree.StartPosition.Pos[0][0];
  ASSERT_TRUE(g.maps.count(startMap));
  EXPECT_TRUE(CanStand(g, *g.maps.at(startMap), g.tree.StartPosition.Pos[0][1],
                       g.tree.StartPosition.Pos[0][2]));
  std::set<int> reached;
  for (const auto& [id, map] : g.maps)
    for (int i = 0; i < map->Events.Count(); ++i)
      for (int p = 0; p < map->Events.ItemAt(i)->Pages.Count(); ++p) {
        const TLcfEventScriptList& script = map->Events.ItemAt(i)->Pages.ItemAt(p)->Script;
        for (int l = 0; l < script.Count(); ++l) {
          const TLcfEventScriptLine& line = *script.Line(l);
          if (line.Code != 10810) continue;
          SCOPED_TRACE("map " + std::to_string(id) + " event " + map->Events.ItemAt(i)->Name);
          ASSERT_TRUE(g.maps.count(line.Arg(0))) << line.Arg(0);
          EXPECT_TRUE(CanStand(g, *g.maps.at(line.Arg(0)), line.Arg(1), line.Arg(2)))
              << line.Arg(1) << "," << line.Arg(2);
          reached.insert(line.Arg(0));
        }
      }
  // Every map can be reached from another one.
  EXPECT_EQ(reached.size(), g.maps.size());
}

TEST(DemoContent, EncountersNameExistingGroupsOfExistingMonsters) {
  const DemoGame& g = Demo();
  int withEncounters = 0;
  for (int i = 0; i < g.tree.Count(); ++i) {
    const TLcfMapTreeItem& e = *g.tree.ItemAt(i);
    withEncounters += e.Encounters.Count() > 0;
    for (int k = 0; k < e.Encounters.Count(); ++k) {
      int group = e.Encounters.ItemAt(k)->GroupId;
      ASSERT_NE(g.db->MonGroup.FindItem(group), nullptr) << group;
      const TLcfMonGroupItem& members = *g.db->MonGroup.FindItem(group);
      ASSERT_GT(members.Members.Count(), 0);
      for (int m = 0; m < members.Members.Count(); ++m)
        EXPECT_NE(g.db->Monster.FindItem(members.Members.ItemAt(m)->MonsterId), nullptr);
    }
  }
  EXPECT_GE(withEncounters, 1);
}

TEST(DemoContent, AutotilesCarryTheShapesOfTheirNeighbours) {
  for (const auto& [id, map] : Demo().maps) {
    TileCanvas canvas(map->Width, map->Height, 0);
    for (int y = 0; y < map->Height; ++y)
      for (int x = 0; x < map->Width; ++x)
        canvas.Set(x, y, map->LowerLayer.Tile(x, y));
    canvas.ShapeAutotiles();
    for (int y = 0; y < map->Height; ++y)
      for (int x = 0; x < map->Width; ++x)
        ASSERT_EQ(canvas.Lower(x, y), map->LowerLayer.Tile(x, y))
            << "map " << id << " at " << x << "," << y;
  }
}

// The demo's maps by role; the ids are those of maptree.json.
enum DemoMap { kFieldMap = 2, kCaveMap = 3, kIslandMap = 4 };

const TLcfEventItem* EventNamed(const TLcfMap& map, const std::string& name) {
  for (int i = 0; i < map.Events.Count(); ++i)
    if (map.Events.ItemAt(i)->Name == name) return map.Events.ItemAt(i);
  return nullptr;
}

struct Teleport {
  const TLcfEventItem* event;
  int x, y;  // where the party arrives
};
// The teleports of a map's events that lead to `target`.
std::vector<Teleport> TeleportsTo(const TLcfMap& map, int target) {
  std::vector<Teleport> found;
  for (int i = 0; i < map.Events.Count(); ++i) {
    const TLcfEventItem* e = map.Events.ItemAt(i);
    for (int p = 0; p < e->Pages.Count(); ++p)
      for (const TLcfEventScriptLine& line : e->Pages.ItemAt(p)->Script.Lines())
        if (line.Code == 10810 && line.Arg(0) == target)
          found.push_back({e, line.Arg(1), line.Arg(2)});
  }
  return found;
}

TEST(DemoContent, TheIslandLoopsBothWaysInTheSeaAndTheFerryCarriesThePartyThereAndBack) {
  const DemoGame& g = Demo();
  ASSERT_TRUE(g.maps.count(kIslandMap));
  const TLcfMap& isle = *g.maps.at(kIslandMap);
  EXPECT_EQ(isle.Width, 18);
  EXPECT_EQ(isle.Height, 13);
  EXPECT_EQ(isle.ScrollType, 3);  // loops both ways
  for (const TLcfMapLayer* layer : {&isle.LowerLayer, &isle.UpperLayer}) {
    EXPECT_TRUE(layer->WrapH);
    EXPECT_TRUE(layer->WrapV);
  }
  const TLcfMapTreeItem* entry = g.tree.FindItem(kIslandMap);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->ParentId, kFieldMap);

  // Water (ids below 1000) on every edge cell: the repeated map reads as islands in one sea,
  // and the shapes drawn without wrapping are the ones a wrapping map needs.
  int land = 0;
  for (int y = 0; y < isle.Height; ++y)
    for (int x = 0; x < isle.Width; ++x) {
      bool water = isle.LowerLayer.Tile(x, y) < 1000;
      bool edge = x == 0 || y == 0 || x == isle.Width - 1 || y == isle.Height - 1;
      if (edge) {
        EXPECT_TRUE(water) << x << "," << y;
      }
      land += !water;
    }
  EXPECT_GE(land, 60);  // an island, not a reef

  // Each side's landing spot lies beside the ferry that goes back.
  for (auto [from, to] : {std::pair{kFieldMap, kIslandMap}, {kIslandMap, kFieldMap}}) {
    SCOPED_TRACE("map " + std::to_string(from) + " to " + std::to_string(to));
    std::vector<Teleport> there = TeleportsTo(*g.maps.at(from), to);
    ASSERT_EQ(there.size(), 1u);
    std::vector<Teleport> back = TeleportsTo(*g.maps.at(to), from);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(std::abs(back[0].event->X - there[0].x) + std::abs(back[0].event->Y - there[0].y), 1);
  }
}

TEST(DemoContent, SlashFlashesAndShakesTheScreenAndHealFlashesItsTargetGreen) {
  const TLcfDataBase& db = *Demo().db;
  struct Expected {
    const char* animation;
    int frame;
    const char* sound;
    int scope, red, green, blue, level, shake;
  } expected[] = {
      {"Slash", 1, "Attack", 0, 31, 31, 31, 31, 0},
      {"Slash", 3, kSoundOff, 2, 31, 31, 31, 20, 2},  // white screen flash and screen shake
      {"Heal", 1, "Heal", 1, 6, 31, 10, 24, 0},       // green flash on the healed ally
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(std::string(e.animation) + " frame " + std::to_string(e.frame));
    const TLcfAnimationItem* animation = nullptr;
    for (int i = 0; i < db.Animation.Count(); ++i)
      if (db.Animation.ItemAt(i)->Name == e.animation) animation = db.Animation.ItemAt(i);
    ASSERT_NE(animation, nullptr);
    const TLcfAnimationTimingItem* t = nullptr;
    for (int i = 0; i < animation->Timings.Count(); ++i)
      if (animation->Timings.ItemAt(i)->Frame == e.frame) t = animation->Timings.ItemAt(i);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Sound.FileName, e.sound);
    EXPECT_EQ(t->FlashScope, e.scope);
    EXPECT_EQ(t->FlashRed, e.red);
    EXPECT_EQ(t->FlashGreen, e.green);
    EXPECT_EQ(t->FlashBlue, e.blue);
    EXPECT_EQ(t->FlashLevel, e.level);
    EXPECT_EQ(t->Shake, e.shake);
  }
}

TEST(DemoContent, TheCaveDimsOnEveryEntryThroughAnEventThatErasesItself) {
  const TLcfMap& cave = *Demo().maps.at(kCaveMap);
  const TLcfEventItem* gloom = nullptr;
  for (int i = 0; i < cave.Events.Count(); ++i)
    if (cave.Events.ItemAt(i)->Pages.ItemAt(0)->Trigger == 3) {
      EXPECT_EQ(gloom, nullptr) << "a second autostart event";
      gloom = cave.Events.ItemAt(i);
    }
  ASSERT_NE(gloom, nullptr);
  ASSERT_EQ(gloom->Pages.Count(), 1);
  const TLcfEventPageItem& page = *gloom->Pages.ItemAt(0);
  EXPECT_EQ(page.Condition.Flags, 0);  // runs on every entry: erasing lasts until the map reloads
  const std::vector<TLcfEventScriptLine>& lines = page.Script.Lines();
  ASSERT_EQ(lines.size(), 3u);
  // Tint to red 60 %, green 60 %, blue 75 %, saturation 100 % over 1 s (10 tenths), no wait.
  EXPECT_EQ(lines[0].Code, 11030);
  EXPECT_EQ(lines[0].Args, (TLcfScriptArgs{60, 60, 75, 100, 10, 0}));
  EXPECT_EQ(lines[1].Code, 12320);  // erase this event
  EXPECT_EQ(lines[2].Code, 0);
}

// Touches the shrine as the field would: the page chosen from the switches, then its switch and
// weather commands. Pages may only test switch A.
int TouchShrine(const TLcfEventItem& shrine, std::map<int, bool>& switches) {
  const TLcfEventPageItem* page = nullptr;
  for (int p = shrine.Pages.Count() - 1; p >= 0 && !page; --p) {
    const TLcfEventCondition& c = shrine.Pages.ItemAt(p)->Condition;
    EXPECT_EQ(c.Flags & ~TLcfEventCondition::kSwitchA, 0);
    if (!(c.Flags & TLcfEventCondition::kSwitchA) || switches[c.SwitchA])
      page = shrine.Pages.ItemAt(p);
  }
  if (!page) return -1;
  EXPECT_EQ(page->Trigger, 1);  // hero touch
  int weather = -1;
  for (const TLcfEventScriptLine& line : page->Script.Lines()) {
    if (line.Code == 11070) {
      weather = line.Arg(0);
      EXPECT_GE(line.Arg(1), 0);
      EXPECT_LE(line.Arg(1), 2);
    }
    if (line.Code == 10210) {
      EXPECT_EQ(line.Arg(0), 0);  // one switch
      bool& s = switches[line.Arg(1)];
      s = line.Arg(3) == 0 ? true : line.Arg(3) == 1 ? false : !s;
    }
  }
  return weather;
}

TEST(DemoContent, TheFieldShrineStartsRainAndStopsItOnTheNextTouch) {
  const DemoGame& g = Demo();
  const TLcfEventItem* shrine = EventNamed(*g.maps.at(kFieldMap), "Shrine");
  ASSERT_NE(shrine, nullptr);
  std::map<int, bool> switches;
  // Weather kinds: 1 rain, 0 none.
  EXPECT_EQ(TouchShrine(*shrine, switches), 1);
  EXPECT_EQ(TouchShrine(*shrine, switches), 0);
  EXPECT_EQ(TouchShrine(*shrine, switches), 1);
  for (const auto& [id, on] : switches)
    EXPECT_NE(g.db->Switch.FindItem(id), nullptr) << "switch " << id << " is not named";
}

TEST(AutotileShape, FollowsTheJoiningNeighbours) {
  const bool T = true, F = false;
  struct Case {
    TileNeighbours joins;  // n, ne, e, se, s, sw, w, nw
    int shape;
  } cases[] = {
      {{T, T, T, T, T, T, T, T}, 0},  {{T, T, T, T, T, T, T, F}, 1},
      {{T, F, T, F, T, F, T, F}, 15}, {{T, T, T, T, T, T, F, T}, 16},
      {{T, F, T, F, T, T, F, T}, 19}, {{F, T, T, T, T, T, T, T}, 20},
      {{T, T, F, T, T, F, T, T}, 25}, {{T, T, T, T, F, T, T, T}, 28},
      {{T, T, F, T, T, T, F, T}, 32}, {{F, T, T, T, F, T, T, T}, 33},
      {{F, T, T, F, T, T, F, T}, 35}, {{F, T, F, T, T, F, T, T}, 37},
      {{T, T, F, T, F, T, T, F}, 39}, {{T, F, T, T, F, T, F, T}, 41},
      {{F, T, F, T, T, T, F, T}, 42}, {{F, T, T, T, F, T, F, T}, 43},
      {{T, T, F, T, F, T, F, T}, 44}, {{F, T, F, T, F, T, T, T}, 45},
      {{F, F, F, F, F, F, F, F}, 46},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AutotileShape(c.joins), c.shape) << c.shape;
}

TEST(TileCanvas, ShapesAPondAndLeavesPlainTilesAlone) {
  TileCanvas c(4, 3, demo_tiles::kGrassPlain);
  c.Fill(1, 0, 2, 1, demo_tiles::kPond);
  c.ShapeAutotiles();
  // Top row at the map's edge joins beyond it: only side and bottom edges.
  EXPECT_EQ(c.Lower(1, 0), demo_tiles::kPond + 16);  // left edge
  EXPECT_EQ(c.Lower(2, 0), demo_tiles::kPond + 24);  // right edge
  EXPECT_EQ(c.Lower(1, 1), demo_tiles::kPond + 40);  // bottom and left
  EXPECT_EQ(c.Lower(2, 1), demo_tiles::kPond + 38);  // bottom and right
  EXPECT_EQ(c.Lower(0, 0), demo_tiles::kGrassPlain);
  EXPECT_EQ(c.Upper(0, 0), 10000);
}

// The opening plays once as a parallel page that erases itself after turning its switch on,
// so it never holds the walking hero.
TEST(DemoContent, TheVillageOpeningIsAParallelPageThatErasesItself) {
  const TLcfEventItem& opening = *Demo().maps.at(1)->Events.FindItem(1);
  const TLcfEventPageItem& page = *opening.Pages.ItemAt(0);
  EXPECT_EQ(page.Trigger, 4);
  const std::vector<TLcfEventScriptLine>& lines = page.Script.Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3].Code, 10210);  // switch 3 on
  EXPECT_EQ(lines[lines.size() - 2].Code, 12320);  // erase this event
}

// Brambles hurt by 1 with a sound on the hurting steps, the spring heals 5; both lie in the
// village where the road passes.
TEST(DemoContent, BramblesHurtAndTheSpringHealsInTheVillage) {
  const TLcfDataBase& db = *Demo().db;
  const TLcfGroundItem& brambles = *db.Ground.FindItem(4);
  EXPECT_EQ(brambles.Damage, 1);
  EXPECT_EQ(brambles.StepSound.FileName, demo_sound::kHit);
  EXPECT_EQ(brambles.StepSoundOnDamage, 1);
  EXPECT_EQ(db.Ground.FindItem(5)->Damage, -5);
  const TLcfChipSetItem& world = *db.ChipSet.FindItem(1);
  const int bramble = demo_tiles::kBrambles - demo_tiles::kLowerBase + 18;
  const int spring = demo_tiles::kSpring - demo_tiles::kLowerBase + 18;
  EXPECT_EQ(world.Terrain[bramble], 4);
  EXPECT_EQ(world.Terrain[spring], 5);
  EXPECT_EQ(world.LowerFlags[bramble], 15);  // passable every way
  EXPECT_EQ(world.LowerFlags[spring], 15);
  const TLcfMap& village = *Demo().maps.at(1);
  const auto at = [&](int x, int y) { return village.LowerLayer.Tiles()[y * village.Width + x]; };
  EXPECT_EQ(at(16, 13), demo_tiles::kBrambles);
  EXPECT_EQ(at(17, 13), demo_tiles::kBrambles);
  EXPECT_EQ(at(19, 13), demo_tiles::kSpring);
}

}  // namespace
}  // namespace velkor::kit
