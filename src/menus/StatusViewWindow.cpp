/*
 * Builds a status sheet from four windows that look up the same hero through the main window's
 * HeroId. Open sets that id, builds the three companions and then the main window, writing the
 * texts once; Draw paints the windows and adds the face from the party. The windows log their
 * texts, and Hide clears those logs as well.
 */
#include "menus/StatusViewWindow.h"

#include <cstdio>
#include <string>

#include "battle/LGD_Player.h"
#include "data/GameData.h"
#include "graphics/OrvaneBoard.h"
#include "menus/MenuText.h"
#include "shell/StringTable.h"
#include "world/LGD_PartyInfo.h"

namespace velkor {

void DrawEquipmentSlots(TLcfWindow& window, const TLcfgPlayerItem& hero) {
  // The second slot holds a weapon too for a hero who fights with two.
  const int labels[TLcfgPlayerItem::kSlots] = {136, hero.TwoWeapons ? 136 : 137, 138, 139, 140};
  // Slot k is written at height 16 * k + 8, so k = 4 lies at 72. A slot without an item keeps its
  // label and shows no name.
  for (int k = 0; k < TLcfgPlayerItem::kSlots; ++k) {
    window.DrawText(8, 16 * k + 8, MenuWord(labels[k]), 1, true);
    if (const TLcfItemItem* item = hero.EquippedItem(k))
      window.DrawText(68, 16 * k + 8, item->Name, 0, true);
  }
}

// Setup and Refresh come before the hero is looked up, so an unknown id leaves an empty window
// instead of the last hero's figures. The other companions follow the same order.
void TLcfStatusViewHpWindow::Build(TLcfStatusViewWindow* owner) {
  Owner = owner;
  Setup(124, 0, 196, 64, false);
  Refresh();
  const TLcfgPlayerItem* hero = owner ? owner->Hero() : nullptr;
  if (!hero) return;
  DrawText(8, 8, MenuWord(124), 1, true);
  DrawText(8, 24, MenuWord(125), 1, true);
  DrawText(8, 40, MenuWord(127), 1, true);
  DrawText(74, 8, MenuNumber("%4d", hero->Hp), hero->HpColor(), true);
  DrawText(74, 24, MenuNumber("%4d", hero->Sp), hero->SpColor(), true);
  DrawText(98, 8, MenuNumber("/%7d", hero->MaxHp()), 0, true);
  DrawText(98, 24, MenuNumber("/%7d", hero->MaxSp()), 0, true);
  DrawText(56, 40, ExpText(*hero), 0, true);
}

void TLcfStatusViewAbirityWindow::Build(TLcfStatusViewWindow* owner) {
  Owner = owner;
  Setup(124, 64, 196, 80, false);
  Refresh();
  const TLcfgPlayerItem* hero = owner ? owner->Hero() : nullptr;
  if (!hero) return;
  const int values[4] = {hero->EffectiveAttack(), hero->EffectiveDefense(), hero->EffectiveSpirit(),
                         hero->EffectiveAgility()};
  // Word numbers run in step with the values: 132 for attack to 135 for agility.
  for (int k = 0; k < 4; ++k) {
    DrawText(8, 16 * k + 8, MenuWord(132 + k), 1, true);
    DrawText(74, 16 * k + 8, MenuNumber("%4d", values[k]), 0, true);
  }
}

void TLcfStatusViewEquipWindow::Build(TLcfStatusViewWindow* owner) {
  Owner = owner;
  Setup(124, 144, 196, 96, false);
  Refresh();
  if (const TLcfgPlayerItem* hero = owner ? owner->Hero() : nullptr)
    DrawEquipmentSlots(*this, *hero);
}

TLcfgPlayerItem* TLcfStatusViewWindow::Hero() const {
  return GamePlayer ? GamePlayer->FindItem(HeroId) : nullptr;
}

void TLcfStatusViewWindow::Open(int heroId) {
  // Set first, because each companion's Build finds its hero through this id.
  HeroId = heroId;
  HpWindow.Build(this);
  AbilityWindow.Build(this);
  EquipmentWindow.Build(this);
  Setup(0, 0, 124, 208, false);
  Refresh();
  WriteTexts();
}

// The sheet never changes while it is shown, so its texts are written once per opening.
void TLcfStatusViewWindow::WriteTexts() {
  const TLcfgPlayerItem* hero = Hero();
  if (!hero) return;
  DrawText(92, 8, hero->Row == 1 ? strings::kBackRow : strings::kFrontRow, 0, true);
  std::string s;
  DrawText(8, 56, strings::kNameLabel, 1, true);
  hero->GetName(s);
  DrawText(44, 72, s, 0, true);
  DrawText(8, 88, strings::kClassLabel, 1, true);
  // The class in effect, so a hero still in the initial class shows it.
  if (const TLcfJobItem* job = hero->Job()) DrawText(44, 104, job->Name, 0, true);
  DrawText(8, 120, strings::kTitleLabel, 1, true);
  DrawText(44, 136, hero->Title(), 0, true);
  DrawText(8, 152, strings::kConditionLabel, 1, true);
  // The string still holds the hero's name here.
  s.clear();
  hero->TopConditionName(s);
  DrawText(44, 168, s, hero->TopConditionColor(), true);
  DrawText(8, 184, MenuWord(123), 1, true);
  DrawText(74, 184, MenuNumber("%2d", hero->Level), 0, true);
}

void TLcfStatusViewWindow::Draw(TOrvaneBoard& board) {
  TLcfWindow::Draw(board);
  HpWindow.Draw(board);
  AbilityWindow.Draw(board);
  EquipmentWindow.Draw(board);
  if (!IsVisible() || !GamePartyInfo) return;
  // A hero of the game outside the party has no position, so the sheet is shown without a face.
  // The face list may also be too short to hold one for this position.
  const int position = GamePartyInfo->IndexOf(HeroId);
  if (position < 0 || position >= static_cast<int>(GamePartyInfo->Faces.size())) return;
  TOrvaneSheet& face = GamePartyInfo->Faces[position];
  if (face.Width() > 0) board.Draw(X + 8, Y + 8, face, face.BoundsRect());
}

void TLcfStatusViewWindow::Hide() {
  HpWindow.Hide();
  AbilityWindow.Hide();
  EquipmentWindow.Hide();
  // The text log's Hide, not the plain window's, so the recorded texts go too.
  TLcfTextLogWindow::Hide();
}

}  // namespace velkor
