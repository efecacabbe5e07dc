/*
 * Runs the walking party's world one frame at a time and draws it. Update drives the global Game
 * objects in a fixed order, and a requested transfer waits in the scene's fields until
 * ProcessTransfer applies it late in the frame. The field is left by writing a number to
 * GameSystem->Scene; Update then fades out and clears Entered, so that coming back fades in. A
 * random encounter takes two calls: HeroStepDone raises EncounterPending, then BuildEncounter
 * lowers it, fills Battle and calls StartBattle.
 */
#include "world/LS_Field.h"

#include <algorithm>
#include <vector>

#include "audio/Melorn.h"
#include "battle/LGD_Player.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "data/LD_MapTree.h"
#include "data/LD_System.h"
#include "graphics/GR_System.h"
#include "graphics/LGD_Panorama.h"
#include "graphics/LGD_Picture.h"
#include "graphics/LGD_Screen.h"
#include "graphics/MessageWindow.h"
#include "interpreter/LGD_Scripter.h"
#include "shell/DisplayText.h"
#include "shell/MultiInput.h"
#include "shell/OrvaneDraw.h"
#include "shell/Random.h"
#include "shell/Settings.h"
#include "world/LGD_CommonEvent.h"
#include "world/LGD_Event.h"
#include "world/LGD_Map.h"
#include "world/LGD_Party.h"
#include "world/LGD_PartyInfo.h"
#include "world/LGD_System.h"

namespace velkor {

TLcfFieldScene* GameField = nullptr;

// The total picks a multiplier by how it compares with the map's steps, so a long walk without a
// fight raises the chance. With 100 percent terrain and 25 steps, a total of 300 is below 500 and
// gives 1/16, a chance of 0.0025; a total of 2500 falls in the next band up and gives 2, a chance
// of 0.08; from 4500 on it is 0.64. The result is not capped: with 1 step it can exceed 1, which
// HeroStepDone treats as certain.
double EncounterChance(int terrainPercent, int64_t total, int steps) {
  if (steps <= 0) return 0;
  // Widened to 64 bits so that the products with up to 180 cannot overflow.
  const int64_t s = steps;
  double m = 16;
  if (total < 20 * s)
    m = 1.0 / 16;
  else if (total < 40 * s)
    m = 1.0 / 8;
  else if (total < 60 * s)
    m = 1.0 / 4;
  else if (total < 100 * s)
    m = 1.0 / 2;
  else if (total < 140 * s)
    m = 2;
  else if (total < 160 * s)
    m = 4;
  else if (total < 180 * s)
    m = 8;
  return terrainPercent * m / steps / 100;
}

TLcfFieldScene::TLcfFieldScene() {
  // The first scene built becomes the field. A later one leaves the pointer alone, and Enter then
  // refuses to install its sheets.
  if (!GameField) GameField = this;
  // The map loads its tileset into the scene's sheets from the first map on.
  if (GameField == this) Enter();
}

// A loaded save names no map yet: until the party stands on one there is nothing to run.
bool TLcfFieldScene::HasMap() const {
  return GameMap && GameMap->Unit && GameParty && GameParty->MapId > 0 && ChipSet.ChipSet();
}

TLcfFieldScene::~TLcfFieldScene() {
  if (GameField == this) GameField = nullptr;
  // The map and the screen hold pointers into this scene's members, so they are cleared before
  // those members are destroyed. A scene that installed nothing must not clear another scene's
  // hooks.
  if (installed_ && GameMap) {
    GameMap->CharSets = nullptr;
    GameMap->TileGraphic = nullptr;
    GameMap->OnViewShift = nullptr;
  }
  if (installed_ && GameScreen) GameScreen->SetTargets(nullptr);
}

// The installed hooks stay, since they belong to the scene object and not to one game; clearing
// Entered makes the next Update fade in.
void TLcfFieldScene::Reset() {
  TLcfScene::Reset();
  Entered = false;
  TransferPending = false;
  TransferMap = TransferX = TransferY = TransferDirection = 0;
  ForceDraw = false;
  Battle = TBattleSetup{};
}

// The sheets and hooks the map state draws and scrolls with, once per run.
void TLcfFieldScene::Enter() {
  // Without a map nothing is marked as installed, so the calls from Update and Draw try again
  // later.
  if (installed_ || !GameMap || GameField != this) return;
  installed_ = true;
  CharSets.Transparent = true;
  GameMap->CharSets = &CharSets;
  GameMap->TileGraphic = &ChipSet;
  if (GameScreen) {
    targets_ = std::make_unique<TMapCharacterTargets>(*GameMap);
    GameScreen->SetTargets(targets_.get());
  }
  // The weather stays fixed to the map while the view moves.
  GameMap->OnViewShift = [](int dx, int dy) {
    if (!GameScreen) return;
    if (dx > 0) GameScreen->ScrollRight(dx);
    if (dx < 0) GameScreen->ScrollLeft(-dx);
    if (dy > 0) GameScreen->ScrollDown(dy);
    if (dy < 0) GameScreen->ScrollUp(-dy);
  };
}

void TLcfFieldScene::Present() {
  if (PresentFrame)
    PresentFrame();
  else
    DrawOneFrame();
}

void TLcfFieldScene::ResetHeroPose() {
  if (GameParty) GameParty->ResetPose();
}

// The order of the steps matters: the parallel common events run before the characters, and the
// main interpreter after both, so each sees what the earlier ones changed in this frame.
void TLcfFieldScene::Update() {
  Enter();
  if (!HasMap()) return;
  if (!Entered) {
    Step("fade in");
    Entered = true;
    FadeIn(10);
  }
  Step("continuation mark");
  // A message that comes later than the frame its predecessor began closing in opens anew.
  if (GameMessage && GameMessage->CloseStep > 0) GameMessage->Shown = false;
  Step("updated flags");
  for (int i = 0; i < GameMap->CharacterCount(); ++i)
    GameMap->CharacterAt(i)->UpdatedThisFrame = 0;
  Step("parallel common events");
  if (GameCommonEvents) GameCommonEvents->UpdateParallel();
  Step("characters");
  // Characters whose MapId differs from the party's are left standing.
  for (int i = 0; i < GameMap->CharacterCount(); ++i) {
    TLcfgCharacter* c = GameMap->CharacterAt(i);
    if (c && c->MapId == GameParty->MapId) c->Update();
  }
  Step("message window");
  if (GameMessage && GameMessage->IsVisible()) GameMessage->Update();
  Step("timers");
  if (GamePartyInfo) GamePartyInfo->UpdateTimers();
  Step("screen effects");
  if (GameScreen) GameScreen->Update();
  Step("pictures");
  if (GamePicture) GamePicture->UpdateAll();
  Step("main interpreter");
  if (GameScripter) GameScripter->Update();
  Step("panorama");
  if (GamePanorama) GamePanorama->Update();
  Step("transfer");
  // Coming after the interpreters, this carries out a transfer requested earlier in the same
  // frame.
  ProcessTransfer();
  Step("force draw");
  if (GameMessage && GameMessage->CloseStep == 7) ForceDraw = true;
  // F9 is looked at only if no other scene has been asked for, so it cannot replace a battle or a
  // game over.
  if (GameSystem->Scene != 0) {
    Step("fade out");
    FadeOut(10);
    Entered = false;
  } else if (TestPlayMode && GameInput && GameInput->IsKeyDown(platform::Key::F9)) {
    GameSystem->Scene = 8;  // the debug scene
  }
}

// The centre lies 8 pixels above the hero's screen position: a hero at (160, 120) gives (160,
// 112).
TPoint TLcfFieldScene::ZoomCentre() const {
  if (!GameParty || !GameMap) return TLcfScene::ZoomCentre();
  return {GameParty->ScreenX(), GameParty->ScreenY() - 8};
}

void TLcfFieldScene::Draw() {
  ForceDraw = false;
  Enter();
  TOrvaneBoard& board = GameDraw->Board();
  // Filling first means that a scene without a map shows black rather than the previous frame.
  board.FillRect(board.BoundsRect(), 0, 0, 0);
  if (!HasMap()) return;
  DrawGameMap(board, ChipSet, CharSets);
  const bool messageOpen = GameMessage && GameMessage->IsVisible();
  if (messageOpen) GameMessage->Draw(board);
  TLcfSystemGraphic* graphic = GameSystem->Graphic.get();
  if (graphic && GamePartyInfo) {
    // The timers move to the bottom while the message window covers the top.
    const int y = messageOpen && GameMessage->Position == 0 ? 220 : 4;
    // Timer 1 is drawn at the left and timer 2 at the right; one that is visible but stopped is
    // not drawn.
    for (int timer = 1; timer <= 2; ++timer)
      if (const TLcfPartyTimer* t = GamePartyInfo->Timer(timer); t && t->Visible && t->Running)
        graphic->DrawTimer(board, timer == 1 ? 4 : 276, y, t->Frames);
    if (DataBase && DataBase->System.ShowFrame == 1) graphic->DrawScreenFrame(board);
  }
}

// Draws from back to front: the panorama under the map, the map with its characters, then weather,
// pictures and the battle-style animation on top. The map test scene uses it too. GameMap,
// GameScreen, GameSystem, GamePanorama and GamePicture must exist, as they are used without a
// test.
void DrawGameMap(TOrvaneBoard& board, TLcfChipSetGraphic& chipSet, TLcfCharSetGraphic& charSets) {
  TMapView view;
  view.ScrollX = GameMap->ScrollX;
  view.ScrollY = GameMap->ScrollY;
  view.ShakeX = GameScreen->ShakeX;
  view.ShakeY = GameScreen->ShakeY;
  view.FrameCount = GameSystem->FrameCount;
  const TScreenTone tone = GameScreen->CurrentTone();
  const TScreenFlash flash = GameScreen->CurrentFlash();
  view.Screen = {tone.Red,  tone.Green,  tone.Blue,  tone.Gray,
                 flash.Red, flash.Green, flash.Blue, flash.Level};
  // The view needs its scroll, shake and tone before the panorama is built from it. The view then
  // points at this local, so it must not outlive the call.
  TPanoramaUnderlay panorama(*GamePanorama, view);
  view.Underlay = &panorama;
  TCharacterCanvas canvas;
  canvas.Board = &board;
  canvas.CharSets = &charSets;
  canvas.Tiles = &chipSet;
  // The characters get the same shake, tone and frame count as the tiles, or the two would drift
  // apart on screen.
  canvas.ShakeX = view.ShakeX;
  canvas.ShakeY = view.ShakeY;
  canvas.Screen = view.Screen;
  canvas.FrameCount = view.FrameCount;
  DrawMapWithCharacters(canvas, chipSet, *GameMap, view);
  GameScreen->DrawWeather(board);
  GamePicture->DrawAll(board, PictureScreenOf(*GameScreen));
  GameScreen->DrawAnimation(board);
}

// Only notes the request, and a second one before ProcessTransfer replaces the first. The clamp
// keeps the direction a valid index into kDirections: -1 becomes 0 (keep) and 7 becomes 4 (left).
void TLcfFieldScene::RequestTransfer(int mapId, int x, int y, int direction) {
  TransferPending = true;
  TransferMap = mapId;
  TransferX = x;
  TransferY = y;
  TransferDirection = std::clamp(direction, 0, 4);
}

void TLcfFieldScene::ProcessTransfer() {
  if (!TransferPending || !GameParty) return;
  // The request stays pending and is tried again in the next frame.
  if (GameParty->Leaving) return;
  if (GameMessage) GameMessage->Close();
  // Read before the scene is hidden, because it decides at the end whether to show it again. A
  // screen that was already dark stays dark.
  const bool shown = GameDraw && GameDraw->Board().Brightness > 0;
  const int hide = GameSystem->GetTransition(kTransTeleportHide);
  if (shown && hide != 20) {
    ResetHeroPose();
    HideScene(hide);
  }
  // A parallel event that only teleports asks again on every pass; the rest waits for the
  // next frame so this one ends.
  for (int pass = 0; TransferPending && pass < kMaxTransfersPerFrame; ++pass) {
    // Cleared before the move, so that a request made by UpdateWorldOnce below is seen as a new
    // one and starts another pass. One still open after the last pass waits for the next frame.
    TransferPending = false;
    const int oldMap = GameParty->MapId;
    GameParty->SetPosition(TransferMap, TransferX, TransferY);
    // On a looping map the place is brought into the map, where the tile look-ups expect it.
    if (const int wx = GameMap->WrapX(GameParty->X), wy = GameMap->WrapY(GameParty->Y);
        wx != GameParty->X || wy != GameParty->Y)
      GameParty->SetPosition(GameParty->MapId, wx, wy);
    // The second test also catches a request for another map that left MapId unchanged. A move
    // within the same map keeps its flash, pictures and animation.
    if (GameParty->MapId != oldMap || TransferMap != oldMap) {
      GameScreen->SetFlash(0, 0, 0, 0, 0, 0);
      if (GamePicture) GamePicture->EraseMapPictures();
      GameScreen->AnimationPlaying = 0;
      if (GamePanorama) GameMap->PreparePanorama();
    }
    if (GameDraw && GameDraw->Board().Brightness == 0) ResetHeroPose();
    // Turns the request's numbering into the character's: 2 (right) becomes 1. The -1 is never
    // read, since 0 means keep the direction.
    static constexpr int kDirections[] = {-1, 0, 1, 2, 3};
    if (TransferDirection > 0) {
      GameParty->MoveDirection = kDirections[TransferDirection];
      GameParty->Facing = GameParty->MoveDirection;
    }
    // The parallel events of the new place run before the scene is shown again, so their first
    // effects are already in place.
    UpdateWorldOnce();
    if (GameDraw) GameDraw->ResetFrameClock();
  }
  if (shown) ShowScene(GameSystem->GetTransition(kTransTeleportShow));
}

// Leaves out the hero, the timers and the main interpreter. The flags are cleared again because
// this can run many times within one Update.
void TLcfFieldScene::UpdateWorldOnce() {
  for (int i = 0; i < GameMap->CharacterCount(); ++i)
    GameMap->CharacterAt(i)->UpdatedThisFrame = 0;
  if (GameCommonEvents) GameCommonEvents->UpdateParallel();
  for (int i = 0; i < GameMap->Events.Count(); ++i)
    GameMap->Events.ItemAt(i)->Update();
}

// Battle must be filled before the call; this adds ScreenWasDark and perhaps a special formation.
void TLcfFieldScene::StartBattle() {
  if (GameMessage) GameMessage->Close();
  const bool instant = GameSystem->GetTransition(kTransTeleportHide) == 20;
  if (!instant) ResetHeroPose();
  if (GameDraw) DrawOneFrame();
  // Saved before PlayMusic starts the battle music, so that the field's music can be found again.
  GameSystem->BeforeBattleMusic = GameSystem->CurrentMusic;
  MelornStopSound();
  GameSystem->PlaySystemSound(kSoundBattleStart);
  GameSystem->PlayMusic(GameSystem->GetMusic(kMusicBattle));
  GameSystem->FaceName.clear();
  GameSystem->ReloadFace();
  // Must be read before HideScene changes the screen. A dark screen gets no flash.
  Battle.ScreenWasDark = GameDraw && GameDraw->Board().Brightness == 0;
  if (GameDraw) {
    if (!Battle.ScreenWasDark) FlashScene();
    HideScene(GameSystem->GetTransition(kTransBattleStartHide));
  }
  GameSystem->Scene = 2;
  // Rolls for a special formation only if none was set and the terrain is known. Bit f - 1 allows
  // formation f, so a value of 5 allows 1 and 3. The first success wins, which lowers the odds of
  // later ones: with chances of 30 and 50 for formations 1 and 2, the second comes up in 35 of 100
  // battles.
  if (Battle.Formation == 0 && Battle.Terrain >= 1 && DataBase) {
    if (const TLcfGroundItem* terrain = DataBase->Ground.FindItem(Battle.Terrain))
      for (int f = 1; f <= 4; ++f)
        if ((terrain->SpecialFormations >> (f - 1) & 1) &&
            Random(100) < terrain->FormationChance[f - 1]) {
          Battle.Formation = f;
          break;
        }
  }
}

void TLcfFieldScene::RunInn() {
  // A copy, because playing the inn music changes the current one.
  const TLcfMusic before = GameSystem->CurrentMusic;
  GameSystem->FadeOutMusic(800);
  if (GameMessage) GameMessage->Close();
  ResetHeroPose();
  if (GameDraw) FadeOut(3);
  GameSystem->PlayMusic(GameSystem->GetMusic(kMusicInn), true);
  if (GamePartyInfo)
    for (int i = 0; i < GamePartyInfo->MemberCount(); ++i)
      if (TLcfgPlayerItem* hero = GamePartyInfo->Member(i)) hero->FullRecovery();
  const auto playing = [this] {
    if (InnMusicPlaying) return InnMusicPlaying();
    return MelornGetMusicPlaying() != 0 && MelornGetMusicLooping() == 0;
  };
  // Only presents frames, so the world stands still during the stay. The wait ends when the music
  // stops or begins to loop, or at the frame limit if it does neither.
  for (int frame = 0; frame < kInnMusicFrames && playing(); ++frame)
    Present();
  GameSystem->PlayMusic(before, true);
  if (GameDraw) FadeIn(3);
}

void TLcfFieldScene::CheckPartyDefeated() {
  // An empty party does not count as defeated.
  if (!GamePartyInfo || GamePartyInfo->MemberCount() == 0) return;
  for (int i = 0; i < GamePartyInfo->MemberCount(); ++i) {
    const TLcfgPlayerItem* hero = GamePartyInfo->Member(i);
    if (hero && hero->IsAlive()) return;
  }
  if (GameSystem->Scene == 0 && GameMessage) {
    GameMessage->Close();
    // Only the window runs while it closes: the field's whole update would enter the
    // interpreter again in the middle of the command that asked.
    while (GameMessage->IsVisible()) {
      GameMessage->Update();
      Present();
    }
  }
  GameSystem->PlayMusic(GameSystem->GetMusic(kMusicGameOver));
  GameSystem->Scene = 7;
  if (GameDraw) FadeOut(3);
}

void TLcfFieldScene::HeroStepDone() {
  TLcfgParty& hero = *GameParty;
  // Only the field meets monsters (a test scene walking the map does not).
  if (GameSystem->Scene != 0 || GameField != this) return;
  if (TestPlayMode && GameInput && GameInput->IsHeld(ibControl)) return;
  // Aboard this kind of vehicle the step neither tests for an encounter nor adds to the total.
  if (hero.Aboard && hero.VehicleKind == 3) return;
  const int steps = GameMap->GetEncounterSteps();
  if (steps <= 0) return;
  // Stands for terrain that has no entry in the database.
  int percent = 100;
  if (DataBase)
    if (const TLcfGroundItem* t = DataBase->Ground.FindItem(GameMap->TerrainAt(hero.X, hero.Y)))
      percent = t->EncounterRate;
  // Added in 64 bits and capped, so a long walk cannot wrap the total to a negative number. A
  // negative rate adds nothing.
  hero.EncounterTotal = static_cast<int32_t>(
      std::min<int64_t>(int64_t{hero.EncounterTotal} + std::max(percent, 0), INT32_MAX));
  const double p = EncounterChance(percent, hero.EncounterTotal, steps);
  // A chance of 0.08 gives 5242.88, which beats the rolls 0 to 5242. A chance of 0 never wins,
  // because the comparison is strict.
  if (p * 65536 > Random(65536)) {
    hero.EncounterTotal = 0;
    hero.EncounterPending = 1;
  }
}

void TLcfFieldScene::BuildEncounter() {
  TLcfgParty& hero = *GameParty;
  // Lowered before the early returns, so an encounter that finds no group is dropped and not tried
  // again each frame.
  hero.EncounterPending = 0;
  if (!MapTree || !DataBase) return;
  const int mapId = hero.MapId;
  const int terrain = GameMap->TerrainAt(hero.X, hero.Y);
  std::vector<int32_t> groups;
  for (int i = 0; i < MapTree->Count(); ++i) {
    const TLcfMapTreeItem& e = *MapTree->ItemAt(i);
    bool counts = e.Id() == mapId;
    // The right and bottom edges are exclusive: an area from x 10 to 20 holds the tiles 10 to 19.
    if (e.IsArea() && e.ParentId == mapId)
      counts = hero.X >= e.AreaRect[0] && hero.X < e.AreaRect[2] && hero.Y >= e.AreaRect[1] &&
               hero.Y < e.AreaRect[3];
    if (!counts) continue;
    for (int k = 0; k < e.Encounters.Count(); ++k) {
      const int32_t id = e.Encounters.ItemAt(k)->GroupId;
      const TLcfMonGroupItem* group = DataBase->MonGroup.FindItem(id);
      // A group listed by both the map and an area is added twice, and so is twice as likely to be
      // drawn.
      if (group && group->MetOnTerrain(terrain)) groups.push_back(id);
    }
  }
  if (groups.empty()) return;
  // Starts from defaults, so no result callback or flag of an earlier battle carries over.
  Battle = TBattleSetup{};
  Battle.MonsterGroup = groups[static_cast<size_t>(Random(static_cast<int>(groups.size())))];
  // Either override replaces both values. With only a background name set, Terrain becomes 0 or
  // less and StartBattle skips the formation roll.
  if (!GameSystem->BattleBackgroundName.empty() || GameSystem->BattleTerrain > 0) {
    Battle.Background = GameSystem->BattleBackgroundName;
    Battle.Terrain = GameSystem->BattleTerrain;
  } else {
    Battle.Terrain = terrain;
    if (const TLcfGroundItem* t = DataBase->Ground.FindItem(terrain))
      Battle.Background = t->Backdrop;
  }
  // One battle in 32.
  Battle.FirstStrike = Random(32) == 0;
  StartBattle();
}

void TLcfFieldScene::WriteState(nlohmann::json& j) const {
  j["mapId"] = GameParty ? GameParty->MapId : 0;
  // Without a party the hero section is absent and mapId is 0, so a reader of the dump must not
  // count on it.
  if (GameParty)
    j["hero"] = {{"x", GameParty->X},
                 {"y", GameParty->Y},
                 {"direction", GameParty->MoveDirection},
                 {"facing", GameParty->Facing},
                 {"EncounterTotal", GameParty->EncounterTotal},
                 {"EncounterPending", GameParty->EncounterPending != 0}};
  j["transfer"] = {{"pending", TransferPending},
                   {"map", TransferMap},
                   {"x", TransferX},
                   {"y", TransferY},
                   {"direction", TransferDirection}};
  nlohmann::json message = {{"visible", false}};
  if (GameMessage) {
    message["visible"] = GameMessage->IsVisible();
    nlohmann::json lines = nlohmann::json::array();
    // The text goes through DisplayText with the game's code page, since JSON strings have to be
    // UTF-8.
    for (const std::string& line : GameMessage->Lines)
      lines.push_back(DisplayText(line, GameCodePage));
    message["lines"] = lines;
    message["choiceCursor"] = GameMessage->Index;
  }
  j["message"] = message;
}

}  // namespace velkor
