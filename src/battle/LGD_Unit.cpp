/*
 * Implements what heroes and monsters share in battle: HP and SP, held conditions, parameter and
 * attribute shifts, damage and skill rules, the action gauge, and the flash, shake and number
 * effects. Conditions and attribute shifts live in packed 16-bit tables indexed from id 1, which
 * grow to the database's last id when first written. The calculations walk the held conditions and
 * look up their records, while subclasses supply base parameters and ranks. Lethal damage passes
 * through AddCondition, which in battle also resets the action and the gauge. Popups are only
 * recorded when a value changes and are rendered later by UpdateEffects or DrawPopup.
 */
#include "battle/LGD_Unit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "battle/BattleMath.h"
#include "battle/PopupText.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "graphics/OrvaneBoard.h"
#include "shell/Random.h"
#include "world/LGD_System.h"

namespace velkor {

// A unit is ready only when its gauge goes above this value, so a gauge set exactly to it still
// needs one more gain.
int32_t GaugeMax = 300000;
// A percentage applied to each gain: 100 leaves it as computed, 50 halves it.
int32_t GaugeSpeedFactor = 100;
TBattleRules BattleRules;
TBattleParty* BattleParty = nullptr;

namespace {

constexpr int kSceneMenu = 1, kSceneBattle = 2;
constexpr int kNormalStatusWord = 126;  // the vocabulary's word for no condition
// The largest value a 16-bit table entry holds; counters stop here instead of wrapping to
// negative, which would read as not running.
constexpr int16_t kCounterLimit = 32767;

const TLcfStatusItem* StatusOf(int id) {
  return DataBase ? DataBase->Status.FindItem(id) : nullptr;
}

// Sized by the last id and not by the number of records, so ids after a gap still have an entry.
int ConditionTableSize() {
  return DataBase ? std::max(0, DataBase->Status.LastId()) : 0;
}

int AttributeTableSize() {
  return DataBase ? std::max(0, DataBase->Attrib.LastId()) : 0;
}

// Types 1 to 3 have rules of their own in CanUseSkill; every other type, including those above 3,
// is treated as an ordinary effect skill.
bool IsEffectSkill(const TLcfSkillItem& skill) {
  return skill.Type == 0 || skill.Type > 3;
}

}  // namespace

void TLcfgUnitActItem::Clear() {
  Kind = kNone;
  Basic = 0;
  SkillId = 0;
  TransformInto = 0;
  ItemId = 0;
  SkillTopRow = 0;
  SwitchOnId = SwitchOffId = 0;
  TargetMode = kNoTarget;
  TargetIndex = 0;
}

// Entry id sits at byte (id - 1) * 2, so id 3 needs at least 6 bytes. Both Count and the real data
// size are tested because the two can disagree until Trim runs. Outside ids read as 0.
int16_t TLcfgCounterTable::At(int id) const {
  if (id < 1 || id > Count || static_cast<size_t>(id) * 2 > Data.size()) return 0;
  int16_t v;
  std::memcpy(&v, Data.data() + (static_cast<size_t>(id) - 1) * 2, 2);
  return v;
}

// Ids outside the table are silently ignored, so callers that must store a value call GrowTo
// first.
void TLcfgCounterTable::Set(int id, int16_t value) {
  if (id < 1 || id > Count || static_cast<size_t>(id) * 2 > Data.size()) return;
  std::memcpy(Data.data() + (static_cast<size_t>(id) - 1) * 2, &value, 2);
}

// Existing entries are kept and the table never shrinks to n. Trim has to come first: appended
// entries land at the right ids only if Count matches the data.
void TLcfgCounterTable::GrowTo(int n, int16_t fill) {
  Trim();
  if (n <= Count) return;
  Data.reserve(static_cast<size_t>(n) * 2);
  uint8_t bytes[2];
  std::memcpy(bytes, &fill, 2);
  while (Count < n) {
    Data.push_back(bytes[0]);
    Data.push_back(bytes[1]);
    ++Count;
  }
}

// Brings Count and data into agreement by cutting to whole entries that both cover: a Count of 5
// over 7 bytes becomes 3 entries and 6 bytes.
void TLcfgCounterTable::Trim() {
  Count = std::clamp<int64_t>(Count, 0, static_cast<int64_t>(Data.size() / 2));
  Data.resize(static_cast<size_t>(Count) * 2);
}

void TLcfgCounterTable::Describe(TCatalogFields& f, int countId, const char* countName,
                                 const char* dataName) {
  f.Int(countId, countName, Count, 0);
  f.Dynamic(countId + 1, dataName, Data, TBlockElem::U16);
}

// During construction the virtual Clear resolves to this class's version, so a subclass has to
// initialise its own fields itself.
TLcfgUnitItem::TLcfgUnitItem(int32_t id) : TCatalogItem(id) {
  Clear();
  // Position, motion and effect fields keep their values over Clear (a battle sets them).
  Gauge = 0;
  Mirrored = 0;
  AnimationTick = 0;
  Motion = 0;
  X = Y = HomeX = HomeY = TargetX = TargetY = 0;
  FlashRed = FlashGreen = FlashBlue = 0;
  FlashStrength = 0;
  FlashFrames = 0;
  ShakePower = ShakeSpeed = ShakeX = ShakeY = ShakeFrames = 0;
  TurnCount = 0;
  StanceMotion = 0;
  ShownConditions.fill(0);
  PopupSheet.SetSize(kPopupWidth, kPopupHeight);
  PopupSheet.Transparent = true;
}

// Base behaviour of the virtual operations that are not abstract.
bool TLcfgUnitItem::AttacksWithAttribute(int) const {
  return false;
}
int TLcfgUnitItem::WeaponConditionChance(int) const {
  return 0;
}
int TLcfgUnitItem::ArmorConditionGuard(int) const {
  return 0;
}
bool TLcfgUnitItem::StrongDefense() const {
  return false;
}
bool TLcfgUnitItem::FirstStrike() const {
  return false;
}
bool TLcfgUnitItem::WeaponDoubleAttack() const {
  return false;
}
bool TLcfgUnitItem::WeaponAttacksAll() const {
  return false;
}
bool TLcfgUnitItem::WeaponIgnoresEvasion() const {
  return false;
}
bool TLcfgUnitItem::PreventsCriticals() const {
  return false;
}
bool TLcfgUnitItem::RaisedEvasion() const {
  return false;
}
bool TLcfgUnitItem::HalfSpCost() const {
  return false;
}
bool TLcfgUnitItem::NoTerrainDamage() const {
  return false;
}
int TLcfgUnitItem::WeaponSpCost() const {
  return 0;
}
bool TLcfgUnitItem::CanUseItem(int) const {
  return false;
}
// Forced conditions come from a subclass; with this default, RemoveCondition never refuses.
bool TLcfgUnitItem::KeepsForcedCondition(int) const {
  return false;
}
void TLcfgUnitItem::RefreshMotion() {}
void TLcfgUnitItem::ReapplyForcedConditions() {}

bool TLcfgUnitItem::BattleRunning() {
  return GameSystem && GameSystem->Scene == kSceneBattle;
}

bool TLcfgUnitItem::MenuRunning() {
  return GameSystem && GameSystem->Scene == kSceneMenu;
}

// Resets the unit's state without adding a condition: HP is 0 here although the death condition is
// not held.
void TLcfgUnitItem::Clear() {
  Present = 1;
  Action.Clear();
  Hp = Sp = 0;
  AttackBonus = DefenseBonus = SpiritBonus = AgilityBonus = 0;
  AttributeShifts.Free();
  Conditions.Free();
  Charged = 0;
  RequestedRow = Row = 0;
  PopupTimer = 0;
  ActionStyle = 0;
  ActionPending = 0;
  ClassId = -1;
  OtherChunks.clear();
}

// Only conditions that are persistent and have no recovery chance outlast the battle. The rest go
// through RemoveCondition, which may still refuse a forced one and gives back 1 HP when death is
// lifted.
void TLcfgUnitItem::EndBattle() {
  Action.Clear();
  AttackBonus = DefenseBonus = SpiritBonus = AgilityBonus = 0;
  for (int id = 1; id <= Conditions.Count; ++id) {
    if (!HasCondition(id)) continue;
    const TLcfStatusItem* s = StatusOf(id);
    if (s && (s->Persistence == 0 || s->RecoveryChance > 0)) RemoveCondition(id);
  }
  AttributeShifts.Free();
  Charged = 0;
  ActionPending = 0;
}

// Counters are zeroed directly, since RemoveCondition could refuse the forced ones. Those are
// added again after HP is filled, so that whatever they do to HP is not overwritten.
void TLcfgUnitItem::FullRecovery() {
  for (int id = 1; id <= Conditions.Count; ++id)
    Conditions.Set(id, 0);
  Hp = std::max(0, MaxHp());
  Sp = std::max(0, MaxSp());
  ReapplyForcedConditions();
  if (BattleRunning()) RefreshMotion();
}

// Only halving and doubling kinds are told apart: with both or neither the value stays.
template <class Pick>
int TLcfgUnitItem::Effective(int base, int bonus, Pick affects, bool allConditions) const {
  // The 1..9999 limit applies before halving or doubling, so a doubled value can reach 19998. Base
  // 80 with bonus 20 gives 100: halved 50, doubled 200, and 100 when both kinds are held.
  int v = static_cast<int>(std::clamp<int64_t>(int64_t{base} + bonus, 1, 9999));
  bool halves = false, doubles = false;
  for (int id = 1; id <= Conditions.Count; ++id) {
    if (!HasCondition(id)) continue;
    const TLcfStatusItem* s = StatusOf(id);
    if (!s || !affects(*s)) continue;
    if (s->ParamEffect == 0) halves = true;
    if (s->ParamEffect == 1) doubles = true;
    // Stops at the first condition that affects this parameter, even if it neither halves nor
    // doubles.
    if (!allConditions) break;
  }
  if (halves && !doubles) return std::max(1, v / 2);
  if (doubles && !halves) return v * 2;
  return v;
}

int TLcfgUnitItem::EffectiveAttack() const {
  return Effective(
      BaseAttack(), AttackBonus, [](const TLcfStatusItem& s) { return s.AffectAttack != 0; }, true);
}

int TLcfgUnitItem::EffectiveDefense() const {
  return Effective(
      BaseDefense(), DefenseBonus, [](const TLcfStatusItem& s) { return s.AffectDefense != 0; },
      true);
}

// Spirit and agility read only the lowest-numbered affecting condition.
int TLcfgUnitItem::EffectiveSpirit() const {
  return Effective(
      BaseSpirit(), SpiritBonus, [](const TLcfStatusItem& s) { return s.AffectSpirit != 0; },
      false);
}

int TLcfgUnitItem::EffectiveAgility() const {
  return Effective(
      BaseAgility(), AgilityBonus, [](const TLcfStatusItem& s) { return s.AffectAgility != 0; },
      false);
}

int TLcfgUnitItem::ChangeBonus(int kind, int delta) {
  int32_t* bonus;
  int base;
  switch (kind) {
    case 2:
      bonus = &AttackBonus, base = BaseAttack();
      break;
    case 3:
      bonus = &DefenseBonus, base = BaseDefense();
      break;
    case 4:
      bonus = &SpiritBonus, base = BaseSpirit();
      break;
    case 5:
      bonus = &AgilityBonus, base = BaseAgility();
      break;
    default:
      return 0;
  }
  // The bonus may take off at most half the base and add at most the whole base. With base 100, a
  // bonus of 80 raised by 50 stops at 100.
  int64_t lower = -(int64_t{base} / 2), upper = base;
  int32_t old = *bonus;
  *bonus = static_cast<int32_t>(ClampLowerWins(int64_t{old} + delta, lower, upper));
  // Reports the change that really took place, 20 in that example, or 0 when the bonus was already
  // at its limit.
  return Saturate32(int64_t{*bonus} - old);
}

// Stored values are one higher than the shift, so 0, 1, 2 mean -1, 0, +1. An attribute outside the
// table counts as unshifted.
int TLcfgUnitItem::AttributeShift(int attribute) const {
  if (attribute < 1 || attribute > AttributeShifts.Count) return 0;
  return AttributeShifts.At(attribute) - 1;
}

int TLcfgUnitItem::EffectiveAttributeRank(int attribute) const {
  return Saturate32(int64_t{AttributeRank(attribute)} + AttributeShift(attribute));
}

// The shift can fall by one step to -1 at the lowest, and not at all when the unshifted rank is
// already 0. False means nothing changed.
bool TLcfgUnitItem::WeakenAttribute(int attribute) {
  AttributeShifts.GrowTo(AttributeTableSize(), 1);
  if (attribute < 1 || attribute > AttributeShifts.Count) return false;
  int shift = AttributeShift(attribute);
  if (AttributeRank(attribute) <= 0 || shift < 0) return false;
  // The -1 is the weakening and the +1 the storage offset: shift 0 is stored as 0, and a
  // strengthened attribute goes back to 1, its neutral value.
  AttributeShifts.Set(attribute, static_cast<int16_t>(shift - 1 + 1));
  return true;
}

// The counterpart of WeakenAttribute: a shift of +1 is the most, and an unshifted rank of 4 cannot
// rise further.
bool TLcfgUnitItem::StrengthenAttribute(int attribute) {
  AttributeShifts.GrowTo(AttributeTableSize(), 1);
  if (attribute < 1 || attribute > AttributeShifts.Count) return false;
  int shift = AttributeShift(attribute);
  if (AttributeRank(attribute) > 3 || shift > 0) return false;
  AttributeShifts.Set(attribute, static_cast<int16_t>(shift + 1 + 1));
  return true;
}

void TLcfgUnitItem::Popup(int value, int color, int timer) {
  ShowNumber(value, color);
  PopupTimer = timer;
}

// A unit at 0 HP cannot be healed; removing the death condition has to bring it back first. The
// popup shows the full amount while the return value is the real gain: 90 of 100 HP plus 30 shows
// 30 and returns 10.
int TLcfgUnitItem::GainHp(int amount) {
  if (amount < 0 || Hp == 0) return 0;
  int old = Hp;
  Hp = static_cast<int32_t>(ClampLowerWins(int64_t{Hp} + amount, 1, MaxHp()));
  Popup(amount, 9, kPopupNumber);
  return Saturate32(int64_t{Hp} - old);
}

// Returns the HP really lost while the popup shows the full amount. With 20 HP and a loss of 50,
// the result is 20 if the loss may kill, or 19 with 1 HP left if not.
int TLcfgUnitItem::LoseHp(int amount, bool mayKill) {
  if (amount < 0 || Hp == 0) return 0;
  int old = Hp;
  int64_t next = ClampLowerWins(int64_t{Hp} - amount, 0, MaxHp());
  if (next > 0) {
    Hp = static_cast<int32_t>(next);
    Popup(amount, 0, kPopupNumber);
  } else {
    if (mayKill) {
      // Set before AddCondition, which returns early when the table has no entry for the death
      // condition and would then leave HP unchanged.
      Hp = 0;
      AddCondition(kDeathCondition);
    } else {
      Hp = 1;
    }
    Popup(amount, 0, kPopupLoss);
  }
  return Saturate32(int64_t{old} - Hp);
}

void TLcfgUnitItem::LoseHpForEvent(int amount, bool mayKill) {
  if (amount < 0 || Hp == 0) return;
  int old = Hp;
  int64_t next = ClampLowerWins(int64_t{Hp} - amount, 0, MaxHp());
  if (next > 0) {
    Hp = static_cast<int32_t>(next);
  } else if (mayKill) {
    Hp = 0;
    AddCondition(kDeathCondition);
  } else {
    Hp = 1;
  }
  // Nothing pops up unless HP fell. A loss of 50 at 10 HP shows 50 when it may kill, but only the
  // real loss of 9 when it may not.
  if (Hp < old) Popup(mayKill ? amount : old - Hp, 0, kPopupLoss);
}

// Leaves at least 1 HP. A unit already at 1 loses nothing and gets no popup.
int TLcfgUnitItem::LoseHpNonFatal(int amount) {
  if (amount < 0 || Hp == 0) return 0;
  int old = Hp;
  Hp = static_cast<int32_t>(std::max<int64_t>(1, ClampLowerWins(int64_t{Hp} - amount, 0, MaxHp())));
  int lost = Saturate32(int64_t{old} - Hp);
  if (lost > 0) Popup(lost, 0, kPopupLoss);
  return lost;
}

// Unlike HP, SP can be restored from 0, and no popup is shown.
int TLcfgUnitItem::GainSp(int amount) {
  if (amount < 0) return 0;
  int old = Sp;
  Sp = static_cast<int32_t>(ClampLowerWins(int64_t{Sp} + amount, 0, MaxSp()));
  return Saturate32(std::abs(int64_t{Sp} - old));
}

int TLcfgUnitItem::LoseSp(int amount) {
  if (amount < 0) return 0;
  int old = Sp;
  Sp = static_cast<int32_t>(ClampLowerWins(int64_t{Sp} - amount, 0, MaxSp()));
  return Saturate32(std::abs(int64_t{Sp} - old));
}

int TLcfgUnitItem::ConditionTurns(int id) const {
  return Conditions.At(id);
}

// Writes only the counter, without the priority clean-up, HP change or battle reactions of
// AddCondition.
void TLcfgUnitItem::SetConditionTurns(int id, int turns) {
  Conditions.GrowTo(ConditionTableSize(), 0);
  Conditions.Set(id, static_cast<int16_t>(std::clamp(turns, 0, int{kCounterLimit})));
}

// Starts the condition's counter at 1, also when it was already held, then drops what it outranks.
// In battle the unit's motion and chosen action are brought into line with its new state.
void TLcfgUnitItem::AddCondition(int id) {
  Conditions.GrowTo(ConditionTableSize(), 0);
  if (id < 1 || id > Conditions.Count) return;
  Conditions.Set(id, 1);
  if (id == kDeathCondition) Hp = 0;
  // Held conditions 10 or more below the highest priority are dropped: at a top of 60, one of 50
  // goes and one of 51 stays. The new condition takes part too, so it can be dropped at once by a
  // stronger one already held.
  int64_t top = INT64_MIN;
  for (int c = 1; c <= Conditions.Count; ++c)
    if (HasCondition(c))
      if (const TLcfStatusItem* s = StatusOf(c)) top = std::max<int64_t>(top, s->Priority);
  if (top != INT64_MIN)
    for (int c = 1; c <= Conditions.Count; ++c) {
      if (!HasCondition(c)) continue;
      const TLcfStatusItem* s = StatusOf(c);
      if (s && s->Priority <= top - 10) RemoveCondition(c);
    }
  if (!BattleRunning()) return;
  Motion = kMotionCondition;
  if ((AttacksOtherSideAtRandom() || AttacksOwnSideAtRandom()) &&
      Action.Kind != TLcfgUnitActItem::kAuto) {
    // A monster chooses again at once because its planned action no longer fits the condition.
    Charged = 0;
    if (IsMonster()) ChooseAction();
  }
  // Must follow the new choice above, so that a unit unable to act ends with no action whatever
  // was chosen.
  if (!CanAct()) {
    Charged = 0;
    Action.Kind = TLcfgUnitActItem::kNone;
  }
  // The new condition may have brought a lower attack or spirit limit that forbids the skill
  // already chosen.
  if (Action.Kind == TLcfgUnitActItem::kSkill && !CanUseSkill(Action.SkillId)) {
    Charged = 0;
    Action.Kind = TLcfgUnitActItem::kNone;
  }
  // Comes last so that the motion of the dead replaces the condition motion set above.
  if (Hp == 0) ResetAfterDeath();
}

void TLcfgUnitItem::ResetAfterDeath() {
  Motion = kMotionDead;
  AttackBonus = DefenseBonus = SpiritBonus = AgilityBonus = 0;
  AttributeShifts.Free();
  Charged = 0;
  Gauge = 0;
}

void TLcfgUnitItem::RemoveCondition(int id) {
  const TLcfStatusItem* status = StatusOf(id);
  // A forced condition cannot be removed during battle, and a persistent one not outside it
  // either.
  if (KeepsForcedCondition(id) && ((status && status->Persistence == 1) || BattleRunning())) return;
  // Remembered before the removal to tell whether the last condition of that kind has ended. If
  // another one still forces random attacks, the action is kept.
  bool other = AttacksOtherSideAtRandom(), own = AttacksOwnSideAtRandom();
  Conditions.Set(id, 0);
  // Lifting death revives the unit with 1 HP, which makes it open to GainHp again.
  if (id == kDeathCondition) Hp = std::max(Hp, 1);
  if (!BattleRunning()) return;
  if ((other && !AttacksOtherSideAtRandom()) || (own && !AttacksOwnSideAtRandom()))
    Action.Kind = TLcfgUnitActItem::kNone;
  RefreshMotion();
}

// Largest priority first; on equal priority the higher id.
int TLcfgUnitItem::TopCondition() const {
  int best = 0;
  int64_t bestPriority = INT64_MIN;
  for (int id = 1; id <= Conditions.Count; ++id) {
    if (!HasCondition(id)) continue;
    const TLcfStatusItem* s = StatusOf(id);
    // A held condition without a record ranks below every recorded one, yet above the start value,
    // so it is still found when nothing else is held.
    int64_t p = s ? s->Priority : INT64_MIN + 1;
    if (p >= bestPriority) best = id, bestPriority = p;
  }
  return best;
}

void TLcfgUnitItem::TopConditionName(std::string& out) const {
  const TLcfStatusItem* s = StatusOf(TopCondition());
  if (s)
    out = s->Name;
  else
    out = DataBase ? DataBase->Vocabulary.Text(kNormalStatusWord) : std::string();
}

int TLcfgUnitItem::HpColor() const {
  if (Hp <= 0) return 5;
  // Integer division sets the edge: with a maximum of 100, 25 HP is shown as low and 26 is not.
  return Hp <= MaxHp() / 4 ? 4 : 0;
}

int TLcfgUnitItem::SpColor() const {
  const int most = MaxSp();
  // A unit whose maximum is 0 keeps the normal colour; otherwise 0 of 0 would count as low.
  return most > 0 && Sp <= most / 4 ? 4 : 0;
}

int TLcfgUnitItem::TopConditionColor() const {
  const TLcfStatusItem* s = StatusOf(TopCondition());
  return s ? s->Color : 0;
}

// Picks the best remaining condition once per place, skipping those already listed. It breaks ties
// as TopCondition does, so the first entry matches it, and places left over hold 0.
void TLcfgUnitItem::BuildShownConditions() {
  ShownConditions.fill(0);
  for (int pass = 0; pass < kShownConditionCount; ++pass) {
    int best = 0;
    int64_t bestPriority = INT64_MIN;
    for (int id = 1; id <= Conditions.Count; ++id) {
      if (!HasCondition(id)) continue;
      if (std::find(ShownConditions.begin(), ShownConditions.begin() + pass, id) !=
          ShownConditions.begin() + pass)
        continue;
      const TLcfStatusItem* s = StatusOf(id);
      int64_t p = s ? s->Priority : INT64_MIN + 1;
      if (p >= bestPriority) best = id, bestPriority = p;
    }
    ShownConditions[pass] = best;
  }
}

// The lowest rate among the held conditions applies; rates do not multiply. Held rates of 80 and
// 50 give 50, and a rate above 100 has no effect.
int TLcfgUnitItem::ConditionHitRate() const {
  int rate = 100;
  for (int id = 1; id <= Conditions.Count; ++id)
    if (HasCondition(id))
      if (const TLcfStatusItem* s = StatusOf(id)) rate = std::min(rate, s->HitRate);
  return rate;
}

namespace {
// True when a held condition passes the test; ids without a database record are passed over. The
// restriction checks below are built on it.
template <class Test>
bool AnyHeld(const TLcfgUnitItem& unit, Test test) {
  for (int id = 1; id <= unit.Conditions.Count; ++id)
    if (unit.HasCondition(id))
      if (const TLcfStatusItem* s = StatusOf(id); s && test(*s)) return true;
  return false;
}
}  // namespace

bool TLcfgUnitItem::HasConditionFlag36() const {
  return AnyHeld(*this, [](const TLcfStatusItem& s) { return s.Flags[0] != 0; });
}
bool TLcfgUnitItem::HasConditionFlag37() const {
  return AnyHeld(*this, [](const TLcfStatusItem& s) { return s.Flags[1] != 0; });
}
bool TLcfgUnitItem::HasConditionFlag38() const {
  return AnyHeld(*this, [](const TLcfStatusItem& s) { return s.Flags[2] != 0; });
}
bool TLcfgUnitItem::CanAct() const {
  return !AnyHeld(*this, [](const TLcfStatusItem& s) { return s.Restriction == 1; });
}
bool TLcfgUnitItem::AttacksOtherSideAtRandom() const {
  return AnyHeld(*this, [](const TLcfStatusItem& s) { return s.Restriction == 2; });
}
bool TLcfgUnitItem::AttacksOwnSideAtRandom() const {
  return AnyHeld(*this, [](const TLcfStatusItem& s) { return s.Restriction == 3; });
}
bool TLcfgUnitItem::UnderControl() const {
  return CanAct() && !AttacksOtherSideAtRandom() && !AttacksOwnSideAtRandom();
}
// Stricter than being unable to act: a restriction that may wear off does not count. SetStartGauge
// and PlaceParty rely on this difference.
bool TLcfgUnitItem::Incapacitated() const {
  return AnyHeld(
      *this, [](const TLcfStatusItem& s) { return s.Restriction == 1 && s.RecoveryChance == 0; });
}

// Draws: one Random(100) per held condition whose counter is past its minimum, in id order.
void TLcfgUnitItem::TickConditions() {
  for (int id = 1; id <= Conditions.Count; ++id) {
    int turns = ConditionTurns(id);
    if (turns <= 0) continue;
    const TLcfStatusItem* s = StatusOf(id);
    if (!s) continue;
    // The counter starts at 1, so a minimum of 2 means two calls without a recovery chance and the
    // first draw on the third.
    if (turns > s->MinTurns && Random(100) < s->RecoveryChance) {
      RemoveCondition(id);
      // A condition that ends has no HP or SP effect on that turn.
      continue;
    }
    Conditions.Set(id, static_cast<int16_t>(std::min(turns + 1, int{kCounterLimit})));
    // Fixed and percentage parts add up: 5 fixed and 10 percent of 200 make 25. A loss goes
    // through LoseHpNonFatal, so conditions cannot kill here.
    int hp = Saturate32(int64_t{s->HpFixed} + int64_t{MaxHp()} * s->HpPercent / 100);
    if (s->HpDirection == 0) LoseHpNonFatal(hp);
    if (s->HpDirection == 1) GainHp(hp);
    int sp = Saturate32(int64_t{s->SpFixed} + int64_t{MaxSp()} * s->SpPercent / 100);
    if (s->SpDirection == 0) LoseSp(sp);
    if (s->SpDirection == 1) GainSp(sp);
  }
}

int TLcfgUnitItem::ApplyAttributeFactor(int v, const std::vector<int>& attributes,
                                        const TLcfgUnitItem& target) const {
  bool physical = false, magical = false;
  int64_t p = INT64_MIN, m = INT64_MIN;
  for (int a : attributes) {
    const TLcfAttribItem* attr = DataBase ? DataBase->Attrib.FindItem(a) : nullptr;
    // Attributes without a record or of an unknown kind do not count; if none remains, the value
    // comes back unchanged.
    if (!attr || attr->Kind > 1) continue;
    int rank = target.EffectiveAttributeRank(a);
    // A rank outside 0..4 has no rate and counts as 0 percent. Within a kind only the highest rate
    // is used.
    int64_t rate = rank >= 0 && rank <= 4 ? attr->Rates[rank] : 0;
    if (attr->Kind == 0)
      physical = true, p = std::max(p, rate);
    else
      magical = true, m = std::max(m, rate);
  }
  // With both kinds the rates multiply: 100 at 200 and 50 percent becomes 200, then 100. If either
  // is negative the smaller one applies alone, so -50 and 200 give -50 and two negatives cannot
  // turn positive.
  if (physical && magical) {
    if (p >= 0 && m >= 0) return Saturate32(m * Saturate32(v * p / 100) / 100);
    return Saturate32(v * std::min(p, m) / 100);
  }
  if (physical) return Saturate32(v * p / 100);
  if (magical) return Saturate32(v * m / 100);
  return v;
}

int TLcfgUnitItem::NormalAttackDamage(const TLcfgUnitItem& target) const {
  // Half the attack minus a quarter of the defence, never below 0: 100 against 80 gives 50 - 20 =
  // 30.
  int64_t d = std::max(0, EffectiveAttack() / 2 - target.EffectiveDefense() / 4);
  int formation = BattleRules.Formation;
  // The given row is favoured in formations 0 and 1, the opposite row in 2, and both rows in 3;
  // other formations favour neither. It asks about row 0 for an attacking hero and row 1 for a
  // defending one.
  auto favoured = [formation](int row, int rowFor02) {
    return ((formation == 0 || formation == 1) && row == rowFor02) ||
           (formation == 2 && row == 1 - rowFor02) || formation == 3;
  };
  // Integer arithmetic rounds down, so 30 becomes 37 here.
  if (IsHero() && favoured(Row, 0)) d = d * 125 / 100;
  std::vector<int> attributes;
  for (int a = 1, n = AttributeTableSize(); a <= n; ++a)
    if (AttacksWithAttribute(a)) attributes.push_back(a);
  int64_t result = ApplyAttributeFactor(Saturate32(d), attributes, target);
  if (target.IsHero() && favoured(target.Row, 1)) result = result * 75 / 100;
  return Saturate32(result);
}

// Draws: one Random(h + 1) when the value is positive and the skill has a variance.
int TLcfgUnitItem::SkillEffect(const TLcfSkillItem& skill, const TLcfgUnitItem& target) const {
  // Attack counts by influence / 20 and spirit by influence / 40. Power 20, attack 100 and spirit
  // 80 with both influences at 10 give 20 + 50 + 20 = 90.
  int64_t v = int64_t{skill.Power} + int64_t{EffectiveAttack()} * skill.AttackInfluence / 20 +
              int64_t{EffectiveSpirit()} * skill.SpiritInfluence / 40;
  // Only scopes 0 and 1 are reduced by the target, at half the weight: defence 40 and spirit 80
  // with influences of 10 take off 10 each, leaving 70 of the 90.
  if ((skill.Scope == 0 || skill.Scope == 1) && !skill.IgnoreDefense)
    v -= int64_t{target.EffectiveDefense()} * skill.AttackInfluence / 40 +
         int64_t{target.EffectiveSpirit()} * skill.SpiritInfluence / 80;
  std::vector<int> attributes;
  for (int a = 1; a <= skill.Attributes.Usable(); ++a)
    if (skill.Attributes.At(a)) attributes.push_back(a);
  // Raised to 0 before the attributes, so a strong defence cannot make the effect negative; only a
  // negative attribute rate can.
  int64_t result = ApplyAttributeFactor(Saturate32(std::max<int64_t>(v, 0)), attributes, target);
  if (result > 0 && skill.Variance > 0) {
    // The spread grows with the result: 70 at variance 4 gives h = 28, and taking off h / 2 = 14
    // centres the draw on 70. It is at least 1, and the upper limit keeps h + 1 within int.
    int64_t h = std::clamp<int64_t>(result * skill.Variance / 10, 1, INT_MAX - 1);
    result = result + Random(static_cast<int>(h + 1)) - h / 2;
  }
  return Saturate32(result);
}

// Halving rounds down for a percentage cost but up for a fixed one. Ten percent of 55 SP is 5 and
// halves to 2, while a fixed 5 becomes 3 and a fixed 1 stays 1.
int TLcfgUnitItem::SkillCost(const TLcfSkillItem& skill) const {
  int64_t cost;
  if (skill.SpPercent) {
    cost = int64_t{MaxSp()} * skill.SpCostPercent / 100;
    if (HalfSpCost()) cost /= 2;
  } else {
    cost = skill.SpCost;
    if (HalfSpCost()) cost = (cost + 1) / 2;
  }
  return Saturate32(cost);
}

bool TLcfgUnitItem::CanUseSkill(int skillId) const {
  if (skillId == 0 || !DataBase) return false;
  const TLcfSkillItem* skill = DataBase->Skill.FindItem(skillId);
  if (!skill) return false;
  if (SkillCost(*skill) > Sp) return false;
  // Starting at 11 blocks no influence up to 10. The lowest limit among the held conditions
  // counts, and an influence equal to it is already refused: a limit of 5 allows 4.
  int64_t attackLimit = 11, spiritLimit = 11;
  for (int id = 1; id <= Conditions.Count; ++id) {
    if (!HasCondition(id)) continue;
    const TLcfStatusItem* s = StatusOf(id);
    if (!s) continue;
    if (s->AttackLimitOn) attackLimit = std::min<int64_t>(attackLimit, s->AttackLimit);
    if (s->SpiritLimitOn) spiritLimit = std::min<int64_t>(spiritLimit, s->SpiritLimit);
  }
  if (skill->AttackInfluence >= attackLimit || skill->SpiritInfluence >= spiritLimit) return false;
  // A hero needs a weapon with each attribute of kind 0 that the skill uses, unless the skill has
  // AttributeRule set. Monsters skip this test.
  if (IsHero() && !skill->AttributeRule)
    for (int a = 1; a <= skill->Attributes.Usable(); ++a) {
      if (!skill->Attributes.At(a)) continue;
      const TLcfAttribItem* attr = DataBase->Attrib.FindItem(a);
      if (attr && attr->Kind == 0 && !AttacksWithAttribute(a)) return false;
    }
  // From the menu, types 1 to 3 follow their own rules. Other skills need a scope of 2 to 4 and
  // must restore HP or SP or concern a persistent condition, since the others do not outlast a
  // battle.
  if (MenuRunning()) {
    bool flying = BattleParty && BattleParty->HeroFlying();
    switch (skill->Type) {
      case 1:
        return GameSystem->TeleportAllowed && BattleParty && BattleParty->TeleportCount() >= 2 &&
               !flying;
      case 2:
        return GameSystem->EscapeAllowed && BattleParty && BattleParty->EscapeMapId() > 0 &&
               !flying;
      case 3:
        return skill->UsableOnField != 0;
      default:
        break;
    }
    if (skill->Scope < 2 || skill->Scope > 4) return false;
    if (skill->AffectHp || skill->AffectSp) return true;
    for (int c = 1; c <= skill->Conditions.Usable(); ++c)
      if (skill->Conditions.At(c))
        if (const TLcfStatusItem* s = StatusOf(c); s && s->Persistence == 1) return true;
    return false;
  }
  if (BattleRunning()) return IsEffectSkill(*skill) || (skill->Type == 3 && skill->UsableInBattle);
  return false;
}

// Asked of the target, not the user. Scopes 0 and 1 need a living unit; otherwise a fallen one is
// affected only by a skill that includes the death condition.
bool TLcfgUnitItem::SkillAffects(const TLcfSkillItem& skill) const {
  if (skill.Type == 3) return true;
  if (!IsEffectSkill(skill)) return false;
  if (skill.Scope == 0 || skill.Scope == 1) return IsAlive();
  if (!IsAlive()) return skill.Conditions.At(kDeathCondition) != 0;
  // On an ally a skill restores HP and SP: at their maximum it would change nothing there.
  if ((skill.AffectHp && Hp < MaxHp()) || (skill.AffectSp && Sp < MaxSp()) || skill.AffectAttack ||
      skill.AffectDefense || skill.AffectSpirit || skill.AffectAgility)
    return true;
  for (int c = 1; c <= skill.Conditions.Usable(); ++c)
    if (skill.Conditions.At(c) && HasCondition(c)) return true;
  if (skill.AttributeRule)
    for (int a = 1; a <= skill.Attributes.Usable(); ++a)
      if (skill.Attributes.At(a)) return true;
  return false;
}

bool TLcfgUnitItem::TurnConditionMet(int interval, int first) const {
  return TurnTestMet(TurnCount, interval, first);
}

int TLcfgUnitItem::GaugeIncrement(int agilitySum) const {
  // The + 1 keeps the division valid at agility 0. With a sum of 400 and an own agility of 99 the
  // divisor is 400, so the gain is 300000 / 400 = 750 at a factor of 100, and an empty gauge is
  // ready on the 401st step.
  int64_t divisor = int64_t{agilitySum} * 100 / (int64_t{EffectiveAgility()} + 1);
  int64_t gain = std::max<int64_t>(1, GaugeMax / std::max<int64_t>(1, divisor));
  // The factor is the plug-ins' to set: a negative one drains the gauge, which AdvanceGauge
  // stops at 0. In 64 bits, so no factor overflows.
  return static_cast<int>(std::clamp<int64_t>(gain * GaugeSpeedFactor / 100, INT32_MIN, INT32_MAX));
}

bool TLcfgUnitItem::AdvanceGauge(int agilitySum) {
  int64_t g = std::clamp<int64_t>(int64_t{Gauge} + GaugeIncrement(agilitySum), 0, INT32_MAX);
  bool ready = g > GaugeMax;
  // A ready hero is held at the maximum and turns ready again with the next gain, while a monster
  // keeps the excess.
  if (IsHero() && ready) g = std::max(0, GaugeMax);
  Gauge = static_cast<int32_t>(g);
  return ready;
}

// Heroes and monsters get opposite starts: in formations 1 and 3 heroes are full and monsters
// empty, in 2 and 4 the reverse. Otherwise both start at half unless a first strike favours the
// heroes; a hero's own FirstStrike fills only that hero's gauge.
void TLcfgUnitItem::SetStartGauge(int formation, bool firstStrike) {
  if (IsHero()) {
    if (Incapacitated()) return;
    if (formation == 1 || formation == 3)
      Gauge = GaugeMax;
    else if (formation == 2 || formation == 4)
      Gauge = 0;
    else
      Gauge = firstStrike || FirstStrike() ? GaugeMax : GaugeMax / 2;
    return;
  }
  if (!Present || formation == 1 || formation == 3)
    Gauge = 0;
  else if (formation == 2 || formation == 4)
    Gauge = GaugeMax;
  else
    Gauge = firstStrike ? 0 : GaugeMax / 2;
}

void TLcfgUnitItem::StartFlash(int red, int green, int blue, double strength, int frames) {
  FlashRed = red;
  FlashGreen = green;
  FlashBlue = blue;
  FlashStrength = strength;
  FlashFrames = std::max(0, frames);
}

void TLcfgUnitItem::StartShake(int power, int speed, int frames) {
  ShakePower = power;
  ShakeSpeed = speed;
  ShakeFrames = frames;
}

// Only records the text; the sheet is drawn by RenderPopup. A second value before that replaces
// the first, and the caller sets PopupTimer itself.
void TLcfgUnitItem::ShowNumber(int value, int color) {
  popupText_ = std::to_string(value);
  popupColor_ = color;
  popupPending_ = true;
}

void TLcfgUnitItem::ShowText(const std::string& text) {
  popupText_ = text;
  popupColor_ = 0;
  popupPending_ = true;
  PopupTimer = kPopupText;
}

void TLcfgUnitItem::RenderPopup() {
  if (!popupPending_) return;
  popupPending_ = false;
  PopupWriter().Write(PopupSheet, popupText_, popupColor_);
}

void TLcfgUnitItem::UpdateEffects() {
  if (FlashFrames > 0) --FlashFrames;
  // Dividing by the frames left makes the fade even: strength 30 over 3 frames goes to 20, 10, 0.
  // With no frames left the whole strength goes at once.
  FlashStrength -= FlashStrength / (std::max(0, FlashFrames) + 1);
  if (ShakeFrames > 0) {
    int64_t phase = int64_t{ShakeFrames} * (int64_t{ShakeSpeed} + 2) * 4;
    double amplitude = static_cast<double>(int64_t{ShakePower} * 2 + 1);
    int64_t target = static_cast<int64_t>(
        std::trunc(TOrvaneBoard::SinTable(static_cast<int>(phase & 255)) * amplitude));
    // Limits how far the unit moves per frame: power 3 and speed 4 give a step of 3, so ShakeX
    // follows the sine target, at most 7 pixels out, by no more than 4.
    int64_t step = int64_t{ShakePower} * ShakeSpeed / 4;
    ShakeX = Saturate32(std::max(ShakeX - step - 1, std::min(ShakeX + step + 1, target)));
    ShakeY = 0;
    --ShakeFrames;
  } else {
    ShakeX = ShakeY = 0;
  }
  // A hero's popup stands still while an event runs; a monster's keeps counting down.
  if (PopupTimer > 0 && !(IsHero() && BattleRules.EventRunning))
    PopupTimer = std::max(0, PopupTimer - 4);
  AnimationTick = static_cast<int32_t>(static_cast<uint32_t>(AnimationTick) + 1u);
  RenderPopup();
}

// As the timer runs from 128 to 0 the sine passes through half a wave, so the number rises up to 8
// pixels and sinks back.
int TLcfgUnitItem::PopupOffsetY() const {
  return static_cast<int>(std::trunc(TOrvaneBoard::SinTable(PopupTimer) * 8));
}

void TLcfgUnitItem::DrawPopup(TOrvaneBoard& board, int offsetX, int offsetY) {
  // A timer of 128 or more has not yet counted down to the visible part, so larger start values
  // delay the number.
  if (PopupTimer <= 0 || PopupTimer >= 128) return;
  RenderPopup();  // only when no update came between the text and the drawing
  board.Draw(offsetX + X - 18, offsetY + Y - PopupOffsetY(), PopupSheet, TRect{0, 0, 48, 16});
}

}  // namespace velkor
