// The system, map, screen, audio, key-input and flow commands run one script at a time in the
// main interpreter on a small built game, their results read back from the state objects.
#include <gtest/gtest.h>

#include <memory>

#include "data/LD_System.h"
#include "graphics/LGD_Screen.h"
#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"
#include "shell/Errors.h"
#include "shell/MoviePlayer.h"
#include "shell/MultiInput.h"
#include "support/FakeScriptWorld.h"
#include "support/WorldFixture.h"

namespace velkor {
namespace {

using test::FakeScriptWorld;
using test::Lines;

class WorldCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ScriptWorld = &world_;
    GameScreen = &screen_;
    GameScripter = &main_;
    main_.SetCommands(&GameScriptCommands());
    w_.Enter();
  }
  void TearDown() override {
    ScriptWorld = nullptr;
    GameScreen = nullptr;
    GameScripter = nullptr;
  }
  // Starts the lines (an end line added) and runs one frame.
  void Start(std::initializer_list<TLcfEventScriptLine> lines) {
    TScriptPtr script = Lines(lines);
    script->Append(TLcfEventScriptLine{});
    main_.StartScript(script, 1);
    main_.Update();
  }
  // Frames after the first until the script has ended.
  int FramesToEnd() {
    int frames = 0;
    while (main_.IsRunning() && frames < 100000) {
      main_.Update();
      ++frames;
    }
    return frames;
  }

  testing::WorldFixture w_;
  FakeScriptWorld world_;
  TLcfgScreen screen_;
  TLcfgScripter main_;
};

TEST_F(WorldCommands, SystemMusicSoundAndTransitionSlotsAndTheirDatabaseValues) {
  TLcfSystem& db = w_.game.DataBase().System;
  db.Music[kMusicBattle].FileName = "Fight";
  db.Music[kMusicBattle].Volume = 100;
  db.Music[kMusicBattle].Tempo = 100;
  db.Music[kMusicBattle].Balance = 50;
  db.Transitions[kTransTeleportHide] = 4;
  // Slot 0 of the command is the battle music; the title has no slot.
  Start({{10660, 0, "Storm", {0, 0, 90, 110, 40}}});
  EXPECT_EQ(w_.system.MusicOverride[kMusicBattle].FileName, "Storm");
  EXPECT_EQ(w_.system.MusicOverride[kMusicBattle].Volume, 90);
  EXPECT_EQ(w_.system.MusicOverride[kMusicTitle].FileName, "");
  // The database's own setting clears the override.
  Start({{10660, 0, "Fight", {0, 0, 100, 100, 50}}});
  EXPECT_EQ(w_.system.MusicOverride[kMusicBattle].FileName, "");
  // Slots outside the table change nothing (7 would be one past the game-over music).
  Start({{10660, 0, "X", {7, 0, 100, 100, 50}}, {10660, 0, "X", {-1}}});
  for (const TLcfMusic& m : w_.system.MusicOverride)
    EXPECT_EQ(m.FileName, "");
  Start({{10670, 0, "Ping", {11, 80, 100, 50}}, {10670, 0, "Pong", {12, 80, 100, 50}}});
  EXPECT_EQ(w_.system.SoundOverride[11].FileName, "Ping");
  EXPECT_EQ(w_.system.GetSound(11).Volume, 80);

  Start({{10690, 0, "", {0, 7}}});
  EXPECT_EQ(w_.system.GetTransition(kTransTeleportHide), 7);
  Start({{10690, 0, "", {0, 4}}});
  EXPECT_EQ(w_.system.TransitionOverride[kTransTeleportHide], 255);
  Start({{10690, 0, "", {0, 20}}, {10690, 0, "", {0, 25}}, {10690, 0, "", {6, 3}}});
  EXPECT_EQ(w_.system.TransitionOverride[kTransTeleportHide], 20);
  for (int slot = 1; slot < kSystemTransitionCount; ++slot)
    EXPECT_EQ(w_.system.TransitionOverride[slot], 255) << slot;
}

TEST_F(WorldCommands, AccessFlagsFollowTheirInteger) {
  struct Row {
    int code;
    uint8_t TLcfgSystem::*flag;
  };
  for (Row row :
       {Row{11820, &TLcfgSystem::TeleportAllowed}, Row{11840, &TLcfgSystem::EscapeAllowed},
        Row{11930, &TLcfgSystem::SaveAllowed}, Row{11960, &TLcfgSystem::MenuAllowed}}) {
    Start({{row.code, 0, "", {0}}});
    EXPECT_EQ(w_.system.*row.flag, 0) << row.code;
    Start({{row.code, 0, "", {5}}});
    EXPECT_EQ(w_.system.*row.flag, 1) << row.code;
  }
}

TEST_F(WorldCommands, MapEncounterRateAndTileSubstitution) {
  Start({{11740, 0, "", {25}}});
  EXPECT_EQ(w_.map.GetEncounterSteps(), 25);
  w_.unit.LowerLayer.Tiles()[0] = 5003;
  Start({{11750, 0, "", {0, 3, 7}}});
  EXPECT_EQ(w_.map.LowerTileAt(0, 0), 5007);
  // Layer 2 is no layer: nothing changes, no table is indexed.
  Start({{11750, 0, "", {2, 7, 9}}, {11750, 0, "", {-1, 7, 9}}});
  EXPECT_EQ(w_.map.LowerTileAt(0, 0), 5007);
}

TEST_F(WorldCommands, TintWithWaitHoldsTheScriptForItsFrames) {
  Start({{11030, 0, "", {50, 60, 70, 80, 10, 1}}});
  EXPECT_EQ(screen_.ToneFrames, 60);
  EXPECT_EQ(screen_.ToneRed, 50);
  EXPECT_EQ(screen_.ToneGray, 80);
  EXPECT_EQ(FramesToEnd(), 60);
  // Without the wait the script goes on in the same frame.
  Start({{11030, 0, "", {100, 100, 100, 100, 10, 0}}});
  EXPECT_FALSE(main_.IsRunning());
}

TEST_F(WorldCommands, FlashAndShakeModes) {
  Start({{11040, 0, "", {31, 0, 0, 20, 5, 1, 0}}});
  EXPECT_EQ(screen_.FlashFrames, 30);
  EXPECT_EQ(screen_.FlashMode, 0);
  EXPECT_EQ(FramesToEnd(), 30);
  // Repeating never waits; stop ends it.
  Start({{11040, 0, "", {31, 0, 0, 20, 5, 1, 1}}});
  EXPECT_FALSE(main_.IsRunning());
  EXPECT_EQ(screen_.FlashMode, 1);
  Start({{11040, 0, "", {0, 0, 0, 0, 0, 0, 2}}});
  EXPECT_EQ(screen_.FlashMode, 2);
  EXPECT_EQ(screen_.FlashFrames, 0);
  // Mode 3 is no mode.
  Start({{11040, 0, "", {31, 0, 0, 20, 5, 1, 3}}});
  EXPECT_EQ(screen_.FlashMode, 2);

  Start({{11050, 0, "", {5, 6, 0, 0, 1}}});
  EXPECT_EQ(screen_.ShakeFrames, 65535);
  EXPECT_EQ(screen_.ShakeMode, 0);
  EXPECT_EQ(screen_.ShakeStrength, 5);
  screen_.ShakeMode = 2;  // as a saved game may hold
  Start({{11050, 0, "", {0, 0, 0, 0, 2}}});
  EXPECT_EQ(screen_.ShakeFrames, 0);
  EXPECT_EQ(screen_.ShakeMode, 0);
  Start({{11050, 0, "", {3, 4, 2, 1}}});
  EXPECT_EQ(screen_.ShakeFrames, 12);
  EXPECT_EQ(FramesToEnd(), 12);
  // A duration past 2^31 / 6 tenths stays at the largest frame count instead of wrapping.
  Start({{11050, 0, "", {3, 4, 400000000, 0}}});
  EXPECT_EQ(screen_.ShakeFrames, INT32_MAX);
  Start({{11050, 0, "", {9, 9, 9, 0, 7}}});
  EXPECT_EQ(screen_.ShakeStrength, 3);
}

TEST_F(WorldCommands, WeatherTakesKindAndStrength) {
  Start({{11070, 0, "", {2, 1}}});
  EXPECT_EQ(screen_.WeatherKind, 2);
  EXPECT_EQ(screen_.WeatherStrength, 1);
}

TEST_F(WorldCommands, MemorizedMusicPlaysWithoutFadeIn) {
  w_.system.CurrentMusic.FileName = "Town";
  w_.system.CurrentMusic.FadeIn = 1500;
  Start({{11530, 0, "", {}}});
  EXPECT_EQ(w_.system.MemorizedMusic.FileName, "Town");
  EXPECT_EQ(w_.system.MemorizedMusic.FadeIn, 1500);
  w_.system.CurrentMusic.FileName = "Cave";
  Start({{11540, 0, "", {}}});
  EXPECT_EQ(w_.system.CurrentMusic.FileName, "Town");
  EXPECT_EQ(w_.system.CurrentMusic.FadeIn, 0);
  Start({{11510, 0, "Field", {250, 80, 90, 30}}});
  EXPECT_EQ(w_.system.CurrentMusic.FileName, "Field");
  EXPECT_EQ(w_.system.CurrentMusic.Volume, 80);
  Start({{11520, 0, "", {1000}}});
  EXPECT_EQ(w_.system.MusicStopped, 1);
}

TEST_F(WorldCommands, KeyInputFiltersByLineLength) {
  struct Row {
    std::vector<int32_t> args;
    // directions, numbers, symbols, shift, down, left, right, up, time variable
    std::vector<int> flags;
  };
  const Row rows[] = {
      {{1, 0, 1, 1, 1}, {1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {{1, 0, 0, 1, 0, 1, 1, 2, 1}, {0, 1, 1, 0, 0, 0, 0, 0, 2}},
      // Ten integers: 5..9 are the shift and single directions only.
      {{1, 0, 1, 0, 0, 1, 1, 1, 1, 0}, {0, 0, 0, 1, 1, 1, 1, 0, 0}},
      {{1, 0, 1, 0, 0, 1, 0, 2, 0, 0, 1}, {0, 1, 0, 0, 1, 0, 0, 0, 2}},
      {{1, 0, 0, 0, 0, 0, 1, 2, 1, 1, 0, 1, 0, 1}, {0, 0, 1, 1, 0, 1, 0, 1, 2}},
      // All four single directions become the combined flag.
      {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}, {1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {{1, 0, 0, 0, 0, 0, 1, 1, 1, 1}, {1, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    Start({{11610, 0, "", row.args}});
    const std::vector<int> got = {main_.KeyDirections, main_.KeyNumbers, main_.KeySymbols,
                                  main_.KeyShift,      main_.KeyDown,    main_.KeyLeft,
                                  main_.KeyRight,      main_.KeyUp,      main_.TimeVariable};
    EXPECT_EQ(got, row.flags) << row.args.size() << " integers";
  }
}

TEST_F(WorldCommands, KeyInputWithoutWaitReadsTheHeldKeyAtOnce) {
  world_.held = ButtonBit(ibRight);
  Start({{11610, 0, "", {4, 0, 1, 1, 1}}});
  EXPECT_EQ(world_.variables[4], 3);
  EXPECT_GE(world_.pageRefreshes, 1);
  world_.held = 0;
  Start({{11610, 0, "", {4, 0, 1, 1, 1}}});
  EXPECT_EQ(world_.variables[4], 0);
  world_.held = ButtonBit(ibPlus);
  Start({{11610, 0, "", {4, 0, 0, 0, 0, 1, 1, 0, 0}}});
  EXPECT_EQ(world_.variables[4], 20);
  world_.held = ButtonBit(ibDigit0 + 7);
  Start({{11610, 0, "", {4, 0, 0, 0, 0, 1, 1, 0, 0}}});
  EXPECT_EQ(world_.variables[4], 17);
}

TEST_F(WorldCommands, KeyInputWaitsForAPressAndStoresTheTime) {
  world_.pressed = ButtonBit(ibDecision);
  Start({{11610, 0, "", {4, 1, 0, 1, 0, 0, 0, 5, 1}}});
  EXPECT_TRUE(main_.KeyInputWaiting);
  EXPECT_EQ(world_.pressed, 0u);  // the press before the command does not count
  for (int frame = 1; frame < 61; ++frame)
    main_.Update();
  EXPECT_TRUE(main_.IsRunning());
  world_.pressed = ButtonBit(ibDecision);
  main_.Update();
  EXPECT_FALSE(main_.IsRunning());
  EXPECT_EQ(world_.variables[4], 5);
  EXPECT_EQ(world_.variables[5], 10);
}

TEST_F(WorldCommands, AMovieSwitchedOffStillRunsTheStepsAroundIt) {
  UseMovie = false;
  w_.system.SetVariable(3, 40);
  w_.system.SetVariable(4, 30);
  w_.system.CurrentMusic.FileName = "Town";
  w_.system.CurrentMusic.FadeIn = 900;
  world_.pressed = ButtonBit(ibDecision);
  ::testing::internal::CaptureStderr();
  Start({{11560, 0, "Intro", {1, 3, 4, 160, 120}}, {11410, 0, "", {0}}});
  ::testing::internal::GetCapturedStderr();
  UseMovie = true;
  EXPECT_EQ(LastMovie().outcome, "skipped");
  EXPECT_EQ(LastMovie().left, 40);
  EXPECT_EQ(LastMovie().top, 30);
  EXPECT_EQ(LastMovie().width, 160);
  // The line after it ran in the same tick, the presses were cleared, the music came back
  // from its start.
  ASSERT_TRUE(main_.IsRunning());
  EXPECT_EQ(main_.Running()->LineIndex, 2);
  EXPECT_EQ(world_.pressed, 0u);
  EXPECT_EQ(w_.system.CurrentMusic.FadeIn, 0);
  EXPECT_EQ(w_.system.MusicStopped, 0);
  // Operand kind 2 is no kind: nothing is played.
  ClearMovieRecord();
  Start({{11560, 0, "Intro", {2, 3, 4, 160, 120}}});
  EXPECT_EQ(LastMovie().outcome, "");
}

// The save command tells the save scene to save before it opens it; the open-menu command opens
// the menu; neither asks the access flags.
TEST_F(WorldCommands, SaveAndMenuCommandsOpenTheirScenes) {
  int saveHandOvers = 0;
  GameHandOver.Save = [&] { ++saveHandOvers; };
  w_.system.SaveAllowed = 0;
  w_.system.MenuAllowed = 0;
  for (auto [code, scene] : {std::pair{11910, 5}, std::pair{11950, 1}}) {
    w_.system.Scene = 0;
    Start({{code, 0, "", {}}});
    EXPECT_EQ(w_.system.Scene, scene) << code;
  }
  EXPECT_EQ(saveHandOvers, 1);
  GameHandOver = {};
}

TEST_F(WorldCommands, GameOverAndReturnToTitle) {
  w_.system.CurrentMusic.FileName = "Town";
  Start({{12420, 0, "", {}}});
  EXPECT_EQ(w_.system.Scene, 7);
  EXPECT_THROW(Start({{12510, 0, "", {}}}), EOrvaneDrawReset);
  EXPECT_EQ(w_.system.MusicStopped, 1);
}

}  // namespace
}  // namespace velkor
