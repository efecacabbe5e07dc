/*
 * Lets the player type a hero's name by picking cells from a letter grid. TakeOffer stores the
 * request, and the first Update runs Enter, which loads the face and fills the windows. From then
 * on Update moves the grid cursor, appends the chosen cell to the name view, switches pages or
 * finishes. Names are handled as bytes in the game's code page, where a character or a glyph code
 * may take two, so NameUnits finds the boundaries for drawing and deleting. Leave stores nothing
 * itself: the name is written to the hero just before it.
 */
#include "menus/LS_Name.h"

#include <cctype>

#include "battle/LGD_Player.h"
#include "data/GameData.h"
#include "graphics/GR_System.h"
#include "graphics/SheetAssets.h"
#include "interpreter/GameScriptWorld.h"
#include "shell/MultiInput.h"
#include "shell/OrvaneDraw.h"
#include "shell/Settings.h"
#include "shell/Text.h"
#include "world/LGD_System.h"

namespace velkor {

namespace {

// Page 0: capitals, small letters and digits; page 1: punctuation and the glyph codes.
// The two-cell buttons leave the cell to their right empty ("").
const char* const kLetters[9][10] = {
    {"A", "B", "C", "D", "E", "a", "b", "c", "d", "e"},
    {"F", "G", "H", "I", "J", "f", "g", "h", "i", "j"},
    {"K", "L", "M", "N", "O", "k", "l", "m", "n", "o"},
    {"P", "Q", "R", "S", "T", "p", "q", "r", "s", "t"},
    {"U", "V", "W", "X", "Y", "u", "v", "w", "x", "y"},
    {"Z", " ", " ", " ", " ", "z", " ", " ", " ", " "},
    {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"},
    {" ", " ", " ", " ", " ", " ", " ", " ", " ", " "},
    {" ", " ", " ", " ", " ", " ", "<Symbol>", "", "<Done>", ""},
};
// The buttons sit in the same cells as on the letter page, so the cursor can stay where it is when
// the page changes. A dollar sign and a letter form one glyph code of two bytes.
const char* const kSymbols[9][10] = {
    {"!", "?", ",", ".", "/", "$F", "$G", "$H", "$I", "$J"},
    {":", ";", "(", ")", "@", "$K", "$L", "$M", "$N", " "},
    {"[", "]", "{", "}", "*", "$O", "$P", "$Q", "$R", "$S"},
    {"+", "-", "^", "%", "#", "$T", "$U", "$V", "$W", "$X"},
    {"`", "~", "\"", "'", "=", "$Y", "$Z", " ", " ", " "},
    {"&", "|", "_", "\\", " ", "$C", "$o", "$a", "$b", "$c"},
    {"$s", "$t", "$u", "$v", " ", "$D", "$E", "$p", "$q", "$r"},
    {"$w", "$x", "$y", "$z", " ", " ", " ", " ", " ", " "},
    {" ", " ", " ", " ", " ", " ", "<Letter>", "", "<Done>", ""},
};

// Leaves a wider gap between the two blocks of five: columns 3 and 4 are at 80 and 104, but column
// 5 is at 134.
int CellX(int column) {
  return column < 5 ? 24 * column + 8 : 24 * column + 14;
}

// True for the right half of a button; a cell holding a space is not empty and can be chosen.
bool Empty(int page, int column, int row) {
  return *TLcfNameInputWindow::Cell(page, column, row) == '\0';
}

}  // namespace

// Gives the byte offset at which each character starts. "A$Bc" yields 0, 1 and 3, because the
// dollar sign joins the letter after it. A lead byte or dollar sign at the very end has no partner
// and counts as one byte.
std::vector<size_t> NameUnits(std::string_view name, int codePage) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < name.size();) {
    starts.push_back(i);
    const auto b = static_cast<unsigned char>(name[i]);
    size_t n = 1;
    if (i + 1 < name.size() &&
        (IsLeadByte(b, codePage) ||
         (b == '$' && std::isalpha(static_cast<unsigned char>(name[i + 1])))))
      n = 2;
    i += n;
  }
  return starts;
}

// "ABC" becomes "A", "AB$C" becomes "AB" and "$AB" becomes "$A". A name of one byte or none comes
// back unchanged.
std::string NameAfterCancel(const std::string& name, int codePage) {
  if (name.size() <= 1) return name;
  const std::vector<size_t> units = NameUnits(name, codePage);
  // Two bytes go when the last character is two bytes or the last two are one byte each;
  // otherwise only the last (single-byte) character, so no half character is left behind.
  const size_t last = units.back();
  if (name.size() - last == 2 || (units.size() >= 2 && last - units[units.size() - 2] == 1))
    return name.substr(0, name.size() - 2);
  return name.substr(0, last);
}

// --- name view ----------------------------------------------------------------------------------

void TLcfNameViewWindow::Place() {
  Setup(96, 40, 192, 32, false);
  SetActive(true);
  LeftMargin = 48;
  TopMargin = 8;
  CursorWidth = 12;
  CursorHeight = 16;
  ItemCount = 1;
  Name.clear();
}

// Six cells of 16 pixels, two bytes to a cell. For "A$Bc" the first cell takes every character
// starting before byte 2 and draws "A$B" at x 48; the second goes on from byte 3 and draws "c" at
// 64.
void TLcfNameViewWindow::Refresh() {
  TLcfWindow::Refresh();
  const std::vector<size_t> units = NameUnits(Name, GameCodePage);
  // Cell i shows bytes 2i and 2i + 1; a character split by that boundary is drawn whole in the
  // cell where it starts, and the next cell goes on after it.
  size_t u = 0, pos = 0;
  for (int i = 0; i < 6 && u < units.size(); ++i) {
    const size_t cellEnd = 2 * static_cast<size_t>(i) + 2;
    const size_t start = pos;
    while (u < units.size() && units[u] < cellEnd)
      ++u;
    pos = u < units.size() ? units[u] : Name.size();
    if (pos > start) DrawText(48 + 16 * i, 8, Name.substr(start, pos - start), 0, true);
  }
}

void TLcfNameViewWindow::SetName(const std::string& text) {
  Name = text;
  // The cursor is moved through the margin, one cell for each two bytes: five bytes give 2 * 16 +
  // 48 = 80.
  LeftMargin = static_cast<int>(Name.size() / 2) * 16 + 48;
  Refresh();
}

// --- letter grid --------------------------------------------------------------------------------

const char* TLcfNameInputWindow::Cell(int page, int column, int row) {
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return "";
  return page == 1 ? kSymbols[row][column] : kLetters[row][column];
}

// The window has a single item, so the base class moves no cursor of its own; MoveCursor shifts
// the margins instead.
void TLcfNameInputWindow::Place() {
  Setup(32, 72, 256, 160, false);
  SetFocused(true);
  LeftMargin = 8;
  TopMargin = 8;
  CursorWidth = 12;
  CursorHeight = 16;
  ItemCount = 1;
  Column = Row = 0;
  Page = 0;
}

void TLcfNameInputWindow::SetPage(int page) {
  Page = page == 1 ? 1 : 0;
  Refresh();
}

void TLcfNameInputWindow::Refresh() {
  TLcfWindow::Refresh();
  for (int i = 0; i < kRows; ++i)
    for (int j = 0; j < kColumns; ++j) {
      const char* text = Cell(Page, j, i);
      if (*text) DrawText(CellX(j), 16 * i + 8, text, 0, true);
    }
}

void TLcfNameInputWindow::MoveCursor(int column, int row) {
  Column = column;
  Row = row;
  // Called while the margins still describe the cell being left; they change just below.
  DrawCell(Index, false);
  LeftMargin = CellX(column);
  TopMargin = 16 * row + 8;
  // No letter or symbol cell starts with "<", so that character marks the two-cell buttons, which
  // get the wide cursor.
  CursorWidth = Cell(Page, column, row)[0] == '<' ? 36 : 12;
  BlinkCount = 0;
}

void TLcfNameInputWindow::Update() {
  TLcfWindow::Update();
  if (!GameInput || !Focused) return;
  const bool right = GameInput->IsRepeated(ibRight), left = GameInput->IsRepeated(ibLeft);
  int c = Column, r = Row;
  // Each direction wraps round: down from the last row gives row 0, and left from column 0 gives
  // column 9.
  if (GameInput->IsRepeated(ibDown)) r = (r + 1) % kRows;
  if (GameInput->IsRepeated(ibUp)) r = (r + kRows - 1) % kRows;
  if (right) c = (c + 1) % kColumns;
  if (left) c = (c + kColumns - 1) % kColumns;
  // The empty half of a button is skipped rightwards; from every other direction the cursor
  // lands on the button itself.
  if (Empty(Page, c, r)) {
    if (right) c = (c + 1) % kColumns;
    if (left) c = (c + kColumns - 1) % kColumns;
    if (Empty(Page, c, r)) c = (c + kColumns - 1) % kColumns;
  }
  if (c != Column || r != Row) {
    PlaySystemSound(kSoundCursor);
    MoveCursor(c, r);
  }
}

// --- scene --------------------------------------------------------------------------------------

void TLcfNameScene::Reset() {
  TLcfScene::Reset();
  Initialised = false;
  Sounds.Stop();
  FaceWindow.Hide();
  NameView.Hide();
  LetterGrid.Hide();
  FaceSheet.Clear();
  HeroId = 0;
  Page = 0;
  StartWithName = false;
}

void TLcfNameScene::TakeOffer(int32_t heroId, int32_t letters, bool showName) {
  HeroId = heroId;
  Page = letters;
  StartWithName = showName;
}

std::string TLcfNameScene::CurrentName() const {
  std::string name;
  if (GamePlayer) GamePlayer->Hero(HeroId).GetName(name);
  return name;
}

// Unlike the menu's Enter this does not call Reset, which would wipe the hero and options stored
// by TakeOffer.
void TLcfNameScene::Enter() {
  Sounds.Start();
  if (GamePlayer) {
    const TLcfgPlayerItem& hero = GamePlayer->Hero(HeroId);
    const std::string& face = hero.EffectiveFaceName();
    FaceSheet.Clear();
    if (!face.empty()) LoadFace(FaceSheet, face, hero.EffectiveFaceIndex(), true);
  }
  ClearScreenAndPresent();
  Initialised = true;
  FaceWindow.Setup(32, 8, 64, 64, false);
  NameView.Place();
  LetterGrid.Place();
  // A letter set other than the two grids starts on the letters.
  Page = Page == 1 ? 1 : 0;
  LetterGrid.SetPage(Page);
  NameView.SetName(StartWithName ? CurrentName() : std::string());
  FadeIn(20);
}

// Reset zeroes HeroId, so the new name has to be stored before this is called.
void TLcfNameScene::Leave() {
  FadeOut(20);
  ClearScreenAndPresent();
  Reset();
  if (GameSystem) GameSystem->Scene = TGameScriptWorld::FieldSlot();
}

void TLcfNameScene::Update() {
  if (!Initialised) Enter();
  FaceWindow.Update();
  NameView.Update();
  // The grid moves before the decision key is read, so a press in the same frame as a move takes
  // the cell just reached.
  LetterGrid.Update();
  if (!GameInput) return;
  auto sound = [](int slot) {
    if (GameSystem) GameSystem->PlaySystemSound(slot);
  };
  if (GameInput->IsPressed(ibDecision)) {
    const int c = LetterGrid.Column, r = LetterGrid.Row;
    if (c == TLcfNameInputWindow::kDoneColumn && r == TLcfNameInputWindow::kButtonRow) {
      sound(kSoundDecision);
      // An empty name is not accepted: the view is filled with the hero's present name instead and
      // the scene goes on.
      if (!NameView.Name.empty()) {
        if (GamePlayer) GamePlayer->Hero(HeroId).SetName(NameView.Name);
        Leave();
        // The scene has been reset, so the cancel check below must not run on it.
        return;
      }
      NameView.SetName(CurrentName());
    } else if (c == TLcfNameInputWindow::kPageColumn && r == TLcfNameInputWindow::kButtonRow) {
      sound(kSoundDecision);
      Page = 1 - Page;
      LetterGrid.SetPage(Page);
    } else if (NameView.Name.size() >= kAcceptBelow) {
      sound(kSoundBuzzer);
    } else {
      sound(kSoundDecision);
      NameView.SetName(NameView.Name + TLcfNameInputWindow::Cell(Page, c, r));
      // A full name sends the cursor to the finishing button, as nothing more can be typed.
      if (NameView.Name.size() == TLcfNameViewWindow::kMaxBytes)
        LetterGrid.MoveCursor(TLcfNameInputWindow::kDoneColumn, TLcfNameInputWindow::kButtonRow);
    }
  }
  if (GameInput->IsPressed(ibCancel)) {
    sound(kSoundCancel);
    // A name of one byte stays as it is, though the cancel sound still plays.
    if (NameView.Name.size() > 1) NameView.SetName(NameAfterCancel(NameView.Name, GameCodePage));
  }
}

// The face is drawn last so that it lies over its window, 8 pixels in from the corner at 32, 8. It
// is skipped when no face was loaded.
void TLcfNameScene::Draw() {
  if (!Initialised || !GameDraw) return;
  TOrvaneBoard& board = GameDraw->Board();
  if (GameSystem && GameSystem->Graphic) {
    const TPaletteEntry c = GameSystem->Graphic->BackgroundColor();
    board.FillRect(board.BoundsRect(), c.Red, c.Green, c.Blue);
  }
  FaceWindow.Draw(board);
  NameView.Draw(board);
  LetterGrid.Draw(board);
  if (FaceSheet.Width() > 0) board.Draw(40, 16, FaceSheet, FaceSheet.BoundsRect());
}

}  // namespace velkor
