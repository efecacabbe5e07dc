/*
 * Shows switches or variables ten to a group and ten groups to a page, and lets them be changed in
 * place. DebugMemory holds the mode, a group number for each mode and the last list row; the group
 * and entry windows draw from it, so a change there has to be followed by their Refresh. Update
 * passes the focus from groups to entries and, for a variable, on to the value editor, whose
 * result is stored on decision. Enter places the windows on the first Update after a reset; Leave
 * saves the row, resets and switches the scene back.
 */
#include "menus/LS_Debug.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "graphics/GR_System.h"
#include "interpreter/GameScriptWorld.h"
#include "shell/MultiInput.h"
#include "shell/OrvaneDraw.h"
#include "world/LGD_System.h"

namespace velkor {

TDebugMemory DebugMemory;

namespace {

// The value of GameSystem->Scene while this screen is up; RunLoop ends as soon as it changes.
constexpr uint8_t kDebugScene = 8;
constexpr char kNarrow = '\x01';
constexpr int kSignColumn = 0, kDigits = 7;

template <class... Args>
std::string Format(const char* format, Args... args) {
  // snprintf cuts off what does not fit in 63 characters, so this is for short number fields, not
  // for names.
  char text[64];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::string EntryName(int mode, int id) {
  if (!DataBase) return std::string();
  if (mode == 0) {
    const TLcfSwitchItem* s = DataBase->Switch.FindItem(id);
    return s ? s->Name : std::string();
  }
  const TLcfVariableItem* v = DataBase->Variable.FindItem(id);
  return v ? v->Name : std::string();
}

void Sound(int slot) {
  if (GameSystem) GameSystem->PlaySystemSound(slot);
}

// The last page's first group for a list of n entries (page 0 for an empty list).
int32_t LastPageGroup(int n) {
  // 250 entries give 249 / 100 = 2, so group 20; 100 still give 0 and 101 give 10.
  return std::max(0, (n - 1) / 100) * 10;
}

}  // namespace

// Without a database the count is 0, so each row reads as past the list.
int DebugEntryCount(int mode) {
  if (!DataBase) return 0;
  return mode == 0 ? DataBase->Switch.Count() : DataBase->Variable.Count();
}

// The reference is picked by the mode at the time of the call. After a change of DebugMode it
// still points at the other list's group, so call again.
int32_t& DebugCurrentGroup() {
  return DebugMemory.DebugMode == 0 ? DebugMemory.SwitchGroup : DebugMemory.VariableGroup;
}

// --- groups -------------------------------------------------------------------------------------

void TLcfDebugLeftWindow::Place() {
  Setup(0, 32, 96, 176, false);
  SetFocused(true);
  // The group number holds page and row together: 23 is page 2, row 3.
  SetIndex(DebugCurrentGroup() % 10);
  Refresh();
}

std::string TLcfDebugLeftWindow::Label(int mode, int first) {
  std::string label(mode == 0 ? "S" : "V");
  label += kNarrow;
  label += '[';
  label += kNarrow;
  label += Format("%.4d-%.4d", first + 1, first + 10);
  label += kNarrow;
  label += ']';
  return label;
}

void TLcfDebugLeftWindow::Refresh() {
  TLcfWindow::Refresh();
  // Group 23 gives base 200, so the rows run from 0201-0210 to 0291-0300. The ten labels are drawn
  // even where the list ends earlier.
  const int base = 100 * (DebugCurrentGroup() / 10);
  for (int i = 0; i < 10; ++i)
    DrawText(8, 16 * i + 8, Label(DebugMemory.DebugMode, base + 10 * i), 0, true);
}

// --- entries ------------------------------------------------------------------------------------

void TLcfDebugRightWindow::Place() {
  Setup(96, 32, 224, 176, false);
  SetIndex(DebugMemory.DebugListIndex);
  Refresh();
}

// Group 23, row 4 is id 235. The sum is made in 64 bits so that a huge group cannot overflow
// before the range test. An entry without a name still gives "0235:", so an empty result means
// past the list, which Refresh relies on.
std::string TLcfDebugRightWindow::Entry(int i) {
  const int mode = DebugMemory.DebugMode;
  const int64_t id = int64_t{10} * DebugCurrentGroup() + i + 1;
  if (id > DebugEntryCount(mode)) return std::string();
  const std::string name = EntryName(mode, static_cast<int>(id));
  char head[16];
  std::snprintf(head, sizeof head, "%.4d:", static_cast<int>(id));
  std::string entry(head);
  entry += name;
  return entry;
}

std::string TLcfDebugRightWindow::Mark(int i) {
  const int mode = DebugMemory.DebugMode;
  const int64_t id = int64_t{10} * DebugCurrentGroup() + i + 1;
  if (id > DebugEntryCount(mode) || !GameSystem) return std::string();
  if (mode == 0) {
    if (GameSystem->GetSwitch(static_cast<int>(id))) return "[ ON ]";
    std::string mark(1, '[');
    mark += kNarrow;
    mark += "OFF";
    mark += kNarrow;
    mark += ']';
    return mark;
  }
  return Format("%8d", GameSystem->GetVariable(static_cast<int>(id)));
}

void TLcfDebugRightWindow::Refresh() {
  TLcfWindow::Refresh();
  for (int i = 0; i < 10; ++i) {
    const std::string entry = Entry(i);
    if (entry.empty()) continue;
    DrawText(8, 16 * i + 8, entry, 0, true);
    // Six characters of a switch mark from 180 and eight of a value from 168 both end at 216, at
    // six pixels a character.
    DrawText(DebugMemory.DebugMode == 0 ? 180 : 168, 16 * i + 8, Mark(i), 0, true);
  }
}

// --- value editor -------------------------------------------------------------------------------

void TLcfDebugValueWindow::Place() {
  ColumnCount = 8;
  Setup(120, 104, 110, 32, false);
  ItemCount = 8;
  CursorWidth = 6;
  ColumnWidth = 12;
  // Cell 0 is the sign and 1 to 7 the digits, so editing starts on the units.
  Index = 7;
  SetFocused(true);
  Refresh();
}

void TLcfDebugValueWindow::Edit(int32_t value) {
  // Seven digit columns: a larger saved value (and -2^31, which has no magnitude) is clamped
  // here, and the variable changes only when the edit is confirmed.
  Value = std::clamp(value, -kLimit, kLimit);
  // Text() is not empty, so clearing this forces a Refresh on the first Draw.
  drawnText_.clear();
  Place();
}

// Character i belongs to cell i: -42 gives "-0000042". This needs Value within kLimit, or the text
// would outgrow the eight cells.
std::string TLcfDebugValueWindow::Text() const {
  std::string text(1, Value < 0 ? '-' : '+');
  text += Format("%.7d", std::abs(Value));
  return text;
}

void TLcfDebugValueWindow::Update() {
  TLcfWindow::Update();
  if (!IsVisible() || !Focused || !GameInput) return;
  const bool down = GameInput->IsRepeated(ibDown), up = GameInput->IsRepeated(ibUp);
  if (Index == kSignColumn) {
    if (up || down) {
      PlaySystemSound(kSoundCursor);
      // Either key flips the sign. Zero stays "+", as there is no negative zero to hold.
      Value = -Value;
    }
    return;
  }
  if (Index < 1 || Index > kDigits) return;
  std::string text = Text();
  // Turns one digit without carrying into the next: units up on 19 gives 10. The text is parsed
  // back with its sign, so a negative number whose last nonzero digit turns to 0 becomes +0.
  auto turn = [&](int by) {
    PlaySystemSound(kSoundCursor);
    const int d = text[static_cast<size_t>(Index)] - '0';
    text[static_cast<size_t>(Index)] = static_cast<char>('0' + (d + by) % 10);
    Value = static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
  };
  // Adding 9 modulo 10 is one step down and keeps the digit from going negative.
  if (down) turn(9);
  if (up) turn(1);
}

void TLcfDebugValueWindow::Draw(TOrvaneBoard& board) {
  if (!IsVisible()) return;
  const std::string text = Text();
  // Glyphs are drawn over what the content holds: a changed digit would show over the old one.
  if (text != drawnText_) {
    Refresh();
    drawnText_ = text;
  }
  DrawCell(Index, true);
  for (int i = 0; i < 8; ++i)
    DrawText(8 + 12 * i, 8, std::string(1, text[static_cast<size_t>(i)]), 0, true);
  TLcfWindow::Draw(board);
}

// --- scene --------------------------------------------------------------------------------------

void TLcfDebugScene::Reset() {
  TLcfScene::Reset();
  // Makes the next Update run Enter again, which places the windows from DebugMemory.
  Initialised = false;
  Sounds.Stop();
  GroupWindow.Hide();
  ListWindow.Hide();
  // The editor too: left open across a reset it would come back with nothing to close it.
  ValueWindow.Hide();
}

void TLcfDebugScene::Open(uint8_t returnScene) {
  ReturnScene = returnScene;
  if (GameSystem) GameSystem->Scene = kDebugScene;
}

void TLcfDebugScene::RunLoop(uint8_t returnScene) {
  Open(returnScene);
  while (GameSystem && GameSystem->Scene == kDebugScene) {
    if (GameInput) GameInput->UpdateFrame();
    Update();
    // Update may have left the scene and hidden the windows, so no further frame is drawn here.
    if (GameSystem->Scene != kDebugScene) break;
    DrawOneFrame();
  }
}

void TLcfDebugScene::Enter() {
  Sounds.Start();
  Initialised = true;
  GroupWindow.Place();
  ListWindow.Place();
}

void TLcfDebugScene::Leave() {
  // The row has to be saved before Reset hides the list; ListWindow.Place reads it on the next
  // visit.
  DebugMemory.DebugListIndex = ListWindow.Index;
  Reset();
  // The field may play in another slot; the map's F9 only switches the scene, so the next
  // opener is the field unless a battle's loop says otherwise.
  if (GameSystem)
    GameSystem->Scene = ReturnScene == 0 ? TGameScriptWorld::FieldSlot() : ReturnScene;
  ReturnScene = 0;
  // Comes after the scene is switched back, so that the pages are refreshed with the edited
  // switches and variables.
  if (ScriptWorld) ScriptWorld->RefreshPages();
}

// Turning past either end moves to the other list and keeps the row. With 250 switches, right from
// group 23 finds page 2 to be the last and goes to variable group 3; left from there gives 20 + 3
// = 23 again.
void TLcfDebugScene::Page(bool right) {
  Sound(kSoundCursor);
  TDebugMemory& m = DebugMemory;
  const int row = GroupWindow.Index;
  const bool switches = m.DebugMode == 0;
  int32_t& group = switches ? m.SwitchGroup : m.VariableGroup;
  const int count = DebugEntryCount(m.DebugMode);
  const int otherCount = DebugEntryCount(switches ? 1 : 0);
  if (right) {
    if (group / 10 < (count - 1) / 100) {
      group += 10;
    } else {
      m.DebugMode = switches ? 1 : 0;
      // Called afresh because the mode has just changed; group still refers to the list being
      // left, which keeps its page.
      DebugCurrentGroup() = row;
    }
  } else {
    if (group / 10 <= 0) {
      m.DebugMode = switches ? 1 : 0;
      DebugCurrentGroup() = LastPageGroup(otherCount) + row;
    } else {
      group -= 10;
    }
  }
  GroupWindow.Refresh();
  ListWindow.Refresh();
  GroupWindow.SetFocused(true);
}

void TLcfDebugScene::Update() {
  if (!Initialised) Enter();
  GroupWindow.Update();
  ListWindow.Update();
  ValueWindow.Update();
  if (!GameInput || !GameSystem) return;
  const bool decision = GameInput->IsPressed(ibDecision), cancel = GameInput->IsPressed(ibCancel);
  TDebugMemory& m = DebugMemory;
  // One branch runs per call, so a single press cannot act on two windows in turn.
  if (GroupWindow.Focused) {
    int32_t& group = DebugCurrentGroup();
    if (GroupWindow.Index != group % 10) {
      // Keeps the page and takes the row from the cursor: 23 with the cursor on 5 becomes 25. The
      // entries are redrawn because they belong to the new group.
      group = group / 10 * 10 + GroupWindow.Index;
      ListWindow.Refresh();
    }
    if (GameInput->IsRepeated(ibRight)) {
      Page(true);
    } else if (GameInput->IsRepeated(ibLeft)) {
      Page(false);
    } else if (decision) {
      Sound(kSoundDecision);
      GroupWindow.SetFocused(false);
      ListWindow.SetFocused(true);
    } else if (cancel) {
      Sound(kSoundCancel);
      Leave();
    }
  } else if (ListWindow.Focused) {
    const int id = 10 * DebugCurrentGroup() + ListWindow.Index + 1;
    // Decision on a blank row past the end of the list does nothing.
    if (decision && id <= DebugEntryCount(m.DebugMode)) {
      Sound(kSoundDecision);
      if (m.DebugMode == 0) {
        GameSystem->SetSwitch(id, GameSystem->GetSwitch(id) ? 0 : 1);
        ListWindow.Refresh();
        ListWindow.SetFocused(true);
      } else {
        ListWindow.SetFocused(false);
        // The editor works on its own copy, so cancelling leaves the variable as it was.
        ValueWindow.Edit(GameSystem->GetVariable(id));
      }
    } else if (cancel) {
      Sound(kSoundCancel);
      GroupWindow.SetFocused(true);
      ListWindow.SetActive(false);
    }
  } else if (ValueWindow.Focused && ValueWindow.IsVisible()) {
    if (decision) {
      Sound(kSoundDecision);
      ValueWindow.Hide();
      // The editor opens in variable mode only, hence VariableGroup directly. A value that was
      // clamped on opening is stored clamped: confirming 12345678 unchanged writes 9999999.
      GameSystem->SetVariable(10 * m.VariableGroup + ListWindow.Index + 1, ValueWindow.Value);
      ListWindow.Refresh();
      ListWindow.SetFocused(true);
    } else if (cancel) {
      Sound(kSoundCancel);
      ValueWindow.Hide();
      ListWindow.SetFocused(true);
    }
  }
}

void TLcfDebugScene::Draw() {
  // Until Enter has run there are no placed windows to draw.
  if (!Initialised || !GameDraw) return;
  TOrvaneBoard& board = GameDraw->Board();
  if (GameSystem && GameSystem->Graphic) {
    const TPaletteEntry c = GameSystem->Graphic->BackgroundColor();
    board.FillRect(board.BoundsRect(), c.Red, c.Green, c.Blue);
  }
  GroupWindow.Draw(board);
  ListWindow.Draw(board);
  // Drawn last, because the editor lies over the entry list.
  ValueWindow.Draw(board);
}

}  // namespace velkor
