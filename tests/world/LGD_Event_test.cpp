/*
 * Checks how map events pick their active page, start, move, collide and come back from a save,
 * and how common event states follow the database. Most tests edit the source events of the
 * fixture's unit first and then call Enter, which builds the running states that w.Event(id)
 * returns; flags of a running state are therefore set after Enter. Tests that change switches or
 * the party later call RefreshPages to have the pages chosen again, and Frame lets a frame of game
 * time pass.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "data/LD_Event.h"
#include "shell/Random.h"
#include "support/CatalogPopulate.h"
#include "support/WorldFixture.h"
#include "world/LGD_CommonEvent.h"

namespace velkor {
namespace {

using namespace velkor::testing;

// Both sides are equal, so the three operators that include equality hold and the three strict
// ones fail; a mix-up of >= with > would show here.
TEST(EventPages, VariableConditionByOperator) {
  // Variable 5 holds 5, compared against 5: =, >=, <=, >, <, ≠.
  const bool expected[6] = {true, true, true, false, false, false};
  for (int op = 0; op < 6; ++op) {
    WorldFixture w;
    TLcfEventPageItem& page = w.AddEvent(3, 3);
    page.Condition.Flags = TLcfEventCondition::kVariable;
    page.Condition.VariableId = 5;
    page.Condition.VariableValue = 5;
    page.Condition.VariableOperator = op;
    w.system.SetVariable(5, 5);
    w.Enter();
    // The event has a single page, so the active page is 1 when the condition holds and 0 when it
    // fails.
    EXPECT_EQ(w.Event(1).ActivePageId() == 1, expected[op]) << op;
  }
}

TEST(EventPages, TheLastPageThatHoldsWinsAndThePartyIsAsked) {
  WorldFixture w;
  // ItemById adds an item that is not there yet, which is how the event and its four pages come
  // into being. Page 1 keeps no condition and so serves as the fallback.
  TLcfEventItem& e = *w.unit.Events.ItemById(1);
  for (int id = 1; id <= 4; ++id)
    e.Pages.ItemById(id);
  e.Pages.ItemById(2)->Condition.Flags = TLcfEventCondition::kSwitchA;
  e.Pages.ItemById(2)->Condition.SwitchA = 7;
  e.Pages.ItemById(3)->Condition.Flags = TLcfEventCondition::kItem;
  e.Pages.ItemById(3)->Condition.ItemId = 9;
  // Flags combine with "and": page 4 needs hero 2 in the party as well as the timer.
  e.Pages.ItemById(4)->Condition.Flags = TLcfEventCondition::kTimer1 | TLcfEventCondition::kHero;
  e.Pages.ItemById(4)->Condition.Timer1Seconds = 30;
  e.Pages.ItemById(4)->Condition.HeroId = 2;
  w.Enter();
  EXPECT_EQ(w.Event(1).ActivePageId(), 1);
  w.system.SetSwitch(7, 1);
  w.party.items = {9};
  w.map.RefreshPages();
  EXPECT_EQ(w.Event(1).ActivePageId(), 3);  // pages 2 and 3 hold: the higher one
  w.party.members = {2};
  // The timer condition means at most 30 seconds left: 31 fails although the hero is present, and
  // 30 holds.
  w.party.timer1 = 31;
  w.map.RefreshPages();
  EXPECT_EQ(w.Event(1).ActivePageId(), 3);
  w.party.timer1 = 30;
  w.map.RefreshPages();
  EXPECT_EQ(w.Event(1).ActivePageId(), 4);
  // No page holds: no trigger, passable and drawn nowhere.
  for (int id = 1; id <= 4; ++id)
    e.Pages.ItemById(id)->Condition.Flags = TLcfEventCondition::kSwitchB;
  // The loop replaced the flags of page 1 too, so the fallback is gone, and only switch 7 has been
  // turned on.
  w.map.RefreshPages();
  EXPECT_EQ(w.Event(1).ActivePageId(), 0);
  EXPECT_EQ(w.Event(1).Trigger(), TLcfgEventItem::kNoTrigger);
  EXPECT_TRUE(w.Event(1).Through);
}

TEST(EventPages, ANewPageCopiesItsMovementAndDrawsTheWait) {
  // Frequency 3 has the base 64: a random mover waits (3..6) × 64 ÷ 5 = 38, 51, 64 or 76.
  std::set<int> waits;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    // Seeding before the world is built makes each draw repeatable. Comparing the whole set over
    // 40 seeds proves both that no other wait occurs and that each of the four is drawn; the
    // divisions drop the fraction, as in 3 × 64 ÷ 5 = 38.4.
    SeedRandom(seed);
    WorldFixture w;
    TLcfEventPageItem& page = w.AddEvent(3, 3);
    page.MoveType = 1;
    page.MoveFrequency = 3;
    w.Enter();
    waits.insert(w.Event(1).WaitLimit);
  }
  EXPECT_EQ(waits, (std::set<int>{38, 51, 64, 76}));
  WorldFixture w;
  TLcfEventPageItem& page = w.AddEvent(3, 3);
  page.MoveType = 6;
  page.MoveFrequency = 3;
  page.MoveSpeed = 0;  // out of range: clamped
  page.CharDirection = 9;
  page.AnimType = 2;
  page.Transparent = 1;
  w.Enter();
  const TLcfgEventItem& e = w.Event(1);
  // A page with its own route (type 6) draws nothing at random: it waits half the base, 64 ÷ 2.
  EXPECT_EQ(e.WaitLimit, 32);
  EXPECT_EQ(e.MoveSpeed, 1);
  EXPECT_EQ(e.Facing, kDirDown);
  EXPECT_TRUE(e.FacingLocked);
  EXPECT_EQ(e.Transparency, 3);
}

TEST(EventPages, MidStepPageChangeKeepsTheDirectionOfTheSameGraphic) {
  WorldFixture w;
  TLcfEventItem& source = *w.unit.Events.ItemById(1);
  source.X = source.Y = 3;
  source.Pages.ItemById(2)->Condition.Flags = TLcfEventCondition::kSwitchA;
  source.Pages.ItemById(2)->Condition.SwitchA = 1;
  w.Enter();
  TLcfgEventItem& e = w.Event(1);
  // The step leaves the event in motion with both pages showing the same graphic, so the switch to
  // page 2 must not turn it back to the page's own direction.
  ASSERT_TRUE(e.StepToward(kDirRight));
  w.system.SetSwitch(1, 1);
  w.map.RefreshPages();
  EXPECT_EQ(e.ActivePageId(), 2);
  EXPECT_EQ(e.MoveDirection, kDirRight);
  // Standing still, a page with another direction turns it.
  e.RemainingStep = 0;
  source.Pages.ItemById(1)->CharDirection = kDirUp;
  w.system.SetSwitch(1, 0);
  w.map.RefreshPages();
  EXPECT_EQ(e.Facing, kDirUp);
}

TEST(EventStarts, EmptyScriptsNeverStart) {
  for (int trigger = 0; trigger <= 3; ++trigger) {
    WorldFixture w;
    TLcfEventPageItem& page = w.AddEvent(0, 0, trigger);
    // AddEvent supplies a script that can start, so it has to be emptied here for the case to mean
    // anything.
    FillScript(page.Script, {});
    page.Layer = 1;
    w.Enter();
    w.Frame();
    EXPECT_FALSE(w.map.CheckDecision());
    EXPECT_FALSE(w.Event(1).StartRequested) << trigger;
  }
}

TEST(EventStarts, TouchOnTheHerosTileWaitsForTheIdleInterpreter) {
  WorldFixture w;
  w.AddEvent(4, 4, TLcfgEventItem::kEventTouch);
  w.hero.SetPosition(1, 4, 4);
  w.Enter();
  // While the main interpreter is busy the touch is not lost: the event still lies under the hero
  // and starts on the first frame after it falls idle.
  w.mainRunning = true;
  w.Frame();
  EXPECT_FALSE(w.Event(1).StartRequested);
  w.mainRunning = false;
  w.Frame();
  EXPECT_TRUE(w.Event(1).StartRequested);
  EXPECT_TRUE(w.Event(1).Processing);
  EXPECT_FALSE(w.Event(1).StartedByDecision);
}

TEST(EventStarts, AnEventBumpingTheHeroStartsAndTurnsToIt) {
  WorldFixture w;
  TLcfEventPageItem& page = w.AddEvent(4, 4, TLcfgEventItem::kEventTouch);
  page.Layer = 1;
  w.hero.SetPosition(1, 3, 4);
  w.Enter();
  TLcfgEventItem& e = w.Event(1);
  e.Facing = kDirUp;
  // The step is refused because the hero stands there, yet the attempt itself requests the start.
  EXPECT_FALSE(e.StepToward(kDirLeft));
  EXPECT_TRUE(e.StartRequested);
  EXPECT_EQ(e.Facing, kDirLeft);
}

TEST(EventStarts, CountersCarryTheDecisionKeyUpToFourTiles) {
  // The hero at (2, 5) faces right; counters on tiles 1..n in front, the event on tile n + 1.
  for (int counters = 0; counters <= 4; ++counters) {
    WorldFixture w;
    for (int i = 1; i <= counters; ++i)
      w.unit.UpperLayer.SetTile(2 + i, 5, kCounterUpper);
    TLcfEventPageItem& page = w.AddEvent(3 + counters, 5);
    page.Layer = 1;
    w.hero.SetPosition(1, 2, 5);
    w.hero.Facing = kDirRight;
    w.Enter();
    // Three counters put the event at x 6, four tiles from the hero, which is the last reach; with
    // four counters it is at x 7 and nothing starts.
    EXPECT_EQ(w.map.CheckDecision(), counters <= 3) << counters;
    EXPECT_EQ(w.Event(1).StartRequested != 0, counters <= 3) << counters;
    EXPECT_EQ(w.Event(1).StartedByDecision != 0, counters <= 3) << counters;
  }
  // Without the decision key a counter carries nothing.
  WorldFixture w;
  w.unit.UpperLayer.SetTile(3, 5, kCounterUpper);
  TLcfEventPageItem& page = w.AddEvent(4, 5, TLcfgEventItem::kHeroTouch);
  page.Layer = 1;
  w.hero.SetPosition(1, 2, 5);
  w.hero.Facing = kDirRight;
  w.Enter();
  EXPECT_FALSE(w.map.CheckHeroBlocked());
  // The decision key also starts an event whose trigger is the hero's touch, and it does so across
  // the counter that stopped the touch itself.
  EXPECT_TRUE(w.map.CheckDecision());
}

TEST(EventStarts, OwnTileAndFrontKeepToTheirLayers) {
  WorldFixture w;
  w.AddEvent(5, 5, TLcfgEventItem::kHeroTouch);            // below the hero
  w.AddEvent(5, 5, TLcfgEventItem::kHeroTouch).Layer = 1;  // on its level
  w.AddEvent(5, 4, TLcfgEventItem::kHeroTouch).Layer = 2;  // above, in front
  w.hero.SetPosition(1, 5, 5);
  w.hero.Facing = kDirUp;
  w.Enter();
  // The finished step looks at the hero's own tile, where the event below starts and the one on
  // the hero's level does not. The blocked check looks at the tile in front and passes over the
  // event above.
  EXPECT_TRUE(w.map.CheckHeroStepDone());
  EXPECT_TRUE(w.Event(1).StartRequested);
  EXPECT_FALSE(w.Event(2).StartRequested);
  EXPECT_FALSE(w.map.CheckHeroBlocked());
  EXPECT_FALSE(w.Event(3).StartRequested);
}

TEST(EventMovement, RouteSwitchCommandRefreshesPages) {
  WorldFixture w;
  TLcfEventItem& lamp = *w.unit.Events.ItemById(2);
  lamp.X = 8;
  lamp.Pages.ItemById(2)->Condition.Flags = TLcfEventCondition::kSwitchA;
  lamp.Pages.ItemById(2)->Condition.SwitchA = 4;
  TLcfEventPageItem& walker = *w.unit.Events.ItemById(1)->Pages.ItemAt(0);
  walker.MoveType = 6;
  walker.MoveFrequency = 8;
  // Frequency 8 leaves no wait before the first command, so the switch is set in the first frame,
  // and event 2 must have changed its page by the end of that same frame.
  walker.MoveRoute.Commands() = {{.Code = kMoveSwitchOn, .Switch = 4}, {.Code = 23}};
  w.Enter();
  EXPECT_EQ(w.Event(2).ActivePageId(), 1);
  w.Frame();
  EXPECT_TRUE(w.system.GetSwitch(4));
  EXPECT_EQ(w.Event(2).ActivePageId(), 2);
}

TEST(EventMovement, VerticalPacerTurnsAtAWall) {
  WorldFixture w(20, 15);
  TLcfEventPageItem& page = w.AddEvent(5, 2);
  page.MoveType = 2;
  page.MoveFrequency = 8;
  page.MoveSpeed = 6;
  page.CharDirection = kDirLeft;  // not vertical: becomes down
  page.Layer = 1;
  w.unit.UpperLayer.SetTile(5, 4, kBlockUpper);
  w.Enter();
  std::vector<int> rows;
  for (int i = 0; i < 40; ++i) {
    w.Frame();
    // Only changes of row are kept. A step moves Y to its target as soon as it begins, so the
    // first row recorded is 3 and the starting row 2 appears only on the way back.
    if (rows.empty() || rows.back() != w.Event(1).Y) rows.push_back(w.Event(1).Y);
  }
  // Down to row 3, blocked; after base 0 + 20 frames it turns round and walks up to row 0.
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ((std::vector<int>(rows.begin(), rows.begin() + 4)), (std::vector<int>{3, 2, 1, 0}));
  EXPECT_EQ(w.Event(1).X, 5);
}

TEST(EventCollision, LayersAndOverlap) {
  struct Case {
    int layerA, layerB;
    bool overlapA, throughA;
    bool entersB;
  } cases[] = {
      {0, 1, false, false, true},                              // below and beside share a tile
      {0, 1, true, false, false},                              // unless either forbids overlap
      {1, 1, false, false, false}, {1, 1, false, true, true},  // a through event passes
      {2, 1, false, false, true},  {2, 2, false, false, false},
  };
  for (const Case& c : cases) {
    WorldFixture w;
    TLcfEventPageItem& a = w.AddEvent(3, 3);
    a.Layer = static_cast<uint8_t>(c.layerA);
    a.OverlapForbidden = c.overlapA;
    w.AddEvent(4, 3).Layer = static_cast<uint8_t>(c.layerB);
    w.Enter();
    // Through belongs to the running state, so it is set after Enter has built that state.
    w.Event(1).Through = c.throughA;
    EXPECT_EQ(w.Event(1).StepToward(kDirRight), c.entersB)
        << c.layerA << " " << c.layerB << " " << c.overlapA << c.throughA;
    // EventAt must follow the mover: its old tile is empty after a step taken and still holds it
    // after a refused one.
    EXPECT_EQ(w.map.EventAt(3, 3), c.entersB ? 0 : 1);
    EXPECT_EQ(w.map.EventAt(4, 3), 2);  // the last in list order
  }
}

TEST(EventCollision, TheHeroAndEventsOnItsLevelBlockEachOther) {
  WorldFixture w;
  w.AddEvent(6, 5).Layer = 1;
  w.hero.SetPosition(1, 5, 5);
  w.Enter();
  EXPECT_FALSE(w.hero.StepToward(kDirRight));
  EXPECT_FALSE(w.Event(1).StepToward(kDirLeft));
  // A flying hero passes over the event that blocked it a moment ago.
  w.hero.Flying = 1;
  EXPECT_TRUE(w.hero.StepToward(kDirRight));
}

TEST(EventCollision, ALongLineWalkingOneWayMovesInOneFrame) {
  // Event 1 stands at the back: each asks the one in front to move first, 999 deep.
  const int n = 1000;
  // The spare columns leave room for the front event, which goes from x 1000 to x 1001.
  WorldFixture w(n + 5, 3);
  for (int i = 0; i < n; ++i)
    w.AddEvent(1 + i, 1).Layer = 1;
  w.Enter();
  TLcfMoveRoute right;
  right.Commands() = {{.Code = kDirRight}};
  // At frequency 8 no event has a wait to sit out, so the whole line is due to step in the first
  // frame.
  for (int id = 1; id <= n; ++id)
    w.Event(id).SetMoveRoute(right, 8, false, false);
  w.Frame();
  for (int id = 1; id <= n; ++id)
    ASSERT_EQ(w.Event(id).X, id + 1) << id;
  EXPECT_EQ(w.map.EventAt(1, 1), 0);
  EXPECT_EQ(w.map.EventAt(n + 1, 1), n);
}

TEST(EventSave, SavedStatesAreTakenOnlyForTheSameEditAndMatchTheMap) {
  WorldFixture w;
  w.AddEvent(1, 1);
  w.AddEvent(2, 2);
  // Saved event states count only while the party's serial equals the map's edit counter.
  w.unit.EditCounter = 12;
  w.party.serial = 12;
  // A save made when event 2 was missing and an event 7 existed.
  TLcfgMap saved;
  TLcfgEventItem& one = *saved.Events.ItemById(1);
  one.X = 9;
  one.Y = 9;
  saved.Events.ItemById(7)->X = 4;
  const std::vector<uint8_t> bytes = saved.SaveToBytes();
  w.map.LoadFromBytes(bytes);
  // The load comes first; entering the unit then matches the loaded states to its events by id, so
  // event 7, which the map lacks, is dropped.
  w.map.EnterUnit(w.unit, false);
  ASSERT_EQ(w.map.Events.Count(), 2);
  EXPECT_EQ(w.Event(1).X, 9);
  EXPECT_EQ(w.Event(2).X, 2);  // fresh from the map
  EXPECT_EQ(w.Event(2).ActivePageId(), 1);
  EXPECT_EQ(w.map.Events.FindItem(7), nullptr);
  EXPECT_EQ(w.map.EventAt(9, 9), 1);
  // Another edit of the map: every state is fresh.
  w.party.serial = 11;
  w.map.LoadFromBytes(bytes);
  w.map.EnterUnit(w.unit, false);
  EXPECT_EQ(w.Event(1).X, 1);
  // FindItem answers null for an unknown id, while Find throws. At takes a position, and with two
  // events the last one is 1.
  EXPECT_THROW(w.map.Events.Find(7), ELcfNotFound);
  EXPECT_THROW(w.map.Events.At(2), ELcfNotFound);
}

TEST(CommonEvents, OneStatePerCommonEventWithSwitchAndTriggerTests) {
  WorldFixture w;
  w.game.AddCommonEvent(1, {{10110, 0, "x", {}}}, 3);
  w.game.AddCommonEvent(2, {}, 3);
  w.game.AddCommonEvent(4, {{10110, 0, "x", {}}}, 4);
  w.game.DataBase().CommonEvent.ItemById(4)->SwitchCondition = 1;
  w.game.DataBase().CommonEvent.ItemById(4)->SwitchId = 3;
  TLcfgCommonEvent states;
  states.ItemById(9);
  // Rebuild makes the states match the database: 9 is dropped, and 1, 2 and 4 are present.
  states.Rebuild();
  ASSERT_EQ(states.Count(), 3);
  EXPECT_TRUE(states.Get(1).WantsAutostart());
  EXPECT_FALSE(states.Get(2).WantsAutostart());  // only the end line
  std::vector<int> ran;
  // The hook records the ids instead of running scripts. Only common event 4 has the parallel
  // trigger, and its switch 3 is still off at the first call.
  GameInterpreter.RunParallelCommon = [&](TLcfgCommonEventItem& c) { ran.push_back(c.Id()); };
  states.UpdateParallel();
  EXPECT_TRUE(ran.empty());
  w.system.SetSwitch(3, 1);
  states.UpdateParallel();
  EXPECT_EQ(ran, std::vector<int>{4});
  // Read from a save that lacks some: the missing ones are added.
  TLcfgCommonEvent read;
  read.ItemById(2);
  read.AddMissing();
  EXPECT_EQ(read.Count(), 3);
}

}  // namespace
}  // namespace velkor
