/*
 * Builds the demo game's data as JSON: the database, the map tree and three maps. A map function
 * paints a TileCanvas, gathers events whose commands come from Script, and hands both to MapJson;
 * the database has a function for each larger table. The parts refer to one another by number,
 * some through the shared enums and some as plain literals, so an id changed in one table must be
 * changed wherever it is used. WriteDemoSource calls the three public builders and is the step
 * that touches the disk.
 */
#include "kit/DemoSource.h"

#include <cstdio>
#include <filesystem>

#include "kit/DemoArt.h"
#include "kit/DemoSound.h"
#include "kit/DemoTiles.h"
#include "kit/ReadableJson.h"
#include "kit/TileCanvas.h"

namespace velkor::kit {

namespace {

using json = nlohmann::ordered_json;
using namespace demo_tiles;

// Map ids, switch ids, item ids and faces the maps and the database share.
enum MapId { kVillage = 1, kField = 2, kCave = 3 };
// Event scripts turn these on and page conditions test them. The database lists the same ids with
// their names in its switches table, so a new switch needs an entry there too.
enum SwitchId { kGateOpen = 1, kChestOpened = 2, kIntroSeen = 3 };
// The ids run on from 1 to 11, and 0 is left free to mean an empty equipment slot. Inserting an
// item in the middle renumbers the ones after it; users of the enum follow, but a literal number
// would not.
enum ItemId {
  kPotion = 1,
  kHiPotion,
  kEther,
  kFeather,
  kShortSword,
  kOakStaff,
  kLeatherArmour,
  kWoodenShield,
  kLeatherCap,
  kAmberCharm,
  kSilverblade
};
// Positions in the face sheet, counted from 0, so the order here must follow the sheet.
enum Face {
  kFaceAren,
  kFaceLysa,
  kFaceElder,
  kFaceWoman,
  kFaceChild,
  kFaceMerchant,
  kFaceGuard,
  kFaceInnkeeper
};
// Positions in the Townsfolk sheet. They are not interchangeable with Face: the elder is 0 here
// but 2 there.
enum Folk { kElder, kWoman, kChild, kMerchant, kGuard, kInnkeeper };

// Volume and tempo are written only when they differ from 100. Music(name, 100, 70) therefore
// gives a file name and a tempo, with no volume.
json Music(const char* name, int volume = 100, int tempo = 100) {
  json m{{"FileName", name}};
  if (volume != 100) m["Volume"] = volume;
  if (tempo != 100) m["Tempo"] = tempo;
  return m;
}

json Sound(const char* name) {
  return json{{"FileName", name}};
}

// ---- Event scripts ----

class Script {
 public:
  // Adds one command as an array of code, nesting depth, text and numbers. Commands run in the
  // order of the calls, and returning the script lets them be chained.
  Script& Line(int code, int indent, const std::string& text, std::vector<int> args = {}) {
    lines_.push_back(json::array({code, indent, text, args}));
    return *this;
  }
  // A message of up to four lines, with a face when `face` is 0 or more.
  Script& Say(int indent, std::vector<std::string> text, int face = -1) {
    // The face is set before every message, even when there is none: an empty name clears the face
    // left by the previous speaker. A two-line message thus becomes 10130, then 10110 for its
    // first line and 20110 for the second.
    Line(10130, indent, face >= 0 ? demo_art::kFaces : "", {face >= 0 ? face : 0, 0, 0});
    for (size_t i = 0; i < text.size(); ++i)
      Line(i ? 20110 : 10110, indent, text[i]);
    return *this;
  }
  Script& ClearFace(int indent) { return Line(10130, indent, "", {0, 0, 0}); }
  Script& Sound(int indent, const char* name) { return Line(11550, indent, name, {100, 100, 50}); }
  Script& SwitchOn(int indent, int id) { return Line(10210, indent, "", {0, id, id, 0}); }
  Script& Teleport(int indent, int map, int x, int y, int direction = 0) {
    return Line(10810, indent, "", {map, x, y, direction});
  }
  // Closes the list with a command of code 0 and returns a copy, so it comes last. An empty script
  // still yields this one closing command.
  json End() {
    Line(0, 0, "");
    return lines_;
  }

 private:
  json lines_ = json::array();
};

// ---- Events ----

json Page(int trigger, int layer, json script) {
  // The id is provisional, since Event numbers the pages again. A trigger or layer of 0 is left
  // out of the JSON, so a missing key stands for 0.
  json p{{"Id", 1}};
  if (trigger) p["Trigger"] = trigger;
  if (layer) p["Layer"] = layer;
  p["Script"] = std::move(script);
  return p;
}

// Pages are numbered from 1 by their place in the list. The events here put the unconditional page
// first and the one that depends on a switch after it, so that the later page can take over once
// the switch is on.
json Event(int id, const char* name, int x, int y, std::vector<json> pages) {
  for (size_t i = 0; i < pages.size(); ++i)
    pages[i]["Id"] = static_cast<int>(i + 1);
  return json{{"Id", id}, {"Name", name}, {"X", x}, {"Y", y}, {"Pages", pages}};
}

// A townsperson of the Townsfolk sheet, standing or strolling, talked to with the decision key.
json Person(int id, const char* name, int x, int y, int folk, bool strolls, json script) {
  // The appearance keys are set first, then the page made by Page is merged in with its layer and
  // script. Page leaves out a trigger of 0, so no Trigger key appears for townspeople.
  json page{{"Id", 1}, {"CharName", demo_art::kTownsfolk}, {"CharIndex", folk}};
  if (strolls) page["MoveType"] = 1;
  page.update(Page(0, 1, std::move(script)));
  return Event(id, name, x, y, {page});
}

// A page showing an upper-layer tile instead of a character.
json TilePage(int upperTile, int trigger, int layer, json script) {
  // No CharName is given, which is what marks the picture as a tile. The index counts from the
  // first upper-layer tile, so kUpperBase itself becomes 0.
  json p = Page(trigger, layer, std::move(script));
  p["CharIndex"] = upperTile - kUpperBase;
  return p;
}

// The page is taken by value, so the caller's copy is unchanged. Any condition already on it is
// replaced.
json OnSwitch(json page, int switchId) {
  page["Condition"] = json{{"Flags", 1}, {"SwitchA", switchId}};
  return page;
}

// An invisible step-on event below the hero that carries the party to another map.
json Doorway(int id, int x, int y, int map, int tx, int ty, const char* sound = nullptr) {
  // The sound has to come before the teleport in the script, so that it starts as the party
  // leaves. Without a sound the script holds just the teleport and the closing command.
  Script s;
  if (sound) s.Sound(0, sound);
  s.Teleport(0, map, tx, ty);
  return Event(id, "Teleport", x, y, {Page(1, 0, s.End())});
}

// ---- Drawing the maps ----

void House(TileCanvas& c, int x0, int y0, int width, bool blueRoof, int doorX) {
  // Roof rows (top, middle, eave) of three tiles each: left end, middle, right end.
  int roof = blueRoof ? kBlueRoofTopLeft : kRedRoofTopLeft;
  // The nine roof tiles have consecutive ids, three to a row, so the row adds 3 and the column 0,
  // 1 or 2. For a house at x 3 with width 5, x 3 takes the left end, 4 to 6 the middle and 7 the
  // right end. A width of 1 would get just left ends.
  for (int r = 0; r < 3; ++r)
    for (int x = x0; x < x0 + width; ++x)
      c.Set(x, y0 + r, roof + 3 * r + (x == x0 ? 0 : x == x0 + width - 1 ? 2 : 1));
  // The wall is the fourth row, below the roof. Odd offsets from the left edge get a window unless
  // the door is there: with x0 3, width 5 and the door at 5, the row reads wall, window, door,
  // window, wall.
  for (int x = x0; x < x0 + width; ++x)
    c.Set(x, y0 + 3, x == doorX ? kWoodDoor : (x - x0) % 2 ? kWoodWallWindow : kWoodWall);
}

// The given tile is the crown and the trunk stands one row lower, so y + 1 must still be on the
// map. Both go on the upper layer and leave the ground beneath as painted.
void Tree(TileCanvas& c, int x, int y) {
  c.SetUpper(x, y, kTreeTop);
  c.SetUpper(x, y + 1, kTreeTrunk);
}

// Finishes a painted canvas. The autotiles are shaped before the layers are read, because the
// shapes depend on the neighbouring tiles; painting after this call would not reach the result.
// The settings must be a JSON object, empty if the map has none.
json MapJson(TileCanvas& c, json settings, json events) {
  c.ShapeAutotiles();
  json m{{"ChipSetId", 1}, {"Width", c.Width()}, {"Height", c.Height()}};
  m.update(settings);
  m["Events"] = std::move(events);
  m["LowerLayer"] = c.LowerLayer();
  m["UpperLayer"] = c.UpperLayer();
  return json{{"Header", "LcfMapUnit"}, {"Map", m}};
}

json VillageMap() {
  TileCanvas c(30, 20, kGrassPlain);
  // Both corners of a fill are included, so this covers columns 0 to 29 and rows 0 and 1. Later
  // fills replace earlier ones, which makes the order of these calls part of the map.
  c.Fill(0, 0, 29, 1, kForest);
  c.Fill(0, 18, 29, 19, kForest);
  c.Fill(0, 0, 1, 19, kForest);
  c.Fill(28, 0, 29, 19, kForest);
  // Painted after the forest so that it cuts through the eastern border at rows 9 and 10, where
  // the doorways to the field lie.
  c.Fill(2, 9, 29, 10, kPath);  // the road east to the field
  // Leads from the elder's door, at row 6, down to the road. The next fill does the same for the
  // inn, while the shop opens straight onto the plaza.
  c.Fill(5, 7, 5, 8, kPath);
  c.Fill(22, 7, 22, 8, kPath);
  c.Fill(14, 13, 15, 17, kPath);
  c.Fill(11, 7, 18, 12, kPlaza);
  c.Fill(3, 13, 8, 16, kPond);
  c.Set(9, 16, kPond);
  House(c, 3, 3, 5, false, 5);    // the elder's house
  House(c, 11, 3, 5, false, 13);  // the shop
  House(c, 20, 3, 6, true, 22);   // the inn
  for (auto [x, y] : {std::pair{10, 14}, {19, 15}, {23, 12}, {7, 11}, {25, 16}, {3, 11}, {17, 14}})
    c.Set(x, y, kGrassFlowers);
  for (auto [x, y] : {std::pair{12, 15}, {21, 13}, {26, 12}, {4, 8}, {9, 2}})
    c.Set(x, y, kGrassTufts);
  c.SetUpper(15, 10, kWellTop);
  c.SetUpper(15, 11, kWellBottom);
  c.SetUpper(19, 6, kLampTop);
  c.SetUpper(19, 7, kLampPost);
  c.SetUpper(10, 6, kLampTop);
  c.SetUpper(10, 7, kLampPost);
  c.SetUpper(16, 6, kBarrel);
  c.SetUpper(17, 6, kCrate);
  c.SetUpper(8, 6, kFlowerPot);
  c.SetUpper(26, 8, kSignpost);
  c.SetUpper(24, 7, kHangingSign);
  for (auto [x, y] : {std::pair{10, 15}, {22, 14}, {25, 13}, {18, 16}, {11, 16}, {26, 3}, {9, 3}})
    Tree(c, x, y);
  // The fence runs from x 20 to 26 with a post at each end and a gap at 22, in line with the inn's
  // door.
  for (int x = 20; x <= 26; ++x)
    if (x != 22) c.SetUpper(x, 12, x == 20 || x == 26 ? kFencePost : kFenceAcross);

  json events = json::array();
  // Event ids are handed out in the order the events are added, starting again from 1 on each map.
  int id = 1;
  // The last step of the welcome turns kIntroSeen on. That brings in the second page, which has no
  // trigger and an empty script, so the scene is not played again.
  events.push_back(Event(
      id++, "Welcome", 0, 0,
      {Page(3, 0,
            Script()
                .Say(0, {"Aren: So this is Velkor, the last village", "before the Hollow Cave."},
                     kFaceAren)
                .Say(0, {"Lysa: The elder will know more about it.", "Let us find him."}, kFaceLysa)
                .ClearFace(0)
                .SwitchOn(0, kIntroSeen)
                .End()),
       OnSwitch(Page(0, 0, Script().End()), kIntroSeen)}));
  // Each 20140 line opens one answer, numbered from 0, and its reply sits one level deeper at
  // indent 1. The 20141 line closes the choice back at indent 0. A reply left at indent 0 would no
  // longer belong to its answer.
  Script elder;
  elder
      .Say(0, {"Welcome, travellers. I am the elder here.", "Have you come about the cave?"},
           kFaceElder)
      .Line(10140, 0, "", {2})
      .Line(20140, 0, "Tell us about the cave.", {0})
      .Say(1,
           {"Follow the road east across the meadow.", "The cave lies in the cliffs beyond.",
            "A gate bars the way; the old miners", "left a lever to open it."},
           kFaceElder)
      .Line(20140, 0, "Not now.", {1})
      .Say(1, {"Rest at the inn before you set out."}, kFaceElder)
      .Line(20141, 0, "");
  events.push_back(Person(id++, "Elder", 6, 8, kElder, false, elder.End()));
  events.push_back(Person(
      id++, "Woman", 8, 12, kWoman, true,
      Script()
          .Say(0, {"Slimes keep creeping out of the tall grass.", "Mind your step in the field."},
               kFaceWoman)
          .End()));
  events.push_back(
      Person(id++, "Child", 20, 15, kChild, true,
             Script()
                 .Say(0, {"I saw a bat as big as a dog!", "Well... almost as big."}, kFaceChild)
                 .End()));
  // The goods are the numbers after the first four. The Silverblade is missing from them because
  // it is the chest's treasure in the cave. The replies for the shop's two outcomes sit at indent
  // 1 under 20720 and 20721, and 20722 closes the block.
  Script shop;
  shop.Say(0, {"Potions, blades, a bit of armour.", "Have a look!"}, kFaceMerchant)
      .Line(10720, 0, "",
            {0, 0, 0, 0, kPotion, kHiPotion, kEther, kFeather, kShortSword, kOakStaff,
             kLeatherArmour, kWoodenShield, kLeatherCap, kAmberCharm})
      .Line(20720, 0, "")
      .Say(1, {"Thank you kindly!"}, kFaceMerchant)
      .Line(20721, 0, "")
      .Say(1, {"Come back any time."}, kFaceMerchant)
      .Line(20722, 0, "");
  events.push_back(Person(id++, "Merchant", 12, 7, kMerchant, false, shop.End()));
  events.push_back(Person(
      id++, "Guard", 26, 11, kGuard, false,
      Script()
          .Say(0,
               {"The road east leads to Brightmeadow.", "Beyond it, the Hollow Cave. Be careful."},
               kFaceGuard)
          .End()));
  // The face is cleared before the inn command, so the greeting's portrait does not linger into
  // it. The two outcomes then each set the face again through Say.
  Script inn;
  inn.Say(0, {"A warm bed and a hot meal, travellers?"}, kFaceInnkeeper)
      .ClearFace(0)
      .Line(10730, 0, "", {0, 10})
      .Line(20730, 0, "")
      .Say(1, {"Good morning! You look well rested."}, kFaceInnkeeper)
      .Line(20731, 0, "")
      .Say(1, {"Safe travels, then."}, kFaceInnkeeper)
      .Line(20732, 0, "");
  events.push_back(Person(id++, "Innkeeper", 21, 7, kInnkeeper, false, inn.End()));
  events.push_back(Event(
      id++, "Signpost", 26, 8,
      {Page(0, 1, Script().Say(0, {"East: Brightmeadow Field", "and the Hollow Cave."}).End())}));
  // These columns repeat the door positions given to House for the elder's house and the inn. Row
  // 6 is the wall row of houses placed at y 3; moving a house means moving its door event too.
  for (int x : {5, 22})
    events.push_back(
        Event(id++, "Door", x, 6, {Page(1, 1, Script().Say(0, {"The door is locked."}).End())}));
  // The road is two tiles wide, so each row has a doorway of its own. The party lands at x 1 in
  // the field, next to the way back at x 0 rather than on it; arriving on it could send them
  // straight back.
  events.push_back(Doorway(id++, 29, 9, kField, 1, 14));
  events.push_back(Doorway(id++, 29, 10, kField, 1, 15));
  return MapJson(c, json::object(), events);
}

json FieldMap() {
  TileCanvas c(40, 30, kGrassPlain);
  c.Fill(0, 0, 39, 1, kForest);
  c.Fill(0, 28, 39, 29, kForest);
  // The western forest is painted in two pieces that leave rows 14 and 15 open for the road from
  // the village.
  c.Fill(0, 0, 1, 13, kForest);
  c.Fill(0, 16, 1, 29, kForest);
  c.Fill(38, 0, 39, 29, kForest);
  c.Fill(22, 9, 26, 11, kForest);
  c.Fill(2, 24, 5, 27, kForest);
  c.Fill(6, 4, 12, 9, kTallGrass);
  c.Fill(20, 18, 27, 25, kTallGrass);
  c.Fill(30, 12, 35, 17, kTallGrass);
  // The sand goes down first and the pond inside it, which leaves a beach two tiles wide at the
  // sides and one tile deep above and below.
  c.Fill(7, 18, 15, 24, kSand);
  c.Fill(9, 19, 13, 23, kPond);
  c.Fill(27, 2, 37, 4, kCliff);
  // The road runs east to x 20, turns north along columns 19 and 20, then goes east again to x 32,
  // where it ends just below the cave's mouth.
  c.Fill(0, 14, 20, 15, kPath);
  c.Fill(19, 5, 20, 13, kPath);
  c.Fill(21, 5, 32, 6, kPath);
  // Set after the cliff, whose bottom row this is; the cliff fill would otherwise cover it. The
  // doorway event to the cave stands on the same tile.
  c.Set(32, 4, kCaveDoorway);
  for (auto [x, y] : {std::pair{4, 11}, {15, 8}, {28, 20}, {33, 22}, {16, 17}, {6, 16}, {35, 8}})
    c.Set(x, y, kGrassFlowers);
  for (auto [x, y] : {std::pair{14, 11}, {24, 15}, {31, 26}, {9, 13}, {36, 19}})
    c.Set(x, y, kGrassTufts);
  for (auto [x, y] : {std::pair{4, 4},
                      {15, 3},
                      {17, 10},
                      {5, 19},
                      {17, 25},
                      {30, 9},
                      {34, 24},
                      {29, 26},
                      {36, 11},
                      {13, 26},
                      {25, 3}})
    Tree(c, x, y);
  c.SetUpper(30, 7, kSignpost);
  c.SetUpper(16, 20, kRock);
  c.SetUpper(34, 6, kBush);
  c.SetUpper(23, 13, kBush);

  json events = json::array();
  int id = 1;
  events.push_back(Doorway(id++, 0, 14, kVillage, 28, 9));
  events.push_back(Doorway(id++, 0, 15, kVillage, 28, 10));
  // The party arrives at 12, 17, one tile above the cave's stairs, and the stairs bring them back
  // to 32, 5, one tile below this doorway.
  events.push_back(Doorway(id++, 32, 4, kCave, 12, 17, demo_sound::kDoor));
  events.push_back(Event(
      id++, "Signpost", 30, 7,
      {Page(0, 1,
            Script().Say(0, {"Hollow Cave", "Miners' gate inside. Lever by the stairs."}).End())}));
  json settings{{"PanoramaEnabled", 1}, {"PanoramaName", demo_art::kPanorama}};
  return MapJson(c, settings, events);
}

// The canvas starts as solid rock and the rooms are cut out of it. Once the floors are in place, a
// floor tile with rock directly above becomes a wall face, cracked where x + y is a multiple of 5:
// 13, 2 is cracked and 12, 2 is plain. Row 0 is passed over because it has no row above to look
// at.
json CaveMap() {
  TileCanvas c(25, 20, kCaveRock);
  c.Fill(6, 2, 18, 6, kCaveFloorPlain);    // the treasure hall
  // One tile wide and the sole link between the two halls, so the single gate event at 12, 9 is
  // enough to close off the treasure.
  c.Fill(12, 7, 12, 12, kCaveFloorPlain);  // the gated passage
  c.Fill(8, 13, 16, 18, kCaveFloorPlain);  // the entrance hall
  c.Fill(2, 10, 6, 15, kCaveFloorPlain);   // the side chamber
  c.Fill(7, 15, 7, 16, kCaveFloorPlain);
  c.Fill(7, 4, 9, 5, kCaveWater);
  c.Fill(15, 3, 17, 4, kPit);
  for (auto [x, y] : {std::pair{10, 16}, {14, 4}, {3, 13}, {15, 17}})
    c.Set(x, y, kCaveFloorCracked);
  for (auto [x, y] : {std::pair{9, 14}, {4, 11}, {16, 15}, {11, 5}})
    c.Set(x, y, kCaveFloorMoss);
  // Floor under rock shows the rock's face.
  for (int y = c.Height() - 1; y > 0; --y)
    for (int x = 0; x < c.Width(); ++x)
      if (c.Lower(x, y) != kCaveRock && c.Lower(x, y - 1) == kCaveRock)
        c.Set(x, y, (x + y) % 5 ? kCaveWallFace : kCaveWallFaceCracked);
  // The torches hang on wall faces, so they come after the faces are made. Placed earlier, they
  // would count as floor below rock and be painted over.
  for (auto [x, y] : {std::pair{8, 2}, {16, 2}, {10, 13}, {14, 13}, {4, 10}})
    c.Set(x, y, kTorch);
  c.Set(12, 18, kStairsUp);
  c.Set(13, 3, kCrystal);
  c.Set(7, 3, kCrystal);
  c.SetUpper(3, 14, kBones);
  c.SetUpper(5, 14, kMushrooms);
  c.SetUpper(16, 18, kPot);
  c.SetUpper(8, 18, kRock);

  json events = json::array();
  int id = 1;
  events.push_back(Doorway(id++, 12, 18, kField, 32, 5, demo_sound::kDoor));
  // The switch set here is the only thing that ties the lever to the gate. Both events have a
  // second page that waits for kGateOpen, so one pull changes the lever's picture and opens the
  // gate.
  events.push_back(Event(
      id++, "Lever", 15, 14,
      {TilePage(kLeverOff, 0, 1,
                Script()
                    .Say(0, {"A rusty lever. You pull it with all your might."})
                    .Sound(0, demo_sound::kDoor)
                    .SwitchOn(0, kGateOpen)
                    .Say(0, {"Somewhere above, a gate grinds open."})
                    .End()),
       OnSwitch(TilePage(kLeverOn, 0, 1, Script().Say(0, {"The lever will not move back."}).End()),
                kGateOpen)}));
  // The closed gate is on layer 1 and the open one on layer 0, below the hero, so the party can
  // walk over it.
  events.push_back(Event(
      id++, "Gate", 12, 9,
      {TilePage(kCaveGateClosed, 0, 1, Script().Say(0, {"The iron gate is shut tight."}).End()),
       OnSwitch(TilePage(kCaveGateOpen, 0, 0, Script().End()), kGateOpen)}));
  // The reward and the switch are in the same script, so once it has run the second page shows an
  // empty chest and the treasure is not given twice. The item and the 150 gold are also spelled
  // out in the message, which has to be kept in step by hand.
  events.push_back(
      Event(id++, "Chest", 12, 3,
            {TilePage(kChestClosed, 0, 1,
                      Script()
                          .Sound(0, demo_sound::kChest)
                          .Line(10320, 0, "", {0, 0, kSilverblade, 0, 1})
                          .Line(10310, 0, "", {0, 0, 150})
                          .SwitchOn(0, kChestOpened)
                          .Say(0, {"Found the Silverblade and 150 G!"})
                          .End()),
             OnSwitch(TilePage(kChestOpen, 0, 1, Script().Say(0, {"The chest is empty."}).End()),
                      kChestOpened)}));
  events.push_back(Event(id++, "Miner's note", 3, 14,
                         {Page(0, 1,
                               Script()
                                   .Say(0, {"Beside the bones lies a note:",
                                            "\"The lever by the stairs opens the gate.",
                                            "Beware the stone guardian.\""})
                                   .End())}));
  return MapJson(c, json::object(), events);
}

// ---- Database ----

// A parameter curve of 99 levels, from `first` at level 1 to `last` at level 99.
std::vector<int> Curve(int first, int last) {
  // The growth is half linear and half quadratic, slow at first and faster later. For 48 to 2600,
  // level 50 gives 48 + 2552 * 49 * 147 / 19208 = 1005, while a straight line would give 1324. The
  // product is formed before the division, since whole-number division of the fraction alone would
  // give 0 until the last level.
  std::vector<int> v(99);
  for (int l = 0; l < 99; ++l)
    v[l] = first + (last - first) * l * (l + 98) / (2 * 98 * 98);
  return v;
}

// Lays the curves end to end, 99 values each, so six ranges make 594 numbers. The value for level
// n of the curve at position k, counted from 0, is at 99 * k + n - 1.
std::vector<int> Params(std::initializer_list<std::pair<int, int>> ranges) {
  std::vector<int> all;
  for (auto [first, last] : ranges) {
    std::vector<int> c = Curve(first, last);
    all.insert(all.end(), c.begin(), c.end());
  }
  return all;
}

// Built once at start-up and used for both the hero and the class, so the two tables hold the same
// figures. Lysa's work the same way.
const std::vector<int> kArenParams =
    Params({{48, 2600}, {8, 300}, {14, 420}, {12, 380}, {6, 200}, {10, 300}});
const std::vector<int> kLysaParams =
    Params({{32, 1800}, {20, 700}, {8, 260}, {8, 260}, {16, 480}, {12, 340}});

// The five equipment slots follow the item types 1 to 5, with 0 for an empty slot: the leather cap
// has type 4 and stands fourth. ClassId, BattlePoseSet, SkillId and the battle commands are ids in
// the other tables, and the command list is filled up to seven with zeros.
json Heroes() {
  return json::array({{{"Id", 1},
                       {"Name", "Aren"},
                       {"Title", "Swordsman"},
                       {"CharName", demo_art::kHeroes},
                       {"CharIndex", 0},
                       {"FaceName", demo_art::kFaces},
                       {"FaceIndex", kFaceAren},
                       {"Params", kArenParams},
                       {"InitialEquipment", {kShortSword, kWoodenShield, kLeatherArmour, 0, 0}},
                       {"ClassId", 1},
                       {"BattleX", 240},
                       {"BattleY", 100},
                       {"BattlePoseSet", 1},
                       {"Skills", json::array({{{"Id", 1}, {"Level", 3}, {"SkillId", 3}}})},
                       {"BattleCommands", {1, 2, 3, 4, 0, 0, 0}}},
                      {{"Id", 2},
                       {"Name", "Lysa"},
                       {"Title", "Mage"},
                       {"CharName", demo_art::kHeroes},
                       {"CharIndex", 1},
                       {"FaceName", demo_art::kFaces},
                       {"FaceIndex", kFaceLysa},
                       {"Params", kLysaParams},
                       {"InitialEquipment", {kOakStaff, 0, 0, kLeatherCap, 0}},
                       {"ClassId", 2},
                       {"BattleX", 260},
                       {"BattleY", 140},
                       {"BattlePoseSet", 2},
                       {"Skills", json::array({{{"Id", 1}, {"Level", 1}, {"SkillId", 1}},
                                               {{"Id", 2}, {"Level", 1}, {"SkillId", 2}},
                                               {{"Id", 3}, {"Level", 4}, {"SkillId", 4}}})},
                       {"BattleCommands", {1, 2, 3, 4, 0, 0, 0}}}});
}

// The skills and battle commands repeat those of the heroes, so a change to one belongs in the
// other as well.
json Classes() {
  return json::array({{{"Id", 1},
                       {"Name", "Swordsman"},
                       {"Params", kArenParams},
                       {"BattlePoseSet", 1},
                       {"Skills", json::array({{{"Id", 1}, {"Level", 3}, {"SkillId", 3}}})},
                       {"BattleCommands", {1, 2, 3, 4, 0, 0, 0}}},
                      {{"Id", 2},
                       {"Name", "Mage"},
                       {"Params", kLysaParams},
                       {"BattlePoseSet", 2},
                       {"Skills", json::array({{{"Id", 1}, {"Level", 1}, {"SkillId", 1}},
                                               {{"Id", 2}, {"Level", 1}, {"SkillId", 2}},
                                               {{"Id", 3}, {"Level", 4}, {"SkillId", 4}}})},
                       {"BattleCommands", {1, 2, 3, 4, 0, 0, 0}}}});
}

// Attributes and Conditions are flag lists read by position, where position 0 stands for id 1.
// Spark's {0, 1} skips Blade and picks Lightning; Cleanse's {0, 1} skips Fallen and picks Poison.
// The count beside each list must equal its length. AnimationId refers to the battle animations: 1
// Slash, 2 Spark, 3 Heal.
json Skills() {
  return json::array({{{"Id", 1},
                       {"Name", "Mend"},
                       {"Description", "Restores the HP of one ally."},
                       {"UsingMessage1", " casts Mend!"},
                       {"SpCost", 5},
                       {"Scope", 3},
                       {"AnimationId", 3},
                       {"Sound", Sound(demo_sound::kHeal)},
                       {"UsableInBattle", 1},
                       {"Power", 40},
                       {"AffectHp", 1}},
                      {{"Id", 2},
                       {"Name", "Spark"},
                       {"Description", "Strikes one enemy with lightning."},
                       {"UsingMessage1", " casts Spark!"},
                       {"SpCost", 4},
                       {"AnimationId", 2},
                       {"Power", 25},
                       {"AffectHp", 1},
                       {"AttributeCount", 2},
                       {"Attributes", {0, 1}}},
                      {{"Id", 3},
                       {"Name", "Cleave"},
                       {"Description", "A mighty blow against one enemy."},
                       {"UsingMessage1", " cleaves!"},
                       {"SpCost", 6},
                       {"AnimationId", 1},
                       {"AttackInfluence", 6},
                       {"SpiritInfluence", 0},
                       {"Power", 20},
                       {"AffectHp", 1},
                       {"AttributeCount", 1},
                       {"Attributes", {1}}},
                      {{"Id", 4},
                       {"Name", "Cleanse"},
                       {"Description", "Cures one ally of poison."},
                       {"UsingMessage1", " casts Cleanse!"},
                       {"SpCost", 3},
                       {"Scope", 3},
                       {"AnimationId", 3},
                       {"UsableInBattle", 1},
                       {"ConditionCount", 2},
                       {"Conditions", {0, 1}}}});
}

json Item(int id, const char* name, const char* description, int type, int price) {
  return json{
      {"Id", id}, {"Name", name}, {"Description", description}, {"Type", type}, {"Price", price}};
}

json Items() {
  json items = json::array();
  // Adds a usable item: type 6 with the common fields, then the effect merged over them. An effect
  // key that matched a common field would replace it.
  auto medicine = [&](int id, const char* name, const char* text, int price, json effect) {
    json item = Item(id, name, text, 6, price);
    item.update(effect);
    items.push_back(item);
  };
  medicine(kPotion, "Potion", "Restores 50 HP to one ally.", 30, {{"HpFixed", 50}});
  medicine(kHiPotion, "Hi-Potion", "Restores 150 HP to one ally.", 120, {{"HpFixed", 150}});
  medicine(kEther, "Ether", "Restores 30 SP to one ally.", 200, {{"SpFixed", 30}});
  // The single condition flag stands for condition 1, Fallen, which is what the feather lifts.
  medicine(kFeather, "Phoenix Feather", "Revives a fallen ally with half HP.", 300,
           {{"HpPercent", 50}, {"DeadOnly", 1}, {"ConditionCount", 1}, {"Conditions", {1}}});
  // Adds a piece of equipment. The last argument has one flag per hero in id order, so {1, 0} is
  // for Aren alone and {1, 1} for both. HeroCount is taken from the list and cannot disagree with
  // it.
  auto gear = [&](int id, const char* name, const char* text, int type, int price, json stats,
                  std::vector<int> heroes) {
    json item = Item(id, name, text, type, price);
    item.update(stats);
    item["HeroCount"] = heroes.size();
    item["Heroes"] = heroes;
    items.push_back(item);
  };
  gear(kShortSword, "Short Sword", "A plain blade for a swordsman.", 1, 100, {{"Attack", 8}},
       {1, 0});
  gear(kOakStaff, "Oak Staff", "A mage's staff of seasoned oak.", 1, 90,
       {{"Attack", 4}, {"Spirit", 4}}, {0, 1});
  gear(kLeatherArmour, "Leather Armour", "Light armour of boiled leather.", 3, 80, {{"Defense", 6}},
       {1, 1});
  gear(kWoodenShield, "Wooden Shield", "A round shield of oak planks.", 2, 60, {{"Defense", 4}},
       {1, 0});
  gear(kLeatherCap, "Leather Cap", "Keeps the rain and the bats off.", 4, 40, {{"Defense", 2}},
       {1, 1});
  gear(kAmberCharm, "Amber Charm", "A warm stone that sharpens the mind.", 5, 300,
       {{"Spirit", 5}, {"Agility", 3}}, {1, 1});
  gear(kSilverblade, "Silverblade", "The miners' lost sword, still keen.", 1, 800,
       {{"Attack", 22}, {"CriticalBonus", 10}}, {1, 0});
  return items;
}

// The figures are merged into the common fields, and every monster gets the same single basic
// action. The explicit json::array keeps that one action a list.
json Monster(int id, const char* name, const char* graphic, json stats) {
  json m{{"Id", id}, {"Name", name}, {"Graphic", graphic}};
  m.update(stats);
  m["Actions"] = json::array({{{"Id", 1}, {"Kind", 0}, {"BasicAction", 0}, {"Rating", 50}}});
  return m;
}

// The ids match the order of the graphics, one higher than the index in kMonsters, and the groups
// refer to them. The Bat has no drop, so both drop keys are left out.
json Monsters() {
  return json::array({Monster(1, "Slime", demo_art::kMonsters[0],
                              {{"MaxHp", 30},
                               {"MaxSp", 0},
                               {"Attack", 12},
                               {"Defense", 6},
                               {"Spirit", 4},
                               {"Agility", 8},
                               {"Exp", 5},
                               {"Gold", 8},
                               {"DropItem", kPotion},
                               {"DropRate", 20}}),
                      Monster(2, "Bat", demo_art::kMonsters[1],
                              {{"MaxHp", 24},
                               {"MaxSp", 0},
                               {"Attack", 14},
                               {"Defense", 5},
                               {"Spirit", 6},
                               {"Agility", 26},
                               {"Exp", 7},
                               {"Gold", 10},
                               {"Flying", 1}}),
                      Monster(3, "Golem", demo_art::kMonsters[2],
                              {{"MaxHp", 140},
                               {"MaxSp", 0},
                               {"Attack", 28},
                               {"Defense", 24},
                               {"Spirit", 8},
                               {"Agility", 6},
                               {"Exp", 40},
                               {"Gold", 60},
                               {"DropItem", kEther},
                               {"DropRate", 50}})});
}

json Member(int id, int monster, int x, int y) {
  return json{{"Id", id}, {"MonsterId", monster}, {"X", x}, {"Y", y}};
}

// In each Member the first number counts within the group and the second is the monster's id:
// Member(2, 2, 130, 90) is the second member, a Bat. The map tree chooses among these groups by
// id, 1 and 2 in the field and 2 and 3 in the cave.
json MonsterGroups() {
  return json::array(
      {{{"Id", 1},
        {"Name", "Two Slimes"},
        {"Members", {Member(1, 1, 70, 110), Member(2, 1, 130, 130)}}},
       {{"Id", 2},
        {"Name", "Slime and Bat"},
        {"Members", {Member(1, 1, 80, 130), Member(2, 2, 130, 90)}}},
       {{"Id", 3},
        {"Name", "Golem and Bats"},
        {"Members", {Member(1, 3, 100, 120), Member(2, 2, 50, 80), Member(3, 2, 160, 80)}}}});
}

json Animation(int id, const char* name, int firstCell, const char* sound) {
  json frames = json::array();
  for (int f = 0; f < 20; ++f) {
    json cells = json::array();
    // The first ten of the twenty frames show a cell and the rest stay empty. The cell moves on
    // every second frame, so an animation uses five in a row, and the zoom climbs from 100 to 120
    // twice. With firstCell 5, frame index 7 shows cell 8 at zoom 110. The last two visible frames
    // are partly transparent.
    if (f < 10)
      cells.push_back({{"Id", 1},
                       {"Cell", firstCell + f / 2},
                       {"Zoom", 100 + 5 * (f % 5)},
                       {"Transparency", f < 8 ? 0 : 40}});
    frames.push_back({{"Id", f + 1}, {"Cells", cells}});
  }
  return json{{"Id", id},
              {"Name", name},
              {"Graphic", demo_art::kStrikes},
              {"Timings", json::array({{{"Id", 1}, {"Frame", 1}, {"Sound", Sound(sound)}}})},
              {"Frames", frames}};
}

json PoseSet(int id, const char* name, const char* sheet) {
  // The order must follow the rows of the battler sheet, since the position in this list becomes
  // the Row. Ids start at 1 and rows at 0.
  static const char* const kPoses[] = {"Idle Stance",  "Right Hand",    "Left Hand",  "Skill",
                                       "Dead",         "Damage",        "Bad Status", "Defend",
                                       "Walking Left", "Walking Right", "Victory",    "Item"};
  json poses = json::array();
  for (int p = 0; p < 12; ++p)
    poses.push_back({{"Id", p + 1}, {"Name", kPoses[p]}, {"FileName", sheet}, {"Row", p}});
  return json{{"Id", id}, {"Name", name}, {"Poses", poses}};
}

json Vocabulary() {
  // Leading and trailing spaces are part of these phrases, which are pieces to be joined to a name
  // or an amount. Trimming them would run the words together.
  json v{{"FirstStrike", "You caught them off guard!"},
         {"EscapeFailure", "Could not get away!"},
         {"Victory", "Victory!"},
         {"Defeat", "The party has fallen..."},
         {"ExpReceived", " experience gained."},
         {"GoldReceivedA", "Found "},
         {"GoldReceivedB", "!"},
         {"ItemReceived", " found!"},
         {"LevelUp", " reached level"},
         {"SkillLearned", " learned!"},
         {"BattleStart", " appeared!"},
         {"Miss", "Miss"}};
  // Each row is one way for a shop to talk, and its columns must stay in the order of shopKeys.
  // The loop below joins the two: shops[1][2], "Purchase", is stored under "Shop1Buy".
  const char* const shops[3][11] = {
      {"Welcome! What can I do for you?", "Anything else?", "Buy", "Sell", "Leave",
       "What would you like?", "How many?", "Thank you!", "What will you sell?", "How many?",
       "A fine deal."},
      {"Step right up!", "Something more?", "Purchase", "Trade in", "Goodbye",
       "Pick what you like.", "How many will you take?", "Pleasure doing business!",
       "What have you got?", "How many will you part with?", "Done and done."},
      {"Greetings, traveller.", "May I help with more?", "Buy", "Sell", "Exit", "Which item?",
       "Quantity?", "Many thanks.", "Which item will you sell?", "Quantity?", "Many thanks."}};
  const char* const shopKeys[11] = {"Greeting",   "Regreeting", "Buy",       "Sell",
                                    "Leave",      "BuySelect",  "BuyNumber", "Purchased",
                                    "SellSelect", "SellNumber", "Sold"};
  for (int s = 0; s < 3; ++s)
    for (int k = 0; k < 11; ++k)
      v["Shop" + std::to_string(s) + shopKeys[k]] = shops[s][k];
  // Works like the shop table, with two rows of five: inns[1][3], "Yes, please", goes under
  // "Inn1Stay". The first two columns are the text before and after the price.
  const char* const inns[2][5] = {
      {"A night's stay is ", " for the whole party.", "Will you stay?", "Stay", "Not now"},
      {"Rest your bones for ", ".", "Shall I ready a room?", "Yes, please", "No, thanks"}};
  const char* const innKeys[5] = {"GreetingA", "GreetingB", "GreetingC", "Stay", "Decline"};
  for (int s = 0; s < 2; ++s)
    for (int k = 0; k < 5; ++k)
      v["Inn" + std::to_string(s) + innKeys[k]] = inns[s][k];
  json rest{{"Possessed", "Owned"},
            {"Equipped", "Equipped"},
            {"Gold", "G"},
            {"CommandFight", "Fight"},
            {"CommandAuto", "Auto"},
            {"CommandEscape", "Run"},
            {"MenuItem", "Items"},
            {"MenuSkill", "Skills"},
            {"MenuEquipment", "Equip"},
            {"MenuSave", "Save"},
            {"MenuQuit", "Quit"},
            {"TitleNewGame", "New Game"},
            {"TitleContinue", "Continue"},
            {"TitleEnd", "Quit"},
            {"MenuStatus", "Status"},
            {"MenuRow", "Row"},
            {"MenuOrder", "Order"},
            {"AtbWaitOn", "Wait: On"},
            {"AtbWaitOff", "Wait: Off"},
            {"Level", "Level"},
            {"Hp", "HP"},
            {"Sp", "SP"},
            {"NormalStatus", "Normal"},
            {"Exp", "Exp"},
            {"LevelShort", "Lv"},
            {"HpShort", "HP"},
            {"SpShort", "SP"},
            {"SpCost", "SP cost"},
            {"Attack", "Attack"},
            {"Defense", "Defense"},
            {"Spirit", "Spirit"},
            {"Agility", "Agility"},
            {"Weapon", "Weapon"},
            {"Shield", "Shield"},
            {"Armor", "Armour"},
            {"Helmet", "Helmet"},
            {"Accessory", "Accessory"},
            {"SavePrompt", "Save to which file?"},
            {"LoadPrompt", "Load which file?"},
            {"File", "File"},
            {"QuitPrompt", "Quit the game?"},
            {"QuitYes", "Yes"},
            {"QuitNo", "No"}};
  v.update(rest);
  return v;
}

json System() {
  // StartParty holds hero ids and MenuCommands seven entries, and the count before each list must
  // match it. The inn and the game-over screen have no music of their own: they replay the victory
  // and dungeon pieces at a slower tempo.
  json s{{"TitleGraphic", demo_art::kTitle},
         {"GameOverGraphic", demo_art::kGameOver},
         {"SystemGraphic", demo_art::kSystem},
         {"BattleSystemGraphic", demo_art::kSystem},
         {"StartPartyCount", 2},
         {"StartParty", {1, 2}},
         {"MenuCommandCount", 7},
         {"MenuCommands", {1, 2, 3, 4, 5, 6, 7}},
         {"TitleMusic", Music(demo_sound::kTitle)},
         {"BattleMusic", Music(demo_sound::kBattle)},
         {"BattleEndMusic", Music(demo_sound::kVictory)},
         {"InnMusic", Music(demo_sound::kVictory, 80, 80)},
         {"GameOverMusic", Music(demo_sound::kDungeon, 100, 70)}};
  // Pairs each system key with a sound file. Some files serve twice: the hit sound is used for
  // both sides, and the cancel sound also marks an evasion.
  const std::pair<const char*, const char*> sounds[] = {
      {"CursorSound", demo_sound::kCursor},           {"DecisionSound", demo_sound::kDecision},
      {"CancelSound", demo_sound::kCancel},           {"BuzzerSound", demo_sound::kBuzzer},
      {"BattleStartSound", demo_sound::kBattleStart}, {"EscapeSound", demo_sound::kEscape},
      {"EnemyAttackSound", demo_sound::kAttack},      {"EnemyDamagedSound", demo_sound::kHit},
      {"AllyDamagedSound", demo_sound::kHit},         {"EvasionSound", demo_sound::kCancel},
      {"EnemyDefeatedSound", demo_sound::kDefeat},    {"ItemUseSound", demo_sound::kHeal}};
  for (auto [key, name] : sounds)
    s[key] = Sound(name);
  return s;
}

// Tile index of a lower-layer id, the position of its entry in the tileset's tables.
int LowerIndex(int id) {
  // Single tiles are tested first because their ids are above the autotile ranges and would
  // otherwise fall into the last one. They follow the 18 autotile entries, so kLowerBase is 18.
  // Below that, whole-number division folds all shapes of an autotile into one entry: 2999 gives
  // 2, 3050 gives 4 and 4149 gives 8.
  if (id >= kLowerBase) return id - kLowerBase + 18;
  if (id < 3000) return id / 1000;
  if (id < 4000) return 3 + (id - 3000) / 50;
  return 6 + (id - 4000) / 50;
}

json Tilesets() {
  TilesetFlags flags = DemoTilesetFlags();
  // Everything starts as terrain 1, grass, and the exceptions are set below. The values are ids in
  // the database's terrains table, so 2 is tall grass and 3 the cave floor.
  std::vector<int> terrain(162, 1);
  terrain[LowerIndex(kTallGrass)] = 2;
  for (int id : {kCaveWater, kCrystal, kTorch, kCaveFloor, kCaveRock, kPit})
    terrain[LowerIndex(id)] = 3;
  // Covers a run of ids, so it depends on the cave's wall and doorway tiles being numbered without
  // a break; a tile added between the two ends becomes cave terrain as well.
  for (int id = kCaveWallFace; id <= kCaveDoorway; ++id)
    terrain[LowerIndex(id)] = 3;
  return json::array({{{"Id", 1},
                       {"Name", "World"},
                       {"ChipName", demo_art::kTileset},
                       {"Terrain", terrain},
                       {"LowerFlags", flags.lower},
                       {"UpperFlags", flags.upper},
                       {"WaterAnimation", 0},
                       {"AnimationSpeed", 0}}});
}

}  // namespace

// Puts the tables together under their names. The JSON type keeps keys in the order they are
// added, so the order here is also the order in the written file.
json DemoDataBaseJson() {
  json db{{"Header", "LcfDataBase"}};
  db["heroes"] = Heroes();
  db["skills"] = Skills();
  db["items"] = Items();
  db["monsters"] = Monsters();
  db["monster groups"] = MonsterGroups();
  // The tileset's terrain numbers point here. Grass and tall grass share a backdrop, but tall
  // grass also has an encounter rate of 150 and a bush depth.
  db["terrains"] =
      json::array({{{"Id", 1}, {"Name", "Grass"}, {"Backdrop", demo_art::kBackdrop}},
                   {{"Id", 2},
                    {"Name", "Tall grass"},
                    {"Backdrop", demo_art::kBackdrop},
                    {"EncounterRate", 150},
                    {"BushDepth", 1}},
                   {{"Id", 3}, {"Name", "Cave floor"}, {"Backdrop", demo_art::kCaveBackdrop}}});
  // Skills refer to these by position in their flag lists, so putting a new attribute before an
  // old one would change what the skills use.
  db["attributes"] = json::array(
      {{{"Id", 1}, {"Name", "Blade"}}, {{"Id", 2}, {"Name", "Lightning"}, {"Kind", 1}}});
  // The order matters in the same way: the feather's flag list relies on Fallen being first and
  // Cleanse's on Poison being second.
  db["conditions"] = json::array({{{"Id", 1},
                                   {"Name", "Fallen"},
                                   {"Persistence", 1},
                                   {"Color", 5},
                                   {"Priority", 100},
                                   {"Restriction", 1},
                                   {"Message1", " falls!"},
                                   {"Message2", " is struck down!"},
                                   {"Message4", " gets back up!"}},
                                  {{"Id", 2},
                                   {"Name", "Poison"},
                                   {"Persistence", 1},
                                   {"Color", 4},
                                   {"Priority", 40},
                                   {"RecoveryChance", 10},
                                   {"HpPercent", 5},
                                   {"Message1", " is poisoned!"},
                                   {"Message2", " is poisoned!"},
                                   {"Message3", " is still poisoned."},
                                   {"Message4", " is no longer poisoned."}},
                                  {{"Id", 3},
                                   {"Name", "Sleep"},
                                   {"Color", 3},
                                   {"Priority", 60},
                                   {"Restriction", 1},
                                   {"MinTurns", 1},
                                   {"RecoveryChance", 40},
                                   {"HitRemoveChance", 60},
                                   {"Message1", " falls asleep!"},
                                   {"Message2", " falls asleep!"},
                                   {"Message3", " is sound asleep."},
                                   {"Message4", " wakes up."}}});
  // The starting cells are 5 apart because each animation uses five cells of the shared strike
  // sheet. A longer animation would run into the next one's pictures.
  db["battle animations"] = json::array({Animation(1, "Slash", 0, demo_sound::kAttack),
                                         Animation(2, "Spark", 5, demo_sound::kHit),
                                         Animation(3, "Heal", 10, demo_sound::kHeal)});
  db["tilesets"] = Tilesets();
  db["vocabulary"] = Vocabulary();
  db["system"] = System();
  db["switches"] = json::array({{{"Id", kGateOpen}, {"Name", "Cave gate open"}},
                                {{"Id", kChestOpened}, {"Name", "Cave chest opened"}},
                                {{"Id", kIntroSeen}, {"Name", "Arrival seen"}}});
  // Heroes and classes list these by Id, not by Type. The two differ: Skill has id 2 but type 1.
  db["battle settings"] =
      json{{"Commands", json::array({{{"Id", 1}, {"Name", "Attack"}, {"Type", 0}},
                                     {{"Id", 2}, {"Name", "Skill"}, {"Type", 1}},
                                     {{"Id", 3}, {"Name", "Defend"}, {"Type", 3}},
                                     {{"Id", 4}, {"Name", "Item"}, {"Type", 4}}})}};
  db["job classes"] = Classes();
  db["battle pose sets"] = json::array({PoseSet(1, "Swordsman", demo_art::kBattlers[0]),
                                        PoseSet(2, "Mage", demo_art::kBattlers[1])});
  return db;
}

json DemoMapTreeJson() {
  // Makes the fields common to all entries. Id 0 is the root of the tree and gets entry type 0;
  // the maps get 1. Map-specific settings are merged in afterwards.
  auto entry = [](int id, const char* name, int parent, int depth) {
    return json{{"Id", id},
                {"Name", name},
                {"ParentId", parent},
                {"Depth", depth},
                {"EntryType", id ? 1 : 0}};
  };
  json root = entry(0, "Velkor Demo", 0, 0);
  json village = entry(kVillage, "Velkor Village", 0, 1);
  // Two names meet here: plain kVillage is the map id 1, while demo_sound::kVillage is the name of
  // the music file. This is why the sound names are always qualified.
  village.update({{"MusicMode", 2},
                  {"Music", Music(demo_sound::kVillage)},
                  {"TeleportMode", 1},
                  {"EscapeMode", 1},
                  {"SaveMode", 1}});
  json field = entry(kField, "Brightmeadow Field", 0, 1);
  // The village piece is used again, a little quieter and faster. Encounter ids count within this
  // list, and GroupId picks the monster group.
  field.update(
      {{"MusicMode", 2},
       {"Music", Music(demo_sound::kVillage, 90, 110)},
       {"BackdropMode", 2},
       {"BackdropName", demo_art::kBackdrop},
       {"TeleportMode", 1},
       {"EscapeMode", 1},
       {"SaveMode", 1},
       {"Encounters", json::array({{{"Id", 1}, {"GroupId", 1}}, {{"Id", 2}, {"GroupId", 2}}})},
       {"EncounterSteps", 30}});
  // The cave hangs under the field rather than the root, hence the depth of 2. Parent and depth
  // are given separately and have to agree.
  json cave = entry(kCave, "Hollow Cave", kField, 2);
  cave.update(
      {{"MusicMode", 2},
       {"Music", Music(demo_sound::kDungeon)},
       {"BackdropMode", 2},
       {"BackdropName", demo_art::kCaveBackdrop},
       {"TeleportMode", 2},
       {"Encounters", json::array({{{"Id", 1}, {"GroupId", 2}}, {{"Id", 2}, {"GroupId", 3}}})},
       {"EncounterSteps", 20}});
  // TreeOrder lists the map ids in the same order as Entries, so a new map goes into both. The
  // party starts on the village plaza, which covers columns 11 to 18 and rows 7 to 12.
  return json{{"Header", "LcfMapTree"},
              {"Entries", json::array({root, village, field, cave})},
              {"TreeOrder", {0, kVillage, kField, kCave}},
              {"StartPosition", {{"PartyMap", kVillage}, {"PartyX", 13}, {"PartyY", 11}}}};
}

// Each call paints the maps afresh. The id paired with a map must be its id in the map tree, and
// it also becomes the file name.
std::vector<DemoMapSource> DemoMapsJson() {
  return {{kVillage, VillageMap()}, {kField, FieldMap()}, {kCave, CaveMap()}};
}

void WriteDemoSource(const std::string& dir) {
  namespace fs = std::filesystem;
  // Creates the target folder along with "maps" inside it. No error code is passed, so a failure
  // throws before anything is written.
  fs::create_directories(fs::path(dir) / "maps");
  WriteReadableJson((fs::path(dir) / "database.json").string(), DemoDataBaseJson());
  WriteReadableJson((fs::path(dir) / "maptree.json").string(), DemoMapTreeJson());
  for (const DemoMapSource& m : DemoMapsJson()) {
    char name[16];
    // Pads the id to four digits: map 2 becomes "0002.json". That is nine characters and the
    // closing zero, within the 16 of the buffer.
    std::snprintf(name, sizeof name, "%04d.json", m.id);
    WriteReadableJson((fs::path(dir) / "maps" / name).string(), m.map);
  }
  // Art and sound are recorded by recipe name alone; no picture or sound data is written here.
  WriteReadableJson((fs::path(dir) / "recipes.json").string(),
                    json::array({"demo-art", "demo-sound"}));
}

}  // namespace velkor::kit
