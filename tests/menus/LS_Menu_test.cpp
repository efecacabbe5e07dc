// The main menu driven in-process: a party and system state set up by hand, keys fed to the
// scene's updates, the menu dump read back.
#include "menus/LS_Menu.h"
#include "save/LS_SaveFile.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/LGD_Player.h"
#include "data/LD_System.h"
#include "shell/Errors.h"
#include "shell/Settings.h"
#include "support/HeroWorld.h"
#include "support/ShellFixture.h"
#include "support/WindowFixture.h"

namespace velkor::testing {
namespace {

using nlohmann::json;

class MenuTest : public ShellFixture {
 protected:
  MenuTest() {
    savedCodePage_ = GameCodePage;
    GameCodePage = 1252;
    world.system.Graphic = std::make_unique<TLcfSystemGraphic>();
    CraftSystemSheet(world.system.Graphic->SystemSheet);
    world.system.Graphic->GlyphSource = &FakeGlyphs::Mask;
    const std::pair<int, const char*> words[] = {
        {106, "Item"},      {107, "Skill"},          {108, "Equip"},
        {110, "Save"},      {112, "Quit"},           {118, "Status"},
        {119, "Row"},       {120, "Order"},          {121, "Wait: On"},
        {122, "Wait: Off"}, {151, "Quit the game?"}, {152, "Yes"},
        {153, "No"}};
    for (auto [chunk, text] : words)
      world.db.Vocabulary.Text(chunk) = text;
    SetCommands({1, 2, 3, 4, 5, 6, 7, 8});
    world.system.SaveAllowed = 1;
    world.system.Scene = 1;
    saved_ = SceneTable;
    SceneTable[1] = &menu;
    SceneTable[5] = &save;
  }
  ~MenuTest() override {
    SceneTable = saved_;
    GameCodePage = savedCodePage_;
  }

  void SetCommands(const std::vector<int>& codes) { world.db.System.MenuCommands.Assign(codes); }
  void SetParty(const std::vector<int>& ids) {
    while (world.party.MemberCount() > 0)
      world.party.RemoveMember(world.party.MemberId(0));
    for (int id : ids)
      world.party.AddMember(id);
  }

  // One update of the menu with these keys newly pressed.
  void Step(std::initializer_list<int> buttons = {}) {
    uint32_t bits = 0;
    for (int b : buttons)
      bits |= ButtonBit(b);
    input->Pressed = input->Repeated = input->Held = bits;
    menu.Update();
    input->Pressed = input->Repeated = input->Held = 0;
  }
  // Cursor down n times on the focused list.
  void Down(int n) {
    for (int i = 0; i < n; ++i)
      Step({ibDown});
  }
  // Opens the menu, clears the sounds of its way in and picks command entry `index`.
  void Choose(int index) {
    Step();
    Down(index);
    Step({ibDecision});
  }
  json State() const {
    json j;
    menu.WriteState(j);
    return j;
  }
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

constexpr int C = kSoundCursor, D = kSoundDecision, X = kSoundCancel, B = kSoundBuzzer;

TEST_F(MenuTest, CommandWindowIsSizedByTheListWithQuitLast) {
  struct Case {
    std::vector<int> codes;
    int height, items, quitY;
  };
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
        world.system.Scene = 1;
        Choose(code - 1);
        const bool on = code == 4 ? allowed == 1 : enabled[code - 1][members];
        const json s = State();
        EXPECT_EQ(s["commands"][code - 1]["enabled"], on);
        std::vector<int> expected(code - 1, C);
        expected.push_back(on ? D : B);
        if (code == 4 && on) {
          // Saving leaves the menu for the save scene.
          EXPECT_EQ(world.system.Scene, 5);
          EXPECT_EQ(s["Initialised"], false);
          continue;
        }
        EXPECT_EQ(Sounds(), expected);
        const bool choosesHero = on && (code == 2 || code == 3 || code == 5 || code == 6);
        EXPECT_EQ(s["party"]["focused"], choosesHero);
        EXPECT_EQ(s["commandFocused"], !choosesHero);
        EXPECT_EQ(s["SubScreen"], on && code == 7 ? 9 : 0);
      }
    }
}

TEST_F(MenuTest, ActiveTimeEntryFlipsItsLabelAndKeepsTheCursor) {
  SetParty({1});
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
  for (auto [hp, colour] : std::vector<std::pair<int, int>>{{0, 5}, {27, 4}, {28, 0}, {110, 0}}) {
    hero.Hp = hp;
    EXPECT_EQ(hero.HpColor(), colour) << hp;
  }
  for (auto [sp, colour] : std::vector<std::pair<int, int>>{{0, 4}, {5, 4}, {6, 0}}) {
    hero.Sp = sp;
    EXPECT_EQ(hero.SpColor(), colour) << sp;
  }
}

TEST_F(MenuTest, PartyWindowPlacesFacesByRow) {
  SetParty({1, 2, 3, 4});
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
  EXPECT_EQ(r, TRect::Sized(60, 8 + 58 * 2, 168, 48));
}

TEST_F(MenuTest, RowKeepsOneHeroInFront) {
  struct Case {
    std::vector<int> rows;  // before
    int chosen;             // party position
    std::vector<int> after;
  };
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
  EXPECT_EQ(o["Remaining"], json({1, 0, 3, 0}));
  EXPECT_EQ(o["NewOrder"], json({2, 0, 0, 0}));
  EXPECT_EQ(o["left"], json({"Aren", "Brin", "Cora"})) << "a picked name stays on the left";
  EXPECT_EQ(o["right"], json({"Brin"}));
  Step({ibDown});
  Step({ibDecision});  // B again
  EXPECT_EQ(Sounds().back(), B);
  EXPECT_EQ(State()["order"]["PickCount"], 1);
  Step({ibUp});
  Step({ibDecision});  // A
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
  Step({ibDown});
  Step({ibDecision});  // Redo
  json o = State()["order"];
  EXPECT_EQ(o["PickCount"], 0);
  EXPECT_EQ(o["right"], json::array());
  // The right-hand list's pixels hold no text after Redo.
  const TOrvaneSheet& content = menu.OrderWindow.NewOrderWindow.ContentSheet;
  ASSERT_GT(content.Width(), 0);
  for (int y = 0; y < content.Height(); ++y)
    for (int x = 0; x < content.Width(); ++x)
      ASSERT_EQ(content.Pixel(x, y), 0) << x << "," << y;
  Down(1);
  Step({ibDecision});
  Step({ibUp});
  Step({ibDecision});
  Step({ibDecision});
  EXPECT_EQ(PartyIds(), std::vector<int>({2, 1}));
}

TEST_F(MenuTest, QuitConfirmationCentresOnByteLengths) {
  SetParty({1});
  Choose(8);
  json s = State();
  EXPECT_EQ(s["SubScreen"], 7);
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
  EXPECT_THROW(Step({ibDecision}), EOrvaneDrawReset);
  EXPECT_EQ(world.system.Scene, 0);
  EXPECT_FALSE(menu.Initialised);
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
  EXPECT_EQ(save.ReturnToMenu, 0);
  EXPECT_EQ(State()["commandCursor"], 0);
}

}  // namespace
}  // namespace velkor::testing
