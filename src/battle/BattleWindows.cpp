/*
 * Draws the battle windows from the live party, monsters and database, and handles the cursor that
 * picks a hero. The database's layout and small-window settings decide positions and which parts
 * are drawn. The status window redraws its rows at intervals but its gauges on each Draw. The
 * monster window maps its rows to monster slots through SlotList, which FillList rebuilds and
 * SelectedSlot and DrawItem read. Most lookups allow for a missing database, party or monster
 * group and then show nothing.
 */
#include "battle/BattleWindows.h"

#include <algorithm>
#include <cstdio>

#include "battle/LGD_Monster.h"
#include "battle/LGD_Player.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "graphics/GR_System.h"
#include "graphics/OrvaneBoard.h"
#include "shell/Errors.h"
#include "shell/MultiInput.h"
#include "world/LGD_PartyInfo.h"
#include "world/LGD_System.h"

namespace velkor {

namespace {

constexpr int kWordHp = 129, kWordSp = 130, kWordRowChange = 119;
constexpr int kEscapeCommandType = 5;

int PartySize() {
  return GamePartyInfo ? GamePartyInfo->MemberCount() : 0;
}

std::string Number(const char* format, int value) {
  char text[24];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The empty text is static because a reference to it is returned.
const std::string& Word(int chunk) {
  static const std::string empty;
  return DataBase ? DataBase->Vocabulary.Text(chunk) : empty;
}

// The lower windows are 80 high at y 160, or 68 high at 172 with small windows.
int LowerY(bool small) {
  return small ? 172 : 160;
}

}  // namespace

int BattleLayout() {
  return DataBase ? DataBase->Battle.Layout : 0;
}

bool BattleSmallWindows() {
  return DataBase && DataBase->Battle.SmallWindows == 1;
}

// --- status window ---------------------------------------------------------------------------

int TLcfBattleStatusWindow::HpColor(int hp, int maxHp) {
  // The quarter is a whole-number division: with a maximum of 30 it is 7, so 7 HP gets colour 4
  // and 8 HP colour 0.
  if (hp == 0) return 5;
  return hp <= maxHp / 4 ? 4 : 0;
}

int TLcfBattleStatusWindow::SpColor(int sp, int maxSp) {
  // Without the test for a maximum above 0, a hero who has no SP at all would count as low, since
  // 0 <= 0.
  return maxSp > 0 && sp <= maxSp / 4 ? 4 : 0;
}

void TLcfBattleStatusWindow::PlaceStatus(int x) {
  const bool small = BattleSmallWindows();
  const int layout = BattleLayout();
  // Either layout's own x plus its width comes to 320: 104 + 216 and 76 + 244.
  const int placeX = x != kPlaceX ? x : (layout == 0 ? 104 : 76);
  const int width = layout == 0 ? 216 : 244;
  Setup(placeX, LowerY(small), width, small ? 68 : 80, false);
  // Set before DrawRows, which places its rows by these two values: in a small window they start
  // at y 2, 17, 32 and 47.
  if (small) {
    TextTop = 2;
    TextRowHeight = 15;
  }
  DrawRows();
  PageRows = ItemCount = PartySize();
}

void TLcfBattleStatusWindow::DrawRows() {
  const int layout = BattleLayout();
  for (int k = 0; k < PartySize(); ++k) {
    const TLcfgPlayerItem* hero = GamePartyInfo->Member(k);
    if (!hero) continue;
    const int y = TextTop + k * TextRowHeight;
    std::string text;
    hero->GetName(text);
    DrawText(8, y, text, 0, true);
    hero->TopConditionName(text);
    DrawText(84, y, text, hero->TopConditionColor(), true);
    const int hpColor = HpColor(hero->Hp, hero->MaxHp());
    // Layout 0 ends the row after the HP, and DrawGauges puts the gauge at x 176; the other
    // layouts need that space for the maximum HP and the SP.
    if (layout == 0) {
      DrawText(140, y, Number("%4d", hero->Hp), hpColor, true);
      continue;
    }
    DrawText(140, y, Word(kWordHp), 1, true);
    DrawText(206, y, Word(kWordSp), 1, true);
    DrawText(152, y, Number("%4d", hero->Hp), hpColor, true);
    DrawText(176, y, Number("/%4d", hero->MaxHp()), 0, true);
    DrawText(218, y, Number("%3d", hero->Sp), SpColor(hero->Sp, hero->MaxSp()), true);
  }
}

void TLcfBattleStatusWindow::CustomInput() {
  const int n = PartySize();
  if (n <= 0) return;
  const bool down = GameInput && GameInput->IsRepeated(ibDown);
  const bool up = GameInput && GameInput->IsRepeated(ibUp);
  if (!down && !up) return;
  // Going up is n - 1 steps forward modulo n, which avoids a negative remainder. With four heroes
  // and Index 1, up tries 0, 3, 2 and finally 1 itself. Down wins when both directions are
  // pressed.
  const int step = down ? 1 : n - 1;
  for (int k = 1; k <= n; ++k) {
    const int position = (Index + step * k) % n;
    const TLcfgPlayerItem* hero = GamePartyInfo->Member(position);
    if (hero && hero->Gauge >= GaugeMax) {
      Index = position;
      return;
    }
  }
}

void TLcfBattleStatusWindow::Update() {
  TLcfWindow::Update();
  if (OnUpdate) OnUpdate();
}

void TLcfBattleStatusWindow::DrawGauges(TOrvaneBoard& board, bool underFrame) {
  TLcfSystemGraphic& g = WindowGraphic();
  const int layout = BattleLayout();
  // One gauge step is a 25th of GaugeMax, held to at least 1 so that the division below cannot be
  // by zero.
  const int per = std::max(GaugeMax / 25, 1);
  for (int k = 0; k < PartySize(); ++k) {
    const TLcfgPlayerItem* hero = GamePartyInfo->Member(k);
    if (!hero) continue;
    const int y = Y + TextTop + k * TextRowHeight;
    const int fill = std::clamp(hero->Gauge / per, 0, 25);
    if (layout == 0)
      g.DrawGauge(board, X + 176, y, fill, 2);
    else if (underFrame)
      g.DrawGauge(board, X + 212, y, fill, 2);
    else
      g.DrawGaugeDim(board, X + 212, y, fill);
  }
}

void TLcfBattleStatusWindow::DrawColumns(TOrvaneBoard& board) {
  TLcfSystemGraphic& g = WindowGraphic();
  const int per = std::max(GaugeMax / 25, 1);
  for (int k = 0; k < PartySize(); ++k) {
    const TLcfgPlayerItem* hero = GamePartyInfo->Member(k);
    if (!hero) continue;
    // Each member gets a column 80 wide, so four fill a width of 320.
    const int x0 = X + 80 * k, y = Y + TextTop + TextRowHeight;
    TOrvaneSheet& face = GamePartyInfo->Faces[static_cast<size_t>(k)];
    if (face.Width() > 0) board.Draw(x0, y, face, face.BoundsRect());
    // A maximum HP of 0 is raised to 1 for the division, while for SP the gauge is simply left at
    // 0. The products are taken in 64 bits because HP above 85899345 times 25 would overflow an
    // int. 300 of 400 HP gives 7500 / 400 = 18 steps.
    const int maxHp = std::max(hero->MaxHp(), 1), maxSp = hero->MaxSp();
    g.DrawGauge(board, x0 + 48, y, static_cast<int>(int64_t{hero->Hp} * 25 / maxHp), 0);
    // Aligns the number to the right: each digit fewer moves the start 8 pixels on, so the last
    // digit stays at x 64.
    const int hpX = hero->Hp >= 1000 ? 40 : hero->Hp >= 100 ? 48 : hero->Hp >= 10 ? 56 : 64;
    g.DrawBattleNumber(board, x0 + hpX, y, hero->Hp);
    const int y2 = y + TextRowHeight;
    g.DrawGauge(board, x0 + 48, y2,
                maxSp > 0 ? static_cast<int>(int64_t{hero->Sp} * 25 / maxSp) : 0, 1);
    const int spX = hero->Sp >= 100 ? 48 : hero->Sp >= 10 ? 56 : 64;
    g.DrawBattleNumber(board, x0 + spX, y2, hero->Sp);
    g.DrawGauge(board, x0 + 48, y2 + TextRowHeight, std::clamp(hero->Gauge / per, 0, 25), 2);
  }
}

void TLcfBattleStatusWindow::Draw(TOrvaneBoard& board) {
  if (!IsVisible()) return;
  const int layout = BattleLayout();
  if (layout != 2 && TickCount % 8 == 0) {
    // The rows follow the party: HP, SP and conditions change under them.
    ContentSheet.FillRect(ContentSheet.BoundsRect(), 0);
    if (ItemCount < PartySize()) PageRows = ItemCount = PartySize();
    // The blank base goes back into the window sheet before the rows are drawn again, or new
    // figures would land on top of the old ones.
    CopySheetIndices(WindowSheet, 0, 0, BaseSheet, BaseSheet.BoundsRect(), false);
    DrawRows();
    for (int i = 0; i < ItemCount; ++i)
      if (i != Index) DrawCell(i, false);
    DrawCell(Index, true);
  }
  if (layout == 2) {
    DrawColumns(board);
  } else {
    const int shown = VisibleHeight();
    // While less than the full height is visible, the strip is centred: 40 of 80 rows start 20
    // below Y.
    const TRect dest = TRect::Sized(X, Y + (Height - shown) / 2, Width, shown);
    const bool translucent = !NoBackLayer && BackSheet.Width() > 0 && BackSheet.Opacity < 255;
    if (!dest.IsEmpty()) {
      if (translucent) board.StretchDraw(dest, BackSheet, BackSheet.BoundsRect());
      // In layout 1 the gauges of translucent windows lie under the frame.
      if (layout == 1 && translucent) DrawGauges(board, true);
      board.StretchDraw(dest, WindowSheet, WindowSheet.BoundsRect());
    }
    // Layout 1 with a translucent back has already drawn its gauges before the frame; the other
    // cases draw them here, on top of it.
    if (layout == 0 || !translucent) DrawGauges(board, false);
  }
  TLcfSystemGraphic& g = WindowGraphic();
  // The arrows blink, 20 ticks shown and 20 hidden.
  if (TickCount / 20 % 2 == 0) {
    if (TopRow > 0) g.DrawUpArrow(board, X + Width / 2 - 8, Y);
    if (TopRow + PageRows < ItemCount) g.DrawDownArrow(board, X + Width / 2 - 8, Y + Height - 8);
  }
  if (Active && Focused)
    if (const TLcfgPlayerItem* hero = GamePartyInfo ? GamePartyInfo->Member(Index) : nullptr)
      g.DrawBattleCursorB(board, hero->X, hero->Y - 40, TickCount);
}

// --- monster window --------------------------------------------------------------------------

void TLcfBattleMonsterWindow::FillList() {
  // Rows and slots differ once a monster is gone: if slot 1 of three has fallen, SlotList is {0,
  // 2} and row 1 means slot 2. An Index past the end moves to the last row, or to 0 when the list
  // is empty.
  SlotList.clear();
  if (GameMonsters)
    for (int slot = 0; slot < GameMonsters->Count(); ++slot) {
      TLcfgMonsterItem& m = *GameMonsters->ItemAt(slot);
      if (!m.Present || m.Hp <= 0) continue;
      SlotList.push_back(slot);
      m.BuildShownConditions();
    }
  ItemCount = static_cast<int>(SlotList.size());
  if (Index >= ItemCount) Index = std::max(ItemCount - 1, 0);
}

void TLcfBattleMonsterWindow::RefreshList() {
  // Keeping the list while the window has focus means the row under the cursor still stands for
  // the same slot, even if a monster falls meanwhile.
  if (Focused) return;
  FillList();
  if (IsVisible()) Refresh();
}

void TLcfBattleMonsterWindow::PlaceMonsters() {
  ConditionWindow.Setup(0, 0, 320, 32, false);
  const bool small = BattleSmallWindows();
  if (BattleLayout() == 0)
    Setup(0, LowerY(small), 104, small ? 68 : 80, false);
  else
    Setup(0, 256, 32, small ? 68 : 80, false);
  // Calls FillList directly, as RefreshList does nothing while the window is focused.
  FillList();
  SetFocused(true);
  Refresh();
}

int TLcfBattleMonsterWindow::SelectedSlot() const {
  if (Index < 0 || Index >= static_cast<int>(SlotList.size())) return -1;
  return SlotList[static_cast<size_t>(Index)];
}

bool TLcfBattleMonsterWindow::SelectedHasConditions() const {
  const TLcfgMonsterItem* m = GameMonsters ? GameMonsters->MonsterAt(SelectedSlot()) : nullptr;
  // Looks at the first entry alone; FillList has the monster rebuild these entries whenever it
  // lists it.
  return m && m->ShownConditions[0] > 0;
}

void TLcfBattleMonsterWindow::DrawConditions(TOrvaneBoard& board) {
  const TLcfgMonsterItem* m = GameMonsters ? GameMonsters->MonsterAt(SelectedSlot()) : nullptr;
  if (!m || !DataBase) return;
  ConditionWindow.Refresh();
  int shown = 0;
  for (int i = 0; i < TLcfgUnitItem::kShownConditionCount; ++i) {
    const TLcfStatusItem* c = m->ShownConditions[static_cast<size_t>(i)] > 0
                                  ? DataBase->Status.FindItem(m->ShownConditions[i])
                                  : nullptr;
    if (!c) continue;
    // The place follows the entry's number, x 8, 62, 116 and so on, so an entry whose condition is
    // not found leaves a gap. The window is drawn only if at least one name was found.
    ConditionWindow.DrawText(8 + 54 * i, 8, c->Name, c->Color, true);
    ++shown;
  }
  if (shown > 0) ConditionWindow.Draw(board);
}

void TLcfBattleMonsterWindow::DrawItem(int x, int y, int index) {
  const int slot = index >= 0 && index < static_cast<int>(SlotList.size())
                       ? SlotList[static_cast<size_t>(index)]
                       : -1;
  const TLcfgMonsterItem* m = GameMonsters ? GameMonsters->MonsterAt(slot) : nullptr;
  if (!m) return;
  std::string name;
  m->GetName(name);
  DrawText(x, y, name, 0, false);
}

void TLcfBattleMonsterWindow::Hide() {
  TLcfWindow::Hide();
  ConditionWindow.Hide();
}

// --- message window --------------------------------------------------------------------------

void TLcfBattleMessageWindow::OpenMessage() {
  Setup(0, 0, 320, 32, false);
  // Cleared before Refresh, which would otherwise draw the previous message again.
  Lines = {};
  Refresh();
}

void TLcfBattleMessageWindow::SetLine(int index, const std::string& text) {
  if (index < 0 || index >= static_cast<int>(Lines.size()))
    throw EAssertionFailed("LS_Battle", "line 1388");
  Lines[static_cast<size_t>(index)] = text;
  Refresh();
}

void TLcfBattleMessageWindow::Refresh() {
  TLcfWindow::Refresh();
  // Text set while the window is hidden stays in Lines and is drawn by the next Refresh once it is
  // visible.
  if (!IsVisible()) return;
  for (size_t i = 0; i < Lines.size(); ++i)
    if (!Lines[i].empty()) DrawText(8, 8 + 16 * static_cast<int>(i), Lines[i], 0, true);
}

// --- command window --------------------------------------------------------------------------

int TLcfCommandWindow2::CommandRows() const {
  const TLcfgPlayerItem* hero = GamePlayer ? GamePlayer->FindItem(HeroId) : nullptr;
  int rows = 0;
  // The first entry of 0 or less ends the list, so 3, 1, 0, 4 counts as two rows. The limit is
  // tested first, so entry 6 is not asked for.
  while (hero && rows < 6 && hero->BattleCommandAt(rows) > 0)
    ++rows;
  return rows;
}

void TLcfCommandWindow2::SetupFor(int heroId, int x, int y) {
  Hide();
  // Stored before CommandRows is called below, since that looks the hero up by HeroId.
  HeroId = heroId;
  if (BattleSmallWindows())
    Setup(x, y + 12, 76, 68, false);
  else
    Setup(x, y, 76, 80, false);
  ItemCount = CommandRows() + 1;
  Refresh();
}

void TLcfCommandWindow2::DrawItem(int x, int y, int index) {
  // The last row has no command behind it, so it is handled before the hero's commands are looked
  // up.
  if (index == ItemCount - 1) {
    DrawText(x, y, Word(kWordRowChange), 0, false);
    return;
  }
  const TLcfgPlayerItem* hero = GamePlayer ? GamePlayer->FindItem(HeroId) : nullptr;
  const int id = hero ? hero->BattleCommandAt(index) : 0;
  const TLcfBattleCMDItem* command =
      id > 0 && DataBase ? DataBase->Battle.Commands.FindItem(id) : nullptr;
  if (!command) return;
  // Goes by the command's type, not its id. Without an EscapeAllowed callback the command is drawn
  // in the normal colour.
  const bool dim = command->Type == kEscapeCommandType && EscapeAllowed && !EscapeAllowed();
  DrawText(x, y, command->Name, dim ? 3 : 0, false);
}

void TLcfCommandWindow2::Update() {
  TLcfWindow::Update();
  if (OnUpdate && IsReady()) OnUpdate();
}

}  // namespace velkor
