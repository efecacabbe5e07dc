/*
 * Stores the battle settings and computes where automatically placed battlers stand. Each
 * placement function takes a grid from the terrain or the background layout, looks up a fraction
 * for battler k of n, and scales it by the grid's depth for x or by its angle for y. The formation
 * then decides whether the result is mirrored across the 320-pixel width, fixed to a column or
 * split between the two sides.
 */
#include "data/LD_Battle.h"

#include <cmath>

namespace velkor {

void TLcfBattleCMDItem::DescribeFields(TCatalogFields& f) {
  f.String(1, "Name", Name, false);
  f.Int(2, "Type", Type, 0);
}

void TLcfBattle::DescribeFields(TCatalogFields& f) {
  f.Int(2, "Placement", Placement, 0);
  // Both chunk ids load the same field; the second is written alongside and not shown in JSON.
  f.Int(4, "DefeatContinues", DefeatContinues, 0);
  f.Int(6, "Chunk6", Chunk6, 0);
  f.Int(7, "Layout", Layout, 0);
  f.Byte(9, "Chunk9", Chunk9, 1);
  f.List(10, "Commands", Commands);
  f.Int(15, "DefeatContinues", DefeatContinues, 0).jsonHidden = true;
  f.Int(16, "DefeatCommonEvent", DefeatCommonEvent, 1);
  f.Int(20, "SmallWindows", SmallWindows, 0);
  f.Byte(24, "TranslucentWindows", TranslucentWindows, 0);
  f.Byte(25, "DefeatTeleport", DefeatTeleport, 0);
  f.Int(26, "DefeatMap", DefeatMap, 1);
  f.Int(27, "DefeatX", DefeatX, 0);
  f.Int(28, "DefeatY", DefeatY, 0);
  f.Int(29, "DefeatDirection", DefeatDirection, 0);
}

void TLcfBattle::Clear() {
  ClearFields();
  // Grounds is not a described field and is not assigned here; the database sets it once.
  Commands.SetCount(1);
}

namespace {

// Placement tables: row n = 1..8 battlers, column k = 0..7.
constexpr double kT1[8][8] = {
    {0.5},
    {0, 1},
    {0, 0.5, 1},
    {0, 0.33, 0.66, 1},
    {0, 0.25, 0.5, 0.75, 1},
    {0, 0, 0.5, 0.5, 1, 1},
    {0, 0.25, 0.33, 0.5, 0.66, 0.75, 1},
    {0, 0, 0.33, 0.33, 0.66, 0.66, 1, 1},
};
// Monster heights. The order differs from kT1, so that consecutive monsters are spread out
// vertically: three stand at 0, 1 and 0.5.
constexpr double kT2[8][8] = {
    {0.5},
    {0, 1},
    {0, 1, 0.5},
    {0, 0.75, 0.25, 1},
    {0, 0.5, 1, 0.25, 0.75},
    {0, 0.4, 0.8, 0.2, 0.6, 1},
    {0, 0.33, 0.66, 1, 0.25, 0.5, 1},
    {0, 0.28, 0.56, 0.84, 0.14, 0.42, 0.7, 0.98},
};
// Heights for formations that alternate sides. With 2, 4, 6 or 8 battlers, positions k and k + 1
// (k even) share a height, one on each side.
constexpr double kT3[8][8] = {
    {0.5},
    {0.5, 0.5},
    {0, 0.5, 1},
    {0, 0, 1, 1},
    {0, 0.33, 0.5, 0.66, 1},
    {0, 0, 0.5, 0.5, 1, 1},
    {0, 0.25, 0.33, 0.5, 0.66, 0.75, 1},
    {0, 0, 0.33, 0.33, 0.66, 0.66, 1, 1},
};
// Extra horizontal shift in pixels that staggers the monsters into columns.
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
constexpr int kS[8] = {-1, 1, -1, 1, -1, 1, -1, 1};
constexpr int kP[8] = {1, -1, 1, -1, 1, -1, 1, -1};

// Guards the lookups: a count or position outside the tables yields 0 rather than an out-of-range
// read. Table entries left out of a row are 0 too.
bool InTable(int n, int k) {
  return n >= 1 && n <= 8 && k >= 0 && k <= 7;
}
double T(const double (&table)[8][8], int n, int k) {
  return InTable(n, k) ? table[n - 1][k] : 0;
}
int O(int n, int k) {
  return InTable(n, k) ? kO[n - 1][k] : 0;
}
int S(int k) {
  return k >= 0 && k <= 7 ? kS[k] : 0;
}
int P(int k) {
  return k >= 0 && k <= 7 ? kP[k] : 0;
}

}  // namespace

// A terrain id of 1 or more overrides the layout and needs Grounds to be set, otherwise this
// throws. Without a terrain, layout 2 has its own grid and all other layouts share one.
TLcfBattle::Grid TLcfBattle::GridFor(int layout, int terrain) const {
  if (terrain >= 1) {
    if (!Grounds) throw ELcfNotFound(TLcfGroundItem::kNotFoundText);
    const TLcfGroundItem& g = Grounds->Get(terrain);
    return {g.GridBaseY, g.GridAngle, g.GridDepth};
  }
  if (layout == 2) return {132, 196, 24000};
  return {112, 392, 16000};
}

// Horizontal depth shift, largest where the table holds 0: with depth 16000, two battlers get 16
// and 0.
static int V(const double (&t1)[8][8], int n, int k, int depth) {
  return static_cast<int>(std::trunc((1 - T(t1, n, k)) * depth / 1000));
}

// The angle is in thousandths of a radian. For 392, a table value of 1 gives sin(0.392) * 120 =
// 45.8, cut to 45, so heights run from 112 to 157 on the default grid.
static int Swing(int angle, const double (&table)[8][8], int n, int k) {
  return static_cast<int>(std::trunc(std::sin(angle / 1000.0) * 120 * T(table, n, k)));
}

int TLcfBattle::HeroLayoutX(int formation, int layout, int rowOffset, int k, int n,
                            int terrain) const {
  Grid g = GridFor(layout, terrain);
  int v = V(kT1, n, k, g.depth);
  // By default heroes stand on the right: the first of two with rowOffset 0 gets 320 - (0 + 16 +
  // 24) = 280. Formation 3 sends odd k to the left side, and formation 4 ignores the depth shift.
  switch (formation) {
    case 2:
      return v + 48 - rowOffset;
    case 3:
      return P(k) < 0 ? v + 24 + rowOffset : 320 - (rowOffset + v + 24);
    case 4:
      return 172 - rowOffset;
    default:
      return 320 - (rowOffset + v + 24);
  }
}

int TLcfBattle::HeroLayoutY(int formation, int layout, int k, int n, int terrain) const {
  Grid g = GridFor(layout, terrain);
  return g.baseY + Swing(g.angle, formation == 3 ? kT3 : kT1, n, k);
}

int TLcfBattle::MonsterLayoutX(int formation, int layout, int halfWidth, int k, int n,
                               int terrain) const {
  Grid g = GridFor(layout, terrain);
  int v = V(kT1, n, k, g.depth);
  // The default is the left side: the first of two with a half width of 24 gets 16 + 24 + 24 = 64,
  // and formation 2 mirrors that to 256. Formation 3 alternates between 144 and 176, ignoring the
  // width.
  switch (formation) {
    case 2:
      return 320 - (v + O(n, k) + halfWidth);
    case 3:
      return S(k) * 16 + 160;
    case 4:
      return P(k) < 0 ? v + 16 + halfWidth : 320 - (v + 16 + halfWidth);
    default:
      return v + O(n, k) + halfWidth;
  }
}

int TLcfBattle::MonsterLayoutY(int formation, int layout, int k, int n, int terrain) const {
  Grid g = GridFor(layout, terrain);
  // The paired heights of kT3 apply only when a terrain supplies the grid; without one, formation
  // 4 uses kT2 like the others.
  if (terrain >= 1 && formation == 4) return g.baseY + Swing(g.angle, kT3, n, k);
  return g.baseY + Swing(g.angle, kT2, n, k);
}

int TLcfBattle::LayoutFacing(int formation, int k) {
  if (formation >= 1 && formation <= 3) return 1;
  // Even k gives 1 and odd k gives 0, matching the side split of formation 4 in MonsterLayoutX.
  if (formation == 4) return (k + 1) % 2;
  return 0;
}

}  // namespace velkor
