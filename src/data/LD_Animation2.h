// Battle pose sets (database section 32): the poses and weapon animations of heroes in battle.
#pragma once

#include <string>

#include "data/Catalog.h"

namespace velkor {

class TLcfBattleMyCharacterItem : public TCatalogItem {
 public:
  explicit TLcfBattleMyCharacterItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced a battle pose that does not exist.";
  std::string Name, FileName;  // folder "BattleCharSet"
  int32_t Row;                 // the 144 × 48 band at y = row × 48
  int32_t Kind;                // 0 cells of the image, 1 a battle animation
  int32_t BattleAnimation;
  void DescribeFields(TCatalogFields& f) override;
};
class TLcfBattleMyCharacter : public TCatalogOf<TLcfBattleMyCharacterItem> {};

class TLcfCBAWeaponItem : public TCatalogItem {
 public:
  explicit TLcfCBAWeaponItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced a weapon animation that does not exist.";
  std::string Name, FileName;  // folder "BattleWeapon"
  int32_t Row;                 // the 192 × 64 band at y = row × 64
  void DescribeFields(TCatalogFields& f) override;
};
class TLcfCBAWeapon : public TCatalogOf<TLcfCBAWeaponItem> {};

class TLcfAnimation2Item : public TCatalogItem {
 public:
  static constexpr int kPoses = 32;
  static constexpr int kWeapons = 32;
  explicit TLcfAnimation2Item(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced a battle animation that does not exist.";
  std::string Name;
  int32_t Speed;  // ticks per cell of the attack poses
  TLcfBattleMyCharacter Poses;
  TLcfCBAWeapon Weapons;
  void DescribeFields(TCatalogFields& f) override;
  void Clear() override;
};
class TLcfAnimation2 : public TCatalogOf<TLcfAnimation2Item> {};

}  // namespace velkor
