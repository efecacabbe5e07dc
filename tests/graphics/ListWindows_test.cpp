// The help, item and skill windows: narrow spaces and whole double-byte characters in the help
// line, the item list's colours, counts and help, the skill list's costs, subsets and cursor,
// and the battle layouts with the SP box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/LGD_Player.h"
#include "graphics/ListWindows.h"
#include "graphics/OrvaneBoard.h"
#include "shell/Settings.h"
#include "support/WindowFixture.h"
#include "world/LGD_PartyInfo.h"

namespace velkor {
namespace {

using testing::IndexColor;

struct Call {
  int x, y;
  std::string text;
  int color;
  bool operator==(const Call&) const = default;
};

// A window that records what it writes.
template <class Window>
class Recorded : public Window {
 public:
  void DrawText(int x, int y, std::string_view text, int color, bool immediate) override {
    calls.push_back({x, y, std::string(text), color});
    Window::DrawText(x, y, text, color, immediate);
  }
  std::vector<Call> calls;
};

class Lists : public testing::WindowFixture {
 protected:
  Lists() {
    TLcfPlayerItem& aren = db->Player.Get(1);
    for (int level = 1; level <= 99; ++level) {
      aren.Traits.Params.Values[0][level - 1] = 100;
      aren.Traits.Params.Values[1][level - 1] = 30;
    }
    aren.InitialLevel = 1;
    aren.FinalLevel = 99;
    Skill(1, "Fire", 0, 9, "Burns one foe");
    Skill(2, "Drain", 0, 0, "Half of the SP").SpPercent = 1;
    db->Skill.Get(2).SpCostPercent = 50;
    Skill(3, "Alpha", 4, 1, "");
    Skill(4, "Beta", 5, 2, "");
    Skill(5, "Gamma", 5, 40, "");
    Item(1, "Potion", 6, "Heals").HpFixed = 50;
    db->Item.Get(1).UsableOnMap = 1;
    Item(2, "Sword", 1, "A blade");
    Item(3, "Robe", 3, "Halves SP costs").ArmorFlags[2] = 1;
    for (int id = 1; id <= 3; ++id)
      db->Item.Get(id).Heroes.Set(1, 1);
    Command(1, 0);
    Command(2, 2);
    Command(3, 2);
    db->System.StartParty.Assign({1});
    savedPlayers_ = GamePlayer;
    savedParty_ = GamePartyInfo;
    GamePlayer = &players;
    GamePartyInfo = &party;
    players.Reset();
    party.Reset();
  }
  ~Lists() override {
    GamePartyInfo = savedParty_;
    GamePlayer = savedPlayers_;
  }

  TLcfSkillItem& Skill(int id, const char* name, int type, int cost, const char* help) {
    TLcfSkillItem& s = *db->Skill.ItemById(id);
    s.Name = name;
    s.Type = static_cast<uint8_t>(type);
    s.SpCost = cost;
    s.Description = help;
    s.UsableOnField = s.UsableInBattle = 1;
    return s;
  }
  TLcfItemItem& Item(int id, const char* name, int type, const char* help) {
    TLcfItemItem& item = *db->Item.ItemById(id);
    item.Name = name;
    item.Type = static_cast<uint8_t>(type);
    item.Description = help;
    return item;
  }
  void Command(int id, int type) { db->Battle.Commands.ItemById(id)->Type = type; }
  TLcfgPlayerItem& Aren() { return players.Hero(1); }
  void LearnAll() {
    for (int id = 1; id <= 5; ++id)
      Aren().LearnSkill(id);
  }
  // The rightmost board column a help text changes, against the empty help line.
  int LastTextColumn(const std::string& text) {
    TLcfHelpWindow help;
    help.Setup(0, 0, 320, 32, false);
    help.Draw(board);
    TOrvaneBoard empty(320, 240);
    help.Draw(empty);
    help.SetText(text);
    help.Draw(board);
    int last = -1;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 320; ++x)
        if (board.Pixel(x, y) != empty.Pixel(x, y)) last = std::max(last, x);
    return last;
  }

  TLcfgPlayer players;
  TLcfgPartyInfo party;

 private:
  TLcfgPlayer* savedPlayers_;
  TLcfgPartyInfo* savedParty_;
};

TEST_F(Lists, HelpSpacesAreNarrowAndDoubleByteCharactersPassWhole) {
  testing::FakeGlyphs::Full = true;
  // 12 letters of 6 pixels and 2 spaces of 3 from x 8: the last ink is at 8 + 78 - 1, its
  // shadow one further.
  EXPECT_EQ(LastTextColumn("abcd efgh ijkl"), 86);
  TLcfHelpWindow help;
  help.Setup(0, 0, 320, 32, false);
  help.SetText("abcd efgh ijkl");
  EXPECT_EQ(help.Text,
            "abcd\x01"
            "efgh\x01"
            "ijkl");

  GameCodePage = 932;
  // A double-byte character whose trail byte is a space stays whole; a lead byte at the end
  // stays as it is.
  help.SetText("\x82\x20 x\x82");
  EXPECT_EQ(help.Text, "\x82\x20\x01x\x82");
}

TEST_F(Lists, ItemsInColourByUsabilityWithTheirCountsAndHelp) {
  party.GainItem(2, 1);
  party.GainItem(1, 12);
  Recorded<TLcfItemWindow> items;
  items.Open(0);
  EXPECT_EQ(items.X, 0);
  EXPECT_EQ(items.Y, 32);
  EXPECT_EQ(items.Height, 208);
  ASSERT_EQ(items.ListCount, 2);
  // Two columns of 160 inside the margin of 8; the count 120 further right.
  EXPECT_EQ(
      items.calls,
      (std::vector<Call>{
          {8, 8, "Potion", 0}, {128, 8, ": 12", 0}, {168, 8, "Sword", 3}, {288, 8, ":  1", 3}}));
  EXPECT_EQ(items.HelpWindow.Text, "Heals");
  // The unusable sword can still be highlighted, and its help shows.
  items.SetIndex(1);
  items.Update();
  EXPECT_EQ(items.SelectedItem(), 2);
  EXPECT_EQ(items.HelpWindow.Text,
            "A\x01"
            "blade");
  items.Hide();
  EXPECT_FALSE(items.HelpWindow.IsVisible());
  EXPECT_EQ(items.HelpWindow.Text, "");
}

TEST_F(Lists, EmptyListsShowNothingAndAnEmptyHelpLine) {
  TLcfItemWindow items;
  items.Open(0);
  EXPECT_EQ(items.ItemCount, 0);
  EXPECT_EQ(items.SelectedItem(), 0);
  EXPECT_EQ(items.HelpWindow.Text, "");
  TLcfSkillWindow skills;
  skills.Open(1, 0);
  EXPECT_EQ(skills.ItemCount, 0);
  EXPECT_EQ(skills.HelpWindow.Text, "");
  system.Scene = 2;
  Aren().LearnSkill(1);  // a type-0 skill: the subset of type 4 is empty
  skills.Open(1, 2);
  EXPECT_TRUE(skills.SubsetMode);
  EXPECT_EQ(skills.ItemCount, 0);
  EXPECT_EQ(skills.SkillAt(0), 0);
  EXPECT_EQ(skills.HelpWindow.Text, "");
}

TEST_F(Lists, SkillCostsFixedPercentAndHalved) {
  Aren().LearnSkill(1);
  Aren().LearnSkill(2);
  Aren().Sp = 30;
  Recorded<TLcfSkillWindow> skills;
  skills.Open(1, 0);
  auto costs = [&] {
    std::vector<std::string> out;
    for (const Call& c : skills.calls)
      if (!c.text.empty() && c.text[0] == '-') out.push_back(c.text);
    return out;
  };
  // 9 fixed; 50 % of 30 SP is 15.
  EXPECT_EQ(costs(), (std::vector<std::string>{"-  9", "- 15"}));
  party.GainItem(3, 1);
  Aren().Equip(2, 3);
  skills.calls.clear();
  skills.Open(1, 0);
  // Halved: fixed (9 + 1) / 2 = 5, the percentage 15 / 2 = 7.
  EXPECT_EQ(costs(), (std::vector<std::string>{"-  5", "-  7"}));
  // Not enough SP: colour 3.
  Aren().Sp = 6;
  skills.calls.clear();
  skills.Open(1, 0);
  ASSERT_GE(skills.calls.size(), 4u);
  const Call& drain = skills.calls[skills.calls.size() - 1];
  EXPECT_EQ(drain.text, "-  7");
  EXPECT_EQ(drain.color, 3);
}

TEST_F(Lists, TheMenuSkillWindowHasTheHeroLine) {
  LearnAll();
  db->Vocabulary.Text(128) = "L";
  db->Vocabulary.Text(129) = "H";
  db->Vocabulary.Text(130) = "S";
  Aren().Sp = 7;  // at most a quarter of 30: the warning colour
  TLcfSkillWindow skills;
  skills.Open(1, 0);
  EXPECT_EQ(skills.Y, 64);
  EXPECT_EQ(skills.Height, 176);
  EXPECT_EQ(skills.HeroInfoWindow.Y, 32);
  EXPECT_TRUE(skills.HeroInfoWindow.IsVisible());
  EXPECT_FALSE(skills.SpWindow.IsVisible());
  EXPECT_EQ(skills.ItemCount, 5);
  EXPECT_EQ(skills.HelpWindow.Text,
            "Burns\x01one\x01"
            "foe");
}

TEST_F(Lists, SubsetsFollowTheCommandsPlaceAmongSkillTypeCommands) {
  LearnAll();
  system.Scene = 2;
  TLcfSkillWindow skills;
  skills.Open(1, 3);  // the second skill-type command: skill type 5
  EXPECT_EQ(skills.SubsetSkills, (std::vector<int>{4, 5}));
  EXPECT_EQ(skills.ItemCount, 2);
  EXPECT_EQ(skills.SkillAt(1), 5);
  skills.SelectSkill(5);
  EXPECT_EQ(skills.Index, 1);
  // A skill not listed leaves the cursor on the first entry.
  skills.SelectSkill(1);
  EXPECT_EQ(skills.Index, 0);
  skills.Open(1, 2);
  EXPECT_EQ(skills.SubsetSkills, (std::vector<int>{3}));
  // Without a subset the hero's own list.
  skills.Open(1, 1);
  EXPECT_FALSE(skills.SubsetMode);
  EXPECT_EQ(skills.ItemCount, 5);
  skills.SelectSkill(4);
  EXPECT_EQ(skills.Index, 3);
}

TEST_F(Lists, BattleLayoutsAndTheSpBox) {
  LearnAll();
  system.Scene = 2;
  struct Case {
    int layout, small;
    std::vector<int> list, box;  // x, y, width, height
  };
  const std::vector<Case> cases = {
      {0, 1, {0, 172, 320, 68}, {260, 154, 60, 20}},
      {0, 0, {0, 160, 320, 80}, {260, 136, 60, 32}},
      {2, 0, {0, 64, 320, 80}, {}},
      {1, 1, {0, 172, 320, 68}, {}},
  };
  for (const Case& c : cases) {
    db->Battle.Layout = c.layout;
    db->Battle.SmallWindows = c.small;
    Recorded<TLcfSkillWindow> skills;
    skills.Open(1, 0);
    EXPECT_EQ((std::vector<int>{skills.X, skills.Y, skills.Width, skills.Height}), c.list)
        << c.layout << c.small;
    if (c.box.empty()) {
      EXPECT_FALSE(skills.SpWindow.IsVisible()) << c.layout << c.small;
    } else {
      const TLcfWindow& box = skills.SpWindow;
      EXPECT_EQ((std::vector<int>{box.X, box.Y, box.Width, box.Height}), c.box) << c.small;
    }
    TLcfItemWindow items;
    items.Open(1);
    EXPECT_EQ((std::vector<int>{items.X, items.Y, items.Width, items.Height}), c.list);
  }
}

}  // namespace
}  // namespace velkor
