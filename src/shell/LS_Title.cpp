#include "shell/LS_Title.h"

#include <algorithm>

#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "graphics/GR_System.h"
#include "graphics/SheetAssets.h"
#include "pluginhost/Hooks.h"
#include "save/SaveSlots.h"
#include "shell/MultiInput.h"
#include "shell/OrvaneDraw.h"
#include "shell/Settings.h"
#include "shell/StartupLogo.h"
#include "world/LGD_System.h"

namespace velkor {

namespace {

constexpr int kNewGameWord = 114, kContinueWord = 115, kEndGameWord = 117;

void WaitFrames(int frames) {
  for (int i = 0; i < frames; ++i)
    GameDraw->WaitFrame();
}

// Whether any slot is used; the look stops at the first used one.
bool AnySaveUsed() {
  const TSaveFolder folder = GameSaveFolder();
  TLcfgSaveHeader header;
  for (int slot = 1; slot <= kSaveSlots; ++slot)
    if (ReadSlotHeader(folder, slot, header).State == TSlotState::Used) return true;
  return false;
}

}  // namespace

void TLcfTitleCommandWindow::DrawItem(int x, int y, int index) {
  if (index >= 0 && index < static_cast<int>(Texts.size()))
    DrawText(x, y, Texts[index], Colors[index], false);
}

TLcfTitleScene::TLcfTitleScene() {
  Reset();
}

void TLcfTitleScene::Reset() {
  TLcfScene::Reset();
  Initialised = false;
  FirstEntry = true;
  Picture.Clear();
  Commands.Hide();
}

void TLcfTitleScene::Update() {
  if (!Initialised) {
    if (FirstEntry) hooks::TitleInit();
    Enter();
  }
  Commands.Update();
  if (!Commands.IsReady() || !GameInput->IsPressed(ibDecision)) return;
  switch (Commands.Index) {
    case cmNewGame:
      GameSystem->PlaySystemSound(kSoundDecision);
      GameSystem->FadeOutMusic(800);
      Leave();
      WaitFrames(48);
      GameSystem->StopMusic();
      WaitFrames(16);
      GameSystem->Scene = 0;
      if (OnNewGame) OnNewGame();
      if (SceneTable[0]) SceneTable[0]->FadeIn(3.0);
      break;
    case cmContinue:
      if (!SaveExists) {
        GameSystem->PlaySystemSound(kSoundBuzzer);
        break;
      }
      GameSystem->PlaySystemSound(kSoundDecision);
      Leave();
      if (OnContinue) OnContinue();
      break;
    case cmEndGame:
      GameSystem->PlaySystemSound(kSoundDecision);
      GameSystem->FadeOutMusic(400);
      FadeOut(4.0);
      // The close request: the next frame wait ends the runtime normally.
      GameDraw->Terminate();
      break;
    default:
      break;
  }
}

void TLcfTitleScene::ShowLogo() {
  for (int i = 0; i < 10; ++i)
    DrawOneFrame();
  const std::vector<uint8_t>& logo = StartupLogoXyz();
  Picture.LoadFromMemory(logo.data(), logo.size(), {}, true);
  FadeIn(10);
  GameDraw->ResetFrameClock();
  for (int i = 0; i < 20; ++i)
    DrawOneFrame();
  // The frame loop takes no snapshot while the logo waits: the wait takes its own, so a held
  // decision key is seen in the frame it is held.
  for (int i = 0; i < 60; ++i) {
    GameInput->UpdateFrame();
    if (GameInput->IsHeld(ibDecision)) break;
    DrawOneFrame();
  }
  GameInput->RefreshTwice();
  FadeOut(10);
  NormalPlayMode = false;  // once per process
}

void TLcfTitleScene::Enter() {
  Initialised = true;
  Picture.SetSize(320, 240);
  if (FirstEntry && NormalPlayMode) ShowLogo();
  SaveExists = AnySaveUsed();
  // An empty name is no picture: the sheet stays cleared.
  LoadImageAsset(Picture, DataBase->System.TitleGraphic, "Title", true);
  if (ShowTitle) GameSystem->PlayMusic(GameSystem->GetMusic(kMusicTitle));

  const TLcfVocabulary& words = DataBase->Vocabulary;
  size_t longest = 0;
  for (int chunk : {kNewGameWord, kContinueWord, kEndGameWord})
    longest = std::max(longest, words.Text(chunk).size());
  // Vocabulary entries are short in any real game; the clamp keeps a hostile one from
  // asking for a window wider than any sheet.
  const int w = 6 * static_cast<int>(std::min<size_t>(longest, 1000)) + 16;
  const int x = 160 - w / 2, y = ShowTitle ? 148 : 88;
  const bool opening = ShowTitle && FirstEntry;
  if (opening) FadeIn(3.0);
  Commands.Texts = {words.Text(kNewGameWord), words.Text(kContinueWord), words.Text(kEndGameWord)};
  Commands.Colors = {0, SaveExists ? 0 : 3, 0};
  Commands.Setup(x, y, w, 64, opening);
  Commands.Refresh();
  Commands.SetFocused(true);
  Commands.SetIndex(FirstEntry ? cmNewGame : cmContinue);
  FadeIn(20);
}

void TLcfTitleScene::Leave() {
  FadeOut(20);
  ClearScreenAndPresent();
  Reset();
  FirstEntry = false;
}

void TLcfTitleScene::Draw() {
  if (!Initialised) return;
  TOrvaneBoard& board = GameDraw->Board();
  const TPaletteEntry back = WindowGraphic().BackgroundColor();
  FillSceneBackground(board, back.Red, back.Green, back.Blue);
  if (NormalPlayMode || ShowTitle) board.Draw(0, 0, Picture, Picture.BoundsRect());
  Commands.Draw(board);
}

}  // namespace velkor
