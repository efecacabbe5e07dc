// TLcfgUnitItem: what every battler (hero or monster) has in and out of battle: HP and SP,
// bonuses, attribute shifts, held conditions, the active-time gauge, its place on the screen,
// the popup, flash and shake, and the pending action TLcfgUnitActItem. It answers parameter
// queries with condition effects applied and computes raw damage and healing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/BattlerSheet.h"
#include "data/Catalog.h"

namespace velkor {

class TOrvaneBoard;
class TLcfSkillItem;
class TLcfStatusItem;
class TLcfgUnitItem;

// The active-time gauge's full value; the battle code reads it each time (a plug-in may change
// it), so it is a variable.
extern int32_t GaugeMax;
// Scales every battler's per-frame gauge gain, in percent (a plug-in may set any value).
extern int32_t GaugeSpeedFactor;

// The formations of a battle.
enum TBattleFormation : int32_t {
  kFormationNormal = 0,
  kFormationInitiative = 1,
  kFormationBackAttack = 2,
  kFormationSurround = 3,
  kFormationPincer = 4,
};

// What the battle scene holds that the battler rules read. The scene fills it once it exists;
// until then tests and the test scene do.
struct TBattleRules {
  int32_t Formation = kFormationNormal;
  bool EventRunning = false;  // a battle event holds the heroes' popups
};
extern TBattleRules BattleRules;

// The party as battlers and their rules see it. The runtime party implements it; tests fill
// it with test battlers.
class TBattleParty {
 public:
  virtual ~TBattleParty() = default;
  virtual int MemberCount() const = 0;
  // Member by party position from 0; nullptr outside.
  virtual TLcfgUnitItem* MemberAt(int position) const = 0;
  // The running battle's turn counter.
  virtual int BattleTurn() const = 0;
  // Sum of levels div members, at least 1.
  virtual int PartyAverageLevel() const = 0;
  virtual int Fatigue() const = 0;
  // For the menu's skill rules: entries of the teleport list, the escape target's map id and
  // whether the hero character flies.
  virtual int TeleportCount() const = 0;
  virtual int EscapeMapId() const = 0;
  virtual bool HeroFlying() const = 0;
};
extern TBattleParty* BattleParty;

// A battler's pending action.
class TLcfgUnitActItem {
 public:
  enum Kind : uint8_t { kBasic = 0, kSkill = 1, kTransform = 2, kItem = 3, kNone = 4, kAuto = 5 };
  enum Basic : uint8_t {
    kAttack = 0,
    kDoubleAttack = 1,
    kDefend = 2,
    kObserve = 3,
    kChargeUp = 4,
    kSelfDestruct = 5,
    kEscape = 6,
    kWait = 7,
    kChangeRow = 8,
  };
  enum Target : uint8_t {
    kNoTarget = 0,
    kOneHero = 1,
    kAllHeroes = 2,
    kOneMonster = 3,
    kAllMonsters = 4,
  };

  TLcfgUnitActItem() { Clear(); }
  // Kind 4 and every other field 0.
  void Clear();

  uint8_t Kind;
  uint8_t Basic;
  int32_t SkillId;
  int32_t TransformInto;
  int32_t ItemId;
  int32_t SkillTopRow;
  int32_t SwitchOnId, SwitchOffId;
  uint8_t TargetMode;
  int32_t TargetIndex;  // party position (mode 1) or monster slot from 0 (mode 3)
};

// Signed 16-bit entries by id from 1 with their count, kept as the bytes a save block holds
// (the hero writes them as they are). Ids outside 1..Count read 0 and are not written.
struct TLcfgCounterTable {
  int32_t Count = 0;
  std::vector<uint8_t> Data;

  int16_t At(int id) const;
  void Set(int id, int16_t value);
  // Grows to n entries of `fill`; never shrinks.
  void GrowTo(int n, int16_t fill);
  void Free() {
    Count = 0;
    Data.clear();
  }
  // After a read: the count and the block agree on the whole entries both cover.
  void Trim();
  void Describe(TCatalogFields& f, int countId, const char* countName, const char* dataName);
};

class TLcfgUnitItem : public TCatalogItem {
 public:
  static constexpr int kShownConditionCount = 5;
  static constexpr int kPopupWidth = 64, kPopupHeight = 16;
  // Popup timers: a gain or a surviving loss, a killing or event loss, a text.
  static constexpr int kPopupNumber = 131, kPopupLoss = 127, kPopupText = 223;
  static constexpr int kDeathCondition = 1;
  static constexpr int kMotionCondition = 9, kMotionDead = 7;

  explicit TLcfgUnitItem(int32_t id = 0);
  // Catalogs make fresh items as copies of a cleared one.
  TLcfgUnitItem(const TLcfgUnitItem&) = default;
  TLcfgUnitItem& operator=(const TLcfgUnitItem&) = delete;
  ~TLcfgUnitItem() override = default;

  // Fields, in declared order.
  uint8_t Present;
  TLcfgUnitActItem Action;
  int32_t Hp, Sp;
  int32_t AttackBonus, DefenseBonus, SpiritBonus, AgilityBonus;
  TLcfgCounterTable AttributeShifts;  // entry = shift + 1
  TLcfgCounterTable Conditions;       // ticks since added; 0 = not held
  uint8_t Charged;
  int32_t Gauge;
  int32_t Mirrored;
  int32_t AnimationTick;
  uint8_t Motion;
  int32_t X, Y;
  int32_t HomeX, HomeY;
  int32_t TargetX, TargetY;
  int32_t RequestedRow;
  int32_t Row;  // 0 front, 1 back
  int32_t PopupTimer;
  TBattlerSheet PopupSheet;
  int32_t FlashRed, FlashGreen, FlashBlue;
  double FlashStrength;
  int32_t FlashFrames;
  int32_t ShakePower, ShakeSpeed;
  int32_t ShakeX, ShakeY;
  int32_t ShakeFrames;
  int32_t TurnCount;
  uint8_t ActionStyle;    // 0 weapon, 1 skill, 2 item
  int32_t ActionPending;  // 0 idle, 1 queued, 2 a hero carrying it out
  int32_t ClassId;
  uint8_t StanceMotion;
  std::array<int32_t, kShownConditionCount> ShownConditions;

  // Virtual operations, in their slot order.
  virtual void GetName(std::string& out) const = 0;
  virtual int MaxHp() const = 0;
  virtual int MaxSp() const = 0;
  virtual int BaseAttack() const = 0;
  virtual int BaseDefense() const = 0;
  virtual int BaseSpirit() const = 0;
  virtual int BaseAgility() const = 0;
  virtual int HandAgility() const = 0;
  virtual int AttributeRank(int attribute) const = 0;  // 0..4 = A..E
  virtual int ConditionRank(int condition) const = 0;  // 0..4 = A..E
  virtual bool AttacksWithAttribute(int attribute) const;
  virtual int WeaponConditionChance(int condition) const;
  virtual int ArmorConditionGuard(int condition) const;
  virtual double CriticalChance() const = 0;
  virtual int HitRate() const = 0;
  virtual bool StrongDefense() const;
  virtual bool FirstStrike() const;
  virtual bool WeaponDoubleAttack() const;
  virtual bool WeaponAttacksAll() const;
  virtual bool WeaponIgnoresEvasion() const;
  virtual bool PreventsCriticals() const;
  virtual bool RaisedEvasion() const;
  virtual bool HalfSpCost() const;
  virtual bool NoTerrainDamage() const;
  virtual int WeaponSpCost() const;
  virtual bool IsSameSide(const TLcfgUnitItem& other) const = 0;
  virtual bool IsHero() const = 0;
  virtual bool IsMonster() const = 0;
  virtual bool CanUseItem(int item) const;
  virtual bool CanUseSkill(int skill) const;
  virtual void ChooseAction() = 0;

  // Reset to the new-game state (also the catalog item's reset).
  void Clear() override;
  // Battlers are not saved as such; the hero describes its saved chunks itself.
  void DescribeFields(TCatalogFields&) override {}
  void EndBattle();
  void FullRecovery();

  int EffectiveAttack() const;
  int EffectiveDefense() const;
  int EffectiveSpirit() const;
  int EffectiveAgility() const;
  // kind 2 attack, 3 defense, 4 spirit, 5 agility; returns the applied change.
  int ChangeBonus(int kind, int delta);

  int EffectiveAttributeRank(int attribute) const;
  bool WeakenAttribute(int attribute);
  bool StrengthenAttribute(int attribute);
  // The shift of an attribute (-1..1), 0 outside the table.
  int AttributeShift(int attribute) const;

  // HP and SP changes take amounts >= 0; a negative amount changes nothing and returns 0.
  int GainHp(int amount);
  int LoseHp(int amount, bool mayKill);
  void LoseHpForEvent(int amount, bool mayKill);
  int LoseHpNonFatal(int amount);
  int GainSp(int amount);
  int LoseSp(int amount);

  // Raw counter access: ids outside 1..table size read 0; a write grows the table to the
  // database's condition count, and ids beyond it are ignored.
  int ConditionTurns(int id) const;
  void SetConditionTurns(int id, int turns);
  bool HasCondition(int id) const { return ConditionTurns(id) > 0; }
  void AddCondition(int id);
  void RemoveCondition(int id);
  int TopCondition() const;
  void TopConditionName(std::string& out) const;
  int TopConditionColor() const;
  // Text colours of the HP and SP figures in the menus: a warning once a quarter or less is left.
  int HpColor() const;
  int SpColor() const;
  void BuildShownConditions();
  int ConditionHitRate() const;
  bool HasConditionFlag36() const;
  bool HasConditionFlag37() const;
  bool HasConditionFlag38() const;
  bool IsAlive() const { return Present && Hp > 0; }
  bool CanAct() const;
  bool AttacksOtherSideAtRandom() const;
  bool AttacksOwnSideAtRandom() const;
  bool UnderControl() const;
  bool Incapacitated() const;
  // One tick of every held condition (recovery draws, HP and SP effects).
  void TickConditions();

  int NormalAttackDamage(const TLcfgUnitItem& target) const;
  int SkillEffect(const TLcfSkillItem& skill, const TLcfgUnitItem& target) const;
  bool SkillAffects(const TLcfSkillItem& skill) const;
  // The attack value v after the target's rates for the attacking attributes.
  int ApplyAttributeFactor(int v, const std::vector<int>& attributes,
                           const TLcfgUnitItem& target) const;
  bool TurnConditionMet(int interval, int first) const;

  // Gauge points gained per frame for the agility sum s of all present battlers; never 0.
  int GaugeIncrement(int agilitySum) const;
  // Adds one frame's gain, saturating at 2^31 - 1; a hero stops at GaugeMax. True when the
  // gain took the gauge past GaugeMax (the battler is ready).
  bool AdvanceGauge(int agilitySum);
  bool GaugeReady() const { return Gauge > GaugeMax; }
  // The gauge a battle starts with in a formation; firstStrike is the battle set-up's. An
  // incapacitated hero keeps its value, an absent monster starts at 0.
  void SetStartGauge(int formation, bool firstStrike);

  void StartFlash(int red, int green, int blue, double strength, int frames);
  void StartShake(int power, int speed, int frames);
  // The popup sheet is rendered from the text when it is next needed (the text may change many
  // times in one frame, while a condition tick runs, and only the last one is ever shown).
  void ShowNumber(int value, int color);
  void ShowText(const std::string& text);
  // Renders a pending popup text into PopupSheet.
  void RenderPopup();
  void UpdateEffects();
  // Draws nothing while the timer waits or has run out.
  void DrawPopup(TOrvaneBoard& board, int offsetX, int offsetY);
  int PopupOffsetY() const;

 protected:
  // Hooks the hero fills: a condition its worn items force on it stays; its motion follows
  // its conditions; full recovery puts the forced conditions back.
  virtual bool KeepsForcedCondition(int id) const;
  virtual void RefreshMotion();
  virtual void ReapplyForcedConditions();

  static bool BattleRunning();
  static bool MenuRunning();
  // The skill's SP cost for this battler.
  int SkillCost(const TLcfSkillItem& skill) const;

 private:
  template <class Pick>
  int Effective(int base, int bonus, Pick affects, bool allConditions) const;
  void ResetAfterDeath();
  void Popup(int value, int color, int timer);

  std::string popupText_;
  int popupColor_ = 0;
  bool popupPending_ = false;
};

}  // namespace velkor
