/*
 * Lays out two boxes and a list of heroes, then lets the cursor's geometry decide what is chosen.
 * Build sets the normal shape, CoverWholeParty or FixOnRow change it after that, and Hide puts the
 * top margin back. Refresh writes the texts, while Draw reads the faces anew from the party.
 */
#include "menus/MenuStatusWindow2.h"

#include <cstdio>
#include <string>

#include "battle/LGD_Player.h"
#include "data/GameData.h"
#include "graphics/OrvaneBoard.h"
#include "menus/MenuText.h"
#include "world/LGD_PartyInfo.h"

namespace velkor {

namespace {

int Members() {
  return GamePartyInfo ? GamePartyInfo->MemberCount() : 0;
}

}  // namespace

void TLcfMenuStatusWindow2::Build() {
  TopMargin = 8;
  NameBox.Setup(0, 0, 136, 32, false);
  InfoBox.Setup(0, 32, 136, 32, false);
  Setup(136, 0, 184, 240, false);
  LeftMargin = 64;
  CursorWidth = 112;
  CursorHeight = 48;
  LineHeight = kRowHeight;
  PageRows = ItemCount = Members();
}

// One item as tall as the party: three members give 58 * 3 - 10 = 164 pixels, from the top of the
// first row's 48-pixel cursor to the foot of the last.
void TLcfMenuStatusWindow2::CoverWholeParty() {
  CursorHeight = kRowHeight * Members() - 10;
  ItemCount = 1;
}

// Row 2 moves the top margin to 58 * 2 + 8 = 124, so index 0 then lies on that row.
void TLcfMenuStatusWindow2::FixOnRow(int row) {
  TopMargin = kRowHeight * row + 8;
  ItemCount = 1;
}

void TLcfMenuStatusWindow2::Refresh() {
  TLcfWindow::Refresh();
  for (int i = 0; i < Members(); ++i) {
    const TLcfgPlayerItem* hero = GamePartyInfo->Member(i);
    if (!hero) continue;
    const int r = kRowHeight * i;
    std::string s;
    hero->GetName(s);
    DrawText(64, r + 8, s, 0, true);
    DrawText(64, r + 24, MenuWord(128), 1, true);
    DrawText(110, r + 24, MenuWord(129), 1, true);
    DrawText(110, r + 40, MenuWord(130), 1, true);
    DrawText(76, r + 24, MenuNumber("%2d", hero->Level), 0, true);
    s.clear();
    hero->TopConditionName(s);
    DrawText(64, r + 40, s, hero->TopConditionColor(), true);
    DrawHpSp(*this, *hero, 122, 128, 146, r + 24, "%3d");
  }
}

void TLcfMenuStatusWindow2::Draw(TOrvaneBoard& board) {
  NameBox.Draw(board);
  InfoBox.Draw(board);
  TLcfWindow::Draw(board);
  if (!IsVisible() || !GamePartyInfo) return;
  // Faces may be fewer than members, so both bound the loop.
  for (int i = 0; i < Members() && i < static_cast<int>(GamePartyInfo->Faces.size()); ++i) {
    TOrvaneSheet& face = GamePartyInfo->Faces[i];
    if (face.Width() > 0) board.Draw(X + 8, Y + kRowHeight * i + 8, face, face.BoundsRect());
  }
}

void TLcfMenuStatusWindow2::Hide() {
  NameBox.Hide();
  InfoBox.Hide();
  TLcfWindow::Hide();
  TopMargin = 8;
}

}  // namespace velkor
