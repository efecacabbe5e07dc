/*
 * Runs the equipment screen in two phases told apart by focus. While SlotWindow has it, the cursor
 * picks a slot and the list follows; while the list has it, the highlighted item is put on the
 * hero himself, so that the previewed parameters can be read off him. ChooseSlot saves the
 * equipment before that starts, and both ways out of the list phase, ChooseItem and cancel,
 * restore it through PutBack. The sub-windows ask Owner for the hero, so HeroId has to be set
 * before they open.
 */
#include "menus/EquipWindow.h"

#include <cstdio>
#include <string>

#include "battle/LGD_Player.h"
#include "data/GameData.h"
#include "graphics/GR_System.h"
#include "menus/MenuInput.h"
#include "menus/MenuText.h"
#include "menus/StatusViewWindow.h"
#include "world/LGD_PartyInfo.h"

namespace velkor {

using menu::Pressed;
using menu::Sound;

namespace {

std::array<int32_t, 4> Values(const TLcfgPlayerItem& hero) {
  return {hero.EffectiveAttack(), hero.EffectiveDefense(), hero.EffectiveSpirit(),
          hero.EffectiveAgility()};
}

const TLcfItemItem* ItemRecord(int id) {
  return DataBase && id > 0 ? DataBase->Item.FindItem(id) : nullptr;
}

}  // namespace

void TLcfEquipSubWindow1::Open(TLcfEquipWindow* owner) {
  Owner = owner;
  Setup(0, 32, 124, 96, false);
  Refresh();
}

void TLcfEquipSubWindow1::Refresh() {
  TLcfTextLogWindow::Refresh();
  const TLcfgPlayerItem* hero = Owner ? Owner->Hero() : nullptr;
  if (!hero) return;
  // These become the values to compare with, so Refresh must run while the hero wears his real
  // equipment, not a previewed item.
  const std::array<int32_t, 4> old = Values(*hero);
  OldAttack = old[0];
  OldDefense = old[1];
  OldSpirit = old[2];
  OldAgility = old[3];
  std::string name;
  hero->GetName(name);
  DrawText(8, 8, name, 0, true);
  for (int k = 0; k < 4; ++k) {
    DrawText(8, 16 * k + 24, MenuWord(132 + k), 1, true);
    DrawText(56, 16 * k + 24, MenuNumber("%4d", old[k]), 0, true);
    DrawText(80, 16 * k + 24, "->", 1, true);
  }
  DrawNewValues();
}

void TLcfEquipSubWindow1::DrawNewValues() {
  if (!IsVisible()) return;
  const TRect column = TRect::Sized(98, 24, 18, 64);
  // The column is restored from BaseSheet and blanked in ContentSheet before new text is drawn, or
  // the old digits would show through.
  CopySheetIndices(WindowSheet, column.Left, column.Top, BaseSheet, column, false);
  ContentSheet.FillRect(column, 0);
  NewValuesShown = false;
  const TLcfgPlayerItem* hero = Owner ? Owner->Hero() : nullptr;
  if (!hero || !Owner->Focused) return;
  const std::array<int32_t, 4> now = Values(*hero);
  const int32_t old[4] = {OldAttack, OldDefense, OldSpirit, OldAgility};
  for (int k = 0; k < 4; ++k) {
    NewValues[k] = now[k];
    // 3 marks a drop, 2 a rise and 0 no change: against an old 50, 45 is drawn in 3 and 55 in 2.
    NewColors[k] = now[k] < old[k] ? 3 : now[k] > old[k] ? 2 : 0;
    // Not logged: the column is erased as a whole, so it is dumped from NewValues.
    TLcfWindow::DrawText(92, 16 * k + 24, MenuNumber("%4d", now[k]), NewColors[k], true);
  }
  NewValuesShown = true;
}

void TLcfEquipSubWindow2::Open(TLcfEquipWindow* owner) {
  Owner = owner;
  Setup(124, 32, 196, 96, false);
  ItemCount = PageRows = TLcfgPlayerItem::kSlots;
  Refresh();
}

void TLcfEquipSubWindow2::Refresh() {
  TLcfTextLogWindow::Refresh();
  if (const TLcfgPlayerItem* hero = Owner ? Owner->Hero() : nullptr)
    DrawEquipmentSlots(*this, *hero);
}

TLcfgPlayerItem* TLcfEquipWindow::Hero() const {
  return GamePlayer ? GamePlayer->FindItem(HeroId) : nullptr;
}

void TLcfEquipWindow::Open(int heroId) {
  HeroId = heroId;
  ColumnCount = 2;
  Slot = 0;
  PreviewIndex = -1;
  HelpWindow.Setup(0, 0, 320, 32, false);
  HelpWindow.Refresh();
  ParameterWindow.Open(this);
  SlotWindow.Open(this);
  SlotWindow.SetIndex(0);
  SlotWindow.SetFocused(true);
  // The four windows tile the 320 by 240 screen: help in rows 0 to 31, parameters and slots side
  // by side down to 127, the list below.
  Setup(0, 128, 320, 112, false);
  Refresh();
}

int TLcfEquipWindow::ItemAt(int index) const {
  const TLcfgPlayerItem* hero = Hero();
  return hero && index >= 0 && index < ItemCount ? hero->EquippableAt(Slot, index) : 0;
}

void TLcfEquipWindow::Refresh() {
  TopRow = 0;
  Index = 0;
  const TLcfgPlayerItem* hero = Hero();
  // A locked hero gets an empty list, and ItemAt then gives 0 for whatever index.
  ItemCount = !hero || hero->LockEquipment ? 0 : hero->CountEquippable(Slot);
  TLcfWindow::Refresh();
  UpdateHelp();
}

void TLcfEquipWindow::UpdateHelp() {
  const TLcfgPlayerItem* hero = Hero();
  int id = 0;
  // The slot phase describes the worn item, the list phase the highlighted one; an id without a
  // record clears the help line.
  if (hero && SlotWindow.Focused)
    id = hero->Equipment[Slot];
  else if (Index < ItemCount)
    id = ItemAt(Index);
  const TLcfItemItem* item = ItemRecord(id);
  HelpWindow.SetText(item ? item->Description : std::string());
}

void TLcfEquipWindow::DrawItem(int x, int y, int index) {
  const int id = ItemAt(index);
  const TLcfItemItem* item = ItemRecord(id);
  if (!item) return;  // the empty choice is a blank line
  DrawText(x, y, item->Name, 0, false);
  DrawText(x + 120, y, MenuNumber(": %2d", GamePartyInfo ? GamePartyInfo->HeldCount(id) : 0), 0,
           false);
}

bool TLcfEquipWindow::ChoosingSlot() const {
  return SlotWindow.Focused;
}

void TLcfEquipWindow::PutBack() {
  // ChooseSlot fills SavedEquipment, so this may run only once a slot has been chosen; before that
  // it would write zeros or another choice's ids.
  if (TLcfgPlayerItem* hero = Hero())
    for (int k = 0; k < TLcfgPlayerItem::kSlots; ++k)
      hero->SetEquipmentRaw(k, SavedEquipment[k]);
}

void TLcfEquipWindow::Update() {
  TLcfWindow::Update();
  UpdateHelp();
  SlotWindow.Update();
  TLcfgPlayerItem* hero = Hero();
  if (!hero) return;
  // PreviewIndex limits the preview to once per cursor move. PutBack comes first so that a
  // candidate is tried on the saved set, not on top of the previous one.
  if (Focused && Index != PreviewIndex) {
    PreviewIndex = Index;
    PutBack();
    hero->SetEquipmentRaw(Slot, ItemAt(Index));
    ParameterWindow.DrawNewValues();
  }
  // The phase is tested once per call, so the call that picks a slot cannot also pick an item.
  if (SlotWindow.Focused) {
    if (SlotWindow.Index != Slot) {
      Slot = SlotWindow.Index;
      Refresh();
    }
    if (Pressed(ibDecision))
      ChooseSlot();
    else if (Pressed(ibCancel)) {
      Sound(kSoundCancel);
      Hide();
    }
  } else if (Focused) {
    if (Pressed(ibDecision)) {
      Sound(kSoundDecision);
      ChooseItem();
    } else if (Pressed(ibCancel)) {
      Sound(kSoundCancel);
      SetActive(false);
      SlotWindow.SetFocused(true);
      PutBack();
      Refresh();
      ParameterWindow.DrawNewValues();
    }
  }
}

// Needs a hero, which Update has checked. Slots 0 and 1 are each other's other hand, since 1 -
// Slot swaps them; the remaining slots have none. A refusal leaves focus and saved equipment as
// they were.
void TLcfEquipWindow::ChooseSlot() {
  const TLcfgPlayerItem* hero = Hero();
  const TLcfItemItem* worn = hero->EquippedItem(Slot);
  // A fixed two-handed weapon in the other hand would refuse any change of this one.
  const TLcfItemItem* otherHand = Slot <= 1 ? hero->EquippedItem(1 - Slot) : nullptr;
  const bool fixed = worn && worn->TwoHandedRule;
  const bool heldByOther = otherHand && otherHand->TwoHanded == 1 && otherHand->TwoHandedRule;
  if (hero->LockEquipment || fixed || heldByOther || hero->HasConditionFlag38()) {
    Sound(kSoundBuzzer);
    return;
  }
  Sound(kSoundDecision);
  for (int k = 0; k < TLcfgPlayerItem::kSlots; ++k)
    SavedEquipment[k] = hero->Equipment[k];
  SlotWindow.SetFocused(false);
  SetFocused(true);
  // -1 matches no entry, so the next Update previews the highlighted item although the cursor has
  // not moved.
  PreviewIndex = -1;
}

void TLcfEquipWindow::ChooseItem() {
  TLcfgPlayerItem* hero = Hero();
  const int id = ItemAt(Index);
  SetActive(false);
  SlotWindow.SetFocused(true);
  // The preview has left the candidate in the slot. Equip has to find the item really worn there,
  // so the saved set goes back first.
  PutBack();
  hero->Equip(Slot, id);
  Refresh();
  // Takes the parameters after the change as the old ones for the next comparison.
  ParameterWindow.Refresh();
  SlotWindow.Refresh();
}

void TLcfEquipWindow::Draw(TOrvaneBoard& board) {
  TLcfWindow::Draw(board);
  HelpWindow.Draw(board);
  ParameterWindow.Draw(board);
  SlotWindow.Draw(board);
}

void TLcfEquipWindow::Hide() {
  HelpWindow.Hide();
  ParameterWindow.Hide();
  SlotWindow.Hide();
  TLcfWindow::Hide();
}

}  // namespace velkor
