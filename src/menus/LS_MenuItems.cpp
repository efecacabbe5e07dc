// The main menu's item list and target window: medicine, books, seeds and switch items.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "battle/LGD_Player.h"
#include "data/GameData.h"
#include "menus/LS_Menu.h"
#include "menus/MenuInput.h"
#include "world/LGD_Map.h"
#include "world/LGD_PartyInfo.h"
#include "world/LGD_System.h"

namespace velkor {

using menu::Pressed;
using menu::Sound;

namespace {

// Id 0 means no item and gives null, as does a missing database.
const TLcfItemItem* ItemRecord(int id) {
  return DataBase && id > 0 ? DataBase->Item.FindItem(id) : nullptr;
}

// Type 9 invokes a skill by its nature; items of other types do so through their flag.
bool InvokesSkill(const TLcfItemItem& item) {
  return item.Type == 9 || item.InvokeSkill;
}

}  // namespace

// The percentage is cut off, not rounded: 255 at 50 percent plus 10 gives 127 + 10 = 137. A
// negative total becomes 0.
int PercentPlus(int maximum, int percent, int amount) {
  // 999 × (2^31 − 1) must not wrap: the product is taken in 64 bits and clamped.
  const int64_t v = int64_t{maximum} * percent / 100 + amount;
  return static_cast<int>(std::clamp<int64_t>(v, 0, std::numeric_limits<int32_t>::max()));
}

bool ApplyMedicine(const TLcfItemItem& item, TLcfgPlayerItem& hero) {
  if (!hero.MayUseItem(item, false)) return false;
  // Noted before anything changes, because removing conditions below can bring the hero back and
  // alter Hp.
  const bool dead = hero.Hp == 0;
  if (item.DeadOnly && !dead) return false;
  bool changed = false;
  if (item.HpPercent > 0 || item.HpFixed > 0)
    changed = hero.GainHp(PercentPlus(hero.MaxHp(), item.HpPercent, item.HpFixed)) > 0;
  // The gain stands before "|| changed" on purpose: the other way round, a successful HP gain
  // would skip the SP gain.
  if (item.SpPercent > 0 || item.SpFixed > 0)
    changed = hero.GainSp(PercentPlus(hero.MaxSp(), item.SpPercent, item.SpFixed)) > 0 || changed;
  const int conditions = DataBase ? DataBase->Status.Count() : 0;
  for (int c = 1; c <= conditions; ++c) {
    if (!item.Conditions.At(c, 0) || !hero.HasCondition(c)) continue;
    hero.RemoveCondition(c);
    // A condition worn equipment forces stays: that is no cure.
    if (!hero.HasCondition(c)) changed = true;
  }
  // Losing the death condition gave 1 HP; the rest of the item's amount follows.
  if (dead && hero.Hp > 0)
    hero.GainHp(std::max(0, PercentPlus(hero.MaxHp(), item.HpPercent, item.HpFixed) - 1));
  return changed;
}

void TLcfMenuScene::OpenItemList() {
  OpenSubScreen(kItemList, [this] { ItemWindow.Open(0); });
}

void TLcfMenuScene::UpdateItemList() {
  ItemWindow.Update();
  if (Pressed(ibDecision)) {
    // Past the end of the list (an empty inventory) the item is 0, never usable.
    const int id = ItemWindow.SelectedItem();
    const TLcfItemItem* item = ItemRecord(id);
    if (!item || !GamePartyInfo || !GamePartyInfo->ItemUsableNow(id)) {
      Sound(kSoundBuzzer);
      return;
    }
    // Remembered here because the target window looks the item up again by this id.
    UsedItem = id;
    Sound(kSoundDecision);
    // Tested before the type, so a flagged item of type 6, 7 or 8 does not reach the target
    // window.
    if (InvokesSkill(*item)) {
      UsedSkill = item->SkillId;
      StandIn("skill item");
      return;
    }
    switch (item->Type) {
      case 6:
      case 7:
      case 8:
        OpenItemTarget();
        break;
      case 10:
        // The switch is set before the pages are refreshed, so the refresh works with the new
        // value. LeaveMenu comes last, as it ends the visit.
        GamePartyInfo->UseItem(id);
        if (GameSystem) GameSystem->SetSwitch(item->SwitchId, 1);
        if (GameMap) GameMap->RefreshPages();
        LeaveMenu(kFadeStep);
        break;
      default:
        break;
    }
  } else if (Pressed(ibCancel)) {
    Sound(kSoundCancel);
    ItemWindow.Hide();
    BackToCommands();
  }
}

// The list position is saved before the list is hidden, for BackToItemList to restore. Medicine
// with scope 1 puts the cursor over the whole party instead of one hero.
void TLcfMenuScene::OpenItemTarget() {
  OpenSubScreen(kItemTarget, [this] {
    SavedItemTop = ItemWindow.TopRow;
    SavedItemIndex = ItemWindow.Index;
    ItemWindow.Hide();
    TargetWindow.Build();
    const TLcfItemItem* item = ItemRecord(UsedItem);
    if (item && item->Type == 6 && item->MedicineScope == 1) TargetWindow.CoverWholeParty();
    ShowItemInfo();
  });
}

// Also called after each successful use, so the held count and the heroes' values on show stay
// current.
void TLcfMenuScene::ShowItemInfo() {
  TargetWindow.Refresh();
  const TLcfItemItem* item = ItemRecord(UsedItem);
  TargetWindow.NameBox.Refresh();
  TargetWindow.NameBox.DrawText(8, 8, item ? item->Name : std::string(), 0, true);
  TargetWindow.InfoBox.Refresh();
  TargetWindow.InfoBox.DrawText(8, 8, DataBase ? DataBase->Vocabulary.Text(92) : "", 1, true);
  char text[16];
  // The count is padded to two places so that units line up; the buffer holds even the longest
  // int.
  std::snprintf(text, sizeof text, "%2d", GamePartyInfo ? GamePartyInfo->HeldCount(UsedItem) : 0);
  TargetWindow.InfoBox.DrawText(116, 8, text, 0, true);
  TargetWindow.SetFocused(true);
}

void TLcfMenuScene::UpdateItemTarget() {
  TargetWindow.Update();
  if (Pressed(ibDecision)) {
    UseItemOnTarget();
  } else if (Pressed(ibCancel)) {
    Sound(kSoundCancel);
    BackToItemList();
  }
}

void TLcfMenuScene::UseItemOnTarget() {
  const TLcfItemItem* item = ItemRecord(UsedItem);
  // The window stays open after a use, so the count is checked each time: once the last item is
  // gone, a further press gets the buzzer.
  if (!item || !GamePartyInfo || GamePartyInfo->HeldCount(UsedItem) <= 0) {
    Sound(kSoundBuzzer);
    return;
  }
  bool used = false;
  TLcfgPlayerItem* target = GamePartyInfo->Member(TargetWindow.Index);
  switch (item->Type) {
    case 6:
      if (item->MedicineScope == 1) {
        // Each member is treated, and one who gains something is enough for the item to count as
        // used. The call stands before "|| used" so that a success does not skip the members after
        // it.
        for (int i = 0; i < GamePartyInfo->MemberCount(); ++i)
          if (TLcfgPlayerItem* m = GamePartyInfo->Member(i))
            used = ApplyMedicine(*item, *m) || used;
      } else if (target) {
        used = ApplyMedicine(*item, *target);
      }
      break;
    case 7:
      if (target && target->MayUseItem(*item, false) && target->Hp > 0 &&
          !target->KnowsSkill(item->SkillId)) {
        target->LearnSkill(item->SkillId);
        // Only skills the database has are learnt: a book of a missing one teaches nothing.
        used = target->KnowsSkill(item->SkillId);
      }
      break;
    case 8:
      // A seed counts as used on any living hero who may use it, whatever its six amounts do to
      // the parameters.
      if (target && target->MayUseItem(*item, false) && target->Hp > 0) {
        for (int k = 0; k < 6; ++k)
          target->ChangeParameter(k, item->Seeds[k]);
        used = true;
      }
      break;
    default:
      break;
  }
  // An item that had no effect is kept; UseItem is reached just when something was used.
  if (!used) {
    Sound(kSoundBuzzer);
    return;
  }
  Sound(kSoundItemUse);
  GamePartyInfo->UseItem(UsedItem);
  ShowItemInfo();
}

// Opening the list starts it afresh, so the saved top row and index are put back and the help text
// is updated to match. An empty list has no position to restore and skips this.
void TLcfMenuScene::BackToItemList() {
  FadeOut(kFadeStep);
  SubScreen = kItemList;
  TargetWindow.Hide();
  ItemWindow.Open(0);
  if (ItemWindow.ItemCount > 0) {
    ItemWindow.SetTopRow(SavedItemTop);
    ItemWindow.SetIndex(SavedItemIndex);
    ItemWindow.UpdateHelp();
  }
  FadeIn(kFadeStep);
}

}  // namespace velkor
