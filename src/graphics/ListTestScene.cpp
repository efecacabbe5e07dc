/*
 * Shows the item, skill and gold windows in four views that the decision key steps through. The
 * first Update fills the party's bag and teaches the hero skills, then opens the first view; later
 * ones pass input to the list on show. Opening, updating and drawing each run under a temporary
 * scene number, which the lists read for their layout.
 */
#include "graphics/ListTestScene.h"

#include "battle/LGD_Player.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "graphics/GR_System.h"
#include "graphics/ListWindows.h"
#include "shell/MultiInput.h"
#include "shell/OrvaneDraw.h"
#include "world/LGD_PartyInfo.h"
#include "world/LGD_System.h"

namespace velkor {

namespace {

constexpr int kMenuScene = 1, kBattleScene = 2;

// The views in turn: items and skills in the menu, then a hero's items and skills in battle.
enum TListView { kMenuItems, kMenuSkills, kBattleItems, kBattleSkills, kViewCount };

// The lists lay themselves out by the scene number; the scene itself sits in the title's slot.
class TAsScene {
 public:
  explicit TAsScene(int scene) : saved_(GameSystem->Scene) {
    GameSystem->Scene = static_cast<uint8_t>(scene);
  }
  // The destructor restores the number on every way out of the block, so the rest of the program
  // keeps seeing the real scene.
  ~TAsScene() { GameSystem->Scene = saved_; }
  TAsScene(const TAsScene&) = delete;
  TAsScene& operator=(const TAsScene&) = delete;

 private:
  uint8_t saved_;
};

class TListTestScene : public TLcfScene {
 public:
  void Reset() override {
    TLcfScene::Reset();
    entered_ = false;
    view_ = kMenuItems;
  }

  void Update() override {
    // The entering tick ends here, so a key already down does not also switch the view.
    if (!entered_) {
      Enter();
      return;
    }
    if (GameInput->IsPressed(ibDecision)) {
      view_ = (view_ + 1) % kViewCount;
      OpenView();
    }
    TAsScene scene(SceneOfView());
    if (ShowsItems())
      items_.Update();
    else
      skills_.Update();
    gold_.Update();
  }

  void Draw() override {
    TOrvaneBoard& board = GameDraw->Board();
    const TPaletteEntry c = GameSystem->Graphic->BackgroundColor();
    board.FillRect(board.BoundsRect(), c.Red, c.Green, c.Blue);
    TAsScene scene(SceneOfView());
    if (ShowsItems())
      items_.Draw(board);
    else
      skills_.Draw(board);
    if (view_ == kMenuItems) gold_.Draw(board);
  }

 private:
  bool ShowsItems() const { return view_ == kMenuItems || view_ == kBattleItems; }
  int SceneOfView() const { return view_ <= kMenuSkills ? kMenuScene : kBattleScene; }
  int FirstMember() const { return GamePartyInfo ? GamePartyInfo->MemberId(0) : 0; }

  void Enter() {
    entered_ = true;
    if (GamePartyInfo && DataBase) {
      // Amounts run from 1 to 12 and start over: the first item gives 1, the twelfth 12, the
      // thirteenth 1.
      for (int i = 0; i < DataBase->Item.Count(); ++i)
        GamePartyInfo->GainItem(DataBase->Item.ItemAt(i)->Id(), 1 + i % 12);
      if (TLcfgPlayerItem* hero = GamePartyInfo->Member(0))
        for (int i = 0; i < DataBase->Skill.Count(); ++i)
          hero->LearnSkill(DataBase->Skill.ItemAt(i)->Id());
    }
    OpenView();
    ShowScene(trFade);
  }

  void OpenView() {
    TAsScene scene(SceneOfView());
    // All three are hidden first, so windows of the previous view do not stay open beside the new
    // ones.
    items_.Hide();
    skills_.Hide();
    gold_.Hide();
    if (ShowsItems())
      items_.Open(view_ == kMenuItems ? 0 : FirstMember());
    else
      skills_.Open(FirstMember(), 0);
    items_.SetActive(ShowsItems());
    skills_.SetActive(!ShowsItems());
    if (view_ == kMenuItems) gold_.Open(232, 208, 88, 32, false);
  }

  bool entered_ = false;
  int view_ = kMenuItems;
  TLcfItemWindow items_;
  TLcfSkillWindow skills_;
  TLcfGoldWindow gold_;
};

}  // namespace

std::unique_ptr<TLcfScene> MakeListTestScene() {
  return std::make_unique<TListTestScene>();
}

}  // namespace velkor
