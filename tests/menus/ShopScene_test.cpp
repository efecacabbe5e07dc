// The shop driven through its event command with scripted keys: quantities, prices and gold,
// the states, the result branches, the text layout and the trial marks.
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "battle/LGD_Player.h"
#include "data/LD_DataBase.h"
#include "menus/SceneDump.h"
#include "shell/Settings.h"
#include "support/SceneDriver.h"
#include "world/PartyDump.h"

namespace velkor::testing {
namespace {

constexpr int32_t kShop = 10720, kShopEnd = 20722, kVariable = 10220;

TLcfEventScriptLine Shop(int kind, int style, std::initializer_list<int32_t> goods) {
  TLcfEventScriptLine line = Cmd(kShop, {kind, style, 0, 0});
  for (int32_t id : goods)
    line.Args.push_back(id);
  return line;
}

TLcfEventScriptLine SetVariable(int id, int value, int indent = 0) {
  return Cmd(kVariable, {0, id, 0, 0, 0, value}, "", indent);
}

class ShopScene : public SceneDriver {
 protected:
  ShopScene() {
    for (int k = 0; k < 33; ++k) {
      std::string word(1, 'w');
      word += std::to_string(41 + k);
      runner.db.Vocabulary.Text(41 + k) = word;
    }
  }
  // Opens a shop on one item at a price with gold and a held count; the first frame enters.
  void Open(int kind, int price, int gold, int held, int item = kPotion) {
    runner.db.Item.Get(item).Price = price;
    runner.party.Gold = gold;
    if (held > 0) runner.party.GainItem(item, held);
    Start({Shop(kind, 0, {item})});
    ASSERT_EQ(Scene(), 3);
    Frame();
  }
};

TEST_F(ShopScene, QuantityIsBoundByGoldAndRoomAndPricesBelowZeroAreFree) {
  struct Case {
    const char* name;
    int price, gold, held;
    std::vector<int> keys;  // pressed one a frame in the quantity window
    int maxCount, count, goldAfterBuying;
  } cases[] = {
      // 250 div 60 = 4 affordable, 99 - 97 = 2 room: up asks for 11, gets 2.
      {"gold and room", 60, 250, 97, {ibUp}, 2, 2, 250 - 2 * 60},
      {"free item: room only", 0, 0, 5, {ibUp, ibUp, ibUp, ibUp, ibUp}, 94, 51, 0},
      {"price below zero is free, not a gift", -10, 100, 5, {ibUp}, 94, 11, 100},
      // From 1: up 11, down 1 (never below 1).
      {"up then down", 1, 1000, 0, {ibUp, ibDown, ibDown}, 99, 1, 999},
      {"up twice with room 15", 1, 15, 0, {ibUp, ibUp}, 15, 15, 0},
      {"right and left step by one", 1, 1000, 0, {ibRight, ibRight, ibLeft}, 99, 2, 998},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runner.ResetGame();
    Open(1, c.price, c.gold, c.held);
    Frame({ibDecision});
    ASSERT_EQ(shop.State, TLcfShopScene::ssBuyQuantity);
    EXPECT_EQ(shop.NumberWindow.MaxCount, c.maxCount);
    for (int key : c.keys)
      Frame({key});
    EXPECT_EQ(shop.NumberWindow.Count, c.count);
    Frame({ibDecision});
    EXPECT_EQ(shop.State, TLcfShopScene::ssBought);
    EXPECT_EQ(runner.party.Gold, c.goldAfterBuying);
    EXPECT_EQ(runner.party.HeldCount(kPotion), c.held + c.count);
    Finish({ibCancel});
  }
}

TEST_F(ShopScene, SellingPaysHalfThePriceInSixtyFourBits) {
  struct Case {
    const char* name;
    int price, held, ups;
    int goldAfter;
    bool sold;
  } cases[] = {
      {"3 at 55", 55, 3, 0, 81, true},  // two rights make 3; 3 × 27
      {"1 at price 1", 1, 1, 0, 0, true},
      {"99 at 2^31 - 1: gold stops at 999 999", INT_MAX, 99, 10, 999999, true},
      {"price 0 is refused", 0, 4, 0, 0, false},
      {"price below 0 is refused", -10, 4, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runner.ResetGame();
    Open(2, c.price, 0, c.held);
    ASSERT_EQ(shop.State, TLcfShopScene::ssChooseSale);
    Frame({ibDecision});
    if (!c.sold) {
      EXPECT_EQ(shop.State, TLcfShopScene::ssChooseSale);
      EXPECT_EQ(runner.party.Gold, 0);
      Finish({ibCancel});
      continue;
    }
    ASSERT_EQ(shop.State, TLcfShopScene::ssSellQuantity);
    EXPECT_EQ(shop.NumberWindow.MaxCount, c.held);
    if (c.held == 3) {
      Frame({ibRight});
      Frame({ibRight});
    }
    for (int i = 0; i < c.ups; ++i)
      Frame({ibUp});
    EXPECT_EQ(shop.NumberWindow.Count, c.held);
    Frame({ibDecision});
    EXPECT_EQ(shop.State, TLcfShopScene::ssSold);
    EXPECT_EQ(runner.party.Gold, c.goldAfter);
    EXPECT_EQ(runner.party.HeldCount(kPotion), 0);
    Finish({ibCancel});
  }
}

TEST_F(ShopScene, RefusalsBuzzAndLeaveEverythingAsItWas) {
  // Too little gold, a full stack, an empty goods line.
  struct Case {
    const char* name;
    int price, gold, held;
    bool emptyGoods;
  } cases[] = {
      {"short of gold", 60, 59, 0, false},
      {"99 held", 1, 100, 99, false},
      {"no goods", 1, 100, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runner.ResetGame();
    if (c.emptyGoods) {
      runner.party.Gold = c.gold;
      Start({Shop(1, 0, {})});
      Frame();
    } else {
      Open(1, c.price, c.gold, c.held);
    }
    Frame({ibDecision});
    EXPECT_EQ(shop.State, TLcfShopScene::ssChooseGoods);
    EXPECT_EQ(runner.party.Gold, c.gold);
    Finish({ibCancel});
  }
}

TEST_F(ShopScene, StatesCancelAndTheListAfterATrade) {
  runner.db.Item.Get(kSword).Price = 10;
  runner.db.Item.Get(kPotion).Price = 10;
  runner.party.Gold = 100;
  // Kind 0: buy, cancel from the list back to the top menu with word 2 ("w42").
  Start({Shop(0, 0, {kSword, kPotion})});
  Frame();
  EXPECT_EQ(shop.State, TLcfShopScene::ssTopMenu);
  EXPECT_EQ(shop.TopLine, "w41");
  Frame({ibDecision});
  EXPECT_EQ(shop.State, TLcfShopScene::ssChooseGoods);
  EXPECT_EQ(shop.TopLine, "w46");
  Frame({ibCancel});
  EXPECT_EQ(shop.State, TLcfShopScene::ssTopMenu);
  EXPECT_EQ(shop.TopLine, "w42");
  // Buy the second entry; the list returns 30 frames later on it.
  Frame({ibDecision});
  Frame({ibDown});
  EXPECT_EQ(shop.BuyWindow.Index, 1);
  Frame({ibDecision});
  Frame({ibDecision});
  EXPECT_EQ(shop.State, TLcfShopScene::ssBought);
  EXPECT_EQ(shop.TopLine, "w48");
  for (int i = 0; i < 29; ++i)
    Frame();
  EXPECT_EQ(shop.State, TLcfShopScene::ssBought);
  Frame();
  EXPECT_EQ(shop.State, TLcfShopScene::ssChooseGoods);
  EXPECT_EQ(shop.BuyWindow.Index, 1);
  EXPECT_EQ(runner.party.HeldCount(kPotion), 1);
  // Leave from the top menu by its third item.
  Frame({ibCancel});
  Frame({ibUp});
  EXPECT_EQ(shop.MessageBox.Index, 2);
  Frame({ibDecision});
  EXPECT_EQ(Scene(), 0);
}

TEST_F(ShopScene, ResultBranchesAnswerWhetherSomethingWasTraded) {
  runner.db.Item.Get(kPotion).Price = 10;
  for (bool trade : {false, true}) {
    SCOPED_TRACE(trade ? "after a purchase" : "without a trade");
    runner.ResetGame();
    runner.party.Gold = 100;
    Start({Shop(1, 0, {kPotion}), Cmd(20720, {}), SetVariable(1, 10, 1), Cmd(20721, {}),
           SetVariable(1, 11, 1), Cmd(kShopEnd, {})});
    Frame();
    EXPECT_EQ(shop.ResultWritten, 1);
    if (trade) {
      Frame({ibDecision});
      Frame({ibDecision});
      EXPECT_EQ(shop.ResultWritten, 0);
      for (int i = 0; i < 30; ++i)
        Frame();
    }
    Finish({ibCancel});
    EXPECT_FALSE(scripter.IsRunning());
    EXPECT_EQ(runner.system.GetVariable(1), trade ? 10 : 11);
  }
}

TEST_F(ShopScene, SelectorsOutOfRangeAndGoodsTheDatabaseLacks) {
  // Kind 5 acts as kind 0 (the top menu); style 3 speaks with style 0's words.
  Start({Shop(5, 3, {kPotion})});
  Frame();
  EXPECT_EQ(shop.State, TLcfShopScene::ssTopMenu);
  EXPECT_EQ(shop.TopLine, "w41");
  EXPECT_EQ(shop.Word(11), "w51");
  Finish({ibCancel});
  // Style 2's words.
  Start({Shop(1, 2, {kPotion})});
  Frame();
  EXPECT_EQ(shop.TopLine, "w72");
  Finish({ibCancel});
  // Item 999 fails with the items look-up error before any scene opens.
  try {
    Start({Shop(0, 0, {kPotion, 999})});
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("item"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Scene(), 0);
}

TEST_F(ShopScene, TheDumpListsTheSoundsSinceEntry) {
  // Slots: 0 cursor, 1 decision, 2 cancel, 3 buzzer. Short of gold the goods buzz; the top
  // menu's buy is a decision, the list's cancel goes back, the menu's cancel leaves.
  Open(0, 60, 59, 0);
  Frame({ibDecision});
  Frame({ibDecision});
  Frame({ibCancel});
  Frame({ibCancel});
  EXPECT_EQ(Scene(), 0);
  nlohmann::json j;
  DumpShopScene(shop, j);
  EXPECT_EQ(j["sounds"], nlohmann::json({1, 3, 2, 2}));
  // A new visit starts a new list.
  Open(1, 60, 59, 0);
  DumpShopScene(shop, j);
  EXPECT_EQ(j["sounds"], nlohmann::json::array());
  Finish({ibCancel});
}

TEST_F(ShopScene, ABattlePageOpensNeitherScene) {
  // The scenes hand back to the map, so in a battle the commands do nothing and the page
  // goes on to its next line.
  TLcfgBattleScripter battle;
  auto script = std::make_shared<TLcfEventScriptList>();
  for (TLcfEventScriptLine line :
       {Shop(0, 0, {kPotion}), Cmd(10740, {1, 0, 0}), SetVariable(1, 5), Cmd(0, {})})
    script->Append(std::move(line));
  battle.StartScript(script, 0);
  for (int step = 0; step < 10 && battle.IsRunning(); ++step)
    battle.ExecuteCommand();
  EXPECT_FALSE(battle.IsRunning());
  EXPECT_EQ(Scene(), 0);
  EXPECT_EQ(runner.system.GetVariable(1), 5);
  EXPECT_TRUE(shop.Goods.empty());
  EXPECT_EQ(names.HeroId, 0);
}

TEST_F(ShopScene, TextLayoutFollowsTheFace) {
  struct Case {
    const char* name;
    const char* face;
    int right;
    int left, length;
  } cases[] = {
      {"face on the left", "Faces", 0, 80, 38},
      {"no face", "", 0, 8, 50},
      {"face on the right", "Faces", 1, 8, 38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runner.system.FaceName = c.face;
    runner.system.FaceRight = c.right;
    Start({Shop(1, 0, {kPotion})});
    Frame();
    EXPECT_EQ(shop.TextLeft, c.left);
    EXPECT_EQ(shop.TextLength, c.length);
    Finish({ibCancel});
  }
  // A 932 word whose 38th byte leads a double-byte character is cut to 37 bytes.
  const int saved = GameCodePage;
  GameCodePage = 932;
  shop.TextLength = 38;
  const std::string word = std::string(37, 'a') + "\x83\x41" + "b";
  EXPECT_EQ(shop.CutLine(word), std::string(37, 'a'));
  EXPECT_EQ(shop.CutLine(std::string(36, 'a') + "\x83\x41" + "b"),
            std::string(36, 'a') + "\x83\x41");
  GameCodePage = saved;
}

TEST_F(ShopScene, TrialMarksFromHandSummedParameters) {
  // Level 1 heroes: attack 11, defense 9, spirit 7, agility 6, sum 33.
  TLcfgPlayerItem& aren = runner.players.Hero(1);
  runner.db.Item.Get(kPotion).Heroes.Clear();
  struct Case {
    const char* name;
    uint16_t weapon, second;
    bool twoWeapons;
    int item, mark;
  } cases[] = {
      {"sword on bare hands: 33 → 45 is stronger", 0, 0, false, kSword, 0},
      {"a ring without parameters: the same", 0, 0, false, kCursedRing, 1},
      {"rod for the sword: 45 → 37 is weaker", kSword, 0, false, kRod, 2},
      {"the sword worn", kSword, 0, false, kSword, 3},
      {"a shield for a two-weapon hero: grey", 0, 0, true, kShield, -1},
      {"rod better only in the empty second hand", kSword, 0, true, kRod, 0},
      // Medicine is anybody's, whatever its hero set says: walking, without a mark.
      {"a potion outside its hero set", 0, 0, false, kPotion, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    aren.TwoWeapons = c.twoWeapons;
    aren.SetEquipmentRaw(0, c.weapon);
    aren.SetEquipmentRaw(1, c.second);
    nlohmann::json before, after;
    DumpPartyState(runner.party, runner.players, before);
    EXPECT_EQ(TLcfShopScene::TrialMark(aren, c.item), c.mark);
    DumpPartyState(runner.party, runner.players, after);
    EXPECT_EQ(after, before);
  }
}

}  // namespace
}  // namespace velkor::testing
