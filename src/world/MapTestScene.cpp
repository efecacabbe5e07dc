#include "world/MapTestScene.h"

#include <algorithm>
#include <map>

#include "battle/LGD_Player.h"
#include "data/GameData.h"
#include "data/LD_Animation.h"
#include "data/LD_DataBase.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "graphics/GR_CharSet.h"
#include "graphics/GR_ChipSet.h"
#include "graphics/LGD_Panorama.h"
#include "graphics/LGD_Picture.h"
#include "graphics/LGD_Screen.h"
#include "graphics/MessageWindow.h"
#include "interpreter/GameScriptWorld.h"
#include "interpreter/LGD_Scripter.h"
#include "shell/FloorDivision.h"
#include "shell/MultiInput.h"
#include "shell/OrvaneDraw.h"
#include "shell/Settings.h"
#include "shell/StateDump.h"
#include "world/LGD_CommonEvent.h"
#include "world/LGD_FieldLinks.h"
#include "world/LGD_Map.h"
#include "world/LGD_MapDrawing.h"
#include "world/LGD_Party.h"
#include "world/LGD_PartyInfo.h"
#include "world/LGD_System.h"
#include "world/LS_Field.h"

namespace velkor {

namespace {

class TMapTestScene : public TLcfScene {
 public:
  ~TMapTestScene() override {
    if (!entered_) return;
    UnregisterStateSection("testScene");
    if (GameMap) {
      GameMap->Hero = nullptr;
      GameMap->CharSets = nullptr;
      GameMap->TileGraphic = nullptr;
      GameMap->OnViewShift = nullptr;
    }
    if (GameScreen) GameScreen->SetTargets(nullptr);
  }

  void Reset() override {
    TLcfScene::Reset();
    entered_ = false;
    away_ = false;
    tinted_ = false;
    animation_ = 0;
  }

  void Update() override {
    if (!entered_) {
      Enter();
      return;
    }
    // Back from a scene an event opened (the shop, name entry), which left the screen dark.
    if (away_) {
      away_ = false;
      if (GameDraw->Board().Brightness < 100) FadeIn(10);
    }
    // One field frame: parallel common events, the characters in list order (each event's
    // parallel page inside its update), then the hero (the view follows it), the message
    // window, the party's timers, the screen, the pictures, the main interpreter and the
    // panorama.
    for (int i = 0; i < GameMap->CharacterCount(); ++i)
      GameMap->CharacterAt(i)->UpdatedThisFrame = 0;
    GameCommonEvents->UpdateParallel();
    for (int i = 0; i < GameMap->Events.Count(); ++i)
      GameMap->Events.ItemAt(i)->Update();
    GameParty->Update();
    if (GameMessage->IsVisible()) GameMessage->Update();
    GamePartyInfo->UpdateTimers();
    GameScreen->Update();
    GamePicture->UpdateAll();
    RunMainInterpreter();
    GamePanorama->Update();
    bool fast = GameInput->IsHeld(ibShift);
    if (GameInput->IsPressed(ibMultiply)) EnterMap(NextMapId());
    for (int digit = 0; digit <= 9; ++digit)
      if (GameInput->IsPressed(ibDigit0 + digit)) Digit(digit, fast);
    away_ = GameSystem->Scene != TGameScriptWorld::FieldSlot();
  }

  void Draw() override {
    TOrvaneBoard& board = GameDraw->Board();
    board.FillRect(board.BoundsRect(), 0, 0, 0);
    DrawGameMap(board, chipSet_, charSets_);
    if (GameMessage->IsVisible()) GameMessage->Draw(board);
  }

 private:
  struct Starts {
    int count = 0;
    int64_t lastTick = 0;
  };

  void Enter() {
    entered_ = true;
    charSets_.Transparent = true;
    GameMap->Hero = GameParty;
    GameMap->CharSets = &charSets_;
    GameMap->TileGraphic = &chipSet_;
    GameScripter->Reset();
    // The interpreters take this scene for the field.
    if (auto* world = dynamic_cast<TGameScriptWorld*>(ScriptWorld))
      world->FieldScene = GameSystem->Scene;
    GamePartyInfo->OnRefreshPages = [] { GameMap->RefreshPages(); };
    GameScreen->SetTargets(&targets_);
    // The weather stays fixed to the map while the view moves.
    GameMap->OnViewShift = [](int dx, int dy) {
      if (dx > 0) GameScreen->ScrollRight(dx);
      if (dx < 0) GameScreen->ScrollLeft(-dx);
      if (dy > 0) GameScreen->ScrollDown(dy);
      if (dy < 0) GameScreen->ScrollUp(-dy);
    };
    RegisterStateSection("testScene", [this](nlohmann::json& j) { WriteState(j); });
    // Heroes, party and figure at their new-game state, the party on the start position.
    GamePlayer->Reset();
    GamePartyInfo->Reset();
    GameParty->Clear();
    GameParty->MoveToStart();
    GameMap->PreparePanorama();
    ShowScene(trFade);
  }

  // Another map of the tree, with the party on its middle tile.
  void EnterMap(int mapId) {
    LoadCurrentMap(GameDir, mapId);
    GameScripter->Reset();
    GameParty->SetPosition(mapId, CurrentMap->Width / 2, CurrentMap->Height / 2);
    GameMap->PreparePanorama();
    GamePicture->EraseMapPictures();
    starts_.clear();
  }

  // The main interpreter for this frame; each event it took is counted as a start.
  void RunMainInterpreter() {
    std::vector<TLcfgEventItem*> waiting;
    for (int i = 0; i < GameMap->Events.Count(); ++i) {
      TLcfgEventItem* e = GameMap->Events.ItemAt(i);
      if (e->StartRequested && e->Active && e->ActivePage) waiting.push_back(e);
    }
    GameScripter->Update();
    for (TLcfgEventItem* e : waiting) {
      if (e->StartRequested) continue;
      Starts& s = starts_[e->Id()];
      ++s.count;
      s.lastTick = GameDraw->Ticks();
    }
  }

  void WriteState(nlohmann::json& j) const {
    j["hero"] = {{"x", GameParty->X}, {"y", GameParty->Y}, {"Facing", GameParty->Facing}};
    nlohmann::json starts = nlohmann::json::object();
    for (const auto& [id, s] : starts_)
      starts[std::to_string(id)] = {{"count", s.count}, {"lastTick", s.lastTick}};
    j["starts"] = starts;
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
  TLcfCharSetGraphic charSets_;
  TMapCharacterTargets targets_{*GameMap};
  std::map<int, Starts> starts_;
  bool entered_ = false;
  bool tinted_ = false;
  bool away_ = false;
  int animation_ = 0;
};

}  // namespace

std::unique_ptr<TLcfScene> MakeMapTestScene() {
  return std::make_unique<TMapTestScene>();
}

}  // namespace velkor
