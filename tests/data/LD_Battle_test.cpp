#include <gtest/gtest.h>

#include <string>

#include "data/LD_Battle.h"

namespace velkor {
namespace {

TEST(Battle, AutomaticPlacement) {
  TLcfBattle b;
  TLcfGround grounds;
  grounds.SetCount(1);
  grounds.ItemAt(0)->GridBaseY = 100;
  grounds.ItemAt(0)->GridDepth = 8000;
  b.Grounds = &grounds;
  struct Case {
    const char* what;
    int got, expected;
  } cases[] = {
      {"lone hero, normal", b.HeroLayoutX(0, 0, 24, 0, 1, 0), 264},
      // 112 + trunc(sin 0.392 × 120 × 0.5) = 112 + trunc(22.92)
      {"lone hero y", b.HeroLayoutY(0, 0, 0, 1, 0), 134},
      {"back attack hero", b.HeroLayoutX(2, 0, 24, 0, 1, 0), 8 + 48 - 24},
      {"pincer hero", b.HeroLayoutX(4, 0, 24, 0, 1, 0), 148},
      {"surround hero k=1", b.HeroLayoutX(3, 0, 0, 1, 2, 0), 0 + 24},
      {"surround hero k=0", b.HeroLayoutX(3, 0, 0, 0, 2, 0), 320 - 40},
      {"monster normal n=2 k=0", b.MonsterLayoutX(0, 0, 10, 0, 2, 0), 16 + 24 + 10},
      {"monster back attack", b.MonsterLayoutX(2, 0, 10, 1, 2, 0), 320 - (0 + 0 + 10)},
      {"monster surround k=0", b.MonsterLayoutX(3, 0, 10, 0, 2, 0), 144},
      {"monster pincer k=1", b.MonsterLayoutX(4, 0, 10, 1, 2, 0), 0 + 16 + 10},
      // 132 + trunc(sin 0.196 × 120 × 0.5) = 132 + trunc(11.68)
      {"layout 2 grid", b.MonsterLayoutY(0, 2, 0, 1, 0), 143},
      {"terrain grid", b.HeroLayoutX(0, 0, 24, 0, 1, 1), 320 - (24 + 4 + 24)},
      // T3 for two battlers is 0.5, 0.5: 100 + trunc(sin 0.392 × 120 × 0.5) = 100 + trunc(22.92)
      {"terrain pincer monster y", b.MonsterLayoutY(4, 0, 1, 2, 1), 122},
      {"beyond the table", b.HeroLayoutX(0, 0, 0, 9, 9, 0), 320 - (16 + 24)},
      {"facing normal", TLcfBattle::LayoutFacing(0, 0), 0},
      {"facing surround", TLcfBattle::LayoutFacing(3, 0), 1},
      {"facing pincer k=0", TLcfBattle::LayoutFacing(4, 0), 1},
      {"facing pincer k=1", TLcfBattle::LayoutFacing(4, 1), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.got, c.expected) << c.what;
  EXPECT_THROW(b.HeroLayoutX(0, 0, 24, 0, 1, 2), ELcfNotFound);
}

// The placement tables copied by hand, row n for n battlers; T1, T2 and T3 in hundredths.
constexpr int kT1[8][8] = {
    {50},
    {0, 100},
    {0, 50, 100},
    {0, 33, 66, 100},
    {0, 25, 50, 75, 100},
    {0, 0, 50, 50, 100, 100},
    {0, 25, 33, 50, 66, 75, 100},
    {0, 0, 33, 33, 66, 66, 100, 100},
};
constexpr int kT2[8][8] = {
    {50},
    {0, 100},
    {0, 100, 50},
    {0, 75, 25, 100},
    {0, 50, 100, 25, 75},
    {0, 40, 80, 20, 60, 100},
    {0, 33, 66, 100, 25, 50, 100},
    {0, 28, 56, 84, 14, 42, 70, 98},
};
constexpr int kT3[8][8] = {
    {50},
    {50, 50},
    {0, 50, 100},
    {0, 0, 100, 100},
    {0, 33, 50, 66, 100},
    {0, 0, 50, 50, 100, 100},
    {0, 25, 33, 50, 66, 75, 100},
    {0, 0, 33, 33, 66, 66, 100, 100},
};
constexpr int kO[8][8] = {
    {0},
    {24, 0},
    {48, 48, 0},
    {48, 48, 0, 0},
    {56, 56, 56, 8, 8},
    {56, 56, 56, 8, 8, 0},
    {64, 64, 64, 64, 16, 16, 16},
    {64, 64, 64, 64, 16, 16, 16, 16},
};

TEST(Battle, PlacementTablesAsWritten) {
  // A terrain grid on which every position reads one table entry t (in hundredths) directly:
  // depth 100500 gives v = trunc((1 − t/100) × 100.5) = 100 − t, since the fraction left over,
  // 0.5 − 0.005 t, stays within 0..0.5; angle 993 gives s = trunc(sin 0.993 × 120 × t/100) =
  // trunc(1.0052 t) = t, since 0.0052 t stays below 1. Base y 100.
  TLcfGround grounds;
  grounds.SetCount(1);
  grounds.ItemAt(0)->GridBaseY = 100;
  grounds.ItemAt(0)->GridAngle = 993;
  grounds.ItemAt(0)->GridDepth = 100500;
  TLcfBattle b;
  b.Grounds = &grounds;
  const int terrain = 1;
  for (int n = 1; n <= 8; ++n) {
    // Entries beyond k = n − 1 are 0.
    for (int k = 0; k <= 7; ++k) {
      SCOPED_TRACE("n " + std::to_string(n) + " k " + std::to_string(k));
      const int t1 = kT1[n - 1][k], t2 = kT2[n - 1][k], t3 = kT3[n - 1][k], o = kO[n - 1][k];
      // Normal formation: heroes at 320 − (v + 24) = 196 + t1, at y 100 + T1; monsters at
      // v + O = 100 − t1 + O and y 100 + T2, mirrored in a back attack to 320 − (v + O).
      EXPECT_EQ(b.HeroLayoutX(0, 0, 0, k, n, terrain), 196 + t1);
      EXPECT_EQ(b.HeroLayoutY(0, 0, k, n, terrain), 100 + t1);
      EXPECT_EQ(b.MonsterLayoutX(0, 0, 0, k, n, terrain), 100 - t1 + o);
      EXPECT_EQ(b.MonsterLayoutX(2, 0, 0, k, n, terrain), 220 + t1 - o);
      EXPECT_EQ(b.MonsterLayoutY(0, 0, k, n, terrain), 100 + t2);
      // Heroes surrounding and monsters in a pincer on a terrain stand on T3.
      EXPECT_EQ(b.HeroLayoutY(3, 0, k, n, terrain), 100 + t3);
      EXPECT_EQ(b.MonsterLayoutY(4, 0, k, n, terrain), 100 + t3);
    }
  }
  // S and P by position, with eight battlers (T1 0, 0, 33, 33, 66, 66, 100, 100, so v = 100,
  // 100, 67, 67, 34, 34, 0, 0). Surrounded monsters: S × 16 + 160 with S = −1, 1, −1, ...
  // Surrounding heroes: P = 1, −1, 1, ... puts k even at 320 − (v + 24), k odd at v + 24.
  // Pincered monsters: k even at 320 − (v + 16), k odd at v + 16.
  const int surrounded[8] = {144, 176, 144, 176, 144, 176, 144, 176};
  const int surrounding[8] = {196, 124, 229, 91, 262, 58, 296, 24};
  const int pincered[8] = {204, 116, 237, 83, 270, 50, 304, 16};
  for (int k = 0; k <= 7; ++k) {
    EXPECT_EQ(b.MonsterLayoutX(3, 0, 0, k, 8, terrain), surrounded[k]) << "k " << k;
    EXPECT_EQ(b.HeroLayoutX(3, 0, 0, k, 8, terrain), surrounding[k]) << "k " << k;
    EXPECT_EQ(b.MonsterLayoutX(4, 0, 0, k, 8, terrain), pincered[k]) << "k " << k;
  }
}

}  // namespace
}  // namespace velkor
