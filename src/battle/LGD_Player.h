// TLcfgPlayerItem: the runtime state of one database hero (name, graphics, level and
// experience, parameter modifiers, skills, equipment, job class, battle commands) on top of the
// battler base; TLcfgPlayer: the catalog of every runtime hero, in the party or not.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/LGD_Unit.h"
#include "graphics/GR_Animation.h"
#include "graphics/OrvaneSheet.h"

namespace velkor {

class TLcfPlayerItem;
class TLcfJobItem;
class TLcfItemItem;
class TLcfSkillItem;
class TLcfAnimation2Item;
class TLcfCBADataItem;
class TOrvaneBoard;
struct TLcfBattlerTraits;

// Where the level-up and skill-learned lines go; an empty line ends a page. The message
// pool takes them once it exists; until then nothing is shown.
using TMessageLineSink = std::function<void(const std::string&)>;
extern TMessageLineSink HeroMessageLines;

// What the battle set-up tells the placement of the heroes.
struct THeroBattleSetup {
  bool AutoBattle = false;   // the battle plays every hero automatically
  bool FirstStrike = false;  // the set-up asks for a first strike
  int Terrain = 0;
  int Layout = 0;  // the battle background's layout
};

// An item offered in battle with its count.
struct TLcfBattleItem {
  int Id = 0;
  int Count = 0;
};

class TLcfgPlayerItem : public TLcfgUnitItem {
 public:
  static constexpr int kSlots = 5;
  static constexpr int kCommandRows = 7;
  static constexpr int kMaxLevel = 99;
  static constexpr int32_t kMaxExp = 9999999;
  // The experience that stands for "beyond reach".
  static constexpr int32_t kExpOutOfReach = 10000000;
  // Name and title overrides holding this use the database's.
  static inline const std::string kOfDatabase = "\x01";
  static constexpr const char* kNotFoundText =
      "Event script referenced a hero that does not exist.";

  explicit TLcfgPlayerItem(int32_t id = 0);
  TLcfgPlayerItem(const TLcfgPlayerItem&) = default;

  std::string NameOverride, TitleOverride;
  std::string CharSetName;  // empty: the database's sprite, index and transparency
  int32_t CharSetIndex, CharSetFlags;
  std::string FaceName;  // empty: the database's face and index
  int32_t FaceIndex;
  int32_t Level, Exp;
  int32_t MaxHpMod, MaxSpMod, AttackMod, DefenseMod, SpiritMod, AgilityMod;
  std::vector<int> Skills;     // ascending, no duplicates
  uint16_t Equipment[kSlots];  // weapon, shield or second weapon, armour, helmet, accessory
  uint8_t TwoWeapons, LockEquipment, AutoBattle, StrongDefenseFlag;
  int32_t BattlerAnimation;  // battle pose set; 0: the database hero's
  uint8_t CustomCommands;
  int32_t BattleCommands[kCommandRows];
  std::vector<int> SavedSkills;  // scratch of the class change
  uint8_t ClassChanged;
  int32_t CurrentHand;  // 0 the first weapon slot, 1 the second
  int32_t LastCommand;
  int32_t ComboCommand, ComboCount;
  std::vector<TLcfBattleItem> BattleItems;
  uint8_t AutoBattleNow;
  uint8_t GraphicsLoaded;

  void DescribeFields(TCatalogFields& f) override;
  // New-game state from the database hero (also each catalog reset).
  void Clear() override;

  // The database records behind the hero.
  const TLcfPlayerItem& Record() const;
  // The class in effect: ClassId, or the database hero's initial class for -1; 0 for none.
  int EffectiveClassId() const;
  // The job class in effect, nullptr without one (or for an id the database lacks).
  const TLcfJobItem* Job() const;
  // The curves, flags, ranks and commands in effect: the job class's, else the hero's.
  const TLcfBattlerTraits& Traits() const;
  // Parameter k (0 max HP .. 5 agility) of the curve in effect at a level; 0 outside 1..99.
  int Curve(int k, int level) const;
  int Curve(int k) const { return Curve(k, Level); }

  // Battler operations.
  void GetName(std::string& out) const override;
  int MaxHp() const override;
  int MaxSp() const override;
  int BaseAttack() const override;
  int BaseDefense() const override;
  int BaseSpirit() const override;
  int BaseAgility() const override;
  int HandAgility() const override;
  int AttributeRank(int attribute) const override;
  int ConditionRank(int condition) const override;
  bool AttacksWithAttribute(int attribute) const override;
  int WeaponConditionChance(int condition) const override;
  int ArmorConditionGuard(int condition) const override;
  double CriticalChance() const override;
  int HitRate() const override;
  bool StrongDefense() const override { return StrongDefenseFlag != 0; }
  bool FirstStrike() const override;
  bool WeaponDoubleAttack() const override;
  bool WeaponAttacksAll() const override;
  bool WeaponIgnoresEvasion() const override;
  bool PreventsCriticals() const override;
  bool RaisedEvasion() const override;
  bool HalfSpCost() const override;
  bool NoTerrainDamage() const override;
  int WeaponSpCost() const override;
  bool IsSameSide(const TLcfgUnitItem& other) const override { return other.IsHero(); }
  bool IsHero() const override { return true; }
  bool IsMonster() const override { return false; }
  bool CanUseItem(int item) const override;
  void ChooseAction() override;

  // The item's class set (with class-based equipment) or hero set allows this hero. A class
  // beyond the class set may; a hero beyond the hero set only when beyondHeroSet (the party's
  // usability test reads the set so, equipping does not).
  bool MayUseItem(const TLcfItemItem& item, bool beyondHeroSet) const;

  // Experience and levels. Amounts are 64-bit so event amounts cannot overflow; a negative
  // amount changes nothing.
  int32_t ExpForLevel(int64_t level) const;
  int MaxReachableLevel() const;
  void GainExp(int64_t amount, bool showMessages);
  void LoseExp(int64_t amount);
  void RaiseLevel(int64_t n, bool showMessages);
  void LowerLevel(int64_t n);
  // kind 0 max HP .. 5 agility.
  void ChangeParameter(int kind, int64_t delta);

  // Skills; only ids the database has are learned.
  void LearnSkill(int id);
  void ForgetSkill(int id);
  bool KnowsSkill(int id) const;

  // Equipment. Slots outside 0..4 are an assertion failure for CanEquip and SetEquipmentRaw.
  // The item in a slot; nullptr when empty or for an id the database lacks.
  const TLcfItemItem* EquippedItem(int slot) const;
  bool CanEquip(int slot, int item) const;
  void Equip(int slot, int item);
  void Unequip(int slot) { Equip(slot, 0); }
  void SetEquipmentRaw(int slot, int item);
  int CountEquippable(int slot) const;
  int EquippableAt(int slot, int n) const;
  // The conditions that worn non-weapon items force on the hero, added again.
  void ReapplyForcedConditions() override;

  void BuildBattleItems();

  void ChangeClass(int classId, bool keepLevel1, bool showMessages, int paramMode, int skillMode);

  void ChangeBattleCommand(int command, bool add);
  // Command of row 0..5; -1 outside.
  int BattleCommandAt(int index) const;

  void SetName(const std::string& name);
  void SetTitle(const std::string& title);
  void SetCharSet(const std::string& name, int index, bool transparent);
  void SetFace(const std::string& name, int index);
  std::string Title() const;
  const std::string& EffectiveCharSetName() const;
  int EffectiveCharSetIndex() const;
  // 0 or 3 (drawn semi-transparent).
  int EffectiveCharSetFlags() const;
  const std::string& EffectiveFaceName() const;
  int EffectiveFaceIndex() const;

  // The attack of the hand now attacking and its normal attack damage on a target.
  int HandAttack() const;
  int HandAttackDamage(const TLcfgUnitItem& target) const;
  // The weapon of the hand now attacking; nullptr for none.
  const TLcfItemItem* HandWeapon() const;
  // The slot the first attack uses (0, or 1 when slot 0 is empty and slot 1 holds a weapon).
  int FirstHand() const;

  // Auto-battle ratings: a skill on one target (firstMonster: the first alive monster in slot
  // order), a skill over its whole scope, a normal attack on a monster.
  double SingleTargetRating(const TLcfSkillItem& skill, const TLcfgUnitItem& target,
                            bool firstMonster) const;
  double SkillRating(const TLcfSkillItem& skill) const;
  double AttackRating(const TLcfgUnitItem& monster, bool firstMonster) const;

  // Battle presentation. The sheets are loaded for a battle only: the 32 poses of the pose
  // set, then the same mirrored; per hand the weapon, its mirror, its projectile and mirror.
  static constexpr int kPoseCount = 32;
  std::vector<TBattlerSheet> PoseSheets;
  std::vector<TBattlerSheet> WeaponSheets;
  // The battle pose set in effect; nullptr for an id the database lacks.
  const TLcfAnimation2Item* PoseSet() const;
  // Ticks per cell of the attack poses; a speed of 0 or below counts as 1.
  int PoseSetSpeed() const;
  // Position and facing for party position k of n; atStart is the battle's start (graphics,
  // the front-row offset, the gauge), otherwise an event's re-placement.
  void PlaceForBattle(int position, int count, const THeroBattleSetup& setup, bool atStart);
  void UpdateFacing(int position);
  void LoadBattleGraphics();
  void FreeBattleGraphics();
  // The requested row taken at once, 24 pixels, unless the battle is won.
  void ApplyRowChange(bool battleWon);
  // The cell 0..2 of the pose shown for the motion.
  int PoseCell() const;
  // One frame of the motion (with the effects' own tick, two ticks a frame).
  void UpdateBattleMotion(bool battleWon);
  // The battle pose (0..31) the motion shows.
  int ShownPose() const;
  // The per-hero battle settings of the running attack (the weapon in hand) or skill.
  const TLcfCBADataItem* RunningSetting() const;
  // The pose cell at the hero's place with its flash; while the running attack or skill moves
  // with after-images, its last three places first, fainter the older.
  void DrawBattler(TOrvaneBoard& board, int offsetX, int offsetY);
  std::array<TPoint, 3> Trail{};  // newest first
  int32_t TrailCount = 0;

  // A step on the map: poison and the like would act here; no condition rule asks for
  // anything per step yet.
  void StepEffect() {}

 protected:
  bool KeepsForcedCondition(int id) const override;

 private:
  template <class Sum>
  int SumItems(Sum value) const;
  template <class Pick>
  int SumHandItems(Pick value) const;
  bool AnyEquipped(bool weapons, int flagIndex) const;
  void LimitHpSp();
  // GainExp, with the learning of skills on the way up optional (a class change).
  void GainExpLearning(int64_t amount, bool show, bool learn);
  void LearnFromList(int fromExclusive, int toInclusive, bool levelOneToo, bool show);
  void AddForcedConditions(const TLcfItemItem& item);
  void RemoveForcedConditions(const TLcfItemItem& item);
  void ApplyTwoHandedRule(int changedSlot, bool toStock);
  void CopyTraitsFlags(const TLcfBattlerTraits& traits);

  // Save forms of the skill list, filled only while the record is read or written.
  int32_t skillCount_ = 0;
  std::vector<uint8_t> skillBlock_;

 public:
  void LoadFromStream(TCatalogReader& r) override;
  void ExtraFromJson(const nlohmann::ordered_json& object, int codePage) override;

 protected:
  void AfterRead(TCatalogReader& r) override;

 private:
  void EncodeSkills();
  void DecodeSkills();
};

class TLcfgPlayer : public TCatalogOf<TLcfgPlayerItem> {
 public:
  // Targets of the hero-side animation besides a party position.
  static constexpr int kTargetScreen = -2, kTargetAll = -1;

  // The hero-side battle animation.
  uint8_t AnimationPlaying = 0;
  TLcfAnimationGraphic AnimationPlayer;
  int32_t AnimationId = 0;
  int32_t AnimationTarget = kTargetScreen;
  int32_t AnimationCount = 0;

  void StartHeroAnimation(int animation, bool mirrored, int target);
  // Once a battle frame: every member's motion, then the animation.
  void UpdateAll(bool battleWon = false);
  // The battle's start: with nobody able in the front row everybody goes there, then each
  // member is placed.
  void PlaceParty(const THeroBattleSetup& setup);

  // One hero per database hero, each at its new-game state.
  void Reset();
  // By catalog position and by id; a missing hero raises the hero look-up error.
  TLcfgPlayerItem& HeroAt(int index) const;
  TLcfgPlayerItem& Hero(int id) const { return Get(id); }
};

extern TLcfgPlayer* GamePlayer;

}  // namespace velkor
