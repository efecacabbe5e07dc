// The main menu driven in-process: a party and system state set up by hand, keys fed to the
// scene's updates, the menu dump read back.
#include "menus/LS_Menu.h"
#include "save/LS_SaveFile.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/LGD_Player.h"
#include "data/LD_Item.h"
#include "data/LD_System.h"
#include "shell/Errors.h"
#include "shell/Settings.h"
#include "support/HeroWorld.h"
#include "support/ShellFixture.h"
#include "support/WindowFixture.h"

namespace velkor::testing {
namespace {

using nlohmann::json;

// Fixture that runs a real menu scene without the shell's loop. The constructor fills the
// vocabulary, command list and scene table, a test then builds a party and feeds keys through
// Step, and results are read from the JSON dump, the scene's public windows or the world itself.
// One menu object serves a whole test, so tables of cases call menu.Reset() between rows to have
// the next update open the menu afresh.
class MenuTest : public ShellFixture {
 protected:
  MenuTest() {
    savedCodePage_ = GameCodePage;
    // The code page is a global shared with other tests, so the old value is kept and put back by
    // the destructor.
    GameCodePage = 1252;
    world.system.Graphic = std::make_unique<TLcfSystemGraphic>();
    CraftSystemSheet(world.system.Graphic->SystemSheet);
    world.system.Graphic->GlyphSource = &FakeGlyphs::Mask;
    // The keys are vocabulary chunk numbers. The labels the tests compare against come from here,
    // so changing a word here means changing the expectations too. The quit prompt and its answers
    // also set the window widths checked in QuitConfirmationCentresOnByteLengths.
    const std::pair<int, const char*> words[] = {
        {106, "Item"},      {107, "Skill"},          {108, "Equip"},
        {110, "Save"},      {112, "Quit"},           {118, "Status"},
        {119, "Row"},       {120, "Order"},          {121, "Wait: On"},
        {122, "Wait: Off"}, {151, "Quit the game?"}, {152, "Yes"},
        {153, "No"}};
    for (auto [chunk, text] : words)
      world.db.Vocabulary.Text(chunk) = text;
    // With codes 1 to 8 in order, list index equals code minus one, and Quit follows at index 8.
    // The literal indices passed to Choose rely on this default.
    SetCommands({1, 2, 3, 4, 5, 6, 7, 8});
    world.system.SaveAllowed = 1;
    world.system.Scene = 1;
    // The table is saved before entries 1 and 5 are pointed at this fixture's own scenes. Without
    // restoring it, the global table would keep pointers to objects that die with the test.
    saved_ = SceneTable;
    SceneTable[1] = &menu;
    SceneTable[5] = &save;
  }
  ~MenuTest() override {
    // This body runs before the members are destroyed, so the table stops referring to menu and
    // save while both still exist.
    SceneTable = saved_;
    GameCodePage = savedCodePage_;
  }

  void SetCommands(const std::vector<int>& codes) { world.db.System.MenuCommands.Assign(codes); }
  void SetParty(const std::vector<int>& ids) {
    // Removes the front member until the party is empty. The count is read again on each pass
    // because a removal shifts the remaining members forward.
    while (world.party.MemberCount() > 0)
      world.party.RemoveMember(world.party.MemberId(0));
    for (int id : ids)
      world.party.AddMember(id);
  }

  // One update of the menu with these keys newly pressed.
  void Step(std::initializer_list<int> buttons = {}) {
    // The buttons are combined into one mask, so several keys given in one call arrive in the same
    // update rather than one after another. Two presses in a row need two Steps.
    uint32_t bits = 0;
    for (int b : buttons)
      bits |= ButtonBit(b);
    input->Pressed = input->Repeated = input->Held = bits;
    menu.Update();
    // Cleared after the update so that the keys do not carry over into code that runs the menu
    // without setting the input itself.
    input->Pressed = input->Repeated = input->Held = 0;
  }
  // Cursor down n times on the focused list.
  void Down(int n) {
    for (int i = 0; i < n; ++i)
      Step({ibDown});
  }
  // Opens the menu, clears the sounds of its way in and picks command entry `index`.
  void Choose(int index) {
    // The first update carries no keys and lets the menu open. Down presses are then counted from
    // the first entry, so index is right only when the menu is opened anew, not when it is already
    // open with its cursor further down.
    Step();
    Down(index);
    Step({ibDecision});
  }
  json State() const {
    json j;
    menu.WriteState(j);
    return j;
  }
  // Gives the whole list recorded so far, so tests either compare the full sequence or look at
  // back() for the latest action.
  std::vector<int> Sounds() const { return State()["sounds"].get<std::vector<int>>(); }
  std::vector<int> PartyIds() const {
    std::vector<int> ids;
    for (int i = 0; i < world.party.MemberCount(); ++i)
      ids.push_back(world.party.MemberId(i));
    return ids;
  }

  HeroWorld world;
  TLcfMenuScene menu;
  TLcfSaveFileScene save;

 private:
  std::array<TLcfScene*, 9> saved_{};
  int savedCodePage_ = 0;
};

// Short names that keep the expected sound sequences readable, such as {C, C, D} for two cursor
// moves and a decision.
constexpr int C = kSoundCursor, D = kSoundDecision, X = kSoundCancel, B = kSoundBuzzer;

TEST_F(MenuTest, CommandWindowIsSizedByTheListWithQuitLast) {
  struct Case {
    std::vector<int> codes;
    int height, items, quitY;
  };
  // Quit is added behind the listed codes, so items is the number of codes plus one. Height is 16
  // per item plus 16, and Quit's y is 8 + 16 × (items − 1). For {9, 0, 2} that gives 4 items,
  // height 80 and y 56.
  const Case cases[] = {{{1, 2, 3, 4, 5, 6, 7}, 144, 8, 120},
                        {{1, 2, 3, 4, 5, 6}, 128, 7, 104},
                        {{1, 2, 3, 4, 5, 6, 7, 8}, 160, 9, 136},
                        {{}, 32, 1, 8},
                        {{9, 0, 2}, 80, 4, 56}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    SetCommands(c.codes);
    menu.Reset();
    Step();
    const json s = State();
    EXPECT_EQ(s["commandRect"], json({0, 0, 88, c.height}));
    EXPECT_EQ(menu.CommandWindow.ItemCount, c.items);
    ASSERT_EQ(s["commands"].size(), static_cast<size_t>(c.items));
    EXPECT_EQ(s["commands"].back()["label"], "Quit");
    EXPECT_EQ(s["commands"].back()["y"], c.quitY);
    EXPECT_EQ(s["goldRect"], json({0, 208, 88, 32}));
  }
  // Codes outside 1..8 are blank lines: choosing them does nothing, not even a sound.
  EXPECT_EQ(State()["commands"][0]["label"], "");
  // The list of the last case, {9, 0, 2}, is still open here. Entries 0 and 1 are both blank, so
  // the single cursor sound from moving between them is the whole expected record.
  Step({ibDecision});
  Down(1);
  Step({ibDecision});
  EXPECT_EQ(Sounds(), std::vector<int>({C}));
  EXPECT_EQ(State()["SubScreen"], 0);
  EXPECT_TRUE(menu.CommandWindow.Focused);
}

TEST_F(MenuTest, CommandsNeedMembersAndSavingItsFlag) {
  // Per entry: enabled with 0, 1 and 2 members.
  const bool enabled[8][3] = {{false, true, true},  {false, true, true}, {false, true, true},
                              {true, true, true},   {false, true, true}, {false, true, true},
                              {false, false, true}, {true, true, true}};
  for (int members = 0; members <= 2; ++members)
    for (int allowed = 0; allowed <= 1; ++allowed) {
      SCOPED_TRACE(members * 10 + allowed);
      SetParty(members == 0   ? std::vector<int>()
               : members == 1 ? std::vector<int>{1}
                              : std::vector<int>{1, 2});
      world.system.SaveAllowed = static_cast<uint8_t>(allowed);
      for (int code = 1; code <= 8; ++code) {
        SCOPED_TRACE(code);
        menu.Reset();
        // An earlier pass with saving allowed leaves Scene at 5, so it has to be set back along
        // with the menu's own state.
        world.system.Scene = 1;
        Choose(code - 1);
        const bool on = code == 4 ? allowed == 1 : enabled[code - 1][members];
        const json s = State();
        EXPECT_EQ(s["commands"][code - 1]["enabled"], on);
        // Reaching entry code − 1 takes code − 1 cursor moves, disabled entries included, and then
        // comes the decision or the buzzer. A refused code 3 gives {C, C, B}.
        std::vector<int> expected(code - 1, C);
        expected.push_back(on ? D : B);
        if (code == 4 && on) {
          // Saving leaves the menu for the save scene.
          EXPECT_EQ(world.system.Scene, 5);
          EXPECT_EQ(s["Initialised"], false);
          // After saving is chosen the menu is no longer initialised, so the focus and sub-screen
          // checks below do not apply.
          continue;
        }
        EXPECT_EQ(Sounds(), expected);
        // These four commands act on one hero, so an accepted choice moves the focus from the
        // command list to the party window. The others leave the focus flag of the command window
        // set.
        const bool choosesHero = on && (code == 2 || code == 3 || code == 5 || code == 6);
        EXPECT_EQ(s["party"]["focused"], choosesHero);
        EXPECT_EQ(s["commandFocused"], !choosesHero);
        // The item command opens the item list, the order command the order screen.
        EXPECT_EQ(s["SubScreen"], !on ? 0 : code == 7 ? 9 : code == 1 ? 1 : 0);
      }
    }
}

TEST_F(MenuTest, ActiveTimeEntryFlipsItsLabelAndKeepsTheCursor) {
  SetParty({1});
  // The flag goes 0, 1, 0, 1 through the three decisions below. The last flip happens just before
  // leaving, so the reopened menu must read the label from the system state and show \"Wait: On\".
  world.system.AtbWait = 0;
  Choose(7);
  json s = State();
  EXPECT_EQ(world.system.AtbWait, 1);
  EXPECT_EQ(s["commands"][7]["label"], "Wait: On");
  EXPECT_EQ(s["commandCursor"], 7);
  EXPECT_TRUE(menu.CommandWindow.Focused);
  Step({ibDecision});
  EXPECT_EQ(world.system.AtbWait, 0);
  EXPECT_EQ(State()["commands"][7]["label"], "Wait: Off");
  Step({ibDecision});
  Step({ibCancel});
  EXPECT_EQ(world.system.Scene, 0);
  // The menu is reopened without Reset, which checks that leaving by cancel is enough to make the
  // next visit start afresh.
  world.system.Scene = 1;
  Step();
  s = State();
  EXPECT_EQ(s["commands"][7]["label"], "Wait: On");
  EXPECT_EQ(s["commandCursor"], 0) << "every visit starts on the first entry";
}

TEST_F(MenuTest, WarningColoursOfHpAndSp) {
  struct Case {
    int hp, maxHp, hpColour;
  };
  TLcfgPlayerItem& hero = world.Hero(1);
  // Level 1: max HP 110, max SP 22.
  ASSERT_EQ(hero.MaxHp(), 110);
  ASSERT_EQ(hero.MaxSp(), 22);
  // The warning starts at a quarter of the maximum: 110 / 4 is 27.5, so 27 is coloured and 28 is
  // not. Zero HP has its own colour, 5.
  for (auto [hp, colour] : std::vector<std::pair<int, int>>{{0, 5}, {27, 4}, {28, 0}, {110, 0}}) {
    hero.Hp = hp;
    EXPECT_EQ(hero.HpColor(), colour) << hp;
  }
  // A quarter of 22 is 5.5, so 5 warns and 6 does not. Unlike HP, zero SP has no separate colour
  // and stays at 4.
  for (auto [sp, colour] : std::vector<std::pair<int, int>>{{0, 4}, {5, 4}, {6, 0}}) {
    hero.Sp = sp;
    EXPECT_EQ(hero.SpColor(), colour) << sp;
  }
}

TEST_F(MenuTest, PartyWindowPlacesFacesByRow) {
  SetParty({1, 2, 3, 4});
  // Heroes 2 and 4 stand in the back row, which shifts their faces 8 pixels right, from 92 to 100.
  // Row and RequestedRow are set together so that the two agree before the window is drawn.
  world.Hero(2).Row = world.Hero(2).RequestedRow = 1;
  world.Hero(4).Row = world.Hero(4).RequestedRow = 1;
  Step();
  const json rows = State()["party"]["rows"];
  ASSERT_EQ(rows.size(), 4u);
  const int faceX[4] = {92, 100, 92, 100};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(rows[i]["hero"], i + 1);
    EXPECT_EQ(rows[i]["faceX"], faceX[i]);
  }
  EXPECT_EQ(menu.PartyWindow.ItemCount, 4);
  EXPECT_EQ(menu.PartyWindow.LineHeight, 58);
  const TRect r = menu.PartyWindow.ItemRect(2);
  // Rows are 58 apart but the item rectangle is 48 high, leaving a gap of 10. Item 2 therefore
  // starts at y 8 + 116 = 124.
  EXPECT_EQ(r, TRect::Sized(60, 8 + 58 * 2, 168, 48));
}

TEST_F(MenuTest, RowKeepsOneHeroInFront) {
  struct Case {
    std::vector<int> rows;  // before
    int chosen;             // party position
    std::vector<int> after;
  };
  // 0 is the front row and 1 the back. Choosing a hero flips the row unless that would leave
  // nobody in front: {1, 0} with position 1 chosen stays as it is, while {1, 1} with position 1
  // chosen becomes {1, 0}. A lone hero in front cannot step back.
  const Case cases[] = {{{0, 0}, 0, {1, 0}}, {{1, 0}, 1, {1, 0}}, {{1, 0}, 0, {0, 0}},
                        {{0}, 0, {0}},       {{1, 1}, 1, {1, 0}}, {{0, 0, 0}, 2, {0, 0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    std::vector<int> ids;
    for (size_t i = 0; i < c.rows.size(); ++i)
      ids.push_back(static_cast<int>(i) + 1);
    SetParty(ids);
    for (size_t i = 0; i < c.rows.size(); ++i)
      world.Hero(ids[i]).Row = world.Hero(ids[i]).RequestedRow = c.rows[i];
    menu.Reset();
    Choose(5);
    Down(c.chosen);
    Step({ibDecision});
    for (size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(world.Hero(ids[i]).Row, c.after[i]) << i;
      EXPECT_EQ(world.Hero(ids[i]).RequestedRow, c.after[i]) << i;
      EXPECT_EQ(State()["party"]["rows"][i]["faceX"], c.after[i] ? 100 : 92);
    }
    // The focus returns to the command list whether the row changed or the change was refused.
    EXPECT_TRUE(menu.CommandWindow.Focused);
  }
}

TEST_F(MenuTest, OrderScreenPicksUndoesAndApplies) {
  SetParty({1, 2, 3});  // A, B, C
  Choose(6);
  ASSERT_EQ(State()["SubScreen"], 9);
  Down(1);
  Step({ibDecision});  // B
  Step({ibUp});
  Step({ibDecision});  // A
  Step({ibCancel});
  json o = State()["order"];
  // Two heroes were picked and cancel took back the latter. Remaining holds a zero where a hero
  // has been picked, so Aren's 1 is back and Brin's place is still 0, while NewOrder keeps Brin's
  // 2 in front. Both arrays have four places whatever the party's size.
  EXPECT_EQ(o["Remaining"], json({1, 0, 3, 0}));
  EXPECT_EQ(o["NewOrder"], json({2, 0, 0, 0}));
  EXPECT_EQ(o["left"], json({"Aren", "Brin", "Cora"})) << "a picked name stays on the left";
  EXPECT_EQ(o["right"], json({"Brin"}));
  Step({ibDown});
  // The cursor is on a place whose hero is already picked, so the decision is refused and the pick
  // count stays at 1.
  Step({ibDecision});  // B again
  EXPECT_EQ(Sounds().back(), B);
  EXPECT_EQ(State()["order"]["PickCount"], 1);
  Step({ibUp});
  Step({ibDecision});  // A
  // The cursor stays at the picked row, so two moves lead from Aren to Cora. Her pick is the third
  // of three and hands the focus to the confirmation list.
  Down(2);
  Step({ibDecision});  // C
  EXPECT_TRUE(State()["order"]["confirmFocused"]);
  Step({ibDecision});  // Confirm
  EXPECT_EQ(PartyIds(), std::vector<int>({2, 1, 3}));
  EXPECT_EQ(State()["SubScreen"], 0);
  EXPECT_EQ(State()["party"]["rows"][0]["hero"], 2);
}

TEST_F(MenuTest, OrderScreenLeftAtOnceOrRedone) {
  SetParty({1, 2});
  Choose(6);
  // With nothing picked, cancel leaves the order screen instead of undoing a pick, and the party
  // keeps its order.
  Step({ibCancel});
  EXPECT_EQ(State()["SubScreen"], 0);
  EXPECT_EQ(PartyIds(), std::vector<int>({1, 2}));
  EXPECT_TRUE(menu.CommandWindow.Focused);

  Step({ibDecision});  // the order entry again
  Down(1);
  Step({ibDecision});
  Step({ibUp});
  Step({ibDecision});
  ASSERT_TRUE(State()["order"]["confirmFocused"]);
  // Confirm is the first entry of the confirmation list and Redo the one below it.
  Step({ibDown});
  Step({ibDecision});  // Redo
  json o = State()["order"];
  EXPECT_EQ(o["PickCount"], 0);
  EXPECT_EQ(o["right"], json::array());
  // The right-hand list's pixels hold no text after Redo.
  const TOrvaneSheet& content = menu.OrderWindow.NewOrderWindow.ContentSheet;
  // Guards the pixel loops below, which would pass without checking anything if the sheet had no
  // width.
  ASSERT_GT(content.Width(), 0);
  for (int y = 0; y < content.Height(); ++y)
    for (int x = 0; x < content.Width(); ++x)
      ASSERT_EQ(content.Pixel(x, y), 0) << x << "," << y;
  Down(1);
  Step({ibDecision});
  Step({ibUp});
  Step({ibDecision});
  // One decision straight after the last pick has to hit Confirm, so the confirmation cursor must
  // be back on the first entry although Redo was chosen the time before.
  Step({ibDecision});
  EXPECT_EQ(PartyIds(), std::vector<int>({2, 1}));
}

TEST_F(MenuTest, QuitConfirmationCentresOnByteLengths) {
  SetParty({1});
  Choose(8);
  json s = State();
  EXPECT_EQ(s["SubScreen"], 7);
  // Text counts 6 pixels per byte plus 16 for the frame, centred on a 320 pixel wide screen. The
  // 14 bytes of the prompt give 84 + 16 = 100 and x = (320 − 100) / 2 = 110. For \"Yes\", the
  // longer answer, 18 + 16 = 34 gives x = 143.
  EXPECT_EQ(s["end"]["promptRect"], json({110, 72, 100, 32}));
  EXPECT_EQ(s["end"]["rect"], json({143, 120, 34, 48}));
  EXPECT_EQ(s["end"]["cursor"], 0);
  Step({ibDown});
  Step({ibDecision});  // No
  EXPECT_EQ(State()["SubScreen"], 0);
  EXPECT_EQ(State()["commandCursor"], 8) << "the cursor stays on the quit entry";
  Step({ibDecision});
  Step({ibCancel});
  EXPECT_EQ(State()["SubScreen"], 0);
  Step({ibDecision});
  // The cursor starts on Yes, which ends the update with an exception instead of returning. By
  // then Scene must already be 0 and the menu uninitialised, as the next two lines check.
  EXPECT_THROW(Step({ibDecision}), EOrvaneDrawReset);
  EXPECT_EQ(world.system.Scene, 0);
  EXPECT_FALSE(menu.Initialised);
}

// The status screen's texts by place: the left sheet and its companions.
std::string TextAt(const json& texts, int x, int y, int* colour = nullptr) {
  for (const json& t : texts)
    if (t["x"] == x && t["y"] == y) {
      if (colour) *colour = t["color"];
      return t["text"];
    }
  return "<none>";
}

TEST_F(MenuTest, StatusScreenShowsTheSheetOfTheChosenHero) {
  const std::pair<int, const char*> words[] = {{124, "HP"},      {125, "SP"},      {127, "Exp"},
                                               {132, "Attack"},  {133, "Defense"}, {134, "Spirit"},
                                               {135, "Agility"}, {136, "Weapon"},  {137, "Shield"},
                                               {138, "Armor"},   {139, "Helmet"},  {140, "Other"}};
  for (auto [chunk, text] : words)
    world.db.Vocabulary.Text(chunk) = text;
  world.db.Player.FindItem(1)->ClassId = 1;  // Aren starts as a Knight
  world.db.Status.FindItem(2)->Color = 6;
  // The changed class of the player record reaches the hero only through a new game, so the reset
  // comes after the database edits and before the heroes are set up.
  world.ResetGame();
  world.system.Scene = 1;
  SetParty({1, 2});
  TLcfgPlayerItem& aren = world.Hero(1);
  TLcfgPlayerItem& brin = world.Hero(2);
  aren.ClassId = -1;  // the initial class, whatever it is
  brin.ClassId = 0;
  brin.Row = brin.RequestedRow = 1;
  brin.Level = 99;
  brin.AddCondition(2);
  aren.SetEquipmentRaw(0, kSword);
  // Knight at level 1: max HP 200 + 20 = 220, so 55 is a quarter (colour 4); max SP 22.
  aren.Hp = 55;
  aren.Sp = 22;
  // A quarter of 1090 is 272.5, so 298 is just outside the warning range and keeps colour 0.
  brin.Hp = 298;
  struct Case {
    int position;
    const char *row, *klass, *condition, *level, *exp, *hp, *maxHp, *attack, *weapon, *second;
    int conditionColour, hpColour;
  };
  const Case cases[] = {
      // Attack 10 + 1 and the sword's 10; the exp line: 0 of the next level's.
      {0, "Frnt", "Knight", "", " 1", "      0/", "  55", "/    220", "  21", "Sword", "Weapon", 0,
       4},
      // Level 99: attack 10 + 99; no class, in the back row, cursed (colour 6).
      {1, "Back", "", "Curse", "99", "-------/-------", " 298", "/   1090", " 109", "<none>",
       "Shield", 6, 0},
  };
  // This changes the caption of the second equipment row from \"Shield\" to \"Weapon\"; Brin,
  // without the flag, keeps \"Shield\".
  aren.TwoWeapons = 1;  // Aren's second slot is a weapon slot
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    menu.Reset();
    Choose(4);
    Down(c.position);
    Step({ibDecision});
    const json s = State();
    ASSERT_EQ(s["SubScreen"], 8);
    const json& st = s["status"];
    EXPECT_EQ(st["HeroId"], c.position + 1);
    EXPECT_EQ(st["rect"], json({0, 0, 124, 208}));
    EXPECT_EQ(st["hp"]["rect"], json({124, 0, 196, 64}));
    EXPECT_EQ(st["ability"]["rect"], json({124, 64, 196, 80}));
    EXPECT_EQ(st["equipment"]["rect"], json({124, 144, 196, 96}));
    // The gold window widens from 88 to 124 to match the status sheet above it, and the cancel at
    // the end must bring it back.
    EXPECT_EQ(s["goldRect"], json({0, 208, 124, 32}));
    const json& t = st["texts"];
    EXPECT_EQ(TextAt(t, 92, 8), c.row);
    EXPECT_EQ(TextAt(t, 8, 56), "Name");
    EXPECT_EQ(TextAt(t, 44, 72), c.position == 0 ? "Aren" : "Brin");
    EXPECT_EQ(TextAt(t, 8, 88), "Class");
    // A hero without a class gets no text here at all, whereas a hero without a condition still
    // has an empty text with colour 0 in its place.
    EXPECT_EQ(TextAt(t, 44, 104), *c.klass ? c.klass : "<none>");
    EXPECT_EQ(TextAt(t, 8, 120), "Title");
    EXPECT_EQ(TextAt(t, 44, 136), "Title");
    EXPECT_EQ(TextAt(t, 8, 152), "Condition");
    int colour = -1;
    EXPECT_EQ(TextAt(t, 44, 168, &colour), c.condition);
    EXPECT_EQ(colour, c.conditionColour);
    EXPECT_EQ(TextAt(t, 8, 184), "Lv");
    EXPECT_EQ(TextAt(t, 74, 184), c.level);
    const json& hp = st["hp"]["texts"];
    EXPECT_EQ(TextAt(hp, 8, 8), "HP");
    EXPECT_EQ(TextAt(hp, 8, 40), "Exp");
    EXPECT_EQ(TextAt(hp, 74, 8, &colour), c.hp);
    EXPECT_EQ(colour, c.hpColour);
    EXPECT_EQ(TextAt(hp, 98, 8), c.maxHp);
    // Compares just the start of the line, as long as the expected text. For Aren the amount after
    // the slash is thus left open.
    EXPECT_EQ(TextAt(hp, 56, 40).substr(0, std::string(c.exp).size()), c.exp);
    const json& ab = st["ability"]["texts"];
    EXPECT_EQ(TextAt(ab, 8, 8), "Attack");
    EXPECT_EQ(TextAt(ab, 8, 56), "Agility");
    EXPECT_EQ(TextAt(ab, 74, 8), c.attack);
    const json& eq = st["equipment"]["texts"];
    EXPECT_EQ(TextAt(eq, 68, 8), c.weapon);
    EXPECT_EQ(TextAt(eq, 8, 24), c.second);
    EXPECT_EQ(TextAt(eq, 8, 72), "Other");
    // Down to the status entry, its decision, down to the hero, the hero's decision.
    std::vector<int> sounds = {C, C, C, C, D};
    sounds.insert(sounds.end(), c.position, C);
    sounds.push_back(D);
    EXPECT_EQ(Sounds(), sounds);
    Step({ibCancel});
    EXPECT_EQ(State()["SubScreen"], 0);
    EXPECT_FALSE(State()["status"]["visible"]);
    EXPECT_EQ(State()["goldRect"], json({0, 208, 88, 32}));
    EXPECT_EQ(Sounds().back(), X);
  }
}

TEST_F(MenuTest, StatusScreenSwitchesHeroesByLeftAndRight) {
  struct Case {
    std::vector<int> party;
    int start;                           // party position chosen
    std::vector<std::vector<int>> keys;  // one update each
    std::vector<int> heroes;             // the hero shown after each
  };
  // Left and right walk through the party and wrap at both ends: right from position 0 of {1, 2,
  // 3} shows 2, 3 and then 1 again. With a single member there is nowhere to go, and the hero
  // stays.
  const Case cases[] = {
      {{1, 2, 3}, 0, {{ibRight}, {ibRight}, {ibRight}}, {2, 3, 1}},
      {{1, 2, 3}, 0, {{ibLeft}, {ibLeft}}, {3, 2}},
      {{1, 2, 3}, 1, {{ibLeft, ibRight}}, {3}},  // right wins
      {{4}, 0, {{ibRight}, {ibLeft}}, {4, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.party.size() * 10 + c.start);
    SetParty(c.party);
    menu.Reset();
    Choose(4);
    Down(c.start);
    Step({ibDecision});
    ASSERT_EQ(State()["SubScreen"], 8);
    for (size_t i = 0; i < c.keys.size(); ++i) {
      const size_t before = Sounds().size();
      uint32_t bits = 0;
      for (int b : c.keys[i])
        bits |= ButtonBit(b);
      // Done by hand because Step takes an initializer list, which cannot be built from the case's
      // vector of keys.
      input->Pressed = input->Repeated = input->Held = bits;
      menu.Update();
      input->Pressed = input->Repeated = input->Held = 0;
      const json s = State();
      EXPECT_EQ(s["status"]["HeroId"], c.heroes[i]) << i;
      const std::string name = world.db.Player.FindItem(c.heroes[i])->Name;
      EXPECT_EQ(TextAt(s["status"]["texts"], 44, 72), name) << i;
      // One member: not even a sound.
      const std::vector<int> sounds = Sounds();
      if (c.party.size() == 1) {
        EXPECT_EQ(sounds.size(), before);
      } else {
        ASSERT_EQ(sounds.size(), before + 1);
        EXPECT_EQ(sounds.back(), C);
      }
      EXPECT_EQ(s["SubScreen"], 8);
    }
  }
}

// A medicine of the fixture's next free ids, for every hero.
TLcfItemItem& Medicine(HeroWorld& world, int id, const char* name) {
  TLcfItemItem& item = *world.db.Item.ItemById(id);
  item.Name = name;
  item.Type = 6;
  // A hero outside the item's set is refused, so the four heroes of the tests are entered here.
  // The returned reference is the database record itself, so callers adjust it further in place.
  for (int hero = 1; hero <= 4; ++hero)
    item.Heroes.Set(hero, 1);
  return item;
}

TEST_F(MenuTest, MedicineHealsCuresAndRevives) {
  world.db.Status.ItemById(3)->Name = "Poison";
  // Level 1 gives max HP 110 and max SP 22; the modifiers make them 200 and 50.
  struct Case {
    const char* what;
    int hpPercent, hpFixed, spFixed, cures, hp, sp, condition;
    bool deadOnly, outsideHeroSet, wearsRing;
    int hpAfter, spAfter;
    bool used, conditionAfter;
  };
  const int kMax = 2147483647;
  // Percentages count from the maximum: 100 + 10% of 200 + 25 = 145, and half of 200 revives with
  // 100. The result is held at the maximum. An item that changes nothing reports false, as for the
  // healthy hero or for the curse that the worn ring forces.
  const Case cases[] = {
      {"HP by percent and amount", 10, 25, 0, 0, 100, 50, 0, false, false, false, 145, 50, true,
       false},
      {"SP by amount", 0, 0, 30, 0, 200, 0, 0, false, false, false, 200, 30, true, false},
      {"poison cured", 0, 0, 0, 3, 200, 50, 3, false, false, false, 200, 50, true, false},
      {"healthy and full", 0, 40, 10, 3, 200, 50, 0, false, false, false, 200, 50, false, false},
      {"dead-only on the living", 50, 0, 0, 1, 100, 50, 0, true, false, false, 100, 50, false,
       false},
      {"revival by half", 50, 0, 0, 1, 0, 50, 1, true, false, false, 100, 50, true, false},
      {"forced curse kept", 0, 0, 0, 2, 200, 50, 2, false, false, true, 200, 50, false, true},
      {"outside the hero set", 0, 50, 0, 0, 100, 50, 0, false, true, false, 100, 50, false, false},
      {"huge percent clamps", kMax, 0, 0, 0, 100, 50, 0, false, false, false, 200, 50, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.ResetGame();
    TLcfgPlayerItem& hero = world.Hero(1);
    hero.MaxHpMod = 90;
    hero.MaxSpMod = 28;
    ASSERT_EQ(hero.MaxHp(), 200);
    ASSERT_EQ(hero.MaxSp(), 50);
    // The same record serves the whole table. Entering the heroes again undoes the case that takes
    // hero 1 out of the set, and the fields below are written in full so that nothing carries
    // over.
    TLcfItemItem& item = Medicine(world, 20, "Tonic");
    item.HpPercent = c.hpPercent;
    item.HpFixed = c.hpFixed;
    item.SpPercent = 0;
    item.SpFixed = c.spFixed;
    item.DeadOnly = c.deadOnly;
    item.Conditions = TLcfIdSet();
    if (c.cures) item.Conditions.Set(c.cures, 1);
    if (c.outsideHeroSet) item.Heroes.Set(1, 0);
    if (c.wearsRing) hero.SetEquipmentRaw(4, kCursedRing);
    hero.Hp = c.hp;
    hero.Sp = c.sp;
    // Added after the HP is set and the ring is put on, so the hero enters ApplyMedicine with the
    // condition in place. Condition 1 is the dead state that the revival case lifts.
    if (c.condition) hero.AddCondition(c.condition);
    EXPECT_EQ(ApplyMedicine(item, hero), c.used);
    EXPECT_EQ(hero.Hp, c.hpAfter);
    EXPECT_EQ(hero.Sp, c.spAfter);
    if (c.condition) {
      EXPECT_EQ(hero.HasCondition(c.condition), c.conditionAfter);
    }
  }
}

TEST_F(MenuTest, ItemListUsesMedicineOnOneOrEveryMember) {
  SetParty({1, 2, 3});
  TLcfItemItem& herbs = Medicine(world, 20, "Herbs");
  // Scope 1 makes the medicine act on the whole party at once, hence the single target item with a
  // tall cursor.
  herbs.MedicineScope = 1;
  herbs.HpFixed = 30;
  world.db.Vocabulary.Text(92) = "Held";
  world.party.GainItem(20, 1);
  world.Hero(1).Hp = 50;
  world.Hero(3).Hp = 100;  // Brin stays full at 110
  Choose(0);
  json s = State();
  ASSERT_EQ(s["SubScreen"], 1);
  ASSERT_EQ(s["items"]["entries"].size(), 1u);
  EXPECT_EQ(s["items"]["entries"][0]["name"], "Herbs");
  EXPECT_EQ(s["items"]["entries"][0]["color"], 0);
  Step({ibDecision});
  s = State();
  ASSERT_EQ(s["SubScreen"], 2);
  EXPECT_EQ(s["UsedItem"], 20);
  // One cursor over the three rows: 3 × 58 − 10.
  EXPECT_EQ(s["target"]["CursorHeight"], 164);
  EXPECT_EQ(s["target"]["ItemCount"], 1);
  EXPECT_EQ(TextAt(s["target"]["name"], 8, 8), "Herbs");
  EXPECT_EQ(TextAt(s["target"]["info"], 8, 8), "Held");
  EXPECT_EQ(TextAt(s["target"]["info"], 116, 8), " 1");
  // Aren goes from 50 to 80, Cora from 100 to the maximum of 110, and Brin is already full. One
  // member who benefits is enough for the use to count.
  Step({ibDecision});
  EXPECT_EQ(world.Hero(1).Hp, 80);
  EXPECT_EQ(world.Hero(2).Hp, 110);
  EXPECT_EQ(world.Hero(3).Hp, 110);
  EXPECT_EQ(world.party.HeldCount(20), 0) << "one use for the whole party";
  EXPECT_EQ(Sounds().back(), kSoundItemUse);
  EXPECT_EQ(TextAt(State()["target"]["info"], 116, 8), " 0");
  // Held no more: refused, nothing changes.
  Step({ibDecision});
  EXPECT_EQ(Sounds().back(), B);
  EXPECT_EQ(world.Hero(1).Hp, 80);
  Step({ibCancel});
  s = State();
  EXPECT_EQ(s["SubScreen"], 1);
  EXPECT_EQ(s["items"]["entries"].size(), 0u) << "the used-up entry is gone";
  // The cursor of an empty list is no item.
  Step({ibDecision});
  EXPECT_EQ(Sounds().back(), B);
  EXPECT_EQ(State()["SubScreen"], 1);
  Step({ibCancel});
  EXPECT_EQ(State()["SubScreen"], 0);
}

TEST_F(MenuTest, LimitedUsesAndRefusedMedicineKeepTheItem) {
  SetParty({1, 2});
  world.party.GainItem(kPotion, 1);  // 3 uses, 50 HP
  world.Hero(2).Hp = 10;
  Choose(0);
  Step({ibDecision});
  ASSERT_EQ(State()["SubScreen"], 2);
  Step({ibDecision});  // Aren is full: refused
  EXPECT_EQ(Sounds().back(), B);
  EXPECT_EQ(world.party.HeldCount(kPotion), 1);
  Step({ibDown});
  // HP of Brin and potions held after each use: 10 + 50 = 60, then 110, then 110 again from 100.
  // The potion goes with the third use, which also shows that the refusal on Aren did not cost
  // one.
  const int expected[3][2] = {{60, 1}, {110, 1}, {110, 0}};
  for (int use = 0; use < 3; ++use) {
    SCOPED_TRACE(use);
    // A full hero would be refused, so the HP is lowered to let the third use take place.
    if (use == 2) world.Hero(2).Hp = 100;
    Step({ibDecision});
    EXPECT_EQ(Sounds().back(), kSoundItemUse);
    EXPECT_EQ(world.Hero(2).Hp, expected[use][0]);
    EXPECT_EQ(world.party.HeldCount(kPotion), expected[use][1]);
  }
}

TEST_F(MenuTest, BooksSeedsAndSwitchItems) {
  TLcfItemItem& book = *world.db.Item.ItemById(21);
  book.Name = "Tome";
  book.Type = 7;
  book.SkillId = 4;
  TLcfItemItem& seed = *world.db.Item.ItemById(22);
  seed.Name = "Seed";
  seed.Type = 8;
  TLcfItemItem& torch = *world.db.Item.ItemById(23);
  torch.Name = "Torch";
  torch.Type = 10;
  torch.SwitchId = 7;
  for (TLcfItemItem* item : {&book, &seed, &torch})
    for (int hero = 1; hero <= 4; ++hero)
      item->Heroes.Set(hero, 1);
  struct Case {
    const char* what;
    int item, skill, seedHp;
    bool knows, dead, used;
  };
  // A book is kept when the hero knows the skill, is dead, or the skill does not exist. A seed is
  // used up even when it raises nothing, but not on the dead.
  const Case cases[] = {
      {"book teaches", 21, 4, 0, false, false, true},
      {"book already known", 21, 4, 0, true, false, false},
      {"book on the dead", 21, 4, 0, false, true, false},
      {"book of a missing skill", 21, 99, 0, false, false, false},
      {"seed raises", 22, 0, 10, false, false, true},
      {"seed of nothing", 22, 0, 0, false, false, true},
      {"seed on the dead", 22, 0, 10, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.ResetGame();
    world.system.Scene = 1;
    SetParty({1});
    world.party.GainItem(c.item, 1);
    book.SkillId = c.skill;
    seed.Seeds[0] = c.seedHp;
    TLcfgPlayerItem& aren = world.Hero(1);
    if (c.knows) aren.LearnSkill(4);
    if (c.dead) aren.AddCondition(1);
    menu.Reset();
    Choose(0);
    Step({ibDecision});
    ASSERT_EQ(State()["SubScreen"], 2);
    Step({ibDecision});
    EXPECT_EQ(Sounds().back(), c.used ? kSoundItemUse : B);
    EXPECT_EQ(world.party.HeldCount(c.item), c.used ? 0 : 1);
    if (c.item == 21) {
      // After a refusal the hero knows the skill only if it was known before, so the missing skill
      // 99 must not be learned either.
      EXPECT_EQ(aren.KnowsSkill(c.skill), c.used || c.knows);
    }
    if (c.item == 22) {
      EXPECT_EQ(aren.MaxHpMod, c.used ? c.seedHp : 0);
    }
  }
  // A switch item without the map flag is not usable here; with it, it turns its switch on and
  // leaves the menu.
  for (int onMap = 0; onMap <= 1; ++onMap) {
    SCOPED_TRACE(onMap);
    world.ResetGame();
    SetParty({1});
    world.system.Scene = 1;
    torch.UsableOnMap = static_cast<uint8_t>(onMap);
    // Two are held so that a single use leaves one, which tells one item spent from the whole
    // stock being lost.
    world.party.GainItem(23, 2);
    menu.Reset();
    Choose(0);
    EXPECT_EQ(State()["items"]["entries"][0]["color"], onMap ? 0 : 3);
    Step({ibDecision});
    EXPECT_EQ(world.system.GetSwitch(7), onMap);
    EXPECT_EQ(world.party.HeldCount(23), onMap ? 1 : 2);
    EXPECT_EQ(world.system.Scene, onMap ? 0 : 1);
    if (!onMap) {
      EXPECT_EQ(Sounds().back(), B);
    }
  }
}

TEST_F(MenuTest, EquipmentPreviewColoursAndTheChoice) {
  TLcfItemItem& silver = *world.db.Item.ItemById(24);
  silver.Name = "Silverblade";
  silver.Type = 1;
  silver.Attack = 22;
  for (int hero = 1; hero <= 4; ++hero)
    silver.Heroes.Set(hero, 1);
  world.ResetGame();
  SetParty({1});
  TLcfgPlayerItem& aren = world.Hero(1);
  aren.SetEquipmentRaw(0, kSword);
  // A second sword goes into the stock beside the worn one, so the preview has a choice with equal
  // values.
  world.party.GainItem(kSword, 1);
  world.party.GainItem(24, 1);
  Choose(2);
  Step({ibDecision});
  json e = State()["equipment"];
  ASSERT_EQ(State()["SubScreen"], 6);
  EXPECT_EQ(e["phase"], "slot");
  // Attack 10 + 1 at level 1, with the worn sword's 10.
  EXPECT_EQ(e["old"][0], 21);
  EXPECT_EQ(TextAt(e["slots"], 68, 8), "Sword");
  // The slot phase lists what may go into the slot, the empty choice last.
  ASSERT_EQ(e["entries"].size(), 3u);
  EXPECT_EQ(e["entries"][0]["id"], kSword);
  EXPECT_EQ(e["entries"][1]["id"], 24);
  EXPECT_EQ(e["entries"][2]["id"], 0);
  Step({ibDecision});
  EXPECT_EQ(State()["equipment"]["phase"], "item");
  EXPECT_EQ(State()["equipment"]["SavedEquipment"], json({kSword, 0, 0, 0, 0}));
  struct Case {
    int key, attack, colour;
  };
  // Another sword: 21 equal (0); Silverblade 11 + 22 = 33 above (2); nothing: 11 below (3).
  const Case cases[] = {{-1, 21, 0}, {ibRight, 33, 2}, {ibLeft, 21, 0}, {ibDown, 11, 3}};
  // The keys build on each other: the first update has none and shows the choice under the cursor,
  // right goes to Silverblade, left goes back, and down reaches the empty choice on the second
  // line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attack);
    if (c.key < 0)
      Step();
    else
      Step({c.key});
    e = State()["equipment"];
    ASSERT_EQ(e["new"].size(), 4u);
    EXPECT_EQ(e["new"][0], c.attack);
    EXPECT_EQ(e["newColors"][0], c.colour);
    EXPECT_EQ(e["newColors"][1], 0) << "defense unchanged";
  }
  // Cancel: nothing moved, and the new-value column is the bare window again.
  Step({ibCancel});
  e = State()["equipment"];
  EXPECT_EQ(e["phase"], "slot");
  EXPECT_EQ(e["new"], json::array());
  EXPECT_EQ(aren.Equipment[0], kSword);
  EXPECT_EQ(world.party.HeldCount(kSword), 1);
  EXPECT_EQ(world.party.HeldCount(24), 1);
  const TLcfEquipSubWindow1& p = menu.EquipWindow.ParameterWindow;
  // The area covers four rows of 16 pixels, one for each new value, and must match the window's
  // base sheet pixel for pixel.
  for (int y = 24; y < 24 + 64; ++y)
    for (int x = 98; x < 98 + 18; ++x)
      ASSERT_EQ(p.WindowSheet.Pixel(x, y), p.BaseSheet.Pixel(x, y)) << x << "," << y;
  // The empty choice taken: the sword goes back to the stock.
  Step({ibDecision});
  Step({ibDown});
  Step({ibDecision});
  EXPECT_EQ(aren.Equipment[0], 0);
  // The spare sword in stock plus the one just taken off. The attack falls from 21 to 11 with it.
  EXPECT_EQ(world.party.HeldCount(kSword), 2);
  EXPECT_EQ(State()["equipment"]["phase"], "slot");
  EXPECT_EQ(State()["equipment"]["old"][0], 11);
  Step({ibCancel});
  EXPECT_EQ(State()["SubScreen"], 0);
  EXPECT_FALSE(State()["equipment"]["visible"]);
}

TEST_F(MenuTest, EquipmentSlotsThatRefuseTheChange) {
  TLcfItemItem& bracer = *world.db.Item.ItemById(25);
  bracer.Name = "Bracer";
  bracer.Type = 5;
  bracer.TwoHandedRule = 1;  // cannot be taken off
  TLcfItemItem& pike = *world.db.Item.ItemById(26);
  pike.Name = "Pike";
  pike.Type = 1;
  pike.TwoHanded = 1;
  // The pike takes both hands and cannot be taken off, so a shield, which would have to displace
  // it, is refused as well.
  pike.TwoHandedRule = 1;
  for (TLcfItemItem* item : {&bracer, &pike})
    for (int hero = 1; hero <= 4; ++hero)
      item->Heroes.Set(hero, 1);
  world.db.Status.ItemById(3)->Name = "Bound";
  world.db.Status.FindItem(3)->Flags[2] = 1;  // no equipment change
  struct Case {
    const char* what;
    int slot;
    bool opens;
  };
  // An item that cannot be taken off blocks its own slot, and the bracer worn in each case leaves
  // the armour slot open. The lock and the condition close that same slot 2.
  const Case cases[] = {{"fixed accessory", 4, false},
                        {"armour beside it", 2, true},
                        {"shield by a fixed pike", 1, false},
                        {"locked", 2, false},
                        {"bound by a condition", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.ResetGame();
    SetParty({1});
    TLcfgPlayerItem& aren = world.Hero(1);
    aren.SetEquipmentRaw(4, 25);
    if (c.slot == 1) aren.SetEquipmentRaw(0, 26);
    // The case's text is also its switch: rewording \"locked\" or \"bound by a condition\" in the
    // table would leave out the setup here and below.
    if (std::string(c.what) == "locked") aren.LockEquipment = 1;
    if (std::string(c.what) == "bound by a condition") aren.AddCondition(3);
    world.party.GainItem(kShield, 1);
    menu.Reset();
    Choose(2);
    Step({ibDecision});
    ASSERT_EQ(State()["SubScreen"], 6);
    Down(c.slot);
    if (aren.LockEquipment) {
      EXPECT_EQ(State()["equipment"]["entries"].size(), 0u);
    }
    Step({ibDecision});
    EXPECT_EQ(Sounds().back(), c.opens ? D : B);
    EXPECT_EQ(State()["equipment"]["phase"], c.opens ? "item" : "slot");
    EXPECT_EQ(State()["equipment"]["Slot"], c.slot);
  }
}

TEST_F(MenuTest, EquipmentSwitchesHeroesAndKeepsTheSlot) {
  SetParty({1, 2, 3});
  Choose(2);
  Down(2);
  Step({ibDecision});  // Cora
  Down(3);             // the helmet slot
  Step({ibRight});
  json e = State()["equipment"];
  EXPECT_EQ(e["HeroId"], 1) << "right on the last member shows the first";
  EXPECT_EQ(e["Slot"], 3);
  // The hero changes but the slot stays, both in the screen's own field and in the cursor of the
  // slot list.
  EXPECT_EQ(menu.EquipWindow.SlotWindow.Index, 3);
  EXPECT_EQ(TextAt(e["parameters"], 8, 8), "Aren");
  Step({ibLeft});
  EXPECT_EQ(State()["equipment"]["HeroId"], 3) << "left on the first shows the last";
  EXPECT_EQ(Sounds().back(), C);
  SetParty({2});
  menu.Reset();
  Choose(2);
  Step({ibDecision});
  const size_t before = Sounds().size();
  Step({ibRight});
  EXPECT_EQ(State()["equipment"]["HeroId"], 2);
  EXPECT_EQ(Sounds().size(), before) << "one member: not even a sound";
}

TEST_F(MenuTest, SaveGoesToTheSaveSceneAndComesBack) {
  SetParty({1});
  Choose(3);
  EXPECT_EQ(world.system.Scene, 5);
  EXPECT_EQ(save.SaveMode, 1);
  EXPECT_EQ(save.ReturnToMenu, 1);
  // The save scene hands back to the menu after saving or on cancel.
  world.system.Scene = 1;
  Step();
  // Opening the menu clears the flag that choosing Save had set, and the cursor starts on the
  // first entry instead of on Save.
  EXPECT_EQ(save.ReturnToMenu, 0);
  EXPECT_EQ(State()["commandCursor"], 0);
}

}  // namespace
}  // namespace velkor::testing
