/*
 * Runs the shop as a state machine. The first Update calls Enter, which picks the opening state
 * from ShopKind, so TakeOffer has to come before it. After that, decision and cancel move State
 * between the top menu, a list, the quantity window and a short wait, while Draw picks its windows
 * by State. NumberWindow carries the item, count and limit from the quantity step to Buy or Sell,
 * which change the party's gold and stock. Leave ends in Reset, which clears Initialised so that
 * the next Update enters afresh.
 */
#include "menus/LS_Shop.h"

#include <algorithm>
#include <cstdio>

#include "battle/LGD_Player.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "graphics/GR_CharSet.h"
#include "graphics/GR_System.h"
#include "interpreter/GameScriptWorld.h"
#include "shell/MultiInput.h"
#include "shell/OrvaneDraw.h"
#include "shell/Settings.h"
#include "world/LGD_Map.h"
#include "world/LGD_PartyInfo.h"
#include "world/LGD_System.h"

namespace velkor {

namespace {

constexpr int kMaxHeld = 99;
constexpr int kHeldWord = 92, kEquippedWord = 93, kMoneyWord = 95;
constexpr int kShopWordBase[3] = {41, 54, 67};
constexpr int kShieldKind = 2, kMedicineKind = 6;
constexpr int kSlots = 5;

// Null for id 0, which the lists return when nothing is selected, and also before the database
// exists. Callers then show an empty name and use price 0.
const TLcfItemItem* ItemRecord(int id) {
  return DataBase && id > 0 ? DataBase->Item.FindItem(id) : nullptr;
}

// The static empty string gives the returned reference something to bind to while there is no
// database.
const std::string& VocabularyText(int chunk) {
  static const std::string none;
  return DataBase ? DataBase->Vocabulary.Text(chunk) : none;
}

int64_t Gold() {
  return GamePartyInfo ? GamePartyInfo->Gold : 0;
}

int Held(int id) {
  return GamePartyInfo && id > 0 ? GamePartyInfo->HeldCount(id) : 0;
}

template <class... Args>
std::string Format(const char* format, Args... args) {
  char text[40];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

bool Pressed(int button) {
  return GameInput && GameInput->IsPressed(button);
}

void Sound(int slot) {
  if (GameSystem) GameSystem->PlaySystemSound(slot);
}

// The trial compares this one sum, so an item that adds 5 attack and takes 5 defense counts as no
// change.
int ParameterSum(const TLcfgPlayerItem& hero) {
  return hero.EffectiveAttack() + hero.EffectiveDefense() + hero.EffectiveSpirit() +
         hero.EffectiveAgility();
}

}  // namespace

// An id without a record also yields 0, and the sale list refuses a price of 0.
int32_t ShopPrice(int itemId) {
  const TLcfItemItem* item = ItemRecord(itemId);
  return item ? std::max<int32_t>(item->Price, 0) : 0;
}

// --- goods list ---------------------------------------------------------------------------------

void TLcfShopBuyItemWindow::Place() {
  ColumnCount = 1;
  Setup(0, 32, 184, 128, false);
}

void TLcfShopBuyItemWindow::Refresh() {
  SetFocused(true);
  // Empty goods still give one row. DrawItem and SelectedItem test the index against the real
  // size, so that row stays blank and selects item 0, which Update answers with the buzzer.
  ItemCount = std::max(1, Goods ? static_cast<int>(Goods->size()) : 0);
  TLcfWindow::Refresh();
}

void TLcfShopBuyItemWindow::DrawItem(int x, int y, int index) {
  if (!Goods || index < 0 || index >= static_cast<int>(Goods->size())) return;
  const int id = (*Goods)[static_cast<size_t>(index)];
  const int32_t price = ShopPrice(id);
  // Color 3 marks goods that cost more than the party's gold or of which 99 or more are held.
  const int color = Gold() < price || Held(id) > kMaxHeld - 1 ? 3 : 0;
  const TLcfItemItem* item = ItemRecord(id);
  DrawText(x, y, item ? item->Name : std::string(), color, false);
  DrawText(x + 132, y, Format("%6d", price), color, false);
}

int TLcfShopBuyItemWindow::SelectedItem() const {
  return Goods && Index >= 0 && Index < static_cast<int>(Goods->size())
             ? (*Goods)[static_cast<size_t>(Index)]
             : 0;
}

// --- inventory list -----------------------------------------------------------------------------

void TLcfShopSellItemWindow::Place() {
  ColumnCount = 2;
  Setup(0, 32, 320, 128, false);
}

void TLcfShopSellItemWindow::Refresh() {
  SetFocused(true);
  ItemCount = GamePartyInfo ? static_cast<int>(GamePartyInfo->Stock().size()) : 0;
  // The stock may be shorter than when the cursor was last moved: with Index 2 and two entries
  // left, the cursor goes back to 1. This comes before the base Refresh so that it works with the
  // corrected index.
  if (Index >= ItemCount && Index > 0) Index = ItemCount - 1;
  TLcfWindow::Refresh();
}

void TLcfShopSellItemWindow::DrawItem(int x, int y, int index) {
  if (!GamePartyInfo || index < 0 || index >= static_cast<int>(GamePartyInfo->Stock().size()))
    return;
  const TLcfStockEntry& e = GamePartyInfo->Stock()[static_cast<size_t>(index)];
  // Color 3 marks items without a sale price, the ones Update refuses to sell.
  const int color = ShopPrice(e.Id) <= 0 ? 3 : 0;
  const TLcfItemItem* item = ItemRecord(e.Id);
  DrawText(x, y, item ? item->Name : std::string(), color, false);
  DrawText(x + 120, y, Format(": %2d", e.Count), color, false);
}

int TLcfShopSellItemWindow::SelectedItem() const {
  if (!GamePartyInfo || Index < 0 || Index >= static_cast<int>(GamePartyInfo->Stock().size()))
    return 0;
  return GamePartyInfo->Stock()[static_cast<size_t>(Index)].Id;
}

// --- quantity -----------------------------------------------------------------------------------

void TLcfShopItemNumberWindow::Place() {
  ColumnCount = 1;
  Setup(0, 32, 184, 128, false);
  SetFocused(true);
  // The window acts as a list of one cell laid over the count: 158 and 40 are where Refresh draws
  // the number, and 12 pixels cover its two digits.
  LeftMargin = 158;
  TopMargin = 40;
  CursorWidth = 12;
  ItemCount = 1;
}

int64_t TLcfShopItemNumberWindow::Total() const {
  const int64_t price = ShopPrice(ItemId);
  // The half is rounded down per piece, before multiplying: three items priced 25 sell for 3 × 12
  // = 36, not 37. Sell pays by the same rule, so both have to change together.
  return int64_t{Count} * (Selling ? price / 2 : price);
}

void TLcfShopItemNumberWindow::Refresh() {
  TLcfWindow::Refresh();
  // Buy and Sell set ItemId to 0 once the trade is done, which leaves the window empty during the
  // wait.
  if (ItemId == 0) return;
  DrawCell(0, true);
  const TLcfItemItem* item = ItemRecord(ItemId);
  DrawText(8, 40, item ? item->Name : std::string(), 0, true);
  DrawText(140, 40, "x ", 0, true);
  DrawText(158, 40, Format("%2d", Count), 0, true);
  const std::string& money = VocabularyText(kMoneyWord);
  // Right-aligns the amount and the money word at x 176, with 6 pixels to a byte. For a two-byte
  // word the eight-character amount starts at 116 and ends at 164, where the word begins.
  const int l = static_cast<int>(std::min<size_t>(money.size(), 100));
  DrawText(128 - 6 * l, 72, Format("%8lld", static_cast<long long>(Total())), 0, true);
  DrawText(176 - 6 * l, 72, money, 1, true);
}

void TLcfShopItemNumberWindow::Update() {
  TLcfWindow::Update();
  if (!GameInput) return;
  int64_t n = Count;
  if (GameInput->IsRepeated(ibRight)) n += 1;
  if (GameInput->IsRepeated(ibLeft)) n -= 1;
  if (GameInput->IsRepeated(ibUp)) n += 10;
  if (GameInput->IsRepeated(ibDown)) n -= 10;
  // The upper limit is applied first and the 1 last, so the count is at least 1 whatever MaxCount
  // holds. With a limit of 99, Up takes 95 to 99; Down takes 5 to 1.
  n = std::max<int64_t>(std::min<int64_t>(n, MaxCount), 1);
  // At a limit the count stays the same, so a held key neither clicks nor redraws.
  if (n != Count) {
    PlaySystemSound(kSoundCursor);
    Count = static_cast<int32_t>(n);
    Refresh();
  }
}

// --- scene --------------------------------------------------------------------------------------

TLcfShopScene::TLcfShopScene() {
  BuyWindow.Goods = &Goods;
}

// Kind, style, goods and Result are left alone, so an offer already taken survives a Reset and is
// used by the next Enter.
void TLcfShopScene::Reset() {
  TLcfScene::Reset();
  Initialised = false;
  Sounds.Stop();
  for (TLcfWindow* w : {&BlankWindow, &MessageBox, static_cast<TLcfWindow*>(&HelpWindow),
                        static_cast<TLcfWindow*>(&BuyWindow), static_cast<TLcfWindow*>(&SellWindow),
                        static_cast<TLcfWindow*>(&NumberWindow), &PartyBox, &HeldBox,
                        static_cast<TLcfWindow*>(&GoldWindow)})
    w->Hide();
}

const std::string& TLcfShopScene::Word(int k) const {
  // A style the vocabulary lacks speaks with the first style's words.
  const int style = MessageStyle >= 0 && MessageStyle <= 2 ? MessageStyle : 0;
  // Words count from 1, hence the - 1: word 6 of style 1 is chunk 54 + 6 - 1 = 59.
  return VocabularyText(kShopWordBase[style] + k - 1);
}

std::string TLcfShopScene::CutLine(const std::string& text) const {
  // A negative length would become a huge size_t, so it is raised to 0 first.
  const size_t limit = static_cast<size_t>(std::max(TextLength, 0));
  size_t end = 0;
  while (end < text.size()) {
    // At least one byte per step keeps the loop moving even if the character length comes back as
    // 0. With a limit of 38, a two-byte character at offset 37 would end at 39, so the line stops
    // at 37 bytes.
    const size_t n = std::max<size_t>(1, TextCharLength(text, end, GameCodePage));
    if (end + n > limit) break;
    end += n;
  }
  return text.substr(0, end);
}

void TLcfShopScene::WriteLine(int y, const std::string& text) {
  const std::string line = CutLine(text);
  if (y == 8) TopLine = line;
  MessageBox.DrawText(TextLeft, y, line, 0, true);
}

void TLcfShopScene::StartLine(int word) {
  MessageBox.Refresh();
  WriteLine(8, Word(word));
}

void TLcfShopScene::TakeOffer(TShopOffer offer) {
  ShopKind = offer.Kind;
  MessageStyle = offer.Style;
  Goods = std::move(offer.Items);
  Result = std::move(offer.Result);
}

void TLcfShopScene::WriteResult(uint8_t value) {
  // An offer may come without a callback; ResultWritten records the value either way.
  if (Result) Result(value);
  ResultWritten = value;
}

void TLcfShopScene::Enter() {
  Sounds.Start();
  if (GameDraw) GameDraw->Board().Clear();
  BlankWindow.Setup(0, 32, 320, 128, false);
  MessageBox.Setup(0, 160, 320, 80, false);
  HelpWindow.Setup(0, 0, 320, 32, false);
  BuyWindow.Goods = &Goods;
  BuyWindow.Place();
  SellWindow.Place();
  NumberWindow.Place();
  PartyBox.Setup(184, 32, 136, 48, false);
  HeldBox.Setup(184, 80, 136, 48, false);
  GoldWindow.Open(184, 128, 136, 32, false);
  MessageBox.Setup(0, 160, 320, 80, false);
  const bool face = GameSystem && GameSystem->FaceVisible();
  // The text makes room for a face on the left by starting at 80. At 6 pixels to a byte both
  // layouts end at x 308: 80 + 38 × 6 with a face, 8 + 50 × 6 without. The values are fixed here,
  // so the face has to be set before the shop opens.
  TextLeft = !face || GameSystem->FaceRight ? 8 : 80;
  TextLength = face ? 38 : 50;
  Initialised = true;
  WaitCounter = 0;
  SoldItem = 0;
  lastSelected_ = -1;
  // Marks and grey flags left by an earlier visit are wiped, because DrawPartySprites writes just
  // the slots of members it finds.
  std::fill(std::begin(Marks), std::end(Marks), -1);
  std::fill(std::begin(Greyed), std::end(Greyed), false);
  // A kind outside the three acts as the buy-and-sell shop.
  switch (ShopKind) {
    case 1:
      StartBuying();
      break;
    case 2:
      StartSelling();
      break;
    default:
      ShowTopMenu(true);
      break;
  }
  WriteResult(1);
  // Asks for the party's walking sprites before the fade; DrawPartySprites loads them by the same
  // names while drawing.
  if (GamePartyInfo && GameMap && GameMap->CharSets)
    for (int i = 0; i < GamePartyInfo->MemberCount(); ++i)
      if (const TLcfgPlayerItem* hero = GamePartyInfo->Member(i))
        if (!hero->EffectiveCharSetName().empty())
          GameMap->CharSets->Load(hero->EffectiveCharSetName());
  FadeIn(20);
}

void TLcfShopScene::ShowTopMenu(bool first) {
  State = ssTopMenu;
  HelpWindow.SetText("");
  MessageBox.Refresh();
  // Word 1 greets on entry and word 2 is used on coming back from a list; words 3 to 5 are the
  // three choices, at y 24, 40 and 56.
  WriteLine(8, Word(first ? 1 : 2));
  for (int k = 0; k < 3; ++k) {
    // The two spaces indent the choice by 12 pixels, 6 past the cursor's left edge. They count
    // towards CutLine's limit, so with a face a choice keeps 36 bytes of its own.
    std::string line(2, ' ');
    line += Word(3 + k);
    WriteLine(24 + 16 * k, line);
  }
  const bool face = GameSystem && GameSystem->FaceVisible();
  MessageBox.LeftMargin = TextLeft + 6;
  MessageBox.CursorWidth = face ? 220 : 292;
  // Starts the cursor one row below the line at y 8, so with a cursor 16 high the first cell lines
  // up with the choice at y 24.
  MessageBox.TopMargin = MessageBox.CursorHeight + 8;
  MessageBox.ItemCount = 3;
  MessageBox.SetFocused(true);
}

void TLcfShopScene::ShowHeldInfo(int item) {
  const TLcfItemItem* record = ItemRecord(item);
  HelpWindow.SetText(record ? record->Description : std::string());
  HeldBox.Refresh();
  HeldBox.DrawText(8, 8, VocabularyText(kHeldWord), 1, true);
  HeldBox.DrawText(8, 24, VocabularyText(kEquippedWord), 1, true);
  const int held = Held(item);
  const int worn = GamePartyInfo && item > 0 ? GamePartyInfo->EquippedCount(item) : 0;
  HeldBox.DrawText(116, 8, Format("%2d", held), 0, true);
  HeldBox.DrawText(116, 24, Format("%2d", worn), 0, true);
}

void TLcfShopScene::StartBuying() {
  State = ssChooseGoods;
  StartLine(6);
  BuyWindow.Refresh();
  // Remembering the selection here lets Update redraw the held box and description just when the
  // cursor reaches a different item.
  lastSelected_ = BuyWindow.SelectedItem();
  ShowHeldInfo(lastSelected_);
}

void TLcfShopScene::StartBuyQuantity() {
  State = ssBuyQuantity;
  StartLine(7);
  const int id = BuyWindow.SelectedItem();
  const int64_t price = ShopPrice(id);
  // A free item would divide by zero, so gold sets no limit for it and the cap of 99 takes over.
  const int64_t affordable = price < 1 ? kMaxHeld : Gold() / price;
  NumberWindow.Selling = false;
  NumberWindow.ItemId = id;
  NumberWindow.Count = 1;
  // The smaller of what the gold buys and what there is room for: 500 gold at a price of 120 buys
  // 4, but with 97 held the limit is 2. Update has already checked the gold and the cap before
  // coming here.
  NumberWindow.MaxCount = static_cast<int32_t>(std::min<int64_t>(affordable, kMaxHeld - Held(id)));
  NumberWindow.Refresh();
}

void TLcfShopScene::Buy() {
  const int id = NumberWindow.ItemId;
  const int64_t n = NumberWindow.Count;
  if (GamePartyInfo) {
    GamePartyInfo->LoseGold(n * ShopPrice(id));
    GamePartyInfo->GainItem(id, n);
  }
  State = ssBought;
  StartLine(8);
  GoldWindow.Refresh();
  // Runs after GainItem so that the box shows the new held count.
  ShowHeldInfo(id);
  BuyWindow.Refresh();
  WriteResult(0);
  // Cleared last, since the trade above works from this id. Draw still shows the number window
  // while waiting, now empty.
  NumberWindow.ItemId = 0;
  NumberWindow.Refresh();
  WaitCounter = kTradeWait;
}

void TLcfShopScene::StartSelling() {
  State = ssChooseSale;
  StartLine(9);
  SellWindow.Refresh();
  lastSelected_ = SellWindow.SelectedItem();
  ShowHeldInfo(lastSelected_);
}

void TLcfShopScene::StartSellQuantity() {
  State = ssSellQuantity;
  StartLine(10);
  const int id = SellWindow.SelectedItem();
  NumberWindow.Selling = true;
  NumberWindow.ItemId = id;
  NumberWindow.Count = 1;
  NumberWindow.MaxCount = Held(id);
  NumberWindow.Refresh();
  // Sell zeroes NumberWindow.ItemId and the stock list may shift after the sale, so the id is kept
  // here for the party sprites.
  SoldItem = id;
}

void TLcfShopScene::Sell() {
  const int id = NumberWindow.ItemId;
  const int64_t n = NumberWindow.Count;
  if (GamePartyInfo) {
    // Halves the price before multiplying, so the gold paid matches the Total that was on screen.
    GamePartyInfo->GainGold(n * (ShopPrice(id) / 2));
    GamePartyInfo->LoseItem(id, n);
  }
  State = ssSold;
  StartLine(11);
  GoldWindow.Refresh();
  WriteResult(0);
  ShowHeldInfo(id);
  SellWindow.Refresh();
  NumberWindow.ItemId = 0;
  NumberWindow.Refresh();
  WaitCounter = kTradeWait;
}

// The fade runs while the windows are still up; Reset then hides them and clears Initialised
// before the scene changes.
void TLcfShopScene::Leave() {
  FadeOut(20);
  ClearScreenAndPresent();
  Reset();
  if (GameSystem) GameSystem->Scene = TGameScriptWorld::FieldSlot();
}

void TLcfShopScene::BackFromList() {
  Sound(kSoundCancel);
  // A buy-only or sell-only shop has no top menu to go back to.
  if (ShopKind == 1 || ShopKind == 2)
    Leave();
  else
    ShowTopMenu(false);
}

void TLcfShopScene::Update() {
  if (!Initialised) Enter();
  const bool decision = Pressed(ibDecision), cancel = Pressed(ibCancel);
  // One state runs per call, so the press that opens a list does not also choose from it in the
  // same frame.
  switch (State) {
    case ssTopMenu:
      MessageBox.Update();
      if (decision) {
        Sound(kSoundDecision);
        if (MessageBox.Index == 0)
          StartBuying();
        else if (MessageBox.Index == 1)
          StartSelling();
        else
          Leave();
      } else if (cancel) {
        Sound(kSoundCancel);
        Leave();
      }
      break;
    case ssChooseGoods: {
      BuyWindow.Update();
      const int id = BuyWindow.SelectedItem();
      if (id != lastSelected_) {
        lastSelected_ = id;
        ShowHeldInfo(id);
      }
      if (decision) {
        // Id 0 is the blank row of an empty shop. The gold test guarantees that at least one piece
        // can be paid for before the quantity window opens.
        if (id != 0 && Gold() >= ShopPrice(id) && Held(id) != kMaxHeld) {
          Sound(kSoundDecision);
          StartBuyQuantity();
        } else {
          Sound(kSoundBuzzer);
        }
      } else if (cancel) {
        BackFromList();
      }
      break;
    }
    case ssBuyQuantity:
    case ssSellQuantity:
      NumberWindow.Update();
      if (decision) {
        Sound(kSoundDecision);
        if (State == ssBuyQuantity)
          Buy();
        else
          Sell();
      } else if (cancel) {
        // Nothing has been paid or taken yet, so cancelling just reopens the list.
        Sound(kSoundCancel);
        if (State == ssBuyQuantity)
          StartBuying();
        else
          StartSelling();
      }
      break;
    case ssBought:
    case ssSold:
      // Counting starts on the frame after the trade, so with kTradeWait at 30 the list returns on
      // the 30th Update after it.
      if (WaitCounter > 0) --WaitCounter;
      if (WaitCounter == 0) {
        if (State == ssBought)
          StartBuying();
        else
          StartSelling();
      }
      break;
    case ssChooseSale: {
      SellWindow.Update();
      const int id = SellWindow.SelectedItem();
      if (id != lastSelected_) {
        lastSelected_ = id;
        ShowHeldInfo(id);
      }
      if (decision) {
        if (id != 0 && ShopPrice(id) > 0) {
          Sound(kSoundDecision);
          StartSellQuantity();
        } else {
          Sound(kSoundBuzzer);
        }
      } else if (cancel) {
        BackFromList();
      }
      break;
    }
    default:
      break;
  }
}

// Works on the real hero, not a copy: each trial writes a slot, reads the sum and restores the
// equipment before returning.
int TLcfShopScene::TrialMark(TLcfgPlayerItem& hero, int itemId) {
  const TLcfItemItem* item = ItemRecord(itemId);
  if (!item) return -2;
  // Medicine is anybody's: the hero rule leaves it out, as item use does.
  const bool canTake = (item->Type == kMedicineKind || hero.MayUseItem(*item, false)) &&
                       !(item->Type == kShieldKind && hero.TwoWeapons);
  if (!canTake) return -1;
  // Types 1 to 5 map to slots 0 to 4. Medicine passes the test above but ends here, so it gets no
  // mark and greys nobody.
  if (item->Type < 1 || item->Type > kSlots) return -2;
  int mark = 1;
  uint16_t saved[kSlots];
  for (int s = 0; s < kSlots; ++s) {
    saved[s] = hero.Equipment[s];
    // A worn item starts at 3, and the comparisons below replace that if the trial changes the
    // sum.
    if (saved[s] == itemId) mark = 3;
  }
  const int before = ParameterSum(hero);
  auto tryIn = [&](int slot) {
    hero.SetEquipmentRaw(slot, itemId);
    const int after = ParameterSum(hero);
    for (int s = 0; s < kSlots; ++s)
      hero.SetEquipmentRaw(s, saved[s]);
    return after;
  };
  const int first = tryIn(item->Type - 1);
  // With a sum of 120 before, 126 after gives 0 and 115 gives 2; an unchanged 120 keeps the
  // starting 1 or 3.
  if (first > before) mark = 0;
  if (first < before) mark = 2;
  // For a hero with two weapons the second slot is tried as well, and it can only improve the
  // mark: an item that lowers the sum in slot 0 but raises it in slot 1 still counts as stronger.
  if (item->Type == 1 && hero.TwoWeapons && tryIn(1) > before) mark = 0;
  return mark;
}

void TLcfShopScene::DrawPartySprites(int item) {
  if (!GamePartyInfo || !GameDraw) return;
  TOrvaneBoard& board = GameDraw->Board();
  TLcfCharSetGraphic* cache = GameMap ? GameMap->CharSets : nullptr;
  const int frameCount = GameSystem ? GameSystem->FrameCount : 0;
  // The unsigned cast keeps the frame within 0 to 3 even for a negative count. The walk step
  // changes every 12 frames and the icon every 8: at count 30 they are 2 and 3.
  const int walk = static_cast<int>(static_cast<uint32_t>(frameCount) / 12 % 4);
  const int iconRow = static_cast<int>(static_cast<uint32_t>(frameCount) / 8 % 4);
  for (int i = 0; i < GamePartyInfo->MemberCount() && i < 4; ++i) {
    TLcfgPlayerItem* hero = GamePartyInfo->Member(i);
    if (!hero) continue;
    const int mark = item == 0 ? -2 : TrialMark(*hero, item);
    // Both negative results are stored as -1; Greyed is what tells a hero who cannot take the item
    // from an item that is not equipment.
    Marks[i] = mark >= 0 ? mark : -1;
    Greyed[i] = mark == -1;
    if (cache && !hero->EffectiveCharSetName().empty()) {
      const int sheet = cache->Load(hero->EffectiveCharSetName());
      cache->Translucency = hero->EffectiveCharSetFlags() ? 3 : 0;
      cache->Grayed = Greyed[i];
      // A grey hero is held on frame 1 while the others walk.
      cache->DrawCharacter(board, 200 + 32 * i, 68, sheet, hero->EffectiveCharSetIndex(), 2,
                           Greyed[i] ? 1 : walk, 0);
    }
    if (mark >= 0 && GameSystem && GameSystem->Graphic)
      GameSystem->Graphic->DrawIcon(board, 208 + 32 * i, 60, mark, iconRow);
  }
  // The cache belongs to the map, so the grey setting is switched off again for whatever draws
  // with it next.
  if (cache) cache->Grayed = false;
}

void TLcfShopScene::Draw() {
  if (!Initialised || !GameDraw) return;
  TOrvaneBoard& board = GameDraw->Board();
  if (State == ssTopMenu) {
    HelpWindow.Draw(board);
    BlankWindow.Draw(board);
    MessageBox.Draw(board);
  } else {
    HelpWindow.Draw(board);
    MessageBox.Draw(board);
    if (State == ssChooseGoods) BuyWindow.Draw(board);
    if (State == ssChooseSale) SellWindow.Draw(board);
    // Covers both quantity states and both waits, where the window is empty.
    if (State != ssChooseGoods && State != ssChooseSale) NumberWindow.Draw(board);
    // The sale list is 320 wide and fills the area of these three boxes, so they are left out
    // while it is up.
    if (State != ssChooseSale) {
      PartyBox.Draw(board);
      HeldBox.Draw(board);
      GoldWindow.Draw(board);
      DrawPartySprites(State == ssSellQuantity || State == ssSold ? SoldItem
                                                                  : BuyWindow.SelectedItem());
    }
  }
  // Drawn after the message box so that the face lies on top of it, on the side Enter kept free of
  // text.
  if (GameSystem && GameSystem->FaceVisible())
    board.Draw(GameSystem->FaceRight ? 256 : 16, 176, GameSystem->FaceSheet,
               GameSystem->FaceSheet.BoundsRect());
}

}  // namespace velkor
