// The on-screen test of a character with the plug-ins' hook before it.
#include <gtest/gtest.h>

#include "pluginhost/PluginHost.h"
#include "support/WorldFixture.h"

namespace velkor {
namespace {

const VelkorHost* gHost = nullptr;
uint8_t gAnswer = 1;
std::vector<int32_t> gChecked;

uint8_t OnCheckEventOnScreen(VelkorHandle character) {
  gChecked.push_back(gHost->characterId(character));
  return gAnswer;
}

TEST(DrawHooks, AFalseAnswerPutsAFarEventOnScreenWithoutTheTest) {
  testing::WorldFixture w(60, 15);
  w.AddEvent(45, 7);
  w.Enter();
  w.map.ScrollX = 0;
  TLcfgEventItem& far = *w.map.Events.ItemAt(0);
  // 45 × 16 + 8 = 728, past the right edge of the view (352).
  ASSERT_EQ(far.ScreenX(), 728);
  TPluginHost host;
  gHost = &host.Table();
  gChecked.clear();
  std::array<void*, VELKOR_SLOT_COUNT> callbacks{};
  callbacks[VELKOR_ON_CHECK_EVENT_ON_SCREEN] = reinterpret_cast<void*>(&OnCheckEventOnScreen);
  host.AddBuiltIn("Probe", callbacks);
  gAnswer = 1;
  EXPECT_FALSE(far.IsNearView());
  gAnswer = 0;
  EXPECT_TRUE(far.IsNearView());
  EXPECT_EQ(gChecked, (std::vector<int32_t>{far.Id(), far.Id()}));
  gHost = nullptr;
}

}  // namespace
}  // namespace velkor
