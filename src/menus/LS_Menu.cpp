/*
 * Runs the main menu as a state machine: SubScreen names the screen in charge, Update hands the
 * frame to that screen's handler and Draw picks the matching windows. The first Update after a
 * Reset runs Enter, which builds the command list from the database. A chosen command acts at
 * once, opens a sub-screen through OpenSubScreen, or moves the focus to the party window so that a
 * hero is picked first. BackToCommands returns to the list, and LeaveMenu resets the scene and
 * names the next one. The windows live on as members between frames, and WriteState reports them
 * as JSON.
 */
#include "menus/LS_Menu.h"
#include "menus/MenuInput.h"

#include <algorithm>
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

using menu::Pressed;
using menu::Sound;

namespace {

// Codes as the database's menu commands give them. LabelChunk indexes its table by them and the
// range checks take kAtb as the highest, so a new code has to keep both in step.
enum TMenuCode { kItem = 1, kSkill, kEquip, kSave, kStatusCode, kRow, kOrderCode, kAtb };

// Zero without party info, so a loop bounded by it never reaches a null GamePartyInfo.
int Members() {
  return GamePartyInfo ? GamePartyInfo->MemberCount() : 0;
}

// Decides both the colour of a command and whether choosing it is accepted. Reordering needs two
// members and kAtb works even with an empty party. A code out of range lands in the default case,
// so callers check the range first.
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

// kAtb is answered before the table, which ends at code 7, because its label follows the current
// setting. Code 5 gives 118; a code outside 1 to 8 gives 0, which Word turns into empty text.
int LabelChunk(int code) {
  static constexpr int kChunks[] = {0, 106, 107, 108, 110, 118, 119, 120};
  if (code == kAtb) return GameSystem && GameSystem->AtbWait ? 121 : 122;
  return code >= 1 && code < kAtb ? kChunks[code] : 0;
}

// Returns a reference, so the empty case needs a static string that outlives the call.
const std::string& Word(int chunk) {
  static const std::string none;
  return DataBase && chunk > 0 ? DataBase->Vocabulary.Text(chunk) : none;
}

int CommandCount() {
  return DataBase ? DataBase->System.MenuCommandCount() : 0;
}

}  // namespace

TLcfMenuScene::TLcfMenuScene() {
  RegisterStateSection("menu", [this](nlohmann::json& j) { WriteState(j); });
}

// The registered callback holds this, so it must not outlive the scene.
TLcfMenuScene::~TLcfMenuScene() {
  UnregisterStateSection("menu");
}

// With Initialised false the next Update runs Enter again. SubScreen and the recorded sounds are
// left alone here, since Enter sets the one and clears the other; the sounds of a finished visit
// can therefore still be read.
void TLcfMenuScene::Reset() {
  TLcfScene::Reset();
  Initialised = false;
  CommandWindow.Hide();
  GoldWindow.Hide();
  PartyWindow.Hide();
  TargetWindow.Hide();
  ItemWindow.Hide();
  EquipWindow.Hide();
  EndWindow.Hide();
  StatusWindow.Hide();
  OrderWindow.Hide();
  // The hook set by Enter writes into this object, so it goes when the visit ends.
  if (GameSystem) GameSystem->SystemSoundHeard = nullptr;
}

// The closing entry has the index CommandCount() and so yields 0, a code that drawing and choosing
// both ignore.
int TLcfMenuScene::CommandCode(int index) const {
  return DataBase && index >= 0 && index < CommandCount() ? DataBase->System.MenuCommand(index) : 0;
}

void TLcfMenuScene::Enter() {
  // Has to come before the hook is installed below, because Reset clears it.
  Reset();
  ClearScreenAndPresent();
  sounds_.clear();
  if (GameSystem)
    GameSystem->SystemSoundHeard = [this](int slot) {
      // Dropping the oldest slot first keeps the record at no more than kSoundsKept entries.
      if (sounds_.size() >= kSoundsKept) sounds_.pop_front();
      sounds_.push_back(slot);
    };
  SubScreen = kCommands;
  Initialised = true;
  const int count = CommandCount();
  // Sixteen pixels for each command, sixteen for the closing entry and eight above and below. Five
  // commands give a height of 5 * 16 + 32 = 112 and six items, the last one at y 88.
  CommandWindow.Setup(0, 0, 88, count * 16 + 32, false);
  CommandWindow.ItemCount = count + 1;
  GoldWindow.Open(0, 208, 88, 32, false);
  PartyWindow.Build();
  DrawCommands();
  // A return from the save scene puts the cursor on the first command; clearing the flag makes it
  // count for one entry.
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
    // An unknown code leaves its line blank instead of closing the gap, so the cursor index still
    // matches the command's position in the database.
    if (code < 1 || code > kAtb) continue;
    CommandWindow.DrawText(8, 16 * i + 8, Word(LabelChunk(code)), Enabled(code) ? 0 : 3, true);
  }
  CommandWindow.DrawText(8, 16 * count + 8, Word(112), 0, true);
  // Drawing also hands the focus to the list, both on entry and after the kAtb command redraws it.
  CommandWindow.SetFocused(true);
}

void TLcfMenuScene::ClearScreen() {
  const TPaletteEntry c = WindowGraphic().BackgroundColor();
  GameDraw->Board().FillRect(GameDraw->Board().BoundsRect(), c.Red, c.Green, c.Blue);
  GameDraw->PresentFrame();
}

// The party window is built anew so that changes to the heroes or their order show up. The focus
// is not touched: ChooseHero has already given it back, and commands that open a screen directly
// never took it from the list.
void TLcfMenuScene::BackToCommands() {
  FadeOut(kFadeStep);
  SubScreen = kCommands;
  TargetWindow.Hide();
  PartyWindow.Build();
  FadeIn(kFadeStep);
}

// Ends the visit. The next scene is written last, after Reset, so a caller that wants a different
// one must set it once this has returned, as the save command does.
void TLcfMenuScene::LeaveMenu(int step) {
  FadeOut(step);
  ClearScreenAndPresent();
  Reset();
  // Back where the menu was asked from: the map, or a test scene playing in the title's slot.
  const int from = GameParty ? GameParty->MenuReturnScene : 0;
  // Scene 1 is the menu itself and would open it again, so it falls back to 0 together with values
  // outside 0 to 8: 5 stays 5, while 1, 9 and -1 give 0.
  if (GameSystem)
    GameSystem->Scene = static_cast<uint8_t>(from >= 0 && from <= 8 && from != 1 ? from : 0);
}

// setUp runs between the two fades and before this returns, so the windows change while the screen
// is cleared. SubScreen is already the new one by then. An empty setUp is allowed.
void TLcfMenuScene::OpenSubScreen(uint8_t subScreen, const std::function<void()>& setUp) {
  FadeOut(kFadeStep);
  ClearScreen();
  SubScreen = subScreen;
  if (setUp) setUp();
  FadeIn(kFadeStep);
}

// After Enter the same call goes on to the handler, so the first frame of a visit already reads
// input.
void TLcfMenuScene::Update() {
  if (!Initialised) Enter();
  switch (SubScreen) {
    case kQuit:
      UpdateQuit();
      break;
    case kOrder:
      UpdateOrder();
      break;
    case kStatus:
      UpdateStatus();
      break;
    case kItemList:
      UpdateItemList();
      break;
    case kEquipment:
      UpdateEquipment();
      break;
    case kItemTarget:
      UpdateItemTarget();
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

// The focus decides which window gets the keys. One branch at most runs per call, so the press
// that moves the focus to the party window cannot choose a hero as well.
void TLcfMenuScene::UpdateCommands() {
  CommandWindow.Update();
  PartyWindow.Update();
  const bool decision = Pressed(ibDecision), cancel = Pressed(ibCancel);
  if (CommandWindow.Focused) {
    if (decision) {
      // The closing entry has no database code and is recognised by being the last index.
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
    // The command cursor keeps its place while a hero is picked, so it still tells what the hero
    // is wanted for.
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

// An unknown code is ignored without a sound, while a known but disabled one gets the buzzer.
void TLcfMenuScene::ChooseCommand(int code) {
  if (code < 1 || code > kAtb) return;
  if (!Enabled(code)) {
    Sound(kSoundBuzzer);
    return;
  }
  switch (code) {
    case kItem:
      Sound(kSoundDecision);
      OpenItemList();
      break;
    case kSave: {
      Sound(kSoundDecision);
      // LeaveMenu writes the return scene, so scene 5 has to be set after it or it would be
      // overwritten.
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
      // The label depends on this setting, so the list is refreshed and drawn again after the
      // flip.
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

// A refused skill choice returns early and leaves the focus on the party window, so another hero
// can be picked. The other paths end by giving the focus back to the command list. Without a hero
// at the cursor, equipment, status and row change nothing.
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
      if (hero)
        OpenSubScreen(kEquipment, [this, id = GamePartyInfo->MemberId(PartyWindow.Index)] {
          EquipWindow.Open(id);
        });
      break;
    case kStatusCode:
      if (hero)
        OpenSubScreen(kStatus, [this, id = GamePartyInfo->MemberId(PartyWindow.Index)] {
          StatusWindow.Open(id);
          GoldWindow.Open(0, 208, 124, 32, false);
        });
      break;
    case kRow:
      if (hero) {
        // Counts the front row before the change. With three in front, a chosen front hero moves
        // back (1 - 0 = 1); with one in front, a chosen back-row hero gets 0, which makes two.
        int front = 0;
        for (int i = 0; i < Members(); ++i)
          if (const TLcfgPlayerItem* m = GamePartyInfo->Member(i); m && m->Row == 0) ++front;
        // The last hero in front stays there; with none in front the chosen one comes forward.
        hero->Row = front > 1 ? 1 - hero->Row : 0;
        // Both fields are kept equal, so the requested row never lags behind a change made here.
        hero->RequestedRow = hero->Row;
      }
      break;
    default:
      break;
  }
  // Reached once the sub-screen is open, so the list already has the focus when BackToCommands
  // shows it again.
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

// Any result other than kRunning ends the screen in the same way; this scene does not ask whether
// the order was changed.
void TLcfMenuScene::UpdateOrder() {
  OrderWindow.Update();
  if (OrderWindow.Result == TLcfSortWindow::kRunning) return;
  PartyWindow.Hide();
  OrderWindow.Hide();
  BackToCommands();
}

void TLcfMenuScene::UpdateStatus() {
  StatusWindow.Update();
  // HeroId goes in by reference, so the new id is already stored when the lambda reopens the
  // window with it.
  SwitchHero(StatusWindow.HeroId, [this] { StatusWindow.Open(StatusWindow.HeroId); });
  if (Pressed(ibCancel)) {
    Sound(kSoundCancel);
    StatusWindow.Hide();
    // The status screen opened the gold window 124 wide; the command screen needs its width of 88
    // back.
    GoldWindow.Open(0, 208, 88, 32, false);
    BackToCommands();
  }
}

void TLcfMenuScene::UpdateEquipment() {
  // Sampled before the update and asked again after it. Switching heroes needs both to hold, so a
  // press that enters or leaves the item choice is not also taken as a switch.
  const bool choosingSlot = EquipWindow.ChoosingSlot();
  EquipWindow.Update();
  // The window hides itself when the player is done, and that is the signal to go back.
  if (!EquipWindow.IsVisible()) {
    BackToCommands();
    return;
  }
  // The slot and its cursor stay; the windows show the other hero.
  if (choosingSlot && EquipWindow.ChoosingSlot())
    SwitchHero(EquipWindow.HeroId, [this] {
      EquipWindow.ParameterWindow.Refresh();
      EquipWindow.SlotWindow.Refresh();
      EquipWindow.Refresh();
    });
}

bool TLcfMenuScene::SwitchHero(int32_t& heroId, const std::function<void()>& rebuild) {
  const bool right = Pressed(ibRight), left = Pressed(ibLeft);
  const int n = Members();
  if ((!right && !left) || n < 2) return false;
  Sound(kSoundCursor);
  FadeOut(kFadeStep);
  // A hero no longer in the party counts as the first position.
  const int k = std::max(GamePartyInfo->IndexOf(heroId), 0);
  // Wraps at both ends: with four members, right from position 3 gives 4 % 4 = 0 and left from
  // position 0 gives 3 % 4 = 3. Adding n before subtracting keeps the left operand from going
  // negative.
  heroId = GamePartyInfo->MemberId(right ? (k + 1) % n : (k + n - 1) % n);
  if (rebuild) rebuild();
  FadeIn(kFadeStep);
  return true;
}

// Draws nothing until the first Update has run Enter and set up the windows.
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
    case kStatus:
      StatusWindow.Draw(board);
      GoldWindow.Draw(board);
      break;
    case kItemList:
      ItemWindow.Draw(board);
      break;
    case kEquipment:
      EquipWindow.Draw(board);
      break;
    case kItemTarget:
    case kSkillTarget:
      TargetWindow.Draw(board);
      break;
    default:
      CommandWindow.Draw(board);
      GoldWindow.Draw(board);
      PartyWindow.Draw(board);
      break;
  }
}

namespace {

// Four plain numbers become a JSON array in the order x, y, width, height.
nlohmann::json Rect(const TLcfWindow& w) {
  return {w.X, w.Y, w.Width, w.Height};
}

// Game text is in the game's code page, while the JSON library expects UTF-8 and by default throws
// on other bytes when it writes the text out, so strings are converted first.
nlohmann::json Texts(const TLcfTextLogWindow& w) {
  auto texts = nlohmann::json::array();
  for (const TWindowText& t : w.Texts)
    texts.push_back({{"x", t.X},
                     {"y", t.Y},
                     {"text", GameTextToUtf8(t.Text, GameCodePage)},
                     {"color", t.Color}});
  return texts;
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

// Reads the scene without changing it. The lists of party members, items and equipment stay empty
// when their source is missing, so readers find the same keys.
void TLcfMenuScene::WriteState(nlohmann::json& j) const {
  j["Initialised"] = Initialised;
  j["SubScreen"] = SubScreen;
  auto& commands = j["commands"] = nlohmann::json::array();
  const int count = CommandCount();
  // Runs one step past the commands: the extra entry is the closing one, reported with code -1 and
  // as enabled. An unknown code keeps its place, with an empty label and enabled false.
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
  // PickedFrom holds party positions, and just the first PickCount of them are read.
  if (o.IsVisible()) {
    // The left list keeps a picked name; the right one shows the picks in order.
    for (int i = 0; i < Members() && i < TLcfSortWindow::kMaxMembers; ++i)
      order["left"].push_back(MemberNameUtf8(i));
    for (int k = 0; k < o.PickCount; ++k)
      order["right"].push_back(MemberNameUtf8(o.PickedFrom[k]));
  }
  order["confirmFocused"] = o.ConfirmWindow.Focused;
  order["confirmCursor"] = o.ConfirmWindow.Index;
  j["UsedItem"] = UsedItem;
  j["UsedSkill"] = UsedSkill;
  j["SavedItem"] = {SavedItemTop, SavedItemIndex};
  j["SavedSkill"] = {SavedSkillTop, SavedSkillIndex};
  auto& items = j["items"];
  items = {{"visible", ItemWindow.IsVisible()},
           {"cursor", ItemWindow.Index},
           {"TopRow", ItemWindow.TopRow},
           {"entries", nlohmann::json::array()}};
  if (ItemWindow.IsVisible() && GamePartyInfo)
    for (int i = 0; i < ItemWindow.ItemCount; ++i) {
      const int id = ItemWindow.ItemAt(i);
      const TLcfItemItem* item = DataBase ? DataBase->Item.FindItem(id) : nullptr;
      items["entries"].push_back(
          {{"id", id},
           {"name", GameTextToUtf8(item ? item->Name : std::string(), GameCodePage)},
           {"count", GamePartyInfo->HeldCount(id)},
           {"color", GamePartyInfo->ItemUsableNow(id) ? 0 : 3}});
    }
  const TLcfMenuStatusWindow2& tw = TargetWindow;
  j["target"] = {{"visible", tw.IsVisible()}, {"cursor", tw.Index},
                 {"ItemCount", tw.ItemCount}, {"CursorHeight", tw.CursorHeight},
                 {"TopMargin", tw.TopMargin}, {"name", Texts(tw.NameBox)},
                 {"info", Texts(tw.InfoBox)}};
  const TLcfEquipWindow& ew = EquipWindow;
  auto& equip = j["equipment"];
  equip = {{"visible", ew.IsVisible()},
           {"HeroId", ew.HeroId},
           {"Slot", ew.Slot},
           {"phase", ew.SlotWindow.Focused ? "slot"
                     : ew.Focused          ? "item"
                                           : "none"},
           {"SavedEquipment", ew.SavedEquipment},
           {"PreviewIndex", ew.PreviewIndex},
           {"cursor", ew.Index},
           {"TopRow", ew.TopRow},
           {"help", GameTextToUtf8(ew.HelpWindow.Text, GameCodePage)},
           {"entries", nlohmann::json::array()},
           {"old",
            {ew.ParameterWindow.OldAttack, ew.ParameterWindow.OldDefense,
             ew.ParameterWindow.OldSpirit, ew.ParameterWindow.OldAgility}},
           {"new", nlohmann::json::array()},
           {"newColors", nlohmann::json::array()},
           {"parameters", Texts(ew.ParameterWindow)},
           {"slots", Texts(ew.SlotWindow)}};
  // The preview arrays stay empty unless new values are on show, so old preview numbers are not
  // reported.
  if (ew.ParameterWindow.NewValuesShown) {
    equip["new"] = ew.ParameterWindow.NewValues;
    equip["newColors"] = ew.ParameterWindow.NewColors;
  }
  if (ew.IsVisible())
    for (int i = 0; i < ew.ItemCount; ++i) {
      const int id = ew.ItemAt(i);
      const TLcfItemItem* item = DataBase ? DataBase->Item.FindItem(id) : nullptr;
      equip["entries"].push_back(
          {{"id", id},
           {"name", GameTextToUtf8(item ? item->Name : std::string(), GameCodePage)},
           {"count", GamePartyInfo ? GamePartyInfo->HeldCount(id) : 0}});
    }
  const TLcfStatusViewWindow& st = StatusWindow;
  j["status"] = {
      {"visible", st.IsVisible()},
      {"HeroId", st.HeroId},
      {"rect", Rect(st)},
      {"texts", Texts(st)},
      {"hp", {{"rect", Rect(st.HpWindow)}, {"texts", Texts(st.HpWindow)}}},
      {"ability", {{"rect", Rect(st.AbilityWindow)}, {"texts", Texts(st.AbilityWindow)}}},
      {"equipment", {{"rect", Rect(st.EquipmentWindow)}, {"texts", Texts(st.EquipmentWindow)}}}};
  j["AtbWait"] = GameSystem ? GameSystem->AtbWait != 0 : false;
  // The key is left out altogether when there is no save scene.
  if (const TLcfSaveFileScene* save = SaveScene())
    j["save"] = {{"SaveMode", save->SaveMode != 0}, {"ReturnToMenu", save->ReturnToMenu != 0}};
  j["standInLine"] = lastLine_;
  j["sounds"] = nlohmann::json(std::vector<int>(sounds_.begin(), sounds_.end()));
}

}  // namespace velkor
