#include "menus/LS_Menu.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "battle/LGD_Player.h"
#include "data/CatalogJson.h"
#include "data/GameData.h"
#include "graphics/GR_System.h"
#include "save/LS_SaveFile.h"
#include "shell/MultiInput.h"
#include "shell/OrvaneDraw.h"
#include "shell/Settings.h"
#include "shell/StateDump.h"
#include "world/LGD_Party.h"
#include "world/LGD_PartyInfo.h"
#include "world/LGD_System.h"

namespace velkor {

namespace {

enum TMenuCode { kItem = 1, kSkill, kEquip, kSave, kStatusCode, kRow, kOrderCode, kAtb };

int Members() {
  return GamePartyInfo ? GamePartyInfo->MemberCount() : 0;
}

bool Enabled(int code) {
  switch (code) {
    case kSave:
      return GameSystem && GameSystem->SaveAllowed;
    case kOrderCode:
      return Members() >= 2;
    case kAtb:
      return true;
    default:
      return Members() >= 1;
  }
}

int LabelChunk(int code) {
  static constexpr int kChunks[] = {0, 106, 107, 108, 110, 118, 119, 120};
  if (code == kAtb) return GameSystem && GameSystem->AtbWait ? 121 : 122;
  return code >= 1 && code < kAtb ? kChunks[code] : 0;
}

const std::string& Word(int chunk) {
  static const std::string none;
  return DataBase && chunk > 0 ? DataBase->Vocabulary.Text(chunk) : none;
}

int CommandCount() {
  return DataBase ? DataBase->System.MenuCommandCount() : 0;
}

void Sound(int slot) {
  if (GameSystem) GameSystem->PlaySystemSound(slot);
}

bool Pressed(int button) {
  return GameInput && GameInput->IsPressed(button);
}

void BlackScreen() {
  GameDraw->Board().FillRect(GameDraw->Board().BoundsRect(), 0, 0, 0);
  GameDraw->PresentFrame();
}

}  // namespace

TLcfMenuScene::TLcfMenuScene() {
  RegisterStateSection("menu", [this](nlohmann::json& j) { WriteState(j); });
}

TLcfMenuScene::~TLcfMenuScene() {
  UnregisterStateSection("menu");
}

void TLcfMenuScene::Reset() {
  TLcfScene::Reset();
  Initialised = false;
  CommandWindow.Hide();
  GoldWindow.Hide();
  PartyWindow.Hide();
  EndWindow.Hide();
  OrderWindow.Hide();
  if (GameSystem) GameSystem->SystemSoundHeard = nullptr;
}

int TLcfMenuScene::CommandCode(int index) const {
  return DataBase && index >= 0 && index < CommandCount() ? DataBase->System.MenuCommand(index) : 0;
}

void TLcfMenuScene::Enter() {
  Reset();
  BlackScreen();
  sounds_.clear();
  if (GameSystem)
    GameSystem->SystemSoundHeard = [this](int slot) {
      if (sounds_.size() >= kSoundsKept) sounds_.pop_front();
      sounds_.push_back(slot);
    };
  SubScreen = kCommands;
  Initialised = true;
  const int count = CommandCount();
  CommandWindow.Setup(0, 0, 88, count * 16 + 32, false);
  CommandWindow.ItemCount = count + 1;
  GoldWindow.Open(0, 208, 88, 32, false);
  PartyWindow.Build();
  DrawCommands();
  if (TLcfSaveFileScene* save = SaveScene(); save && save->ReturnToMenu) {
    CommandWindow.SetIndex(0);
    save->ReturnToMenu = 0;
  }
  FadeIn(kFadeStep);
}

void TLcfMenuScene::DrawCommands() {
  const int count = CommandCount();
  for (int i = 0; i < count; ++i) {
    const int code = CommandCode(i);
    if (code < 1 || code > kAtb) continue;
    CommandWindow.DrawText(8, 16 * i + 8, Word(LabelChunk(code)), Enabled(code) ? 0 : 3, true);
  }
  CommandWindow.DrawText(8, 16 * count + 8, Word(112), 0, true);
  CommandWindow.SetFocused(true);
}

void TLcfMenuScene::ClearScreen() {
  const TPaletteEntry c = WindowGraphic().BackgroundColor();
  GameDraw->Board().FillRect(GameDraw->Board().BoundsRect(), c.Red, c.Green, c.Blue);
  GameDraw->PresentFrame();
}

void TLcfMenuScene::BackToCommands() {
  FadeOut(kFadeStep);
  SubScreen = kCommands;
  PartyWindow.Build();
  FadeIn(kFadeStep);
}

void TLcfMenuScene::LeaveMenu(int step) {
  FadeOut(step);
  BlackScreen();
  Reset();
  // Back where the menu was asked from: the map, or a test scene playing in the title's slot.
  const int from = GameParty ? GameParty->MenuReturnScene : 0;
  if (GameSystem)
    GameSystem->Scene = static_cast<uint8_t>(from >= 0 && from <= 8 && from != 1 ? from : 0);
}

void TLcfMenuScene::OpenSubScreen(uint8_t subScreen, const std::function<void()>& setUp) {
  FadeOut(kFadeStep);
  ClearScreen();
  SubScreen = subScreen;
  if (setUp) setUp();
  FadeIn(kFadeStep);
}

void TLcfMenuScene::Update() {
  if (!Initialised) Enter();
  switch (SubScreen) {
    case kQuit:
      UpdateQuit();
      break;
    case kOrder:
      UpdateOrder();
      break;
    default:
      UpdateCommands();
      break;
  }
}

void TLcfMenuScene::StandIn(const char* screen) {
  lastLine_ = std::string("velkor: the ") + screen + " screen is not built yet";
  std::cerr << lastLine_ << '\n';
}

void TLcfMenuScene::UpdateCommands() {
  CommandWindow.Update();
  PartyWindow.Update();
  const bool decision = Pressed(ibDecision), cancel = Pressed(ibCancel);
  if (CommandWindow.Focused) {
    if (decision) {
      if (CommandWindow.Index >= CommandWindow.ItemCount - 1) {
        Sound(kSoundDecision);
        OpenSubScreen(kQuit, [this] { EndWindow.Build(); });
      } else {
        ChooseCommand(CommandCode(CommandWindow.Index));
      }
    } else if (cancel) {
      Sound(kSoundCancel);
      LeaveMenu(kFadeStep);
    }
  } else if (PartyWindow.Focused) {
    const int code = CommandCode(CommandWindow.Index);
    if (decision) {
      ChooseHero(code);
    } else if (cancel) {
      Sound(kSoundCancel);
      CommandWindow.SetFocused(true);
      PartyWindow.SetActive(false);
    }
  }
}

void TLcfMenuScene::ChooseCommand(int code) {
  if (code < 1 || code > kAtb) return;
  if (!Enabled(code)) {
    Sound(kSoundBuzzer);
    return;
  }
  switch (code) {
    case kItem:
      Sound(kSoundDecision);
      StandIn("item");
      CommandWindow.SetFocused(true);
      PartyWindow.SetActive(false);
      break;
    case kSave: {
      Sound(kSoundDecision);
      LeaveMenu(kFadeStep);
      if (GameSystem) GameSystem->Scene = 5;
      if (TLcfSaveFileScene* save = SaveScene()) save->OpenFromMenu();
      break;
    }
    case kOrderCode:
      Sound(kSoundDecision);
      OpenSubScreen(kOrder, [this] { OrderWindow.Start(); });
      break;
    case kAtb:
      Sound(kSoundDecision);
      if (GameSystem) GameSystem->AtbWait = !GameSystem->AtbWait;
      CommandWindow.Refresh();
      DrawCommands();
      break;
    default:  // skill, equipment, status and row choose a hero first
      Sound(kSoundDecision);
      CommandWindow.SetFocused(false);
      PartyWindow.SetFocused(true);
      PartyWindow.SetIndex(0);
      break;
  }
}

void TLcfMenuScene::ChooseHero(int code) {
  TLcfgPlayerItem* hero = GamePartyInfo ? GamePartyInfo->Member(PartyWindow.Index) : nullptr;
  if (code == kSkill && (!hero || !hero->CanAct())) {
    Sound(kSoundBuzzer);
    return;
  }
  Sound(kSoundDecision);
  switch (code) {
    case kSkill:
      StandIn("skill");
      break;
    case kEquip:
      StandIn("equipment");
      break;
    case kStatusCode:
      StandIn("status");
      break;
    case kRow:
      if (hero) {
        int front = 0;
        for (int i = 0; i < Members(); ++i)
          if (const TLcfgPlayerItem* m = GamePartyInfo->Member(i); m && m->Row == 0) ++front;
        // The last hero in front stays there; with none in front the chosen one comes forward.
        hero->Row = front > 1 ? 1 - hero->Row : 0;
        hero->RequestedRow = hero->Row;
      }
      break;
    default:
      break;
  }
  CommandWindow.SetFocused(true);
  PartyWindow.SetActive(false);
}

void TLcfMenuScene::UpdateQuit() {
  EndWindow.Update();
  if (Pressed(ibDecision)) {
    Sound(kSoundDecision);
    if (EndWindow.Index == 0) {
      if (GameSystem) GameSystem->FadeOutMusic(400);
      LeaveMenu(kQuickFadeStep);
      GameDraw->RequestReset();
    }
    BackToCommands();
  } else if (Pressed(ibCancel)) {
    Sound(kSoundCancel);
    BackToCommands();
  }
}

void TLcfMenuScene::UpdateOrder() {
  OrderWindow.Update();
  if (OrderWindow.Result == TLcfSortWindow::kRunning) return;
  PartyWindow.Hide();
  OrderWindow.Hide();
  BackToCommands();
}

void TLcfMenuScene::Draw() {
  if (!Initialised) return;
  TOrvaneBoard& board = GameDraw->Board();
  const TPaletteEntry c = WindowGraphic().BackgroundColor();
  FillSceneBackground(board, c.Red, c.Green, c.Blue);
  switch (SubScreen) {
    case kQuit:
      EndWindow.Draw(board);
      break;
    case kOrder:
      OrderWindow.Draw(board);
      break;
    default:
      CommandWindow.Draw(board);
      GoldWindow.Draw(board);
      PartyWindow.Draw(board);
      break;
  }
}

namespace {

nlohmann::json Rect(const TLcfWindow& w) {
  return {w.X, w.Y, w.Width, w.Height};
}

nlohmann::json Ids(const std::array<int32_t, TLcfSortWindow::kMaxMembers>& ids) {
  return nlohmann::json(std::vector<int32_t>(ids.begin(), ids.end()));
}

std::string MemberNameUtf8(int position) {
  std::string name;
  if (const TLcfgPlayerItem* hero = GamePartyInfo ? GamePartyInfo->Member(position) : nullptr)
    hero->GetName(name);
  return GameTextToUtf8(name, GameCodePage);
}

}  // namespace

void TLcfMenuScene::WriteState(nlohmann::json& j) const {
  j["Initialised"] = Initialised;
  j["SubScreen"] = SubScreen;
  auto& commands = j["commands"] = nlohmann::json::array();
  const int count = CommandCount();
  for (int i = 0; i <= count; ++i) {
    const int code = i < count ? CommandCode(i) : 0;
    const bool known = code >= 1 && code <= kAtb;
    const int chunk = i == count ? 112 : known ? LabelChunk(code) : 0;
    commands.push_back({{"code", i == count ? -1 : code},
                        {"label", GameTextToUtf8(Word(chunk), GameCodePage)},
                        {"enabled", i == count || (known && Enabled(code))},
                        {"y", 16 * i + 8}});
  }
  j["commandCursor"] = CommandWindow.Index;
  j["commandFocused"] = CommandWindow.Focused;
  j["commandRect"] = Rect(CommandWindow);
  auto& party = j["party"];
  party["focused"] = PartyWindow.Focused;
  party["active"] = PartyWindow.Active;
  party["cursor"] = PartyWindow.Index;
  party["rows"] = nlohmann::json::array();
  for (int i = 0; i < Members(); ++i) {
    const TLcfgPlayerItem* hero = GamePartyInfo->Member(i);
    party["rows"].push_back({{"hero", GamePartyInfo->MemberId(i)},
                             {"faceX", PartyWindow.FaceX(i)},
                             {"Row", hero ? hero->Row : 0}});
  }
  j["goldRect"] = Rect(GoldWindow);
  j["end"] = {{"visible", EndWindow.IsVisible()},
              {"cursor", EndWindow.Index},
              {"rect", Rect(EndWindow)},
              {"promptRect", Rect(EndWindow.PromptWindow)}};
  auto& order = j["order"];
  const TLcfSortWindow& o = OrderWindow;
  order["Result"] = o.Result;
  order["PickCount"] = o.PickCount;
  order["Remaining"] = Ids(o.Remaining);
  order["NewOrder"] = Ids(o.NewOrder);
  order["PickedFrom"] = Ids(o.PickedFrom);
  order["left"] = nlohmann::json::array();
  order["right"] = nlohmann::json::array();
  if (o.IsVisible()) {
    // The left list keeps a picked name; the right one shows the picks in order.
    for (int i = 0; i < Members() && i < TLcfSortWindow::kMaxMembers; ++i)
      order["left"].push_back(MemberNameUtf8(i));
    for (int k = 0; k < o.PickCount; ++k)
      order["right"].push_back(MemberNameUtf8(o.PickedFrom[k]));
  }
  order["confirmFocused"] = o.ConfirmWindow.Focused;
  order["confirmCursor"] = o.ConfirmWindow.Index;
  j["AtbWait"] = GameSystem ? GameSystem->AtbWait != 0 : false;
  if (const TLcfSaveFileScene* save = SaveScene())
    j["save"] = {{"SaveMode", save->SaveMode != 0}, {"ReturnToMenu", save->ReturnToMenu != 0}};
  j["standInLine"] = lastLine_;
  j["sounds"] = nlohmann::json(std::vector<int>(sounds_.begin(), sounds_.end()));
}

}  // namespace velkor
