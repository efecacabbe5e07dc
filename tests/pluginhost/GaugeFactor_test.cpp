// The gauge speed factor as plug-ins set it through the host: every battler's gain per frame,
// heroes and monsters alike, scaled in 64 bits; a negative factor drains down to 0.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "pluginhost/PluginHost.h"
#include "support/TestBattlers.h"

namespace velkor {
namespace {

using testing::TestBattler;

class GaugeFactor : public testing::BattleFixture {
 protected:
  ~GaugeFactor() override { GaugeSpeedFactor = 100; }
};

TEST_F(GaugeFactor, TheHostsFactorScalesTheGainOfHeroesAndMonsters) {
  // Agility sum S = 200, agility 49: 300000 div (20000 div 50) = 750 a frame at 100.
  struct Case {
    int32_t factor;
    int32_t from;
    std::vector<int32_t> gauges;  // after each frame
  } cases[] = {
      {0, 1000, {1000, 1000}},   {1, 1000, {1007, 1014}},  // 750 × 1 div 100
      {50, 1000, {1375, 1750}},  {100, 1000, {1750, 2500}},
      {-100, 1000, {250, 0, 0}},  // down by 750, stopping at 0
  };
  for (bool hero : {true, false}) {
    TestBattler b(hero);
    b.agility = 49;
    b.Hp = 100;
    for (const Case& c : cases) {
      TPluginHost host;
      EXPECT_EQ(host.Table().getSpeedFactor(), 100) << "each run starts at 100";
      host.Table().setSpeedFactor(c.factor);
      b.Gauge = c.from;
      for (size_t frame = 0; frame < c.gauges.size(); ++frame) {
        b.AdvanceGauge(200);
        EXPECT_EQ(b.Gauge, c.gauges[frame])
            << (hero ? "hero" : "monster") << " factor " << c.factor << " frame " << frame;
      }
    }
    // 2^31 − 1: the gain saturates; a monster's gauge stops at the largest value, a hero's at
    // full.
    TPluginHost host;
    host.Table().setSpeedFactor(INT32_MAX);
    b.Gauge = 0;
    EXPECT_TRUE(b.AdvanceGauge(200));
    EXPECT_EQ(b.Gauge, hero ? GaugeMax : INT32_MAX);
    b.AdvanceGauge(200);
    EXPECT_EQ(b.Gauge, hero ? GaugeMax : INT32_MAX);
  }
}

}  // namespace
}  // namespace velkor
