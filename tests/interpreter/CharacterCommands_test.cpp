// The character commands on a small built map, run by the main interpreter over the game's
// script world: the hero's place, events placed, swapped and found, the hero hidden, flashes.
#include <gtest/gtest.h>

#include "interpreter/GameScriptWorld.h"
#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"
#include "support/FakeScriptWorld.h"
#include "support/WorldFixture.h"

namespace velkor {
namespace {

class CharacterCommands : public ::testing::Test {
 protected:
  CharacterCommands() {
    w_.AddEvent(3, 3);
    w_.AddEvent(6, 2);
    w_.Enter();
    world_.Install();
    main_.SetCommands(&GameScriptCommands());
    GameScripter = &main_;
  }
  ~CharacterCommands() override {
    TGameScriptWorld::Uninstall();
    GameScripter = nullptr;
  }
  void Start(std::initializer_list<TLcfEventScriptLine> lines) {
    TScriptPtr script = test::Lines(lines);
    script->Append(TLcfEventScriptLine{});
    main_.StartScript(script, 1);
    main_.Update();
  }

  testing::WorldFixture w_;
  TGameScriptWorld world_;
  TLcfgScripter main_;
};

TEST_F(CharacterCommands, TheHerosPlaceGoesIntoThreeVariables) {
  w_.hero.SetPosition(1, 4, 5);
  Start({{10820, 0, "", {7, 8, 9}}});
  EXPECT_EQ(w_.system.GetVariable(7), 1);
  EXPECT_EQ(w_.system.GetVariable(8), 4);
  EXPECT_EQ(w_.system.GetVariable(9), 5);
}

TEST_F(CharacterCommands, EventsArePlacedTurnedSwappedAndFound) {
  Start({{10860, 0, "", {1, 0, 7, 8, 3}}});
  EXPECT_EQ(w_.Event(1).X, 7);
  EXPECT_EQ(w_.Event(1).Y, 8);
  EXPECT_EQ(w_.Event(1).MoveDirection, 2);
  EXPECT_EQ(w_.Event(1).Facing, 2);
  // From variables; direction 0 keeps the facing.
  w_.system.SetVariable(1, 11);
  w_.system.SetVariable(2, 12);
  Start({{10860, 0, "", {1, 1, 1, 2, 0}}});
  EXPECT_EQ(w_.Event(1).X, 11);
  EXPECT_EQ(w_.Event(1).Y, 12);
  EXPECT_EQ(w_.Event(1).Facing, 2);
  // Operand kind 2 is no kind.
  Start({{10860, 0, "", {1, 2, 0, 0, 0}}});
  EXPECT_EQ(w_.Event(1).X, 11);

  Start({{10870, 0, "", {1, 2}}});
  EXPECT_EQ(w_.Event(1).X, 6);
  EXPECT_EQ(w_.Event(1).Y, 2);
  EXPECT_EQ(w_.Event(2).X, 11);
  EXPECT_EQ(w_.Event(2).Y, 12);

  Start({{10920, 0, "", {0, 11, 12, 5}}, {10920, 0, "", {0, 0, 0, 6}}});
  EXPECT_EQ(w_.system.GetVariable(5), 2);
  EXPECT_EQ(w_.system.GetVariable(6), 0);
}

TEST_F(CharacterCommands, TheHeroHidesAndFlashesWithAWait) {
  Start({{11310, 0, "", {0}}});
  EXPECT_EQ(w_.hero.Hidden, 1);
  Start({{11310, 0, "", {1}}});
  EXPECT_EQ(w_.hero.Hidden, 0);
  Start({{11320, 0, "", {10001, 31, 0, 0, 31, 10, 1}}});
  EXPECT_EQ(w_.hero.FlashFrames, 60);
  int frames = 0;
  while (main_.IsRunning() && frames < 1000) {
    main_.Update();
    ++frames;
  }
  EXPECT_EQ(frames, 60);
  Start({{11340, 0, "", {}}});
  EXPECT_FALSE(main_.IsRunning());  // nothing moves, so the wait ends at once
}

}  // namespace
}  // namespace velkor
