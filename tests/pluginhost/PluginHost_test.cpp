// The host's dispatch and its table of accessors, with plug-ins built into the test program.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/LGD_Unit.h"
#include "pluginhost/Hooks.h"
#include "pluginhost/PluginHost.h"
#include "support/HeroWorld.h"

namespace velkor {
namespace {

std::vector<std::string> gLog;
std::function<void()> gInside;  // what the probe does in its frame callback
bool gAnswerA = true, gAnswerB = true;
const VelkorHost* gHost = nullptr;

// Log entries start with the plug-in's letter and a number for the callback, so one list shows
// both who was called and in what order.
uint8_t SwitchA(int32_t id, uint8_t value) {
  gLog.push_back("A10 " + std::to_string(id) + "=" + std::to_string(value));
  // Were this write to reach the hooks, the log would show a call for switch 6.
  if (id == 5 && gHost) gHost->setSwitch(6, 1);  // a host write from inside a callback
  return gAnswerA;
}
uint8_t SwitchB(int32_t id, uint8_t) {
  gLog.push_back("B10 " + std::to_string(id));
  return gAnswerB;
}
void GetSwitchB(int32_t id) {
  gLog.push_back("B11 " + std::to_string(id));
}
// The tests' way into a callback: Inside sets gInside, and the frame hook leads here.
void FrameA(int32_t scene) {
  gLog.push_back("A7 " + std::to_string(scene));
  if (gInside) gInside();
}

// Two built-in plug-ins, A loaded before B. Both watch switch writes, only A gets frames and only
// B gets switch reads, so the tests can tell load order from who implements what.
class PluginHostTest : public ::testing::Test, public testing::HeroWorld {
 protected:
  PluginHostTest() {
    gLog.clear();
    gInside = nullptr;
    gAnswerA = gAnswerB = true;
    std::array<void*, VELKOR_SLOT_COUNT> a{}, b{};
    a[VELKOR_ON_SET_SWITCH] = reinterpret_cast<void*>(&SwitchA);
    a[VELKOR_ON_FRAME] = reinterpret_cast<void*>(&FrameA);
    b[VELKOR_ON_SET_SWITCH] = reinterpret_cast<void*>(&SwitchB);
    b[VELKOR_ON_GET_SWITCH] = reinterpret_cast<void*>(&GetSwitchB);
    host.AddBuiltIn("A", a);
    host.AddBuiltIn("B", b);
    gHost = &host.Table();
  }
  ~PluginHostTest() override { gHost = nullptr; }
  // Runs the checks inside a callback, where lent handles are good.
  void Inside(std::function<void()> checks) {
    // hooks::Frame calls FrameA, which runs the checks before returning, so they may capture the
    // test's locals by reference. Clearing gInside afterwards keeps a later frame from running
    // them again.
    gInside = std::move(checks);
    hooks::Frame(0);
    gInside = nullptr;
  }
  const VelkorHost& T() { return host.Table(); }
  TPluginHost host;
};

TEST_F(PluginHostTest, EveryPluginIsCalledInLoadOrderAndOneFalseKeepsTheSwitch) {
  // A refuses and B agrees: B is still asked, but the one refusal leaves the switch at 0.
  gAnswerA = false;
  system.SetSwitch(3, 1);
  EXPECT_EQ(gLog, (std::vector<std::string>{"A10 3=1", "B10 3"}));
  // Read straight from the store, since GetSwitch would call B's hook and add to the log.
  EXPECT_EQ(system.Switches.At(3), 0);
  gLog.clear();
  gAnswerA = true;
  system.SetSwitch(3, 1);
  EXPECT_EQ(system.Switches.At(3), 1);
  // Only B reads.
  gLog.clear();
  (void)system.GetSwitch(3);
  EXPECT_EQ(gLog, (std::vector<std::string>{"B11 3"}));
  // Nobody implements the variable slots: their bits stay clear and nothing is called.
  EXPECT_FALSE(hooks::Wanted(VELKOR_ON_SET_VARIABLE));
  EXPECT_TRUE(hooks::Wanted(VELKOR_ON_SET_SWITCH));
  // A's count covers both writes, the one it refused included.
  EXPECT_EQ(host.Records()[0].calls[VELKOR_ON_SET_SWITCH], 2u);
  EXPECT_EQ(host.Records()[1].calls[VELKOR_ON_GET_SWITCH], 1u);
  EXPECT_EQ(host.Records()[0].calls[VELKOR_ON_GET_SWITCH], 0u);
}

TEST_F(PluginHostTest, HostWritesFromACallbackSkipTheHooks) {
  system.SetSwitch(5, 1);
  // Switch 6 was written by A through the host: no call for it.
  EXPECT_EQ(gLog, (std::vector<std::string>{"A10 5=1", "B10 5"}));
  EXPECT_EQ(system.Switches.At(6), 1);
  EXPECT_EQ(system.Switches.At(5), 1);
}

TEST_F(PluginHostTest, StoresGrowToAnIdUpToTheLimitAndIgnoreOthers) {
  system.Variables.Set(500, 0);
  ASSERT_EQ(system.Variables.Count, 500);
  Inside([&] {
    // Merely reading grows the store: id 600 takes the count from 500 to 600.
    EXPECT_EQ(T().getVariable(600), 0);
    EXPECT_EQ(T().variableCount(), 600);
    // 1000001 is the first id past the limit; 1000000, tried below, is the last one accepted.
    for (int32_t n : {0, -1, 2000000000, 1000001}) {
      EXPECT_EQ(T().getVariable(n), 0) << n;
      T().setVariable(n, 7);
      EXPECT_EQ(T().getSwitch(n), 0) << n;
      T().setSwitch(n, 1);
    }
    EXPECT_EQ(T().variableCount(), 600);
    T().setVariable(1000000, 9);
    EXPECT_EQ(T().getVariable(1000000), 9);
    EXPECT_EQ(T().getSwitch(40), 0);
    EXPECT_EQ(T().switchCount(), 40);
  });
  EXPECT_EQ(system.Variables.Count, 1000000);
  EXPECT_EQ(system.Switches.Count, 40);
}

TEST_F(PluginHostTest, BattlersAreLentForTheCallAndGaugesStayInTheirRange) {
  // Declared outside the lambdas so the second Inside can try the handle after the callback that
  // lent it has ended.
  VelkorHandle kept = 0;
  TLcfgUnitItem& aren = Hero(1);
  aren.Action.Kind = TLcfgUnitActItem::kBasic;
  aren.Action.Basic = TLcfgUnitActItem::kDefend;
  Inside([&] {
    kept = T().partyMember(0);
    ASSERT_NE(kept, 0u);
    EXPECT_EQ(T().battlerId(kept), 1);
    EXPECT_EQ(T().battlerIsMonster(kept), 0);
    EXPECT_EQ(T().partyMember(1), 0u);  // a party of one
    EXPECT_EQ(T().partyMember(4), 0u);
    EXPECT_EQ(T().monster(8), 0u);
    EXPECT_EQ(T().monster(0), 0u);  // no battle
    // Values are clamped to the range 0 to 300000: -5 becomes 0, 400000 becomes 300000, and 1234
    // is stored as it is.
    T().setBattlerGauge(kept, -5);
    EXPECT_EQ(aren.Gauge, 0);
    T().setBattlerGauge(kept, 400000);
    EXPECT_EQ(T().battlerGauge(kept), 300000);
    T().setBattlerGauge(kept, 1234);
    EXPECT_EQ(aren.Gauge, 1234);
    // Kind 0 (basic action) in the low byte, Defend (2) above it.
    EXPECT_EQ(T().battlerActionKind(kept), 512);
  });
  // Kept past its call, the handle answers none and writes nothing.
  Inside([&] {
    EXPECT_EQ(T().battlerGauge(kept), 0);
    T().setBattlerGauge(kept, 77);
    EXPECT_EQ(T().battlerId(kept), 0);
  });
  // Still the value from the first callback: the write of 77 through the old handle had no effect.
  EXPECT_EQ(aren.Gauge, 1234);
}

TEST_F(PluginHostTest, RecordsByIdAnswerNoneForZeroAndUnknownIds) {
  Inside([&] {
    EXPECT_STREQ(T().heroName(1), "Aren");
    // The title was never set during play: the database's.
    EXPECT_STREQ(T().heroTitle(1), "Title");
    // A title set during play comes before the database's.
    Hero(2).SetTitle("Champion");
    EXPECT_STREQ(T().heroTitle(2), "Champion");
    EXPECT_STREQ(T().itemName(1), "Sword");
    EXPECT_STREQ(T().skillName(2), "Fire");
    EXPECT_STREQ(T().conditionName(2), "Curse");
    for (int32_t id : {0, -1, 999}) {
      EXPECT_STREQ(T().heroName(id), "") << id;
      EXPECT_STREQ(T().itemName(id), "") << id;
      EXPECT_STREQ(T().itemDescription(id), "") << id;
      EXPECT_STREQ(T().skillName(id), "") << id;
      EXPECT_STREQ(T().skillDescription(id), "") << id;
      EXPECT_STREQ(T().conditionName(id), "") << id;
    }
    // No map: no characters.
    EXPECT_EQ(T().partyCharacter(), 0u);
    EXPECT_EQ(T().mapEvent(1), 0u);
  });
}

TEST_F(PluginHostTest, ConditionCountersGrowOnlyToTheDatabasesConditions) {
  TLcfgPlayerItem& aren = Hero(1);
  // Emptied so that the growth can be seen: asking for condition 2 makes two counters, while 3 and
  // beyond answer 0 and add none.
  aren.Conditions.Free();
  Inside([&] {
    const VelkorHandle h = T().partyMember(0);
    EXPECT_EQ(T().heroConditionCounter(h, 2), 0);
    EXPECT_EQ(aren.Conditions.Count, 2);
    EXPECT_EQ(T().heroConditionCounter(h, 3), 0);  // the database has two conditions
    EXPECT_EQ(T().heroConditionCounter(h, 2000000000), 0);
    EXPECT_EQ(aren.Conditions.Count, 2);
  });
}

TEST_F(PluginHostTest, TheSpeedFactorStartsAt100ForEachHost) {
  // The factor is one global, not a field of the host, so a value left from before would carry
  // over if construction did not reset it.
  GaugeSpeedFactor = 37;
  TPluginHost fresh;
  EXPECT_EQ(GaugeSpeedFactor, 100);
  fresh.Table().setSpeedFactor(-100);
  EXPECT_EQ(fresh.Table().getSpeedFactor(), -100);
}

TEST_F(PluginHostTest, HandlesOfOneKindAreNoneAsAnother) {
  Inside([&] {
    const VelkorHandle battler = T().partyMember(0);
    EXPECT_EQ(T().lineCode(battler), 0);
    EXPECT_EQ(T().characterId(battler), 0);
    EXPECT_EQ(T().pictureId(battler), 0);
    EXPECT_EQ(T().frameLineCount(battler), 0);
    EXPECT_EQ(T().battlerGauge(battler + 1), 0);  // an index never lent
    // Filled with known values to show that a failed call leaves the caller's array alone.
    int32_t rect[4] = {1, 2, 3, 4};
    EXPECT_EQ(T().rectangle(battler, rect), 0);
    EXPECT_EQ(rect[0], 1);
  });
}

}  // namespace
}  // namespace velkor
