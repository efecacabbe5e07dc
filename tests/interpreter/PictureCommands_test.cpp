// The picture commands as scripts run them: the integer layout of show and move, the lower
// half's transparency in long and short lines, move's duration and wait, erase, and ids outside
// the slots.
#include <gtest/gtest.h>

#include <climits>

#include "graphics/LGD_Picture.h"
#include "interpreter/LGD_Scripter.h"
#include "shell/Errors.h"
#include "support/FakeScriptWorld.h"

namespace velkor {
namespace {

using test::Lines;

// Pictures without images (an empty name loads nothing), so every field the command set is
// visible without a game folder.
class PictureCommands : public test::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    main_.SetCommands(&table_);
    saved_ = GamePicture;
    GamePicture = &pictures_;
  }
  void TearDown() override {
    GamePicture = saved_;
    ScriptTest::TearDown();
  }
  void Run(TScriptPtr script) {
    main_.StartScript(std::move(script), 1);
    main_.Update();
  }
  const TLcfgPictureItem& Picture(int id) { return pictures_.Item(id); }

  TLcfgPicture pictures_;
  TLcfgPicture* saved_ = nullptr;
  TLcfgScripter main_;
};

TEST_F(PictureCommands, ShowTakesEachIntegerToItsField) {
  // Integers: 0 id, 1 position kind, 2 x, 3 y, 4 with the map, 5 magnify, 6 upper
  // transparency, 7 transparent colour, 8..11 tone, 12 effect, 13 power, 14 lower transparency.
  Run(Lines({{11110, 0, "", {7, 0, 120, -40, 1, 150, 30, 1, 90, 80, 70, 60, 1, 5, 65, 0}}, {}}));
  const TLcfgPictureItem& p = Picture(7);
  EXPECT_DOUBLE_EQ(p.X, 120);
  EXPECT_DOUBLE_EQ(p.Y, -40);
  EXPECT_DOUBLE_EQ(p.StartX, 120);
  EXPECT_DOUBLE_EQ(p.TargetY, -40);
  EXPECT_EQ(p.ScrollWithMap, 1);
  EXPECT_DOUBLE_EQ(p.Magnify, 150);
  EXPECT_DOUBLE_EQ(p.TopTransparency, 30);
  EXPECT_DOUBLE_EQ(p.BottomTransparency, 65);
  EXPECT_EQ(p.UseTransparentColor, 1);
  EXPECT_DOUBLE_EQ(p.Red, 90);
  EXPECT_DOUBLE_EQ(p.Green, 80);
  EXPECT_DOUBLE_EQ(p.Blue, 70);
  EXPECT_DOUBLE_EQ(p.Gray, 60);
  EXPECT_EQ(p.Effect, 1);
  EXPECT_DOUBLE_EQ(p.EffectPower, 5);
  EXPECT_EQ(p.MoveFrames, 0);
}

TEST_F(PictureCommands, TheLowerHalfHasItsOwnTransparencyOnlyInLongLines) {
  struct Case {
    int32_t code;
    TLcfScriptArgs args;
    double bottom;
  } cases[] = {
      // Show: integer 14 counts in lines of more than 15 integers, so not in one of exactly 15.
      {11110, {1, 0, 0, 0, 0, 100, 20, 0, 100, 100, 100, 100, 0, 0, 70, 0}, 70},
      {11110, {1, 0, 0, 0, 0, 100, 20, 0, 100, 100, 100, 100, 0, 0, 70}, 20},
      // Move: integer 16 in lines of more than 16.
      {11120, {1, 0, 0, 0, 0, 100, 20, 0, 100, 100, 100, 100, 0, 0, 0, 0, 70}, 70},
      {11120, {1, 0, 0, 0, 0, 100, 20, 0, 100, 100, 100, 100, 0, 0, 0, 0}, 20},
  };
  for (const Case& c : cases) {
    pictures_.Reset();
    TLcfEventScriptLine line{c.code, 0, "", {}};
    line.Args = c.args;
    Run(Lines({line, {}}));
    // A move of 0 ticks lands on the next update.
    pictures_.UpdateAll();
    EXPECT_DOUBLE_EQ(Picture(1).TopTransparency, 20) << c.code << " of " << c.args.size();
    EXPECT_DOUBLE_EQ(Picture(1).BottomTransparency, c.bottom) << c.code << " of " << c.args.size();
  }
}

TEST_F(PictureCommands, PositionsComeFromVariablesWithOperandKindOne) {
  world_.variables[4] = 33;
  world_.variables[5] = -7;
  Run(Lines({{11110, 0, "", {2, 1, 4, 5, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0}},
             {11120, 0, "", {3, 1, 5, 4, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0, 2, 0}},
             {}}));
  EXPECT_DOUBLE_EQ(Picture(2).X, 33);
  EXPECT_DOUBLE_EQ(Picture(2).Y, -7);
  EXPECT_DOUBLE_EQ(Picture(3).TargetX, -7);
  EXPECT_DOUBLE_EQ(Picture(3).TargetY, 33);
}

TEST_F(PictureCommands, MoveTakesItsDurationInTenthsAndWaitsWhenAsked) {
  // The frame of the command counts as the first of its wait, so the next line runs
  // `framesLater` updates after it (0: in the same frame).
  struct Case {
    int32_t tenths;
    int32_t wait;
    int32_t moveFrames;
    int framesLater;
  } cases[] = {
      {5, 0, 30, 0},
      {5, 1, 30, 30},
      {0, 1, 0, 1},   // a wait is at least one frame
      {-4, 1, 0, 1},  // a negative duration moves at once
  };
  for (const Case& c : cases) {
    pictures_.Reset();
    probes_.clear();
    Run(Lines(
        {{11120, 0, "", {1, 0, 60, 90, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0, c.tenths, c.wait}},
         Probe(1),
         {}}));
    EXPECT_EQ(Picture(1).MoveFrames, c.moveFrames) << c.tenths;
    for (int frame = 1; frame <= c.framesLater; ++frame) {
      EXPECT_TRUE(probes_.empty()) << c.tenths << " frame " << frame;
      main_.Update();
    }
    EXPECT_EQ(Marks(), std::vector<int>{1}) << c.tenths;
  }
  // 400 000 000 × 6 passes 2³¹ − 1: the move and the wait stop there (one frame of the wait
  // already gone).
  Run(Lines(
      {{11120, 0, "", {1, 0, 0, 0, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0, 400000000, 1}}, {}}));
  EXPECT_EQ(Picture(1).MoveFrames, INT32_MAX);
  EXPECT_EQ(main_.WaitFrames, INT32_MAX - 1);
}

TEST_F(PictureCommands, AMoveWithItsWaitGoesOnInTheFrameThePictureArrives) {
  Run(Lines({{11110, 0, "", {1, 0, 0, 0, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0}},
             {11120, 0, "", {1, 0, 60, 0, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0, 1, 1}},
             Probe(1),
             {}}));
  // Six ticks of 10 pixels, the pictures updated before the interpreter as on the field.
  for (int tick = 1; tick <= 6; ++tick) {
    EXPECT_TRUE(probes_.empty()) << tick;
    pictures_.UpdateAll();
    EXPECT_DOUBLE_EQ(Picture(1).X, 10 * tick);
    main_.Update();
  }
  EXPECT_EQ(Marks(), std::vector<int>{1});
}

TEST_F(PictureCommands, EraseEmptiesTheSlotAndWaitsForAnOpenMessage) {
  Run(Lines({{11110, 0, "", {1001, 0, 5, 5, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0}},
             {11130, 0, "", {1001}},
             {}}));
  EXPECT_DOUBLE_EQ(Picture(1001).X, 5);
  EXPECT_EQ(Picture(1001).Name, "");
  // While a message is open the commands wait for it to close.
  world_.messageVisible = true;
  Run(Lines({{11110, 0, "", {2, 0, 9, 9, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0}}, {}}));
  EXPECT_DOUBLE_EQ(Picture(2).X, 0);
  world_.messageVisible = false;
  main_.Update();
  EXPECT_DOUBLE_EQ(Picture(2).X, 9);
}

TEST_F(PictureCommands, AnIdOutsideTheSlotsIsAnAssertionFailure) {
  for (int32_t code : {11110, 11120, 11130})
    for (int32_t id : {0, 2001, -1}) {
      main_.Reset();
      main_.StartScript(Lines({{code, 0, "", {id, 0, 0, 0, 0, 100}}, {}}), 1);
      EXPECT_THROW(main_.Update(), EAssertionFailed) << code << " " << id;
    }
}

}  // namespace
}  // namespace velkor
