/*
 * Shows the party as a column of rows, with texts, level, condition and experience beside a face.
 * Build writes the texts into the window and lays out the cursor cells, so it has to run again for
 * changed values to show; Draw adds the faces on top each time, placed by the hero's current Row.
 */
#include "menus/MenuStatusWindow1.h"

#include <cstdio>
#include <string>

#include "battle/LGD_Player.h"
#include "data/GameData.h"
#include "menus/MenuText.h"
#include "world/LGD_PartyInfo.h"

namespace velkor {

namespace {

const std::string& Word(int chunk) {
  static const std::string none;
  return DataBase ? DataBase->Vocabulary.Text(chunk) : none;
}

}  // namespace

void TLcfMenuStatusWindow1::Build() {
  Hide();
  Setup(88, 0, 232, 240, false);
  const int count = GamePartyInfo ? GamePartyInfo->MemberCount() : 0;
  char text[32];
  for (int i = 0; i < count; ++i) {
    const TLcfgPlayerItem* hero = GamePartyInfo->Member(i);
    // An absent member leaves its row blank, but the row still counts for the cursor.
    if (!hero) continue;
    const int r = kRowHeight * i;
    std::string s;
    hero->GetName(s);
    DrawText(64, r + 8, s, 0, true);
    DrawText(152, r + 8, hero->Title(), 0, true);
    DrawText(64, r + 24, Word(128), 1, true);
    std::snprintf(text, sizeof text, "%2d", static_cast<int>(hero->Level));
    DrawText(76, r + 24, text, 0, true);
    s.clear();
    hero->TopConditionName(s);
    DrawText(106, r + 24, s, hero->TopConditionColor(), true);
    DrawText(158, r + 24, Word(129), 1, true);
    DrawText(158, r + 40, Word(130), 1, true);
    DrawHpSp(*this, *hero, 170, 170, 194, r + 24, "%4d");
    DrawText(64, r + 40, ExpText(*hero), 0, true);
  }
  LeftMargin = 64;
  CursorWidth = 160;
  CursorHeight = 48;
  LineHeight = kRowHeight;
  // One page holds all members, so the list has nothing to scroll.
  PageRows = ItemCount = count;
}

int TLcfMenuStatusWindow1::FaceX(int index) const {
  const TLcfgPlayerItem* hero = GamePartyInfo ? GamePartyInfo->Member(index) : nullptr;
  // A hero whose Row is not 0 stands 8 pixels further right.
  return X + (hero && hero->Row != 0 ? 12 : 4);
}

void TLcfMenuStatusWindow1::Draw(TOrvaneBoard& board) {
  TLcfWindow::Draw(board);
  if (!IsVisible() || !GamePartyInfo) return;
  for (int i = 0; i < GamePartyInfo->MemberCount(); ++i) {
    TOrvaneSheet& face = GamePartyInfo->Faces[i];
    // A sheet with no width has no face to draw and is skipped.
    if (face.Width() > 0) board.Draw(FaceX(i), Y + kRowHeight * i + 8, face, face.BoundsRect());
  }
}

}  // namespace velkor
