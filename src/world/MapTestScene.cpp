#include "world/MapTestScene.h"

#include <algorithm>

#include "data/GameData.h"
#include "data/LD_Animation.h"
#include "data/LD_DataBase.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "graphics/GR_ChipSet.h"
#include "graphics/LGD_Panorama.h"
#include "graphics/LGD_Picture.h"
#include "graphics/LGD_Screen.h"
#include "kit/DemoArt.h"
#include "shell/MultiInput.h"
#include "shell/OrvaneDraw.h"
#include "shell/Settings.h"
#include "world/LGD_Map.h"
#include "world/LGD_System.h"

namespace velkor {

namespace {

// The map state's cell questions, as the tile drawing asks them.
class TMapStateTiles : public TMapTiles {
 public:
  int Width() const override { return GameMap->Width(); }
  int Height() const override { return GameMap->Height(); }
  bool LoopsH() const override { return GameMap->LoopsH(); }
  bool LoopsV() const override { return GameMap->LoopsV(); }
  int LowerTileAt(int x, int y) const override { return GameMap->LowerTileAt(x, y); }
  int UpperTileAt(int x, int y) const override { return GameMap->UpperTileAt(x, y); }
};

// Stands where the hero will: the bottom centre of the tile the view is placed around.
class TCentreTarget : public TScreenAnimationTarget, public TScreenTargets {
 public:
  int ScreenX() const override { return 152; }
  int ScreenY() const override { return 128; }
  void SetFlash(int, int, int, int, int) override {}
  TScreenAnimationTarget* FindTarget(int32_t id) override { return id == 10001 ? this : nullptr; }
};

class TMapTestScene : public TLcfScene {
 public:
  void Reset() override {
    TLcfScene::Reset();
    entered_ = false;
    tinted_ = false;
    animation_ = 0;
  }

  void Update() override {
    if (!entered_) {
      Enter();
      return;
    }
    // The field's order: screen effects, pictures, (the interpreter,) the panorama.
    GameScreen->Update();
    GamePicture->UpdateAll();
    GamePanorama->Update();
    bool fast = GameInput->IsHeld(ibShift);
    int step = fast ? 64 : 16;  // one pixel a frame, four with Shift
    switch (GameInput->Direction) {
      case 2:
        GameMap->ScrollDown(step);
        break;
      case 4:
        GameMap->ScrollLeft(step);
        break;
      case 6:
        GameMap->ScrollRight(step);
        break;
      case 8:
        GameMap->ScrollUp(step);
        break;
      default:
        break;
    }
    if (GameInput->IsPressed(ibDecision)) EnterMap(NextMapId(), true);
    for (int digit = 0; digit <= 9; ++digit)
      if (GameInput->IsPressed(ibDigit0 + digit)) Digit(digit, fast);
    if (GameInput->IsPressed(ibPlus)) ShowPictures();
    if (GameInput->IsPressed(ibMinus)) StopPictures();
    if (GameInput->IsPressed(ibDecimal))
      for (int id : kPreviewPictures)
        GamePicture->Erase(id);
  }

  void Draw() override {
    TOrvaneBoard& board = GameDraw->Board();
    board.FillRect(board.BoundsRect(), 0, 0, 0);
    TMapView view;
    view.ScrollX = GameMap->ScrollX;
    view.ScrollY = GameMap->ScrollY;
    view.ShakeX = GameScreen->ShakeX;
    view.ShakeY = GameScreen->ShakeY;
    view.FrameCount = GameSystem->FrameCount;
    TScreenTone tone = GameScreen->CurrentTone();
    TScreenFlash flash = GameScreen->CurrentFlash();
    view.Screen = {tone.Red,  tone.Green,  tone.Blue,  tone.Gray,
                   flash.Red, flash.Green, flash.Blue, flash.Level};
    TPanoramaUnderlay panorama(*GamePanorama, view);
    view.Underlay = &panorama;
    DrawMapFirstPass(board, chipSet_, tiles_, view);
    // The characters come between the two passes once the field draws them.
    DrawMapStarPass(board, chipSet_, tiles_, view);
    GameScreen->DrawWeather(board);
    GamePicture->DrawAll(board, PictureScreenOf(*GameScreen));
    GameScreen->DrawAnimation(board);
  }

 private:
  void Enter() {
    entered_ = true;
    GameScreen->SetTargets(&target_);
    // The weather stays fixed to the map while the view moves.
    GameMap->OnViewShift = [](int dx, int dy) {
      if (dx > 0) GameScreen->ScrollRight(dx);
      if (dx < 0) GameScreen->ScrollLeft(-dx);
      if (dy > 0) GameScreen->ScrollDown(dy);
      if (dy < 0) GameScreen->ScrollUp(-dy);
    };
    const TLcfMapStartPosition& start = MapTree->StartPosition;
    EnterMap(start.MapId(0), false);
    // Placed as the field places the view around the hero: 9 tiles left of it, 7 above.
    GameMap->SetScrollX(int64_t{start.X(0)} * 256 - 2304);
    GameMap->SetScrollY(int64_t{start.Y(0)} * 256 - 1792);
    GameMap->PreparePanorama();
    ShowScene(trFade);
  }

  void EnterMap(int mapId, bool centre) {
    LoadCurrentMap(GameDir, mapId);
    GameMap->Unit = CurrentMap;
    GameMap->PrepareGraphics();
    chipSet_.SetChipSet(&DataBase->ChipSetForMap(*CurrentMap));
    if (centre) {
      GameMap->SetScrollX(int64_t{GameMap->Width()} * 128 - TLcfgMap::kViewWidth / 2);
      GameMap->SetScrollY(int64_t{GameMap->Height()} * 128 - TLcfgMap::kViewHeight / 2);
      GameMap->PreparePanorama();
    }
    GamePicture->EraseMapPictures();
  }

  // The map after the current one in tree order (areas and the root left out), round again.
  int NextMapId() const {
    const std::vector<int32_t>& order = MapTree->TreeOrder;
    int current = CurrentMap->Id();
    auto at = std::find(order.begin(), order.end(), current);
    size_t from = at == order.end() ? 0 : static_cast<size_t>(at - order.begin()) + 1;
    for (size_t n = 0; n < order.size(); ++n) {
      int id = order[(from + n) % order.size()];
      if (id > 0 && MapTree->FindItem(id) && MapTree->Entry(id).EntryType != kEntryArea) return id;
    }
    return current;
  }

  void Digit(int digit, bool shift) {
    TLcfgScreen& screen = *GameScreen;
    switch (digit) {
      case 0:
        screen.Reset();
        tinted_ = false;
        break;
      case 1:
        tinted_ = !tinted_;
        if (tinted_)
          screen.SetTone(60, 60, 110, 100, 60);
        else
          screen.SetTone(100, 100, 100, 100, 60);
        break;
      case 2:
      case 9:
        screen.SetFlash(31, 31, 31, 31, 30, digit == 9 ? 1 : 0);
        break;
      case 3:
        screen.SetShake(5, 5, 120, 0);
        break;
      case 4:
      case 5:
      case 6:
      case 7:
        NextWeather(digit - 3);  // rain, snow, fog, sandstorm
        break;
      case 8: {
        int count = DataBase->Animation.Count();
        if (count == 0) break;
        animation_ = animation_ % count + 1;
        screen.ShowAnimation(DataBase->Animation.ItemAt(animation_ - 1)->Id(), 10001, shift);
        break;
      }
      default:
        break;
    }
  }

  // Until events show them: the demo's pictures over the map on "+", the crest spinning, the
  // banner sliding in and waving, the cloud drifting half see-through with its lower half
  // fainter; "-" stops the spin and the wave, "." erases them.
  static constexpr int kPreviewPictures[] = {1, 2, 1001};
  void ShowPictures() {
    TPictureParams banner{160, -20};
    GamePicture->Show(1, kit::demo_art::kBanner, false, true, banner);
    banner.Y = 36;
    banner.Effect = 2;
    banner.EffectPower = 3;
    GamePicture->Move(1, banner, 30);
    TPictureParams crest{160, 120};
    crest.Effect = 1;
    crest.EffectPower = 6;
    GamePicture->Show(2, kit::demo_art::kCrest, false, true, crest);
    TPictureParams cloud{40, 80};
    cloud.TopTransparency = 30;
    cloud.BottomTransparency = 60;
    GamePicture->Show(1001, kit::demo_art::kCloud, true, true, cloud);
    cloud.X = 280;
    GamePicture->Move(1001, cloud, 240);
  }
  void StopPictures() {
    TPictureParams banner{160, 36};
    GamePicture->Move(1, banner, 20);
    TPictureParams crest{160, 120};
    GamePicture->Move(2, crest, 0);
  }

  // Each press of a kind's digit: strength 0, 1, 2, then off.
  void NextWeather(int kind) {
    TLcfgScreen& screen = *GameScreen;
    if (screen.WeatherKind != kind)
      screen.SetWeather(kind, 0);
    else if (screen.WeatherStrength < 2)
      screen.SetWeather(kind, screen.WeatherStrength + 1);
    else
      screen.SetWeather(static_cast<int>(TWeatherKind::None), 0);
  }

  TLcfChipSetGraphic chipSet_;
  TMapStateTiles tiles_;
  TCentreTarget target_;
  bool entered_ = false;
  bool tinted_ = false;
  int animation_ = 0;
};

}  // namespace

std::unique_ptr<TLcfScene> MakeMapTestScene() {
  return std::make_unique<TMapTestScene>();
}

}  // namespace velkor
