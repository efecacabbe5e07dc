#include "world/MessageTestScene.h"

#include <deque>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "graphics/GR_System.h"
#include "graphics/MessageWindow.h"
#include "shell/OrvaneDraw.h"
#include "shell/Settings.h"
#include "world/LGD_System.h"

namespace velkor {

namespace {

// One window's worth of a conversation.
struct TMessagePage {
  bool newEvent = false;  // the face is cleared first, as when an event starts
  std::vector<const TLcfEventScriptLine*> settings;  // face and message options before it
  std::vector<std::string> lines;
  std::vector<std::string> choices;
  int cancel = 0;  // the choice command's cancel behaviour
  int digits = 0, variable = 0;
};

// The pages of one script: each message with its continuation lines, and a choice or number
// input right after it when it fits the same window; a choice or number input alone gets a
// page of its own. Both branches of a choice are played in turn. Face and option commands
// after a script's last message carry over to the next script's first.
void CollectPages(const TLcfEventScriptList& script, std::deque<TMessagePage>& pages,
                  std::vector<const TLcfEventScriptLine*>& settings) {
  const std::vector<TLcfEventScriptLine>& lines = script.Lines();
  bool first = true;
  auto addChoices = [&](size_t at, TMessagePage& page) {
    page.cancel = lines[at].Arg(0);
    for (size_t k = at + 1; k < lines.size(); ++k) {
      if (lines[k].Indent != lines[at].Indent) continue;
      if (lines[k].Code != 20140 || lines[k].Arg(0) > 3) break;
      page.choices.push_back(lines[k].Text);
    }
  };
  auto countChoices = [&](size_t at) {
    TMessagePage probe;
    addChoices(at, probe);
    return static_cast<int>(probe.choices.size());
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    const TLcfEventScriptLine& line = lines[i];
    TMessagePage page;
    if (line.Code == 10130 || line.Code == 10120) {
      settings.push_back(&line);
      continue;
    }
    if (line.Code == 10110) {
      page.lines.push_back(line.Text);
      while (i + 1 < lines.size() && lines[i + 1].Code == 20110)
        page.lines.push_back(lines[++i].Text);
      if (i + 1 < lines.size()) {
        const TLcfEventScriptLine& next = lines[i + 1];
        const int count = static_cast<int>(page.lines.size());
        if (next.Code == 10140 && countChoices(i + 1) + count <= 4) {
          addChoices(++i, page);
        } else if (next.Code == 10150 && count < 4) {
          page.digits = next.Arg(0);
          page.variable = next.Arg(1);
          ++i;
        }
      }
    } else if (line.Code == 10140) {
      addChoices(i, page);
    } else if (line.Code == 10150) {
      page.digits = line.Arg(0);
      page.variable = line.Arg(1);
    } else {
      continue;
    }
    page.newEvent = first;
    first = false;
    page.settings = std::move(settings);
    settings.clear();
    pages.push_back(std::move(page));
  }
}

// The window behaves on the map as it does in the field; the scene itself sits in the title's
// slot, so the scene number is the map's while the window works.
class TAsField {
 public:
  TAsField() : saved_(GameSystem->Scene) { GameSystem->Scene = 0; }
  ~TAsField() { GameSystem->Scene = saved_; }
  TAsField(const TAsField&) = delete;
  TAsField& operator=(const TAsField&) = delete;

 private:
  uint8_t saved_;
};

class TMessageTestScene : public TLcfScene {
 public:
  void Reset() override {
    TLcfScene::Reset();
    entered_ = false;
    pages_.clear();
    branch_ = 0;
  }

  void Update() override {
    if (!entered_) {
      Enter();
      return;
    }
    TAsField field;
    TLcfMessageWindow& w = *GameMessage;
    if (w.CloseStep > 0) w.Shown = false;
    if (!w.IsVisible() && !pages_.empty()) {
      ShowPage(pages_.front());
      pages_.pop_front();
    }
    w.Update();
  }

  void Draw() override {
    TOrvaneBoard& board = GameDraw->Board();
    const TPaletteEntry c = GameSystem->Graphic->BackgroundColor();
    board.FillRect(board.BoundsRect(), c.Red, c.Green, c.Blue);
    TAsField field;
    GameMessage->Draw(board);
  }

 private:
  void Enter() {
    entered_ = true;
    LoadCurrentMap(GameDir, MapTree->StartPosition.MapId(0));
    std::vector<const TLcfEventScriptLine*> settings;
    for (int e = 0; e < CurrentMap->Events.Count(); ++e) {
      const TLcfEventItem& event = *CurrentMap->Events.ItemAt(e);
      if (event.Pages.Count() > 0) CollectPages(event.Pages.ItemAt(0)->Script, pages_, settings);
    }
    ShowScene(trFade);
  }

  void ShowPage(const TMessagePage& page) {
    TLcfgSystem& s = *GameSystem;
    if (page.newEvent) {
      s.FaceName.clear();
      s.ReloadFace();
    }
    for (const TLcfEventScriptLine* line : page.settings) {
      if (line->Code == 10130) {
        s.FaceName = line->Text;
        s.FaceIndex = line->Arg(0);
        s.FaceRight = line->Arg(1);
        s.FaceFlipped = static_cast<uint8_t>(line->Arg(2) != 0);
        s.ReloadFace();
      } else {
        s.MessageTransparent = line->Arg(0);
        s.MessagePosition = line->Arg(1);
        s.MessageAvoidHero = static_cast<uint8_t>(line->Arg(2) != 0);
        s.MessageEventsMove = static_cast<uint8_t>(line->Arg(3) != 0);
      }
    }
    s.FaceAllowed = 1;
    TLcfMessageWindow& w = *GameMessage;
    w.Begin();
    for (const std::string& line : page.lines)
      w.AddLine(line);
    for (const std::string& choice : page.choices)
      w.AddChoice(choice);
    // Cancel behaviour 5 takes the cancel branch, numbered 4 after the four options.
    w.CancelChoice = page.cancel == 5 ? 5 : page.cancel;
    w.ResultTarget = TResultTarget(branch_);
    w.NumberDigits = page.digits;
    w.NumberVariable = page.variable;
  }

  bool entered_ = false;
  std::deque<TMessagePage> pages_;
  uint8_t branch_ = 0;
};

}  // namespace

std::unique_ptr<TLcfScene> MakeMessageTestScene() {
  return std::make_unique<TMessageTestScene>();
}

}  // namespace velkor
