// The commands that talk to the player: messages with their continuation lines, message
// options, the face, choices, number input, and the shop, inn and name-entry offers.
#include <algorithm>
#include <cstdio>
#include <iostream>

#include "battle/LGD_Player.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "graphics/MessageWindow.h"
#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"
#include "world/LGD_PartyInfo.h"
#include "world/LGD_System.h"

namespace velkor {

namespace {

constexpr int32_t kShowMessage = 10110, kMessageLine = 20110, kShowChoices = 10140,
                  kChoiceOption = 20140, kNumberInput = 10150;
// The vocabulary chunk of the currency unit.
constexpr int kCurrencyChunk = 95;
// The scenes the shop and name-entry commands open, and the shop's first goods argument.
constexpr uint8_t kShopScene = 3, kNameScene = 4;
constexpr size_t kFirstGoods = 4;

// The window's answer lands in the branch state of the command's depth, and only while the
// frame that asked is still there.
TResultTarget BranchTarget(TLcfgBaseScripter& s, int depth) {
  return TResultTarget([t = s.ResultTarget(depth)](uint8_t v) { t.Write(v); });
}

void NewPage() {
  if (GameSystem) GameSystem->FaceAllowed = 1;
  GameMessage->Begin();
}

void NewPageUnlessOpen() {
  if (!GameMessage->IsVisible() || GameMessage->CloseStep > 0) NewPage();
}

void ShowChoices(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line) {
  if (!GameMessage) return;
  NewPageUnlessOpen();
  // 0 nothing, 1..4 option 0..3, 5 the cancel branch; anything else reads as nothing.
  const int32_t cancel = line.Arg(0);
  GameMessage->CancelChoice = cancel >= 1 && cancel <= 5 ? cancel : 0;
  const TLcfEventScriptList& script = frame.Script();
  for (int i = frame.LineIndex; const TLcfEventScriptLine* option = script.Line(i); ++i) {
    if (option->Indent != line.Indent) continue;
    if (option->Code != kChoiceOption || option->Arg(0) < 0 || option->Arg(0) > 3) break;
    GameMessage->AddChoice(option->Text);
  }
  s.WaitMessage = 1;
  GameMessage->ResultTarget = BranchTarget(s, line.Indent);
}

void NumberInput(TLcfgBaseScripter& s, const TLcfEventScriptLine& line) {
  if (!GameMessage) return;
  NewPageUnlessOpen();
  // A field of no digits or of more than the window holds is taken at the nearest size.
  GameMessage->NumberDigits = std::clamp(line.Arg(0), 1, TLcfMessageWindow::kMaxDigits);
  const int32_t variable = line.Arg(1);
  const bool known = GameSystem && variable >= 1 && variable <= TLcfgSystem::kMaxId;
  GameMessage->NumberVariable = known ? variable : 0;
  GameMessage->NumberValue = 0;
  s.WaitMessage = 1;
}

void ShowMessage(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line) {
  if (!GameMessage) return;
  NewPage();
  GameMessage->AddLine(line.Text);
  const TLcfEventScriptList& script = frame.Script();
  while (const TLcfEventScriptLine* next = script.Line(frame.LineIndex)) {
    if (next->Code != kMessageLine) break;
    if (GameMessage->LineCount() < TLcfMessageWindow::kMaxLines) GameMessage->AddLine(next->Text);
    ++frame.LineIndex;
  }
  s.WaitMessage = 1;
  const TLcfEventScriptLine* due = script.Line(frame.LineIndex);
  if (!due) return;
  const int lines = GameMessage->LineCount();
  if (due->Code == kShowChoices) {
    if (lines + ShownChoiceCount(script, frame.LineIndex) <= TLcfMessageWindow::kMaxLines) {
      ++frame.LineIndex;
      ShowChoices(s, frame, *due);
    }
  } else if (due->Code == kNumberInput && lines < TLcfMessageWindow::kMaxLines) {
    ++frame.LineIndex;
    NumberInput(s, *due);
  }
}

void Inn(TLcfgBaseScripter& s, const TLcfEventScriptLine& line) {
  if (!GameMessage) return;
  // A negative price would pay the party for staying.
  const int32_t price = std::max(line.Arg(1), 0);
  if (price > 0) {
    NewPage();
    const TLcfVocabulary* vocabulary = DataBase ? &DataBase->Vocabulary : nullptr;
    const int style = line.Arg(0) == 1 ? 1 : 0;
    auto word = [&](TLcfVocabularyInn::Word w) {
      return vocabulary ? vocabulary->Inns[style].Words[w] : std::string();
    };
    const std::string unit = vocabulary ? vocabulary->Text(kCurrencyChunk) : std::string();
    GameMessage->AddLine("\\$" + word(TLcfVocabularyInn::GreetingA) + '\x01' +
                         std::to_string(price) + unit + word(TLcfVocabularyInn::GreetingB));
    if (!word(TLcfVocabularyInn::GreetingC).empty())
      GameMessage->AddLine(word(TLcfVocabularyInn::GreetingC));
    const int32_t gold = GamePartyInfo ? GamePartyInfo->Gold : 0;
    GameMessage->AddChoice((gold < price ? "\\C[3]" : "\\C[0]") + word(TLcfVocabularyInn::Stay));
    GameMessage->AddChoice("\\C[0]" + word(TLcfVocabularyInn::Decline));
    GameMessage->CancelChoice = 2;
    GameMessage->InnCheck = true;
    GameMessage->InnPrice = price;
    s.WaitMessage = 1;
    GameMessage->ResultTarget = BranchTarget(s, line.Indent);
  } else {
    GameMessage->InnCheck = true;
    GameMessage->InnPrice = 0;
    GameMessage->ResultTarget = BranchTarget(s, line.Indent);
    GameMessage->ResultTarget.Store(0);
  }
}

// The shop and name-entry scenes always hand back to the map, so from a battle page they would
// leave the battle half-run: there the commands do nothing.
bool FromBattle(TLcfgBaseScripter& s, const char* what) {
  if (!dynamic_cast<TLcfgBattleScripter*>(&s)) return false;
  std::cerr << "velkor: the " << what << " command does nothing in a battle event\n";
  return true;
}

void OfferShop(TLcfgBaseScripter& s, const TLcfEventScriptLine& line) {
  if (FromBattle(s, "shop")) return;
  TShopOffer offer;
  offer.Kind = line.Arg(0);
  offer.Style = line.Arg(1);
  for (size_t i = kFirstGoods; i < line.Args.size(); ++i) {
    // Goods the database lacks fail here, as the item commands do, not later in a list.
    if (DataBase) DataBase->Item.Get(line.Args[i]);
    offer.Items.push_back(line.Args[i]);
  }
  offer.Result = [t = s.ResultTarget(line.Indent)](uint8_t v) { t.Write(v); };
  if (GameSystem) GameSystem->FaceAllowed = 1;
  if (GameMessage) GameMessage->Hide();
  if (GameHandOver.Shop) GameHandOver.Shop(std::move(offer));
  if (GameSystem) GameSystem->Scene = kShopScene;
}

void OfferNameEntry(TLcfgBaseScripter& s, const TLcfEventScriptLine& line) {
  if (FromBattle(s, "name entry")) return;
  // A hero the database lacks raises the heroes error now.
  if (GamePlayer) GamePlayer->Hero(line.Arg(0));
  if (GameMessage) GameMessage->Hide();
  if (GameHandOver.NameEntry) GameHandOver.NameEntry(line.Arg(0), line.Arg(1), line.Arg(2) != 0);
  if (GameSystem) GameSystem->Scene = kNameScene;
}

}  // namespace

int ShownChoiceCount(const TLcfEventScriptList& script, int choiceIndex) {
  const TLcfEventScriptLine* choice = script.Line(choiceIndex);
  if (!choice) return 0;
  int count = 0;
  for (int i = choiceIndex + 1; const TLcfEventScriptLine* option = script.Line(i); ++i) {
    if (option->Indent != choice->Indent) continue;
    if (option->Code != kChoiceOption) break;
    ++count;
  }
  // The cancel branch of behaviour 5 is a line of its own but not an option on screen.
  if (choice->Arg(0) == 5 && count > 0) --count;
  return count;
}

TSceneHandOver GameHandOver;

void RegisterMessageCommands(TScriptCommandTable& table) {
  table.Register(kShowMessage,
                 [](TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line) {
                   ShowMessage(s, frame, line);
                 });
  table.Register(10120, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
    if (!GameSystem) return;
    GameSystem->MessageTransparent = line.Arg(0) != 0;
    // A position outside top, middle and bottom is taken as the bottom.
    const int32_t position = line.Arg(1);
    GameSystem->MessagePosition = position >= 0 && position <= 2 ? position : 2;
    GameSystem->MessageAvoidHero = line.Arg(2) != 0;
    GameSystem->MessageEventsMove = line.Arg(3) != 0;
  });
  table.Register(10130, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
    if (!GameSystem) return;
    GameSystem->FaceName = line.Text;
    // A face set has 16 faces; an index outside them shows the nearest one.
    GameSystem->FaceIndex = std::clamp(line.Arg(0), 0, 15);
    GameSystem->FaceRight = line.Arg(1) != 0;
    GameSystem->FaceFlipped = line.Arg(2) != 0;
    GameSystem->ReloadFace();
  });
  table.Register(kShowChoices,
                 [](TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line) {
                   ShowChoices(s, frame, line);
                 });
  table.Register(kNumberInput, [](TLcfgBaseScripter& s, TLcfgScriptData&,
                                  const TLcfEventScriptLine& line) { NumberInput(s, line); });
  table.Register(10730, [](TLcfgBaseScripter& s, TLcfgScriptData&,
                           const TLcfEventScriptLine& line) { Inn(s, line); });
  table.Register(10720, [](TLcfgBaseScripter& s, TLcfgScriptData&,
                           const TLcfEventScriptLine& line) { OfferShop(s, line); });
  table.Register(10740, [](TLcfgBaseScripter& s, TLcfgScriptData&,
                           const TLcfEventScriptLine& line) { OfferNameEntry(s, line); });
}

}  // namespace velkor
