// TLcfShopScene: the shop the event command opens: it buys goods for the party's gold or sells
// the party's items, talks in one of the three shop vocabularies and shows, for equipment,
// which heroes would get stronger. Its three lists live here with it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/GameWindows.h"
#include "graphics/ListWindows.h"
#include "interpreter/ScriptCommands.h"
#include "menus/SceneSoundLog.h"
#include "shell/LS_Base.h"

namespace velkor {

// An item's shop price; a price below 0 counts as 0 (free to buy, not sellable).
int32_t ShopPrice(int itemId);

class TLcfShopBuyItemWindow : public TLcfWindow {
 public:
  const std::vector<int32_t>* Goods = nullptr;  // the scene's, not owned

  void Place();
  void Refresh() override;
  void DrawItem(int x, int y, int index) override;
  int SelectedItem() const;
};

class TLcfShopSellItemWindow : public TLcfWindow {
 public:
  void Place();
  void Refresh() override;
  void DrawItem(int x, int y, int index) override;
  int SelectedItem() const;
};

class TLcfShopItemNumberWindow : public TLcfWindow {
 public:
  int32_t ItemId = 0;  // 0: empty
  int32_t Count = 0;
  int32_t MaxCount = 0;
  bool Selling = false;

  void Place();
  void Refresh() override;
  void Update() override;
  // Count × price (buying) or Count × half the price (selling), in 64 bits.
  int64_t Total() const;
};

class TLcfShopScene : public TLcfScene {
 public:
  enum TState : uint8_t {
    ssTopMenu,
    ssChooseGoods,
    ssBuyQuantity,
    ssBought,
    ssChooseSale,
    ssSellQuantity,
    ssSold
  };
  // Frames the purchase or sale message stays before the list returns.
  static constexpr int kTradeWait = 30;

  TLcfShopScene();

  uint8_t State = ssTopMenu;
  bool Initialised = false;
  TLcfWindow BlankWindow, MessageBox;
  TLcfHelpWindow HelpWindow;
  TLcfShopBuyItemWindow BuyWindow;
  TLcfShopSellItemWindow SellWindow;
  TLcfShopItemNumberWindow NumberWindow;
  TLcfWindow PartyBox, HeldBox;
  TLcfGoldWindow GoldWindow;
  int32_t ShopKind = 0;      // 0 buy and sell, 1 buy only, 2 sell only (others act as 0)
  int32_t MessageStyle = 0;  // 0..2 (others speak with style 0's words)
  // Where the result goes: 1 on entry, 0 once something was bought or sold.
  std::function<void(uint8_t)> Result;
  std::vector<int32_t> Goods;
  int32_t WaitCounter = 0;
  int32_t SoldItem = 0;
  int32_t TextLeft = 8;
  int32_t TextLength = 50;
  // The message line at the top of the box (the state's word as shown).
  std::string TopLine;
  // What was last written to the result byte (-1: nothing), for the state dump.
  int ResultWritten = -1;
  // Per member, the mark last drawn (-1 none) and whether the hero was drawn grey.
  int Marks[4] = {-1, -1, -1, -1};
  bool Greyed[4] = {};
  TSceneSoundLog Sounds;

  void Reset() override;
  void Update() override;
  void Draw() override;

  // Takes the shop command's kind, style, goods and result for the next entry.
  void TakeOffer(TShopOffer offer);
  // Word k (1..11) of the shop's vocabulary.
  const std::string& Word(int k) const;
  // The word cut to TextLength bytes without splitting a character.
  std::string CutLine(const std::string& text) const;
  // The mark (0 stronger, 1 same, 2 weaker, 3 worn) a hero gets for an item, or -1 when the
  // hero cannot take it (drawn grey) and -2 for something that is not equipment. Tries the
  // item on and puts every slot back.
  static int TrialMark(class TLcfgPlayerItem& hero, int itemId);

 private:
  void Enter();
  void Leave();
  void WriteLine(int y, const std::string& text);
  void StartLine(int word);
  void ShowTopMenu(bool first);
  void ShowHeldInfo(int item);
  void StartBuying();
  void StartBuyQuantity();
  void Buy();
  void StartSelling();
  void StartSellQuantity();
  void Sell();
  void WriteResult(uint8_t value);
  // Cancel in the goods or the sale list.
  void BackFromList();
  void DrawPartySprites(int item);
  int lastSelected_ = -1;
};

}  // namespace velkor
