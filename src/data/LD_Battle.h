// Battle settings (database section 29): placement, layout, defeat handling, the battle
// commands, and the automatic battler placement functions.
#pragma once

#include <string>

#include "data/Catalog.h"
#include "data/LD_Ground.h"

namespace velkor {

class TLcfBattleCMDItem : public TCatalogItem {
 public:
  explicit TLcfBattleCMDItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced a battle command that does not exist.";
  std::string Name;
  int32_t Type;  // 0 attack, 1 skill, 2 skill type, 3 defend, 4 item, 5 escape, 6+ special
  void DescribeFields(TCatalogFields& f) override;
};
class TLcfBattleCMD : public TCatalogOf<TLcfBattleCMDItem> {};

class TLcfBattle : public TCatalogBaseItem {
 public:
  TLcfBattle() { Clear(); }

  int32_t Placement;  // non-zero: automatic placement
  int32_t DefeatContinues;
  int32_t Chunk6;
  int32_t Layout;  // 0, 1 or 2
  uint8_t Chunk9;
  TLcfBattleCMD Commands;
  int32_t DefeatCommonEvent;
  int32_t SmallWindows;
  uint8_t TranslucentWindows;
  uint8_t DefeatTeleport;
  int32_t DefeatMap, DefeatX, DefeatY, DefeatDirection;

  // Terrains the placement grid reads (the database's list); may stay null when no terrain
  // is ever passed.
  const TLcfGround* Grounds = nullptr;

  // Automatic placement, in screen pixels. n battlers are placed, k is the 0-based position
  // among them, terrain the battle's terrain id or 0, formation 0..4, layout the background
  // layout number.
  int HeroLayoutX(int formation, int layout, int rowOffset, int k, int n, int terrain) const;
  int HeroLayoutY(int formation, int layout, int k, int n, int terrain) const;
  int MonsterLayoutX(int formation, int layout, int halfWidth, int k, int n, int terrain) const;
  int MonsterLayoutY(int formation, int layout, int k, int n, int terrain) const;
  static int LayoutFacing(int formation, int k);

  void DescribeFields(TCatalogFields& f) override;
  void Clear() override;

 private:
  struct Grid {
    int baseY, angle, depth;
  };
  Grid GridFor(int layout, int terrain) const;
};

}  // namespace velkor
