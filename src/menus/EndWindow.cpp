#include "menus/EndWindow.h"

#include <algorithm>
#include <string>

#include "data/GameData.h"

namespace velkor {

namespace {

const std::string& Word(int chunk) {
  static const std::string none;
  return DataBase ? DataBase->Vocabulary.Text(chunk) : none;
}

// Six pixels a byte, whatever the characters: a double-byte character is as wide as two. A
// text of more bytes than the screen can hold gets no wider window.
int WidthFor(size_t bytes) {
  return 6 * static_cast<int>(std::min<size_t>(bytes, 100)) + 16;
}

}  // namespace

void TLcfEndWindow::Build() {
  const std::string& prompt = Word(151);
  const int promptWidth = WidthFor(prompt.size());
  PromptWindow.Setup(160 - promptWidth / 2, 72, promptWidth, 32, false);
  PromptWindow.DrawText(8, 8, prompt, 0, true);
  const std::string &quit = Word(152), &stay = Word(153);
  const int width = WidthFor(std::max(quit.size(), stay.size()));
  Setup(160 - width / 2, 120, width, 48, false);
  DrawText(8, 8, quit, 0, true);
  DrawText(8, 24, stay, 0, true);
  SetFocused(true);
}

void TLcfEndWindow::Update() {
  PromptWindow.Update();
  TLcfWindow::Update();
}

void TLcfEndWindow::Draw(TOrvaneBoard& board) {
  PromptWindow.Draw(board);
  TLcfWindow::Draw(board);
}

void TLcfEndWindow::Hide() {
  PromptWindow.Hide();
  TLcfWindow::Hide();
}

}  // namespace velkor
