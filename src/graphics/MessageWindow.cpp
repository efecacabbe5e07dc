/*
 * Types a message into its window tick by tick, then takes the answer: a key press, a choice or a
 * number. Begin or BeginBattleLine has to come first, because they reset the choice and number
 * settings and empty the lines; the caller then adds lines and choices, which are expanded as they
 * are stored. Each Update does one thing in a fixed order: count down Wait, wait for a key, type,
 * and once CurrentLine has passed the last line, handle the answer. The answer goes to
 * ResultTarget or to a game variable before the window closes.
 */
#include "graphics/MessageWindow.h"

#include <algorithm>
#include <cstdio>

#include "graphics/GR_System.h"
#include "graphics/OrvaneBoard.h"
#include "shell/Errors.h"
#include "shell/MultiInput.h"
#include "shell/Settings.h"
#include "shell/Text.h"
#include "world/LGD_System.h"
#include "world/PartyView.h"

namespace velkor {

TLcfMessageWindow* GameMessage = nullptr;
TLcfMessagePool* MessagePool = nullptr;

namespace {

// Changes ASCII letters only, whatever the locale, so bytes of double-byte characters stay as they
// are.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool OnMap() {
  return GameSystem && GameSystem->Scene == 0;
}

bool InBattle() {
  return GameSystem && GameSystem->Scene == 2;
}

bool FaceShown() {
  return GameSystem && GameSystem->FaceVisible();
}

bool KeyPressed() {
  return GameInput->IsPressed(ibDecision) || GameInput->IsPressed(ibCancel);
}

bool InstantWanted() {
  return TestPlayMode && GameInput->IsHeld(ibShift);
}

void PlaySound(int slot) {
  if (GameSystem) GameSystem->PlaySystemSound(slot);
}

}  // namespace

void TResultTarget::Store(int value) const {
  if (!byte_) throw EAssertionFailed("GameWindows");
  *byte_ = static_cast<uint8_t>(value);
}

// One pass: an optional sign and the digits while the value still fits 32 bits, which is the
// last prefix that reads as a number; what follows up to "]" is skipped.
int32_t ReadCodeArgument(std::string_view line, size_t& pos) {
  // pos is left alone here, so the text after a code without an argument is kept.
  if (pos >= line.size() || line[pos] != '[') return -1;
  size_t i = pos + 1;
  const size_t close = line.find(']', i);
  const size_t end = close == std::string_view::npos ? line.size() : close;
  // Without a closing bracket the rest of the line is swallowed.
  pos = close == std::string_view::npos ? line.size() : close + 1;
  bool negative = false;
  if (i < end && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
  int64_t value = 0;
  bool any = false;
  // The negative side reaches one further, so -2147483648 can be read.
  const int64_t limit = negative ? int64_t{INT32_MAX} + 1 : INT32_MAX;
  for (; i < end && line[i] >= '0' && line[i] <= '9'; ++i) {
    const int64_t next = value * 10 + (line[i] - '0');
    // Stops before the digit that would not fit: "[3000000000]" gives 300000000. The sum is
    // 64-bit, so the test itself cannot overflow.
    if (next > limit) break;
    value = next;
    any = true;
  }
  if (!any) return -1;
  return static_cast<int32_t>(negative ? -value : value);
}

TLcfMessageWindow::TLcfMessageWindow() {
  if (GameSystem) Position = GameSystem->MessagePosition;
}

// Reads Width, so it has to run after Setup. Dropping ResultTarget keeps a new message from
// writing into the byte of an earlier choice.
void TLcfMessageWindow::Defaults() {
  TextColor = 0;
  Speed = 1;
  Wait = 0;
  WaitForKey = AutoClose = false;
  CancelChoice = 0;
  ResultTarget = TResultTarget();
  NumberValue = 0;
  NumberDigits = 0;
  NumberVariable = 0;
  InnCheck = false;
  InnPrice = 0;
  Lines.clear();
  CurrentLine = LinePos = PenX = 0;
  ColumnCount = 1;
  ColumnWidth = Width;
  ItemCount = 0;
  LeftMargin = 14;
  CursorWidth = Width - 28;
}

void TLcfMessageWindow::Begin() {
  ColumnCount = 1;  // a number input before may have left its digits as columns
  if (OnMap()) {
    // A saved position outside top, middle and bottom is taken as bottom.
    Position = GameSystem->MessagePosition;
    if (Position < 0 || Position > 2) Position = 2;
    // A middle window goes to the bottom when the hero is above 120, else to the top. A top or
    // bottom window moves to the bottom for a hero at 112 or higher up, to the top at 152 or lower
    // down, and stays put in between.
    if (GameSystem->MessageAvoidHero) {
      if (const std::optional<int> y = Party().HeroScreenY()) {
        if (Position == 1) {
          Position = *y < 120 ? 2 : 0;
        } else {
          if (*y <= 112) Position = 2;
          if (*y >= 152) Position = 0;
        }
      }
    }
    // Shown remains set until Hide, so just the first of several messages in a row passes true
    // here.
    Setup(0, 80 * Position, 320, 80, !Shown);
    Shown = true;
    if (NoBackLayer) {
      WindowSheet.FillRect(WindowSheet.BoundsRect(), 0);
      BaseSheet.FillRect(BaseSheet.BoundsRect(), 0);
      WindowSheet.Transparent = true;
    }
  } else {
    Position = 0;
    Setup(0, 0, 320, 80, false);
    NoBackLayer = false;
  }
  Defaults();
}

void TLcfMessageWindow::BeginBattleLine() {
  ColumnCount = 1;
  Position = 0;
  Setup(0, 0, 320, 32, false);
  NoBackLayer = false;
  Defaults();
  // Set after Defaults, which would put it back to 1. Type treats 0 like speed 1: up to two
  // single-byte characters a step and no added wait.
  Speed = 0;
}

void TLcfMessageWindow::AddLine(std::string_view text) {
  if (LineCount() >= kMaxLines) return;
  // Looks at the raw text, so a first line starting with the gold code opens the gold window
  // before typing begins.
  if (Lines.empty() && text.size() >= 2 && text[0] == '\\' && text[1] == '$') ShowGold();
  Lines.push_back(PrepareLine(text));
}

// The first choice fixes TopMargin at the row it will be typed on: after one line of text that is
// 24. Choices beyond the four-line limit are dropped without being counted.
void TLcfMessageWindow::AddChoice(std::string_view text) {
  if (LineCount() >= kMaxLines) return;
  if (ItemCount == 0) TopMargin = LineCount() * 16 + 8;
  AddLine("  " + std::string(text));
  ++ItemCount;
}

namespace {

// One pass of line preparation: double-byte characters and "\\" pairs are copied whole; for
// every other "\" and letter, expand (given the lower-case letter, the text and the position
// after the letter) may append its expansion, move the position on and answer true.
template <typename Expand>
std::string ExpandCodes(std::string_view text, Expand expand) {
  const int codePage = GameCodePage;
  std::string out;
  for (size_t i = 0; i < text.size();) {
    // Steps by whole characters because in code pages such as Shift-JIS a trail byte can have the
    // value of a backslash.
    const size_t n = TextCharLength(text, i, codePage);
    if (n == 1 && text[i] == '\\' && i + 1 < text.size()) {
      const char code = Lower(text[i + 1]);
      size_t pos = i + 2;
      if (code == '\\') {
        // The pair stays doubled so that the second pass and Type still see it as an escaped
        // backslash.
        out += "\\\\";
        i = pos;
        continue;
      }
      if (expand(code, text, pos, out)) {
        i = pos;
        continue;
      }
    }
    out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace

// Variables and half spaces first, hero names second, so a name is never read as codes.
std::string TLcfMessageWindow::PrepareLine(std::string_view text) const {
  // The order also allows nesting: with variable 3 holding 2, \n[\v[3]] becomes \n[2] in the first
  // pass and the name of hero 2 in the second.
  const std::string first =
      ExpandCodes(text, [](char code, std::string_view in, size_t& pos, std::string& out) {
        if (code == 'v') {
          const int32_t id = ReadCodeArgument(in, pos);
          out += std::to_string(GameSystem ? GameSystem->GetVariable(id) : 0);
          return true;
        }
        if (code == '_') {
          out += '\x01';
          return true;
        }
        return false;
      });
  return ExpandCodes(first, [](char code, std::string_view in, size_t& pos, std::string& out) {
    if (code != 'n') return false;
    const int32_t id = ReadCodeArgument(in, pos);
    const TPartyView& party = Party();
    const int member = party.FirstMemberId();
    // Id 0 stands for the first party member; with an empty party it is looked up as 0.
    out += party.HeroName(id == 0 && member != 0 ? member : id);
    return true;
  });
}

// Does nothing off the map or while the gold window is up and not closing. It sits at the right
// edge, at the bottom when the message is at the top, else at the top.
void TLcfMessageWindow::ShowGold() {
  if (!OnMap()) return;
  if (GoldWindow.IsVisible() && GoldWindow.CloseStep == 0) return;
  const int y = Position == 0 ? 208 : 0;
  if (GoldWindow.CloseStep == 1) {
    GoldWindow.Hide();
    GoldWindow.Open(232, y, 88, 32, false);
  } else {
    GoldWindow.Open(232, y, 88, 32, true);
  }
}

bool TLcfMessageWindow::FaceOnLeft() const {
  return FaceShown() && !GameSystem->FaceRight;
}

void TLcfMessageWindow::Update() {
  if (!IsVisible()) return;
  TLcfWindow::Update();
  GoldWindow.Update();
  // Visibility is tested again because the base update may have ended the window.
  if (!IsVisible() || OpenStep != 8) return;
  if (Wait > 0) {
    --Wait;
    return;
  }
  if (WaitForKey) {
    // The press is still seen further down in this tick, so after a key wait at the very end of a
    // plain message one press also closes it.
    if (!KeyPressed()) return;
    WaitForKey = false;
  }
  if (Typing()) {
    Type();
    return;
  }
  HandleAnswer();
}

void TLcfMessageWindow::FinishLine(bool& tickEnds) {
  LinePos = PenX = 0;
  ++CurrentLine;
  if (Typing()) return;
  // The last line is done: the cursor comes up on the choices.
  TickCount = 0;
  if (ItemCount > 0) {
    if (FaceShown()) {
      CursorWidth = Width - 100;
      LeftMargin = GameSystem->FaceRight ? 14 : 86;
    }
    SetFocused(true);
  }
  // Leaves one idle tick between the last character and the first look at the answer keys.
  Wait = 1;
  tickEnds = true;
}

void TLcfMessageWindow::Type() {
  const int codePage = GameCodePage;
  bool instant = InstantWanted();
  bool tickEnds = false;
  while (Typing() && !tickEnds) {
    const std::string& line = Lines[CurrentLine];
    // Read again at each line start, so the instant mode of \> lasts to the end of its line at
    // most.
    if (LinePos == 0) instant = InstantWanted();
    // Control codes before the next character.
    bool codeEndsTick = false, literal = false;
    // A lone backslash at the end of a line has no code letter and is typed as text.
    while (static_cast<size_t>(LinePos) + 1 < line.size() && line[LinePos] == '\\') {
      const char code = Lower(line[LinePos + 1]);
      // Colour and speed codes cost no time. A colour out of range is ignored, while a missing
      // speed argument reads as -1 and is clamped to 1.
      if (code == 'c' || code == 's') {
        size_t pos = LinePos + 2;
        const int32_t n = ReadCodeArgument(line, pos);
        if (code == 'c' && n >= 0 && n < TLcfSystemGraphic::kColorCount) TextColor = n;
        if (code == 's') Speed = std::clamp<int32_t>(n, 1, 20);
        LinePos = static_cast<int>(pos);
        continue;
      }
      if (code == '\\') {
        ++LinePos;  // the second backslash is typed as a character of its own
        literal = true;
        break;
      }
      switch (code) {
        case '!':
          WaitForKey = true;
          break;
        case '$':
          ShowGold();
          break;
        case '.':
          if (!instant) Wait = 15;
          break;
        case '|':
          if (!instant) Wait = 60;
          break;
        case '>':
          instant = true;
          break;
        case '<':
          instant = false;
          break;
        case '^':
          AutoClose = true;
          break;
        default:
          break;  // unknown codes are skipped with their two characters
      }
      // Restarts the blink, so the down arrow is visible as soon as the wait begins.
      if (WaitForKey) TickCount = 0;
      LinePos += 2;
      if (!instant) {
        // The larger value wins, so a pause of 15 or 60 is not cut short by the typing speed.
        Wait = std::max(Wait, Speed - 1);
        codeEndsTick = true;
        break;
      }
    }
    // Empty lines end here too, and unless they are last, typing goes on with the next line in the
    // same tick.
    if (static_cast<size_t>(LinePos) >= line.size()) {
      // Codes closed the line: nothing is left to type on it.
      FinishLine(tickEnds);
      if (codeEndsTick) tickEnds = true;
      continue;
    }
    if (codeEndsTick) return;
    // One typing step: a double-byte character, a "$" pair, or one or (at speed 1) two
    // single-byte characters. The second byte is looked at only after a single-byte
    // character: after a lead byte it is a trail byte, whatever range it falls in.
    const std::string_view rest = std::string_view(line).substr(LinePos);
    size_t length = TextCharLength(rest, 0, codePage);
    if (length == 1 && rest.size() >= 2 && !literal) {
      const unsigned char first = rest[0], second = rest[1];
      const bool cut = IsLeadByte(second, codePage) || second == '\\' ||
                       (second == '$' && first != '$') || (Speed >= 2 && first != '$');
      if (!cut) length = 2;
    }
    const std::string_view step = rest.substr(0, length);
    const bool face = FaceShown();
    // Steps starting past the right edge are not drawn, though the pen still moves. At 6 pixels
    // each that leaves 50 characters a line, or 38 beside a face.
    if ((face && PenX < 227) || (!face && PenX < 299))
      DrawText(PenX + (FaceOnLeft() ? 80 : 8), CurrentLine * 16 + 8, step, TextColor, true);
    LinePos += static_cast<int>(length);
    PenX += 6 * static_cast<int>(length);
    // "$$" advances as a single character, and each narrow space takes 3 pixels instead of 6.
    if (step == "$$") PenX -= 6;
    PenX -= 3 * static_cast<int>(std::count(step.begin(), step.end(), '\x01'));
    if (static_cast<size_t>(LinePos) >= line.size()) FinishLine(tickEnds);
    if (tickEnds || !Typing()) return;
    if (instant) continue;
    // Double-byte characters wait twice as long: at speed 4 a single-byte one waits 2 ticks, a
    // double-byte one 4.
    if (Speed >= 2) Wait = std::max(Wait, static_cast<int>(length) * Speed / 2);
    return;
  }
}

void TLcfMessageWindow::StartNumberInput() {
  // Nine digits at most keep the value within 32 bits, which the stoi in HandleAnswer relies on.
  NumberDigits = std::min(NumberDigits, kMaxDigits);
  ColumnCount = ItemCount = NumberDigits;
  LeftMargin = FaceOnLeft() ? 92 : 20;
  TopMargin = LineCount() * 16 + 8;
  CursorWidth = 6;
  ColumnWidth = 12;
  SetFocused(true);
}

// Pads with zeros and keeps the leading digits if the value is too long: 42 in five digits is
// "00042", 12345 in three is "123". Negative values show as 0.
std::string TLcfMessageWindow::DigitText() const {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", NumberDigits, std::max(0, NumberValue));
  return std::string(text).substr(0, static_cast<size_t>(NumberDigits));
}

void TLcfMessageWindow::HandleAnswer() {
  // Runs once per input, since StartNumberInput sets the focus.
  if (NumberDigits >= 1 && !Focused) {
    StartNumberInput();
    return;
  }
  if (!Focused) {
    if (AutoClose || KeyPressed()) Close();
    return;
  }
  if (NumberDigits == 0) {
    if (GameInput->IsPressed(ibDecision)) {
      // Choosing the first entry without enough gold sounds the buzzer and leaves the window open
      // for another choice.
      if (InnCheck && Index == 0 && Party().Gold() < InnPrice) {
        PlaySound(kSoundBuzzer);
        return;
      }
      PlaySound(kSoundDecision);
      ResultTarget.Store(Index);
      Close();
    } else if (GameInput->IsPressed(ibCancel) && CancelChoice != 0) {
      PlaySound(kSoundCancel);
      // CancelChoice counts from 1 and the stored index from 0, so 2 stores 1.
      ResultTarget.Store(CancelChoice - 1);
      Close();
    }
    return;
  }
  const bool down = GameInput->IsRepeated(ibDown), up = GameInput->IsRepeated(ibUp);
  if ((down || up) && Index >= 0 && Index < NumberDigits) {
    std::string digits = DigitText();
    const int d = digits[Index] - '0';
    // Adding 9 steps down without going negative, so 0 becomes 9. Digits wrap on their own with no
    // carry: raising the last digit of 199 gives 190.
    digits[Index] = static_cast<char>('0' + (down ? (d + 9) % 10 : (d + 1) % 10));
    NumberValue = std::stoi(digits);
    PlaySound(kSoundCursor);
  }
  if (GameInput->IsPressed(ibDecision)) {
    PlaySound(kSoundDecision);
    if (GameSystem) GameSystem->SetVariable(NumberVariable, NumberValue);
    Close();
  }
}

void TLcfMessageWindow::Draw(TOrvaneBoard& board) {
  if (Focused && NumberDigits > 0 && IsVisible()) {
    // The digits go into the content layer first, so the cursor cell shows the new digit.
    ContentSheet.FillRect(ContentRect(Index), 0);
    const std::string digits = DigitText();
    for (int i = 0; i < NumberDigits; ++i)
      DrawText(12 * i + LeftMargin, CurrentLine * 16 + 8, digits.substr(i, 1), 0, true);
    DrawCell(Index, true);
  }
  TLcfWindow::Draw(board);
  if (IsVisible() && OpenStep == 8 && CloseStep == 0 && FaceShown())
    board.Draw(X + (GameSystem->FaceRight ? 256 : 16), Y + 16, GameSystem->FaceSheet,
               GameSystem->FaceSheet.BoundsRect());
  // The arrow blinks 20 ticks on and 20 off, during a key wait or after the last line, but not for
  // a message that closes by itself.
  if (IsVisible() && CloseStep == 0 && !Focused && NumberDigits == 0 && TickCount / 20 % 2 == 0) {
    const bool typing = Typing() && !WaitForKey;
    if (!typing && !AutoClose)
      WindowGraphic().DrawDownArrow(board, X + Width / 2 - 8, Y + Height - 8);
  }
  GoldWindow.Draw(board);
}

void TLcfMessageWindow::Hide() {
  Lines.clear();
  GoldWindow.Hide();
  Shown = false;
  TLcfWindow::Hide();
}

void TLcfMessageWindow::Close() {
  GoldWindow.Close();
  TLcfWindow::Close();
  // In battle the window is hidden at once, which also empties its lines.
  if (InBattle()) Hide();
}

std::string TLcfMessagePool::TakeFirst() {
  // An empty result may also be a queued empty line; Count tells the two apart beforehand.
  if (lines_.empty()) return std::string();
  std::string line = std::move(lines_.front());
  lines_.pop_front();
  return line;
}

}  // namespace velkor
