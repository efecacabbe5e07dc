/*
 * Moves hero ids from Remaining to NewOrder one press at a time and changes the party itself only
 * on confirmation. Start resets the state, Update handles either the confirmation or the picking,
 * and Result tells when the screen is finished. PickedFrom ties each pick to its old position,
 * which serves both undo and the names on the right.
 */
#include "menus/SortWindow.h"

#include <string>

#include "battle/LGD_Player.h"
#include "data/LD_System.h"
#include "shell/MultiInput.h"
#include "shell/StringTable.h"
#include "world/LGD_Party.h"
#include "world/LGD_PartyInfo.h"
#include "world/LGD_System.h"

namespace velkor {

namespace {

// The cap of 4 keeps the loops below within the arrays.
int MemberCount() {
  return GamePartyInfo ? std::min(GamePartyInfo->MemberCount(), TLcfSortWindow::kMaxMembers) : 0;
}

void Sound(int slot) {
  if (GameSystem) GameSystem->PlaySystemSound(slot);
}

std::string MemberName(int position) {
  std::string name;
  if (const TLcfgPlayerItem* hero = GamePartyInfo ? GamePartyInfo->Member(position) : nullptr)
    hero->GetName(name);
  return name;
}

}  // namespace

void TLcfSortWindow::Start() {
  Result = kRunning;
  NewOrderWindow.Setup(164, 48, 88, 80, false);
  Setup(68, 48, 88, 80, false);
  ResetPicks();
}

void TLcfSortWindow::ResetPicks() {
  PickCount = 0;
  Remaining.fill(0);
  NewOrder.fill(0);
  PickedFrom.fill(0);
  const int count = MemberCount();
  for (int i = 0; i < count; ++i)
    Remaining[i] = GamePartyInfo->MemberId(i);
  ItemCount = count;
  SetIndex(0);
  SetFocused(true);
  // The right-hand list was written as the picks were made; with none left it must be empty.
  if (NewOrderWindow.IsVisible()) NewOrderWindow.Refresh();
}

void TLcfSortWindow::Confirm() {
  Sound(kSoundDecision);
  // The count is read before the party is emptied, since it falls with the removals. Going from
  // the last position down leaves the positions still to be read unshifted, and NewOrder holds its
  // own ids to add the members back from.
  const int count = MemberCount();
  if (GamePartyInfo) {
    for (int i = count - 1; i >= 0; --i)
      GamePartyInfo->RemoveMember(GamePartyInfo->MemberId(i));
    for (int k = 0; k < count; ++k)
      GamePartyInfo->AddMember(NewOrder[k]);
  }
  if (GameParty) GameParty->RefreshGraphic();
  Result = kApplied;
}

void TLcfSortWindow::Update() {
  TLcfWindow::Update();
  if (!GameInput) return;
  const bool decision = GameInput->IsPressed(ibDecision), cancel = GameInput->IsPressed(ibCancel);
  if (ConfirmWindow.Focused) {
    ConfirmWindow.Update();
    if (decision && ConfirmWindow.Index == 0) {
      Confirm();
    } else if (decision || cancel) {
      Sound(kSoundCancel);
      ConfirmWindow.Hide();
      ResetPicks();
    }
    // The confirmation takes the whole update, so picking stays shut until it is answered.
    return;
  }
  if (!Focused) return;
  const int count = MemberCount();
  if (decision && Index >= 0 && Index < count) {
    if (Remaining[Index] == 0) {
      Sound(kSoundBuzzer);
    } else {
      Sound(kSoundDecision);
      NewOrder[PickCount] = Remaining[Index];
      PickedFrom[PickCount] = Index;
      Remaining[Index] = 0;
      ++PickCount;
      // The press that makes the last pick can't also answer the confirmation, whose check has
      // already been passed in this call.
      if (PickCount >= count) {
        SetActive(false);
        ConfirmWindow.Setup(120, 144, 80, 48, false);
        ConfirmWindow.DrawText(8, 8, strings::kConfirm, 0, true);
        ConfirmWindow.DrawText(8, 24, strings::kRedo, 0, true);
        ConfirmWindow.SetFocused(true);
      }
    }
  } else if (cancel) {
    if (PickCount == 0) {
      Result = kLeft;
    } else {
      Sound(kSoundCancel);
      // Undoes the latest pick: after picking positions 2 and 0, PickCount drops from 2 to 1 and
      // NewOrder[1] returns to Remaining[0].
      --PickCount;
      Remaining[PickedFrom[PickCount]] = NewOrder[PickCount];
      NewOrder[PickCount] = 0;
      NewOrderWindow.Refresh();
    }
  }
  WriteLists();
}

// Old positions still give the right names here because the party's order does not change before
// Confirm.
void TLcfSortWindow::WriteLists() {
  const int count = MemberCount();
  for (int i = 0; i < count; ++i)
    if (Remaining[i] != 0) DrawText(8, 16 * i + 8, MemberName(i), 0, true);
  for (int k = 0; k < PickCount && k < count; ++k)
    NewOrderWindow.DrawText(8, 16 * k + 8, MemberName(PickedFrom[k]), 0, true);
}

void TLcfSortWindow::Draw(TOrvaneBoard& board) {
  TLcfWindow::Draw(board);
  NewOrderWindow.Draw(board);
  ConfirmWindow.Draw(board);
}

void TLcfSortWindow::Hide() {
  NewOrderWindow.Hide();
  ConfirmWindow.Hide();
  TLcfWindow::Hide();
}

}  // namespace velkor
