/*
 * Builds game data in code at two sizes: a minimal demo game, which WriteDemoGame saves as files
 * together with its pictures, and large filled records for a database, a map and a map tree. Each
 * Make function empties the object it is given before filling it. The large ones draw values from
 * a local generator with a fixed seed, partly through Word, FillScript and FillRoute. Their result
 * therefore depends on the arguments and on the exact order of the draws: adding, removing or
 * moving one draw changes the values that follow.
 */
#include "data/SampleData.h"

#include <filesystem>
#include <stdexcept>

#include "data/GameData.h"
#include "graphics/FileBytes.h"
#include "kit/DemoArt.h"
#include "kit/DemoPictures.h"
#include "kit/DemoSystem.h"

namespace velkor {

namespace {

// A small deterministic generator, so generated data never depends on the library.
struct TSampleRandom {
  uint32_t state;
  // The multiplication spreads small seeds over the 32 bits, and adding 1 makes seed 0 start from
  // 1. A state of 0 must not occur, because the shifts and XORs in Next would then return 0 for
  // ever.
  explicit TSampleRandom(uint32_t seed) : state(seed * 2654435761u + 1) {}
  // One xorshift step. Each line works on the result of the line before, so their order is part of
  // the sequence.
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // Gives 0 to n - 1. n must be positive, as the remainder by 0 is undefined; it is taken unsigned
  // so that a large state cannot give a negative result.
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
};

// Joins the prefix, some random syllables and the id, as in "Hero kalo 1". The id keeps names
// under one prefix distinct even when the syllables repeat.
std::string Word(TSampleRandom& rnd, const char* prefix, int id) {
  static const char* const kSyllables[] = {"ka", "lo", "mi", "ren", "tor", "vel", "sha", "qu"};
  std::string s = prefix;
  // The bound is drawn again at every test, so a word gets two to four syllables and the number of
  // draws varies with it.
  for (int i = 0; i < 2 + rnd.Below(3); ++i)
    s += kSyllables[rnd.Below(8)];
  return s + " " + std::to_string(id);
}

// Replaces the script with `lines` random lines and a default line that ends it, so the list holds
// lines + 1 entries.
void FillScript(TLcfEventScriptList& script, TSampleRandom& rnd, int lines) {
  script.Clear();
  for (int i = 0; i < lines; ++i) {
    TLcfEventScriptLine& line = script.Append();
    // Codes run from 10110 to 20100 in steps of ten.
    line.Code = 10110 + rnd.Below(1000) * 10;
    line.Indent = rnd.Below(4);
    if (rnd.Below(3) == 0) line.Text = "Line " + std::to_string(i) + " says \\C[2]hello\\C[0].";
    // Zero to six arguments. The count is set before the values, which are then stored by index.
    line.SetArgCount(rnd.Below(7));
    // About one argument in four is zero or negative, down to -9999998; the rest are 0 to 4999.
    // Both signs and long numbers thus appear in the data.
    for (int a = 0; a < line.ArgCount(); ++a)
      line.SetArg(
          a, rnd.Below(4) == 0 ? -static_cast<int32_t>(rnd.Next() % 9999999) : rnd.Below(5000));
  }
  script.Append();  // end of script
}

// Replaces the route with six random commands. The name, switch and sound fields are filled only
// for the codes tested here, and each round starts from a new item, so nothing carries over from
// the command before.
void FillRoute(TLcfMoveRoute& route, TSampleRandom& rnd) {
  route.Commands().clear();
  for (int i = 0; i < 6; ++i) {
    TLcfMoveRouteItem c;
    c.Code = rnd.Below(40);
    if (c.Code == kMoveSwitchOn || c.Code == kMoveSwitchOff) c.Switch = 1 + rnd.Below(50);
    if (c.Code == kMoveChangeGraphic) {
      c.Name = "Hero";
      c.Index = rnd.Below(8);
    }
    if (c.Code == kMovePlaySound) {
      c.SoundName = "Step";
      c.Volume = 90;
      c.Tempo = 100;
      c.Balance = 50;
    }
    route.Commands().push_back(c);
  }
  route.Repeat = 0;
  route.Skip = 1;
}

}  // namespace

void MakeDemoDataBase(TLcfDataBase& db) {
  db.Reset();
  TLcfPlayerItem& hero = db.Player.Get(1);
  hero.Name = "Aren";
  hero.CharName = "Heroes";
  hero.FaceName = "Faces";
  // The table is indexed by level - 1. The first two parameters grow from 30 at level 1 to 1010 at
  // level 99, the other four from 6 to 104.
  for (int p = 0; p < 6; ++p)
    for (int level = 1; level <= 99; ++level)
      hero.Traits.Params.Values[p][level - 1] =
          static_cast<uint16_t>(p < 2 ? 20 + level * 10 : 5 + level);
  // The seven slots become 1, 2, 3, 4, 0, 0, 0.
  for (int i = 0; i < 7; ++i)
    hero.Traits.BattleCommands[i] = i < 4 ? i + 1 : 0;

  TLcfChipSetItem& chips = db.ChipSet.Get(1);
  chips.Name = "World";
  chips.ChipName = "World";

  TLcfVocabulary& v = db.Vocabulary;
  struct {
    int chunk;
    const char* text;
  } const words[] = {
      {114, "New Game"},
      {115, "Continue"},
      {117, "Quit"},
      {106, "Item"},
      {107, "Skill"},
      {108, "Equip"},
      {110, "Save"},
      {112, "Quit Game"},
      {118, "Status"},
      {119, "Row"},
      {120, "Order"},
      {123, "Level"},
      {124, "HP"},
      {125, "SP"},
      {126, "Normal"},
      {127, "Exp"},
      {128, "Lv"},
      {129, "HP"},
      {130, "SP"},
      {95, "G"},
      {101, "Fight"},
      {102, "Auto"},
      {103, "Run"},
      {146, "Save to which file?"},
      {147, "Load which file?"},
      {148, "File"},
      {151, "Quit the game?"},
      {152, "Yes"},
      {153, "No"},
  };
  // Each id in the list must be an entry of the vocabulary: for any other, Text returns its
  // scratch string and the word would be lost without an error.
  for (const auto& w : words)
    v.Text(w.chunk) = w.text;

  // The party holds hero 1, the one filled in above.
  db.System.StartParty.Assign({1});
  db.System.SystemGraphic = "Velkor";
  db.System.TitleGraphic = "Dawn";
  db.System.GameOverGraphic = "Fallen";
  db.Battle.Commands.Get(1).Name = "Attack";
}

// Makes a tree of a root, id 0, and one map, id 1. That id has to agree with SetId in MakeDemoMap
// and with the file name WriteDemoGame uses.
void MakeDemoMapTree(TLcfMapTree& tree) {
  tree.ClearTree();
  TLcfMapTreeItem& root = *tree.ItemById(0);
  root.Name = "Velkor Demo";
  TLcfMapTreeItem& map = *tree.ItemById(1);
  map.Name = "Meadow";
  map.ParentId = 0;
  map.Depth = 1;
  map.EntryType = 1;
  map.MusicMode = kMusicLeave;
  tree.TreeOrder = {0, 1};
  // The first row holds 1, 10 and 7: map 1 and a place near the middle of the 20 by 15 map.
  tree.StartPosition.Pos[0][0] = 1;
  tree.StartPosition.Pos[0][1] = 10;
  tree.StartPosition.Pos[0][2] = 7;
}

void MakeDemoMap(TLcfMap& map) {
  map.Clear();
  map.SetId(1);
  map.SetSize(20, 15);
  TLcfEventItem& sign = *map.Events.ItemById(1);
  sign.Name = "Sign";
  sign.X = 12;
  sign.Y = 6;
  TLcfEventPageItem& page = *sign.Pages.ItemById(1);
  // The page's script is emptied first, so that it holds just the message and the closing line.
  page.Script.Clear();
  TLcfEventScriptLine& say = page.Script.Append();
  say.Code = 10110;
  say.Text = "Welcome to Velkor.";
  // A default line ends the script, as in FillScript.
  page.Script.Append();
}

namespace {

// Encodes the image as PNG and writes it to dir/folderName/name.png, making the folder if needed.
// Throws when the file cannot be written.
void WritePicture(const std::string& dir, const char* folderName, const char* name,
                  const kit::IndexedImage& image) {
  const std::filesystem::path folder = std::filesystem::path(dir) / folderName;
  std::error_code ec;
  // The error code is not looked at here: if the folder could not be made, the write below fails
  // and throws with the full path.
  std::filesystem::create_directories(folder, ec);
  const std::string path = (folder / (std::string(name) + ".png")).string();
  if (!WriteFileBytes(path, kit::EncodePng(image)))
    throw std::runtime_error("cannot write " + path);
}

}  // namespace

// Writes the database, the map tree, the map and then the pictures. An exception on the way leaves
// the files already written in place.
void WriteDemoGame(const std::string& dir) {
  // This overload throws on failure, so nothing is written when the target folder cannot be made.
  std::filesystem::create_directories(dir);
  auto db = std::make_unique<TLcfDataBase>();
  MakeDemoDataBase(*db);
  WriteDataFile((std::filesystem::path(dir) / kDataBaseFile).string(), db->SaveToBytes());
  TLcfMapTree tree;
  MakeDemoMapTree(tree);
  WriteDataFile((std::filesystem::path(dir) / kMapTreeFile).string(), SaveMapTreeBytes(tree));
  TLcfMap map;
  MakeDemoMap(map);
  WriteDataFile((std::filesystem::path(dir) / MapFileName(1)).string(), SaveMapBytes(map));
  WriteDemoSystemGraphic(dir);
  // The title and game-over scenes show the pictures the database names.
  WritePicture(dir, "Title", kit::demo_art::kTitle, kit::DrawDemoTitle());
  // The database spells its picture names as literals in MakeDemoDataBase, while the file names
  // come from the demo_art constants. Change them together, or the scenes will look for files that
  // were not written.
  WritePicture(dir, "GameOver", kit::demo_art::kGameOver, kit::DrawDemoGameOver());
}

void WriteDemoSystemGraphic(const std::string& dir) {
  WritePicture(dir, "System", kit::demo_art::kSystem, kit::DrawDemoSystem());
}

// `scale` must be at least 1, since it is passed to Below as a divisor. It is the count of skills
// and items; other kinds get a fraction of it or a fixed count.
void MakeLargeDataBase(TLcfDataBase& db, int scale, int commonEvents, int scriptLines) {
  db.Reset();
  TSampleRandom rnd(7);
  // One hero for each 50 of scale, but at least one: 500 gives 10 heroes, 30 gives 1.
  int heroes = std::max(1, scale / 50);
  db.Player.SetCount(heroes);
  for (int i = 0; i < heroes; ++i) {
    TLcfPlayerItem& h = *db.Player.ItemAt(i);
    h.Name = Word(rnd, "Hero ", h.Id());
    h.Title = "Wanderer";
    h.CharName = "Actor1";
    h.CharIndex = i % 8;
    h.Transparent = i % 2;
    h.FinalLevel = 50 + i % 50;
    h.CriticalRate = 10 + i % 20;
    for (int p = 0; p < 6; ++p)
      for (int l = 0; l < 99; ++l)
        h.Traits.Params.Values[p][l] = static_cast<uint16_t>(rnd.Below(999));
    h.Traits.ExpBase = 100 + i;
    for (int e = 0; e < 5; ++e)
      h.InitialEquipment[e] = static_cast<uint16_t>(1 + rnd.Below(50));
    h.ClassId = 1;
    // Ten skills, learned at levels 1, 6, 11 and so on up to 46. The skill ids stay within the
    // `scale` skills made below.
    for (int s = 0; s < 10; ++s) {
      TLcfPlayerLearningItem& l = *h.Skills.AddItem();
      l.Level = 1 + s * 5;
      l.SkillId = 1 + rnd.Below(scale);
    }
    // Ten conditions and eight attributes are ranked, matching the counts given to db.Status and
    // db.Attrib further down.
    for (int c = 1; c <= 10; ++c)
      h.Traits.ConditionRanks.Set(c, static_cast<uint8_t>(rnd.Below(5)));
    for (int c = 1; c <= 8; ++c)
      h.Traits.AttributeRanks.Set(c, static_cast<uint8_t>(rnd.Below(5)));
    for (int c = 0; c < 7; ++c)
      h.Traits.BattleCommands[c] = c + 1;
  }
  db.Skill.SetCount(scale);
  for (int i = 0; i < scale; ++i) {
    TLcfSkillItem& s = *db.Skill.ItemAt(i);
    s.Name = Word(rnd, "Skill ", s.Id());
    s.Description = "Deals damage to one enemy with the power of " + s.Name + ".";
    s.UsingMessage1 = " casts " + s.Name + "!";
    s.Type = static_cast<uint8_t>(rnd.Below(4));
    s.SpCost = rnd.Below(100);
    s.Scope = static_cast<uint8_t>(rnd.Below(5));
    s.AnimationId = 1 + rnd.Below(100);
    s.Sound.FileName = "Fire1";
    s.Power = rnd.Below(500);
    s.AffectHp = 1;
    for (int c = 1; c <= 10; ++c)
      s.Conditions.Set(c, static_cast<uint8_t>(rnd.Below(2)));
    // Poses are made for the first eight heroes at most, and for no id beyond the heroes that
    // exist.
    for (int c = 1; c <= heroes && c <= 8; ++c) {
      TLcfCBADataItem& pose = *s.BattlePoses.ItemById(c);
      pose.Movement = rnd.Below(4);
      pose.Pose = 3 + rnd.Below(2);
    }
  }
  db.Item.SetCount(scale);
  for (int i = 0; i < scale; ++i) {
    TLcfItemItem& it = *db.Item.ItemAt(i);
    it.Name = Word(rnd, "Item ", it.Id());
    it.Description = "A fine item found in the ruins.";
    it.Type = static_cast<uint8_t>(rnd.Below(7));
    it.Price = rnd.Below(10000);
    it.Attack = rnd.Below(100);
    it.HitRate = 80 + rnd.Below(20);
    it.WeaponFlags[1] = 1;
    it.Seeds[2] = rnd.Below(5);
    for (int h = 1; h <= heroes; ++h)
      it.Heroes.Set(h, static_cast<uint8_t>(rnd.Below(2)));
    it.Classes.Set(1, 1);
    // Up to eight entries, one per hero. There is at least one hero, so the first entry used on
    // the next line is there.
    it.WeaponAnimations.SetCount(std::min(heroes, 8));
    it.WeaponAnimations.ItemAt(0)->Ranged = 1;
    it.RangedSetting = rnd.Below(3);
  }
  // A tenth of the scale, at least one, for the kinds with larger records: monsters, groups and
  // animations.
  int small = std::max(1, scale / 10);
  db.Monster.SetCount(small);
  for (int i = 0; i < small; ++i) {
    TLcfMonsterItem& m = *db.Monster.ItemAt(i);
    m.Name = Word(rnd, "Monster ", m.Id());
    m.Graphic = "Slime";
    m.MaxHp = 10 + rnd.Below(9000);
    m.Exp = rnd.Below(1000);
    m.ConditionRanks.Set(2, 3, TLcfMonsterItem::kConditionRankBeyond);
    m.AttributeRanks.Set(3, 4, TLcfMonsterItem::kAttributeRankBeyond);
    // The kinds run 0, 1, 2, 0, so each of the three occurs. Skill is set whatever the kind is.
    for (int a = 0; a < 4; ++a) {
      TLcfMonsterActItem& act = *m.Actions.AddItem();
      act.Kind = static_cast<uint8_t>(a % 3);
      act.Skill = 1 + rnd.Below(scale);
      act.Rating = 1 + rnd.Below(10);
    }
  }
  db.MonGroup.SetCount(small);
  for (int i = 0; i < small; ++i) {
    TLcfMonGroupItem& g = *db.MonGroup.ItemAt(i);
    g.Name = Word(rnd, "Group ", g.Id());
    // Three members stand side by side at x = 60, 140 and 220. Monster ids are drawn from 1 to
    // `small`, the number of monsters made above.
    for (int k = 0; k < 3; ++k) {
      TLcfMonGroupMonsterItem& member = *g.Members.AddItem();
      member.MonsterId = 1 + rnd.Below(small);
      member.X = 60 + 80 * k;
      member.Y = 100;
    }
    g.Terrains.Set(2, 0, 1);
    // No page is added here: the code relies on a new group already having its first page.
    TLcfBattleEventPageItem& page = *g.Pages.ItemAt(0);
    page.Trigger.Flags = TLcfBattleEventTrigger::kTurn;
    page.Trigger.TurnFirst = 2;
    FillScript(page.Script, rnd, 8);
  }
  db.Ground.SetCount(8);
  for (int i = 0; i < 8; ++i) {
    TLcfGroundItem& g = *db.Ground.ItemAt(i);
    g.Name = Word(rnd, "Terrain ", g.Id());
    g.Backdrop = "Grass";
    // Damage runs from -2 to 5, so negative, zero and positive values all occur.
    g.Damage = i - 2;
    g.StepSound.FileName = "Step";
    g.GridBaseY = 110 + i;
  }
  db.Attrib.SetCount(8);
  for (int i = 0; i < 8; ++i)
    db.Attrib.ItemAt(i)->Name = Word(rnd, "Attribute ", i + 1);
  db.Status.SetCount(10);
  for (int i = 0; i < 10; ++i) {
    TLcfStatusItem& s = *db.Status.ItemAt(i);
    s.Name = Word(rnd, "Condition ", s.Id());
    s.Messages[0] = " is poisoned!";
    s.Priority = rnd.Below(100);
  }
  db.Animation.SetCount(small);
  for (int i = 0; i < small; ++i) {
    TLcfAnimationItem& a = *db.Animation.ItemAt(i);
    a.Name = Word(rnd, "Animation ", a.Id());
    a.Graphic = "Fire";
    // Uses the frames a new animation already has, giving each one cell with pattern f and a zoom
    // of 80 + f.
    for (int f = 0; f < a.Frames.Count(); ++f) {
      TLcfAnimationCellItem& cell = *a.Frames.ItemAt(f)->Cells.AddItem();
      cell.Cell = f;
      cell.Zoom = 80 + f;
    }
    TLcfAnimationTimingItem& t = *a.Timings.AddItem();
    t.Frame = 3;
    t.Sound.FileName = "Fire1";
    t.FlashScope = 1;
  }
  db.ChipSet.SetCount(4);
  for (int i = 0; i < 4; ++i) {
    TLcfChipSetItem& c = *db.ChipSet.ItemAt(i);
    c.Name = Word(rnd, "Tileset ", c.Id());
    c.ChipName = "World";
    // Only the second and fourth tilesets change a terrain entry, so the data has both changed and
    // default tables.
    if (i % 2) c.Terrain[5] = 2;
    c.LowerFlags[7] = 0;
  }
  // Ids in the gaps are passed over, since their text would only land in the vocabulary's scratch
  // string.
  for (int c = 1; c <= TLcfVocabulary::kMaxChunk; ++c)
    if (TLcfVocabulary::IsEntry(c)) db.Vocabulary.Text(c) = "Word " + std::to_string(c);
  db.System.StartParty.Assign({1, 2, 3});
  db.System.MenuCommands.Assign({1, 2, 3, 4, 5});
  db.System.Music[kMusicTitle].FileName = "Title";
  db.System.Sounds[kSoundCursor].FileName = "Cursor";
  db.System.Transitions[kTransTeleportHide] = 3;
  db.System.TestParty.SetCount(2);
  db.System.TestParty.ItemAt(1)->Level = 10;
  db.System.EditCounter = 17;
  db.Switch.SetCount(std::max(1, scale / 5));
  for (int i = 0; i < db.Switch.Count(); ++i)
    db.Switch.ItemAt(i)->Name = Word(rnd, "Switch ", i + 1);
  db.Variable.SetCount(std::max(1, scale / 5));
  for (int i = 0; i < db.Variable.Count(); ++i)
    db.Variable.ItemAt(i)->Name = Word(rnd, "Variable ", i + 1);
  db.CommonEvent.SetCount(commonEvents);
  // Triggers are 3, 4 or 5, and each script holds scriptLines lines plus the closing one.
  for (int i = 0; i < commonEvents; ++i) {
    TLcfCommonEventItem& e = *db.CommonEvent.ItemAt(i);
    e.Name = Word(rnd, "Common ", e.Id());
    e.Trigger = static_cast<uint8_t>(3 + rnd.Below(3));
    FillScript(e.Script, rnd, scriptLines);
  }
  db.Battle.Placement = 1;
  db.Battle.DefeatContinues = 1;
  db.Battle.Commands.SetCount(4);
  for (int i = 0; i < 4; ++i) {
    db.Battle.Commands.ItemAt(i)->Name = Word(rnd, "Command ", i + 1);
    db.Battle.Commands.ItemAt(i)->Type = i;
  }
  db.Job.SetCount(3);
  for (int i = 0; i < 3; ++i) {
    TLcfJobItem& j = *db.Job.ItemAt(i);
    j.Name = Word(rnd, "Class ", j.Id());
    j.Skills.AddItem()->SkillId = 2;
    j.Traits.BattleCommands[0] = 1;
  }
  db.Animation2.SetCount(2);
  db.Animation2.ItemAt(1)->Poses.ItemAt(3)->FileName = "Fighter";
}

// Width and height must be positive when there are events, because the positions are drawn with
// Below.
void MakeLargeMap(TLcfMap& map, int width, int height, int events) {
  map.Clear();
  TSampleRandom rnd(11);
  map.SetSize(width, height);
  map.ChipSetId = 2;
  map.ScrollType = 3;
  map.PanoramaEnabled = 1;
  map.PanoramaName = "Sky";
  map.GeneratorTiles[3] = 5000;
  // Lower tiles are drawn from 0 to 4999 and upper tiles from 10000 to 10143. The size has to be
  // set before this, since the loops fill the tiles the layers hold.
  for (uint16_t& t : map.LowerLayer.Tiles())
    t = static_cast<uint16_t>(rnd.Below(5000));
  for (uint16_t& t : map.UpperLayer.Tiles())
    t = static_cast<uint16_t>(10000 + rnd.Below(144));
  for (int e = 1; e <= events; ++e) {
    // Events are numbered from 1, and each lies inside the map: x is at most width - 1, y at most
    // height - 1.
    TLcfEventItem& ev = *map.Events.ItemById(e);
    ev.Name = "EV" + std::to_string(e);
    ev.X = rnd.Below(width);
    ev.Y = rnd.Below(height);
    ev.Pages.SetCount(2);
    for (int p = 0; p < 2; ++p) {
      TLcfEventPageItem& page = *ev.Pages.ItemAt(p);
      // Only the second page has the switch condition turned on. SwitchA is drawn for both pages,
      // so the first carries a value that its flags leave unused.
      page.Condition.Flags = p ? TLcfEventCondition::kSwitchA : 0;
      page.Condition.SwitchA = 1 + rnd.Below(100);
      page.CharName = "People";
      page.CharIndex = rnd.Below(8);
      page.MoveType = static_cast<uint8_t>(rnd.Below(6));
      page.Trigger = static_cast<uint8_t>(rnd.Below(5));
      FillRoute(page.MoveRoute, rnd);
      FillScript(page.Script, rnd, 12);
    }
  }
}

// Makes the root, id 0, and the entries 1 to `maps`. The order list is built by appending, so
// three maps give 0, 1, 2, 3.
void MakeLargeMapTree(TLcfMapTree& tree, int maps) {
  tree.ClearTree();
  TSampleRandom rnd(5);
  tree.ItemById(0)->Name = "Game";
  tree.TreeOrder.push_back(0);
  for (int id = 1; id <= maps; ++id) {
    TLcfMapTreeItem& e = *tree.ItemById(id);
    e.Name = "Map " + std::to_string(id);
    // The parent is drawn from 0 to id - 1. It is therefore an entry made earlier, and the links
    // can form no loop.
    e.ParentId = id > 1 ? rnd.Below(id) : 0;
    e.Depth = 1;
    // Every seventh entry is an area: ids 7, 14, 21 and so on. Only these get a rectangle.
    e.EntryType = id % 7 == 0 ? kEntryArea : 1;
    if (e.IsArea()) {
      e.AreaRect[0] = 1;
      e.AreaRect[1] = 2;
      e.AreaRect[2] = 5;
      e.AreaRect[3] = 6;
    }
    e.MusicMode = static_cast<uint8_t>(rnd.Below(3));
    e.Music.FileName = "Town";
    e.BackdropMode = static_cast<uint8_t>(rnd.Below(3));
    e.BackdropName = "Forest";
    e.TeleportMode = static_cast<uint8_t>(rnd.Below(3));
    e.Encounters.AddItem()->GroupId = 1 + rnd.Below(5);
    e.EncounterSteps = 20 + rnd.Below(20);
    tree.TreeOrder.push_back(id);
  }
  tree.TreeValue = 1;
  tree.StartPosition.Pos[0][0] = 1;
  tree.StartPosition.Pos[0][1] = 4;
  tree.StartPosition.Pos[2][0] = 2;
}

}  // namespace velkor
