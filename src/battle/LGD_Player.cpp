/*
 * Holds the party heroes' lasting state and derives everything battle and menus ask of it:
 * parameters, equipment, skills, levels, commands and the automatic choice of an action. A hero
 * stores only what differs from its database record, so getters combine stored overrides and
 * modifiers with Record() or with the class picked by Traits(). Level follows Exp: level changes
 * are turned into experience amounts and go through GainExpLearning or LoseExp, which end by
 * capping HP and SP. Skills stays sorted and free of duplicates because lookups use binary search.
 * Weapon-dependent values read CurrentHand, so it has to be set before attack figures are asked
 * for.
 */
#include "battle/LGD_Player.h"

#include <algorithm>
#include <cmath>

#include "battle/LGD_Monster.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "shell/Errors.h"
#include "shell/Random.h"
#include "world/LGD_PartyInfo.h"
#include "world/LGD_System.h"

namespace velkor {

// Receives each line announced on level-ups and learned skills. While it is unset, Say drops the
// lines and the level change itself goes on as usual.
TMessageLineSink HeroMessageLines;
TLcfgPlayer* GamePlayer = nullptr;

namespace {

constexpr int kVocabularyLevelUp = 36;
constexpr int kVocabularySkillLearned = 37;
constexpr int kVocabularyLevel = 123;
constexpr int kItemWeapon = 1;

// Id 0 stands for an empty slot, so it gives null like an unknown id does, and callers need only
// one null test.
const TLcfItemItem* ItemRecord(int id) {
  return DataBase && id > 0 ? DataBase->Item.FindItem(id) : nullptr;
}

const TLcfStatusItem* StatusRecord(int id) {
  return DataBase && id > 0 ? DataBase->Status.FindItem(id) : nullptr;
}

bool IsWeapon(const TLcfItemItem* item) {
  return item && item->Type == kItemWeapon;
}

// Armour of the four non-weapon slots' kinds.
bool IsArmor(const TLcfItemItem* item) {
  return item && item->Type >= 2 && item->Type <= 5;
}

// Callers add up in 64 bits and narrow here, so a sum of large modifiers is limited before it has
// to fit an int.
int Clamp64(int64_t v, int lo, int hi) {
  return static_cast<int>(std::clamp<int64_t>(v, lo, hi));
}

// Returns a reference, so the fallback is a static string that outlives the call.
const std::string& Vocabulary(int chunk) {
  static const std::string none;
  return DataBase ? DataBase->Vocabulary.Text(chunk) : none;
}

void Say(const std::string& line) {
  if (HeroMessageLines) HeroMessageLines(line);
}

}  // namespace

// Sets neutral values without consulting the database. The state of a new game comes from Clear,
// which needs the database loaded.
TLcfgPlayerItem::TLcfgPlayerItem(int32_t id) : TLcfgUnitItem(id) {
  NameOverride = TitleOverride = kOfDatabase;
  CharSetIndex = CharSetFlags = FaceIndex = 0;
  Level = 1;
  Exp = 0;
  MaxHpMod = MaxSpMod = AttackMod = DefenseMod = SpiritMod = AgilityMod = 0;
  std::fill(std::begin(Equipment), std::end(Equipment), 0);
  TwoWeapons = LockEquipment = AutoBattle = StrongDefenseFlag = 0;
  BattlerAnimation = 0;
  CustomCommands = 0;
  // -1 marks an unused command row; CustomCommands at 0 keeps BattleCommandAt reading the record's
  // list rather than these rows.
  std::fill(std::begin(BattleCommands), std::end(BattleCommands), -1);
  ClassChanged = 0;
  CurrentHand = 0;
  LastCommand = 0;
  ComboCommand = 0;
  ComboCount = 1;
  AutoBattleNow = 0;
  GraphicsLoaded = 0;
}

// The skill list lives decoded; its chunk form is made afresh whenever the record is written
// (bytes or JSON) and decoded again after a read (bytes or JSON).
void TLcfgPlayerItem::DescribeFields(TCatalogFields& f) {
  // The encoded list must exist before the field calls below, since SkillCount and Skills are
  // written from skillCount_ and skillBlock_ and not from the Skills vector.
  if (!f.Reading()) {
    EncodeSkills();
    // The condition count written is the one in use.
    Conditions.Trim();
  }
  // The numbers are the chunk ids of the saved record, so changing one makes existing data
  // unreadable for that field.
  f.String(1, "NameOverride", NameOverride, false, "\x01");
  f.String(2, "TitleOverride", TitleOverride, false, "\x01");
  f.String(11, "CharSetName", CharSetName, false);
  f.Int(12, "CharSetIndex", CharSetIndex, 0);
  f.Int(13, "CharSetFlags", CharSetFlags, 0);
  f.String(21, "FaceName", FaceName, false);
  f.Int(22, "FaceIndex", FaceIndex, 0);
  f.Int(31, "Level", Level, 1);
  f.Int(32, "Exp", Exp, 0);
  f.Int(33, "MaxHpMod", MaxHpMod, 0);
  f.Int(34, "MaxSpMod", MaxSpMod, 0);
  f.Int(41, "AttackMod", AttackMod, 0);
  f.Int(42, "DefenseMod", DefenseMod, 0);
  f.Int(43, "SpiritMod", SpiritMod, 0);
  f.Int(44, "AgilityMod", AgilityMod, 0);
  // Count and block are separate chunks that may disagree in a file; DecodeSkills settles that
  // once both are read.
  f.Int(51, "SkillCount", skillCount_, 0);
  f.Dynamic(52, "Skills", skillBlock_, TBlockElem::U16);
  f.Fixed(61, "Equipment", Equipment, sizeof Equipment, TBlockElem::U16);
  f.Int(71, "Hp", Hp, 0);
  f.Int(72, "Sp", Sp, 0);
  f.Fixed(80, "BattleCommands", BattleCommands, sizeof BattleCommands, TBlockElem::I32);
  Conditions.Describe(f, 81, "ConditionCount", "ConditionTurns");
  f.Byte(83, "CustomCommands", CustomCommands, 0);
  f.Int(90, "ClassId", ClassId, -1);
  f.Int(91, "Row", Row, 0);
  f.Byte(92, "TwoWeapons", TwoWeapons, 0);
  f.Byte(93, "LockEquipment", LockEquipment, 0);
  f.Byte(94, "AutoBattle", AutoBattle, 0);
  f.Byte(95, "StrongDefenseFlag", StrongDefenseFlag, 0);
  f.Int(96, "BattlerAnimation", BattlerAnimation, 0);
}

void TLcfgPlayerItem::AfterRead(TCatalogReader&) {
  DecodeSkills();
}

void TLcfgPlayerItem::ExtraFromJson(const nlohmann::ordered_json&, int) {
  DecodeSkills();
}

// Absent chunks read as their defaults, not as the new-game state of the database hero.
void TLcfgPlayerItem::LoadFromStream(TCatalogReader& r) {
  // Calls the base Clear and not this class's own, which would fill in database level, skills and
  // equipment that a record with absent chunks would then keep.
  TLcfgUnitItem::Clear();
  ClearFields();
  Skills.clear();
  ReadRecord(r);
}

// Turns the chunk form into the Skills vector and then empties the chunk form, so there is one
// live copy of the list.
void TLcfgPlayerItem::DecodeSkills() {
  Conditions.Trim();
  Skills.clear();
  // Takes the smaller of the stated count and the ids that fit the block, with a negative count
  // read as 0. A count of 5 with 6 bytes gives 3 ids.
  const size_t n =
      std::min<size_t>(static_cast<size_t>(std::max(0, skillCount_)), skillBlock_.size() / 2);
  // Ids are two bytes, low byte first: 0x2C, 0x01 reads as 300.
  for (size_t i = 0; i < n; ++i)
    Skills.push_back(skillBlock_[i * 2] | skillBlock_[i * 2 + 1] << 8);
  // The list is searched as a sorted set.
  std::sort(Skills.begin(), Skills.end());
  // unique removes only neighbours, so the sort has to come first.
  Skills.erase(std::unique(Skills.begin(), Skills.end()), Skills.end());
  skillCount_ = 0;
  skillBlock_.clear();
}

// The inverse of DecodeSkills. Only the low 16 bits of an id are kept, which matches the U16
// element type in DescribeFields.
void TLcfgPlayerItem::EncodeSkills() {
  skillCount_ = static_cast<int32_t>(Skills.size());
  skillBlock_.clear();
  for (int id : Skills) {
    skillBlock_.push_back(static_cast<uint8_t>(id));
    skillBlock_.push_back(static_cast<uint8_t>(id >> 8));
  }
}

// Falls back to a shared default record when the database or the hero is absent, so callers can
// read fields without a null test.
const TLcfPlayerItem& TLcfgPlayerItem::Record() const {
  static const TLcfPlayerItem none;
  const TLcfPlayerItem* hero = DataBase ? DataBase->Player.FindItem(Id()) : nullptr;
  return hero ? *hero : none;
}

// -1 means the class was never changed and the record's class applies. A stored 0 is a deliberate
// "no class" and does not fall back.
int TLcfgPlayerItem::EffectiveClassId() const {
  const int id = ClassId == -1 ? Record().ClassId : ClassId;
  return std::max(0, id);
}

const TLcfJobItem* TLcfgPlayerItem::Job() const {
  const int id = EffectiveClassId();
  return id > 0 && DataBase ? DataBase->Job.FindItem(id) : nullptr;
}

// A hero with a class takes curves, ranks and experience settings from the class; without one, or
// with a class id that is not found, the hero's own record supplies them.
const TLcfBattlerTraits& TLcfgPlayerItem::Traits() const {
  const TLcfJobItem* job = Job();
  return job ? job->Traits : Record().Traits;
}

// k is 0 for HP, 1 for SP, 2 attack, 3 defense, 4 spirit and 5 agility, the same order
// ChangeParameter and ChangeClass use.
int TLcfgPlayerItem::Curve(int k, int level) const {
  return Traits().Params.At(k, level);
}

// Clear ---------------------------------------------------------------------------------------

void TLcfgPlayerItem::Clear() {
  TLcfgUnitItem::Clear();
  const TLcfPlayerItem& db = Record();
  NameOverride = TitleOverride = kOfDatabase;
  CharSetName.clear();
  FaceName.clear();
  CharSetIndex = CharSetFlags = FaceIndex = 0;
  // Levels the database states outside 1..99 are read into it.
  Level = std::clamp(db.InitialLevel, 1, kMaxLevel);
  // Needs Level set first. The clamp also brings an out-of-reach result down into the range Exp
  // may hold.
  Exp = std::clamp(ExpForLevel(Level), 0, kMaxExp);
  Hp = db.Traits.Params.At(0, Level);
  Sp = db.Traits.Params.At(1, Level);
  // Has to precede the equipment step below, because CanEquip reads TwoWeapons to decide whether
  // slot 1 may take a weapon.
  TwoWeapons = db.Traits.TwoWeapons;
  LockEquipment = db.Traits.LockEquipment;
  AutoBattle = db.Traits.AutoBattle;
  StrongDefenseFlag = db.Traits.StrongDefenseFlag;
  MaxHpMod = MaxSpMod = AttackMod = DefenseMod = SpiritMod = AgilityMod = 0;
  Skills.clear();
  skillCount_ = 0;
  skillBlock_.clear();
  SavedSkills.clear();
  ClassChanged = 0;
  BattlerAnimation = 0;
  CustomCommands = 0;
  std::fill(std::begin(BattleCommands), std::end(BattleCommands), -1);
  std::fill(std::begin(Equipment), std::end(Equipment), 0);
  Gauge = 0;
  BattleItems.clear();
  AutoBattleNow = 0;
  GraphicsLoaded = 0;
  CurrentHand = 0;
  LastCommand = 0;
  ComboCommand = 0;
  ComboCount = 1;
  // Teaches every entry of the hero's own list up to the starting level, without messages.
  for (int i = 0; i < db.Skills.Count(); ++i) {
    const TLcfPlayerLearningItem* entry = db.Skills.ItemAt(i);
    if (entry->Level <= Level) LearnSkill(entry->SkillId);
  }
  // The initial items are settled in a local array and written straight to Equipment, so the
  // party's stock is neither charged nor credited. Items the hero may not wear are left out.
  uint16_t initial[kSlots];
  for (int s = 0; s < kSlots; ++s)
    initial[s] = static_cast<uint16_t>(db.Equipment(s));
  // A two-handed weapon leaves no hand for the second initial item.
  if (initial[0] && initial[1]) {
    const TLcfItemItem* a = ItemRecord(initial[0]);
    const TLcfItemItem* b = ItemRecord(initial[1]);
    if ((a && a->TwoHanded == 1) || (b && b->TwoHanded == 1)) initial[1] = 0;
  }
  for (int s = 0; s < kSlots; ++s)
    if (initial[s] && CanEquip(s, initial[s])) Equipment[s] = initial[s];
  // Runs once all slots are filled, as forced conditions depend on the items that were really
  // accepted.
  for (int s = 0; s < kSlots; ++s)
    if (const TLcfItemItem* item = EquippedItem(s)) AddForcedConditions(*item);
  // The hero's own curve gives the starting HP and SP; an initial class with lower maxima
  // must not leave them above.
  LimitHpSp();
}

// Names and graphics ---------------------------------------------------------------------------

void TLcfgPlayerItem::GetName(std::string& out) const {
  // The sentinel, not emptiness, means "use the record", so an override can also be an empty name.
  out = NameOverride == kOfDatabase ? Record().Name : NameOverride;
}

std::string TLcfgPlayerItem::Title() const {
  return TitleOverride == kOfDatabase ? Record().Title : TitleOverride;
}

void TLcfgPlayerItem::SetName(const std::string& name) {
  // Storing the sentinel when the name equals the record's keeps the hero following the database
  // instead of freezing a copy of the text.
  NameOverride = name == Record().Name ? kOfDatabase : name;
}

void TLcfgPlayerItem::SetTitle(const std::string& title) {
  TitleOverride = title == Record().Title ? kOfDatabase : title;
}

// An empty CharSetName means the record's graphic is in use, and the index and flags are then
// ignored by the getters. A choice equal to the record is therefore stored as cleared fields.
void TLcfgPlayerItem::SetCharSet(const std::string& name, int index, bool transparent) {
  const TLcfPlayerItem& db = Record();
  if (name == db.CharName && index == db.CharIndex && transparent == (db.Transparent != 0)) {
    CharSetName.clear();
    CharSetIndex = CharSetFlags = 0;
    return;
  }
  CharSetName = name;
  CharSetIndex = index;
  CharSetFlags = transparent ? 3 : 0;
}

void TLcfgPlayerItem::SetFace(const std::string& name, int index) {
  const TLcfPlayerItem& db = Record();
  if (name == db.FaceName && index == db.FaceIndex) {
    FaceName.clear();
    FaceIndex = 0;
    return;
  }
  FaceName = name;
  FaceIndex = index;
}

const std::string& TLcfgPlayerItem::EffectiveCharSetName() const {
  return CharSetName.empty() ? Record().CharName : CharSetName;
}

int TLcfgPlayerItem::EffectiveCharSetIndex() const {
  return CharSetName.empty() ? Record().CharIndex : CharSetIndex;
}

int TLcfgPlayerItem::EffectiveCharSetFlags() const {
  if (!CharSetName.empty()) return CharSetFlags;
  // Gives the same 3 or 0 that SetCharSet stores, so callers see one encoding whichever source is
  // in use.
  return Record().Transparent ? 3 : 0;
}

const std::string& TLcfgPlayerItem::EffectiveFaceName() const {
  return FaceName.empty() ? Record().FaceName : FaceName;
}

int TLcfgPlayerItem::EffectiveFaceIndex() const {
  return FaceName.empty() ? Record().FaceIndex : FaceIndex;
}

// Parameters -----------------------------------------------------------------------------------

const TLcfItemItem* TLcfgPlayerItem::EquippedItem(int slot) const {
  return slot >= 0 && slot < kSlots ? ItemRecord(Equipment[slot]) : nullptr;
}

// Adds one property over all five slots, both weapons included, in 64 bits and limits the total so
// that it fits an int.
template <class Sum>
int TLcfgPlayerItem::SumItems(Sum value) const {
  int64_t sum = 0;
  for (int s = 0; s < kSlots; ++s)
    if (const TLcfItemItem* item = EquippedItem(s)) sum += value(*item);
  return Clamp64(sum, -1000000, 1000000);
}

// Slots 2..4, slots 0/1 when they hold no weapon, and the weapon of the hand now attacking.
template <class Pick>
int TLcfgPlayerItem::SumHandItems(Pick value) const {
  // Two swords of +20 and +12 count as 20 with CurrentHand 0 and as 12 with CurrentHand 1, while
  // SumItems counts 32 for both.
  int64_t sum = 0;
  for (int s = 0; s < kSlots; ++s) {
    const TLcfItemItem* item = EquippedItem(s);
    if (item && (s >= 2 || !IsWeapon(item))) sum += value(*item);
  }
  // The loop above left out weapons in slots 0 and 1, so this adds the attacking one exactly once.
  if (const TLcfItemItem* weapon = HandWeapon()) sum += value(*weapon);
  return Clamp64(sum, -1000000, 1000000);
}

int TLcfgPlayerItem::MaxHp() const {
  return Clamp64(int64_t{Curve(0)} + MaxHpMod, 1, 9999);
}

// Unlike maximum HP this may be 0, which is why the ratings further down test it before dividing
// by it.
int TLcfgPlayerItem::MaxSp() const {
  return Clamp64(int64_t{Curve(1)} + MaxSpMod, 0, 999);
}

// The value outside battle: curve, permanent modifier and all equipment, without the AttackBonus
// that HandAttack adds.
int TLcfgPlayerItem::BaseAttack() const {
  return Clamp64(
      int64_t{Curve(2)} + AttackMod + SumItems([](const TLcfItemItem& i) { return i.Attack; }), 1,
      999);
}

int TLcfgPlayerItem::BaseDefense() const {
  return Clamp64(
      int64_t{Curve(3)} + DefenseMod + SumItems([](const TLcfItemItem& i) { return i.Defense; }), 1,
      999);
}

int TLcfgPlayerItem::BaseSpirit() const {
  return Clamp64(
      int64_t{Curve(4)} + SpiritMod + SumItems([](const TLcfItemItem& i) { return i.Spirit; }), 1,
      999);
}

int TLcfgPlayerItem::BaseAgility() const {
  return Clamp64(
      int64_t{Curve(5)} + AgilityMod + SumItems([](const TLcfItemItem& i) { return i.Agility; }), 1,
      999);
}

// Counts only the weapon of the current hand, so the result can change with CurrentHand.
int TLcfgPlayerItem::HandAgility() const {
  return Clamp64(int64_t{Curve(5)} + AgilityBonus + AgilityMod +
                     SumHandItems([](const TLcfItemItem& i) { return i.Agility; }),
                 1, 999);
}

// The first blow comes from slot 1 only if slot 0 is empty and slot 1 holds a weapon; a
// bare-handed hero starts with hand 0.
int TLcfgPlayerItem::FirstHand() const {
  return !Equipment[0] && IsWeapon(EquippedItem(1)) ? 1 : 0;
}

// Null means the current hand strikes without a weapon, which each caller answers with its own
// default.
const TLcfItemItem* TLcfgPlayerItem::HandWeapon() const {
  const TLcfItemItem* item = EquippedItem(CurrentHand == 1 ? 1 : 0);
  return IsWeapon(item) ? item : nullptr;
}

// The halving and doubling of every held condition that affects attack, as the effective
// attack applies them.
int TLcfgPlayerItem::HandAttack() const {
  int v = Clamp64(int64_t{Curve(2)} + AttackBonus + AttackMod +
                      SumHandItems([](const TLcfItemItem& i) { return i.Attack; }),
                  1, 9999);
  // Flags rather than repeated arithmetic: two halving conditions halve once, and a halving with a
  // doubling cancel out. An attack of 81 becomes 40 when halved.
  bool halves = false, doubles = false;
  for (int id = 1; id <= Conditions.Count; ++id) {
    const TLcfStatusItem* s = HasCondition(id) ? StatusRecord(id) : nullptr;
    if (!s || !s->AffectAttack) continue;
    halves |= s->ParamEffect == 0;
    doubles |= s->ParamEffect == 1;
  }
  if (halves && !doubles) v = std::max(1, v / 2);
  if (doubles && !halves) v *= 2;
  // Doubling can pass the limit: 6000 becomes 12000 and is cut to 9999.
  return std::clamp(v, 1, 9999);
}

// Estimates one blow without any random spread. Attack 100 against defense 60 gives 50 - 15 = 35,
// the favourable row makes that 35 * 125 / 100 = 43, and the attribute factor follows. Every
// division truncates, so the order of the steps affects the result.
int TLcfgPlayerItem::HandAttackDamage(const TLcfgUnitItem& target) const {
  int64_t d = std::max(0, HandAttack() / 2 - target.EffectiveDefense() / 4);
  const int formation = BattleRules.Formation;
  if (((formation == kFormationNormal || formation == kFormationInitiative) && Row == 0) ||
      (formation == kFormationBackAttack && Row == 1) || formation == kFormationSurround)
    d = d * 125 / 100;
  std::vector<int> attributes;
  if (const TLcfItemItem* weapon = HandWeapon())
    for (int a = 1; a <= weapon->Attributes.Usable(); ++a)
      if (weapon->Attributes.At(a)) attributes.push_back(a);
  int v = ApplyAttributeFactor(static_cast<int>(d), attributes, target);
  // Only heroes as targets get the row protection: 43 becomes 43 * 75 / 100 = 32.
  if (target.IsHero() &&
      (((formation == kFormationNormal || formation == kFormationInitiative) && target.Row == 1) ||
       (formation == kFormationBackAttack && target.Row == 0) || formation == kFormationSurround))
    v = v * 75 / 100;
  return v;
}

// Non-weapon items carrying the attribute raise the rank by one step in total. The loop stops at
// the first such item, so two of them do not add up, and rank 4 stays 4.
int TLcfgPlayerItem::AttributeRank(int attribute) const {
  int rank = Traits().AttributeRanks.At(attribute, 2);
  for (int s = 0; s < kSlots; ++s) {
    const TLcfItemItem* item = EquippedItem(s);
    if (item && !IsWeapon(item) && item->Attributes.At(attribute)) {
      ++rank;
      break;
    }
  }
  return std::clamp(rank, 0, 4);
}

int TLcfgPlayerItem::ConditionRank(int condition) const {
  return Traits().ConditionRanks.At(condition, 2);
}

// Looks at both hands regardless of CurrentHand, unlike the checks built on HandWeapon.
bool TLcfgPlayerItem::AttacksWithAttribute(int attribute) const {
  for (int s = 0; s < 2; ++s) {
    const TLcfItemItem* item = EquippedItem(s);
    if (IsWeapon(item) && item->Attributes.At(attribute)) return true;
  }
  return false;
}

// Two weapons with the same condition do not add up: chances of 30 and 50 give 50.
int TLcfgPlayerItem::WeaponConditionChance(int condition) const {
  int best = 0;
  for (int s = 0; s < 2; ++s) {
    const TLcfItemItem* item = EquippedItem(s);
    if (IsWeapon(item) && item->Conditions.At(condition))
      best = std::max(best, item->ConditionChance);
  }
  return best;
}

int TLcfgPlayerItem::ArmorConditionGuard(int condition) const {
  int best = 0;
  for (int s = 0; s < kSlots; ++s) {
    const TLcfItemItem* item = EquippedItem(s);
    // Armour with ForceConditions set is skipped: with the value 1 its condition list names what
    // it inflicts on the wearer, not what it guards against.
    if (IsArmor(item) && item->Conditions.At(condition) && item->ForceConditions == 0)
      best = std::max(best, item->ConditionChance);
  }
  return best;
}

// A percentage. A rate of 30 gives 100 / 30 = 3.33, and a weapon bonus of 10 raises it to 13.33.
// The weapon bonus counts even for a hero without a chance of their own.
double TLcfgPlayerItem::CriticalChance() const {
  const TLcfPlayerItem& db = Record();
  // A rate of 0 or below gives no chance of its own rather than a division by it.
  double chance = db.CanCritical && db.CriticalRate > 0 ? 100.0 / db.CriticalRate : 0.0;
  if (const TLcfItemItem* weapon = HandWeapon()) chance += weapon->CriticalBonus;
  return chance;
}

int TLcfgPlayerItem::HitRate() const {
  const TLcfItemItem* weapon = HandWeapon();
  // Bare hands and a weapon with hit rate -1 both give 90.
  return !weapon || weapon->HitRate == -1 ? 90 : weapon->HitRate;
}

// Tells whether some equipped item of the wanted sort has the flag. The index means different
// things for weapons and for other items, as the two sorts keep separate flag arrays.
bool TLcfgPlayerItem::AnyEquipped(bool weapons, int flagIndex) const {
  for (int s = 0; s < kSlots; ++s) {
    const TLcfItemItem* item = EquippedItem(s);
    if (!item || IsWeapon(item) != weapons) continue;
    if ((weapons ? item->WeaponFlags : item->ArmorFlags)[flagIndex]) return true;
  }
  return false;
}

bool TLcfgPlayerItem::FirstStrike() const {
  return AnyEquipped(true, 0);
}

bool TLcfgPlayerItem::WeaponDoubleAttack() const {
  const TLcfItemItem* weapon = HandWeapon();
  // Double attack and ignoring evasion belong to the weapon now striking, whereas first strike and
  // attacking all count from either hand.
  return weapon && weapon->WeaponFlags[1];
}

bool TLcfgPlayerItem::WeaponAttacksAll() const {
  return AnyEquipped(true, 2);
}

bool TLcfgPlayerItem::WeaponIgnoresEvasion() const {
  const TLcfItemItem* weapon = HandWeapon();
  return weapon && weapon->WeaponFlags[3];
}

bool TLcfgPlayerItem::PreventsCriticals() const {
  return AnyEquipped(false, 0);
}

bool TLcfgPlayerItem::RaisedEvasion() const {
  return AnyEquipped(false, 1);
}

bool TLcfgPlayerItem::HalfSpCost() const {
  return AnyEquipped(false, 2);
}

bool TLcfgPlayerItem::NoTerrainDamage() const {
  return AnyEquipped(false, 3);
}

int TLcfgPlayerItem::WeaponSpCost() const {
  const TLcfItemItem* weapon = HandWeapon();
  return weapon ? weapon->SpCost : 0;
}

bool TLcfgPlayerItem::MayUseItem(const TLcfItemItem& item, bool beyondHeroSet) const {
  // With the by-class setting on, the item's hero list is not looked at and beyondHeroSet has no
  // effect.
  if (DataBase && DataBase->System.EquipByClass) return item.Classes.At(EffectiveClassId(), 1) != 0;
  return item.Heroes.At(Id(), beyondHeroSet ? 1 : 0) != 0;
}

bool TLcfgPlayerItem::CanUseItem(int id) const {
  const TLcfItemItem* item = ItemRecord(id);
  if (!item) return false;
  // Items of type 6 skip the hero and class test. For all types the party has the last word on
  // whether the item is usable now.
  if (item->Type != 6 && !MayUseItem(*item, false)) return false;
  return GamePartyInfo && GamePartyInfo->ItemUsableNow(id);
}

// Experience and levels --------------------------------------------------------------------

// The sums v_k = d × (base + correction) + extra × k(k+1)/2 for k = 1..d move one way in k, so
// v_1 and v_d decide whether any of them passes the limit.
int32_t TLcfgPlayerItem::ExpForLevel(int64_t level) const {
  // Level 1 costs nothing, and this also covers requests for level 0 or below.
  if (level < 2) return 0;
  const TLcfBattlerTraits& t = Traits();
  // Doubles keep the products from overflowing before the limit test. With base 30, extra 20 and
  // correction 0, level 3 has d = 2 and needs 60 + 20 * 3 = 120.
  const double d = static_cast<double>(level - 1);
  const double linear = d * t.ExpCorrection + d * t.ExpBase;
  const double first = linear + t.ExpExtra;
  const double last = linear + t.ExpExtra * (d * (d + 1) / 2);
  // The marker has to stay above kMaxExp, since MaxReachableLevel recognises unreachable levels by
  // that comparison.
  if (first > kMaxExp || last > kMaxExp) return kExpOutOfReach;
  return static_cast<int32_t>(std::trunc(std::max(last, -2147483648.0)));
}

int TLcfgPlayerItem::MaxReachableLevel() const {
  // Searches downwards from the record's final level, so the first level whose cost fits the
  // experience limit is the highest one.
  for (int level = std::clamp(Record().FinalLevel, 1, kMaxLevel); level > 1; --level)
    if (ExpForLevel(level) <= kMaxExp) return level;
  return 1;
}

// Only lowers the current values; a rise of the maxima does not heal. Call it after any change
// that can reduce a maximum.
void TLcfgPlayerItem::LimitHpSp() {
  Hp = std::min(Hp, MaxHp());
  Sp = std::min(Sp, MaxSp());
}

// Teaches the entries with fromExclusive < level <= toInclusive from the class list, or from the
// hero's list without a class. Going from level 3 to 5 teaches those of levels 4 and 5.
void TLcfgPlayerItem::LearnFromList(int fromExclusive, int toInclusive, bool levelOneToo,
                                    bool show) {
  const TLcfJobItem* job = EffectiveClassId() > 0 ? Job() : nullptr;
  // Both lists are handled through the common catalog type, which relies on their entries sharing
  // TLcfLearningItem as a base.
  const TCatalog& list = job ? static_cast<const TCatalog&>(job->Skills)
                             : static_cast<const TCatalog&>(Record().Skills);
  for (int i = 0; i < list.Count(); ++i) {
    const auto* entry = static_cast<const TLcfLearningItem*>(list.ItemAt(i));
    const bool inRange = entry->Level > fromExclusive && entry->Level <= toInclusive;
    // After a class change the hero climbs from level 1, and the exclusive lower bound would then
    // miss the new class's level 1 skills.
    const bool levelOne = levelOneToo && job && entry->Level == 1;
    if (!inRange && !levelOne) continue;
    const TLcfSkillItem* skill = DataBase ? DataBase->Skill.FindItem(entry->SkillId) : nullptr;
    // Known skills are passed over before the message, so a skill is announced only when it is
    // really new.
    if (!skill || KnowsSkill(entry->SkillId)) continue;
    LearnSkill(entry->SkillId);
    if (show) Say(skill->Name + Vocabulary(kVocabularySkillLearned));
  }
}

void TLcfgPlayerItem::GainExp(int64_t amount, bool show) {
  GainExpLearning(amount, show, true);
}

// Adds experience, raises the level as far as it allows, then announces and teaches. Several
// levels gained at once give one message with the final level. A negative amount does nothing; use
// LoseExp for that.
void TLcfgPlayerItem::GainExpLearning(int64_t amount, bool show, bool learn) {
  if (amount < 0) return;
  Exp = Clamp64(int64_t{Exp} + amount, 0, kMaxExp);
  const int old = Level;
  const int top = MaxReachableLevel();
  // At the top level the hero still collects experience up to kMaxExp, but the level stays.
  while (Level < top && Exp >= ExpForLevel(Level + 1))
    ++Level;
  // A class change alone is enough to announce and teach, even if the level did not rise.
  if (Level > old || ClassChanged) {
    if (show) {
      std::string name;
      GetName(name);
      Say(name + "  " + Vocabulary(kVocabularyLevel) + "\x01" + std::to_string(Level) + "\x01" +
          Vocabulary(kVocabularyLevelUp));
    }
    if (learn) LearnFromList(old, Level, ClassChanged != 0, show);
    if (show) Say(std::string());
  }
  LimitHpSp();
}

void TLcfgPlayerItem::LoseExp(int64_t amount) {
  if (amount < 0) return;
  Exp = Clamp64(int64_t{Exp} - amount, 0, kMaxExp);
  // Drops levels while the total is below what the current level costs. Skills already learned
  // stay.
  while (Level > 1 && Exp < ExpForLevel(Level))
    --Level;
  LimitHpSp();
}

// Past the highest reachable level there is nothing to raise to.
void TLcfgPlayerItem::RaiseLevel(int64_t n, bool show) {
  if (n <= 0) return;
  const int64_t target = std::min<int64_t>(int64_t{Level} + n, MaxReachableLevel());
  if (target <= Level) return;
  // Gains exactly what is lacking: with 700 experience and a target level that costs 1000, the
  // gain is 300.
  GainExp(int64_t{ExpForLevel(target)} - Exp, show);
}

void TLcfgPlayerItem::LowerLevel(int64_t n) {
  if (n <= 0) return;
  const int64_t target = std::max<int64_t>(int64_t{Level} - n, 1);
  // The hero lands on the exact cost of the target level, so progress beyond it is lost. At level
  // 1 that leaves 0 experience.
  LoseExp(int64_t{Exp} - ExpForLevel(target));
}

void TLcfgPlayerItem::ChangeParameter(int kind, int64_t delta) {
  // The order of the pointers must match the parameter numbers used by Curve.
  int32_t* mods[6] = {&MaxHpMod, &MaxSpMod, &AttackMod, &DefenseMod, &SpiritMod, &AgilityMod};
  if (kind < 0 || kind > 5) return;
  const int limit = kind == 0 ? 9999 : 999;
  *mods[kind] = Clamp64(int64_t{*mods[kind]} + delta, -limit, limit);
  // Lowering a maximum can leave current HP or SP above it.
  LimitHpSp();
}

// Skills -----------------------------------------------------------------------------------

void TLcfgPlayerItem::LearnSkill(int id) {
  // Ids without a skill record are ignored, so the list gains no entry that cannot be looked up.
  if (id < 1 || !DataBase || !DataBase->Skill.FindItem(id)) return;
  // lower_bound gives the place that keeps the list sorted, and the test on the next line keeps it
  // free of duplicates.
  auto at = std::lower_bound(Skills.begin(), Skills.end(), id);
  if (at == Skills.end() || *at != id) Skills.insert(at, id);
}

void TLcfgPlayerItem::ForgetSkill(int id) {
  auto at = std::lower_bound(Skills.begin(), Skills.end(), id);
  if (at != Skills.end() && *at == id) Skills.erase(at);
}

bool TLcfgPlayerItem::KnowsSkill(int id) const {
  return std::binary_search(Skills.begin(), Skills.end(), id);
}

// Equipment --------------------------------------------------------------------------------

bool TLcfgPlayerItem::CanEquip(int slot, int id) const {
  // A slot out of range throws here instead of answering false, so callers that want a quiet
  // refusal check the range first, as Equip does.
  if (slot < 0 || slot >= kSlots) throw EAssertionFailed("LGD_Player", "line 1878");
  // Id 0 takes the item off and is allowed in every slot.
  if (id == 0) return true;
  const TLcfItemItem* item = ItemRecord(id);
  if (!item || !MayUseItem(*item, false)) return false;
  switch (slot) {
    case 0:
      return item->Type == 1;
    case 1:
      return item->Type == 2 || (item->Type == 1 && TwoWeapons);
    default:
      // Slots 2, 3 and 4 take types 3, 4 and 5.
      return item->Type == slot + 1;
  }
}

bool TLcfgPlayerItem::KeepsForcedCondition(int id) const {
  for (int s = 0; s < kSlots; ++s) {
    const TLcfItemItem* item = EquippedItem(s);
    if (IsArmor(item) && item->ForceConditions == 1 && item->Conditions.At(id)) return true;
  }
  return false;
}

// Puts on the conditions of armour that inflicts them on its wearer. Outside battle only those
// with Persistence 1 are added; the rest wait for ReapplyForcedConditions during a battle.
void TLcfgPlayerItem::AddForcedConditions(const TLcfItemItem& item) {
  if (!IsArmor(&item) || item.ForceConditions != 1) return;
  for (int id = 1; id <= item.Conditions.Usable(); ++id) {
    if (!item.Conditions.At(id)) continue;
    const TLcfStatusItem* s = StatusRecord(id);
    if (s && (s->Persistence == 1 || BattleRunning())) AddCondition(id);
  }
}

void TLcfgPlayerItem::RemoveForcedConditions(const TLcfItemItem& item) {
  if (!IsArmor(&item) || item.ForceConditions != 1) return;
  for (int id = 1; id <= item.Conditions.Usable(); ++id)
    if (item.Conditions.At(id)) RemoveCondition(id);
}

void TLcfgPlayerItem::ReapplyForcedConditions() {
  for (int s = 0; s < kSlots; ++s)
    if (const TLcfItemItem* item = EquippedItem(s)) AddForcedConditions(*item);
}

// With both hands holding something and one of them two-handed, the other hand is emptied.
void TLcfgPlayerItem::ApplyTwoHandedRule(int changedSlot, bool toStock) {
  // Only the two hand slots can conflict. The slot just changed keeps its item and the opposite
  // one is the candidate for emptying.
  if (changedSlot != 0 && changedSlot != 1) return;
  if (!Equipment[0] || !Equipment[1]) return;
  const TLcfItemItem* a = EquippedItem(0);
  const TLcfItemItem* b = EquippedItem(1);
  if (!((a && a->TwoHanded == 1) || (b && b->TwoHanded == 1))) return;
  const int other = changedSlot == 0 ? 1 : 0;
  // The stock path goes through Equip with its stock and condition handling; the raw path only
  // clears the id.
  if (toStock)
    Equip(other, 0);
  else
    Equipment[other] = 0;
}

void TLcfgPlayerItem::Equip(int slot, int id) {
  // An unsuitable item or one already in the slot leaves everything as it was, including the
  // stock.
  if (slot < 0 || slot >= kSlots || !CanEquip(slot, id) || Equipment[slot] == id) return;
  if (slot <= 1) {
    const TLcfItemItem* other = EquippedItem(slot == 0 ? 1 : 0);
    if (other && other->TwoHanded == 1 && other->TwoHandedRule) return;
  }
  // Looked up before the slot is overwritten, because its forced conditions are lifted only after
  // the new id is in place.
  const TLcfItemItem* old = EquippedItem(slot);
  const int oldId = Equipment[slot];
  if (GamePartyInfo) {
    if (oldId) GamePartyInfo->GainItem(oldId, 1);
    if (id) GamePartyInfo->LoseItem(id, 1);
  }
  Equipment[slot] = static_cast<uint16_t>(id);
  // Removal comes before adding, so a condition forced by both the old and the new item is present
  // at the end.
  if (old) RemoveForcedConditions(*old);
  if (const TLcfItemItem* item = EquippedItem(slot)) AddForcedConditions(*item);
  ApplyTwoHandedRule(slot, true);
}

// Writes the slot without the CanEquip test, the stock exchange or forced conditions. The id is
// limited to the 16 bits the slot can hold.
void TLcfgPlayerItem::SetEquipmentRaw(int slot, int id) {
  if (slot < 0 || slot >= kSlots) throw EAssertionFailed("LGD_Player", "line 1925");
  Equipment[slot] = static_cast<uint16_t>(std::clamp(id, 0, 65535));
  ApplyTwoHandedRule(slot, false);
}

int TLcfgPlayerItem::CountEquippable(int slot) const {
  // Starts at 1 for the choice of wearing nothing. With three fitting items the count is 4, and
  // EquippableAt gives ids for 0 to 2 and 0 for position 3.
  int n = 1;
  if (GamePartyInfo)
    for (const TLcfStockEntry& e : GamePartyInfo->Stock())
      n += e.Id && CanEquip(slot, e.Id);
  return n;
}

int TLcfgPlayerItem::EquippableAt(int slot, int n) const {
  // n counts down only on fitting entries, so it numbers the fitting items and not the stock
  // positions.
  if (!GamePartyInfo || n < 0) return 0;
  for (const TLcfStockEntry& e : GamePartyInfo->Stock())
    if (e.Id && CanEquip(slot, e.Id) && n-- == 0) return e.Id;
  return 0;
}

// Makes the list of items for battle: the party's stock plus worn items that invoke a skill, which
// the stock does not contain.
void TLcfgPlayerItem::BuildBattleItems() {
  BattleItems.clear();
  if (GamePartyInfo)
    for (const TLcfStockEntry& e : GamePartyInfo->Stock())
      BattleItems.push_back({e.Id, std::min(e.Count, TLcfgPartyInfo::kMaxCount)});
  for (int s = 0; s < kSlots; ++s) {
    const TLcfItemItem* item = EquippedItem(s);
    if (!item || !item->InvokeSkill) continue;
    const int id = Equipment[s];
    // The search needs the list ordered by id, which it takes over from the order of the stock;
    // inserting at the found place preserves it.
    auto at = std::lower_bound(BattleItems.begin(), BattleItems.end(), id,
                               [](const TLcfBattleItem& e, int v) { return e.Id < v; });
    if (at != BattleItems.end() && at->Id == id)
      at->Count = std::min(at->Count + 1, TLcfgPartyInfo::kMaxCount);
    else
      BattleItems.insert(at, {id, 1});
  }
}

// Class change -------------------------------------------------------------------------------

void TLcfgPlayerItem::CopyTraitsFlags(const TLcfBattlerTraits& traits) {
  TwoWeapons = traits.TwoWeapons;
  LockEquipment = traits.LockEquipment;
  AutoBattle = traits.AutoBattle;
  StrongDefenseFlag = traits.StrongDefenseFlag;
  BattlerAnimation = traits.BattlePoseSet;
  std::copy(std::begin(traits.BattleCommands), std::end(traits.BattleCommands),
            std::begin(BattleCommands));
  // From now on BattleCommandAt reads the copied rows instead of the record's.
  CustomCommands = 1;
}

// Steps in fixed order: remember the old values, switch class, fall to level 1, climb again unless
// keepLevel1 is set, then settle skills and modifiers. paramMode 0 keeps the old parameters, 1
// halves them, 2 takes the level 1 curve, and anything else clears the modifiers.
void TLcfgPlayerItem::ChangeClass(int classId, bool keepLevel1, bool show, int paramMode,
                                  int skillMode) {
  if (!DataBase) return;
  // A class the database lacks is the event's look-up error, before anything changes.
  const TLcfJobItem* job = classId == 0 ? nullptr : &DataBase->Job.Get(classId);
  SavedSkills = Skills;
  // Falling to level 1 caps HP and SP at the low maxima there, so the old values are kept and put
  // back at the end.
  const int oldHp = Hp, oldSp = Sp, oldLevel = Level;
  const int remembered[6] = {MaxHp(),       MaxSp(),      BaseAttack(),
                             BaseDefense(), BaseSpirit(), BaseAgility()};
  // Must be worked out before ClassId is assigned, since EffectiveClassId reads that field.
  ClassChanged = classId != EffectiveClassId();
  ClassId = classId;
  CopyTraitsFlags(job ? job->Traits : Record().Traits);
  if (ClassChanged) {
    for (int s = 0; s < kSlots; ++s)
      Unequip(s);
    Skills.clear();
  }
  // Takes off enough levels to reach level 1 from any level, so the climb below runs on the new
  // class's experience curve.
  LowerLevel(kMaxLevel - 1);
  const bool learn = skillMode > 0 && ClassChanged;
  if (!keepLevel1) {
    const int target = std::min(oldLevel, MaxReachableLevel());
    // ClassChanged is still set here, which makes GainExpLearning teach the level 1 skills of the
    // new class too.
    if (target > Level) GainExpLearning(int64_t{ExpForLevel(target)} - Exp, show && learn, learn);
  } else if (learn) {
    LearnFromList(1, 1, true, show);
    if (show) Say(std::string());
  }
  // Mode 0 restores the old list, mode 1 leaves what the steps above produced, and mode 2 adds the
  // old skills to it.
  if (skillMode == 0) {
    Skills = SavedSkills;
  } else if (skillMode == 2) {
    for (int id : SavedSkills)
      LearnSkill(id);
  }
  int32_t* mods[6] = {&MaxHpMod, &MaxSpMod, &AttackMod, &DefenseMod, &SpiritMod, &AgilityMod};
  const auto current = [this](int k) {
    switch (k) {
      case 0:
        return MaxHp();
      case 1:
        return MaxSp();
      case 2:
        return BaseAttack();
      case 3:
        return BaseDefense();
      case 4:
        return BaseSpirit();
      default:
        return BaseAgility();
    }
  };
  // The modifier is shifted so that the parameter meets the wanted value. With 500 wanted and a
  // maximum HP of 320 at modifier 0, the modifier becomes 180. The limits are those of
  // ChangeParameter.
  for (int k = 0; k < 6; ++k) {
    const int limit = k == 0 ? 9999 : 999;
    int64_t want;
    switch (paramMode) {
      case 0:
        want = remembered[k];
        break;
      case 1:
        want = remembered[k] / 2;
        break;
      case 2:
        want = Curve(k, 1);
        break;
      default:
        *mods[k] = 0;
        continue;
    }
    *mods[k] = Clamp64(int64_t{*mods[k]} + want - current(k), -limit, limit);
  }
  Hp = std::clamp(oldHp, 1, MaxHp());
  Sp = std::clamp(oldSp, 0, MaxSp());
  // Reset so that later experience gains do not announce or teach as if the class had just
  // changed.
  ClassChanged = 0;
}

// Battle commands ----------------------------------------------------------------------------

void TLcfgPlayerItem::ChangeBattleCommand(int command, bool add) {
  if (!DataBase || command < 0 || command > DataBase->Battle.Commands.Count()) return;
  // The first change copies the record's list, so the edit starts from the commands the hero had
  // and not from rows of -1.
  if (!CustomCommands) {
    std::copy(std::begin(Record().Traits.BattleCommands), std::end(Record().Traits.BattleCommands),
              std::begin(BattleCommands));
    CustomCommands = 1;
  }
  if (add) {
    if (command < 1) return;
    // Fills the first row below 1 and ends the list after it: 1, 2, 0 plus command 5 becomes 1, 2,
    // 5, 0. Stopping one row early keeps row + 1 inside the array. A command already present, or a
    // full list, changes nothing.
    for (int row = 0; row < kCommandRows - 1; ++row) {
      if (BattleCommands[row] == command) return;
      if (BattleCommands[row] < 1) {
        BattleCommands[row] = command;
        BattleCommands[row + 1] = 0;
        return;
      }
    }
    return;
  }
  // Removing command 0 empties the whole list.
  if (command == 0) {
    std::fill(std::begin(BattleCommands), std::end(BattleCommands), -1);
    BattleCommands[0] = 0;
    return;
  }
  // Later rows move up by one: taking 2 from 1, 2, 5, 0 leaves 1, 5, 0, and the freed last row
  // becomes -1.
  auto* at = std::find(std::begin(BattleCommands), std::end(BattleCommands), command);
  if (at == std::end(BattleCommands)) return;
  // The last row has no next row to take from.
  std::copy(at + 1, std::end(BattleCommands), at);
  BattleCommands[kCommandRows - 1] = -1;
}

int TLcfgPlayerItem::BattleCommandAt(int index) const {
  if (index < 0 || index > 5) return -1;
  return CustomCommands ? BattleCommands[index] : Record().Traits.BattleCommand(index);
}

// Auto-battle --------------------------------------------------------------------------------

namespace {

bool IsEffect(const TLcfSkillItem& skill) {
  return skill.Type == 0 || skill.Type > 3;
}

int MonsterSlots() {
  return GameMonsters ? GameMonsters->Count() : 0;
}

TLcfgUnitItem* MonsterSlot(int slot) {
  return GameMonsters ? GameMonsters->MonsterAt(slot) : nullptr;
}

// The first alive monster in slot order is the one attacks and skills favour.
bool FirstAliveMonster(int slot) {
  // With slot 0 dead and slots 1 and 2 alive, only slot 1 gives true.
  for (int s = 0; s < slot; ++s)
    if (const TLcfgUnitItem* m = MonsterSlot(s); m && m->IsAlive()) return false;
  const TLcfgUnitItem* m = MonsterSlot(slot);
  return m && m->IsAlive();
}

int PartySize() {
  return GamePartyInfo ? GamePartyInfo->MemberCount() : 0;
}

TLcfgUnitItem* PartyMember(int position) {
  return GamePartyInfo ? GamePartyInfo->Member(position) : nullptr;
}

// Index of the first largest value; 0 when all are equal (or there are none).
int BestIndex(const std::vector<double>& ratings) {
  int best = 0;
  // Starting from 0 means that ratings of 0 or below never win, and the strict comparison lets the
  // earlier index win a tie.
  double top = 0;
  for (size_t i = 0; i < ratings.size(); ++i)
    if (ratings[i] > top) {
      top = ratings[i];
      best = static_cast<int>(i);
    }
  return best;
}

}  // namespace

// Rates a skill against one target as the share of HP it would change, less a deduction for its SP
// cost. There is no random part, so repeated calls with the same state agree.
double TLcfgPlayerItem::SingleTargetRating(const TLcfSkillItem& skill, const TLcfgUnitItem& target,
                                           bool firstMonster) const {
  const int cost = SkillCost(skill);
  const int maxSp = MaxSp();
  if (skill.Scope >= 2) {
    // A fallen ally counts only for skills that carry the death condition: power 200 gives 200 /
    // 1000 + 1 = 1.2.
    if (!target.IsAlive())
      return skill.Conditions.At(kDeathCondition) ? skill.Power / 1000.0 + 1 : 0.0;
    if (!skill.AffectHp || target.MaxHp() <= 0) return 0;
    // Healing beyond the missing HP is worth nothing. With 100 of 400 HP and an effect of 200 the
    // share is 0.5; a cost of 10 from 100 maximum SP takes off 0.0125.
    const int effect = std::min(SkillEffect(skill, target), target.MaxHp() - target.Hp);
    double x = static_cast<double>(effect) / target.MaxHp();
    if (maxSp > 0) x = std::max(0.0, x - static_cast<double>(cost) / maxSp * 0.125);
    return x;
  }
  // The test for a living target also guards the division by its HP below.
  if (!target.IsAlive() || !skill.AffectHp) return 0;
  double x = static_cast<double>(std::min(SkillEffect(skill, target), target.Hp)) / target.Hp;
  // The effect is capped at the target's HP, so exactly 1 means the blow would finish it, which is
  // rated higher.
  if (x == 1) x = 1.5;
  if (maxSp > 0) x = std::max(0.0, x - static_cast<double>(cost) / maxSp * 0.25);
  // A share of 0.45 becomes 0.45 * 1.5 + 0.5 = 1.175 for the favoured monster.
  return firstMonster ? x * 1.5 + 0.5 : x;
}

double TLcfgPlayerItem::SkillRating(const TLcfSkillItem& skill) const {
  if (!CanUseSkill(skill.Id()) || !IsEffect(skill)) return 0;
  double rating = 0;
  switch (skill.Scope) {
    case 0:
    case 1:
      for (int s = 0; s < MonsterSlots(); ++s) {
        const double r = SingleTargetRating(skill, *MonsterSlot(s), FirstAliveMonster(s));
        // A single-target skill is worth its best target, a group skill the sum over all targets.
        rating = skill.Scope == 0 ? std::max(rating, r) : rating + r;
      }
      break;
    case 2:
      rating = SingleTargetRating(skill, *this, false);
      break;
    default:
      for (int p = 0; p < PartySize(); ++p)
        if (const TLcfgUnitItem* member = PartyMember(p)) {
          const double r = SingleTargetRating(skill, *member, false);
          rating = skill.Scope == 3 ? std::max(rating, r) : rating + r;
        }
      break;
  }
  // The random part makes each call differ, so a caller that compares ratings has to store them. A
  // rating of 0 gets none and stays out of the choice.
  return rating > 0 ? rating + Random(100) / 100.0 : rating;
}

double TLcfgPlayerItem::AttackRating(const TLcfgUnitItem& monster, bool firstMonster) const {
  if (!monster.IsAlive()) return 0;
  // Uses HandAttackDamage and through it CurrentHand, which ChooseAction sets beforehand.
  double x = static_cast<double>(std::min(HandAttackDamage(monster), monster.Hp)) / monster.Hp;
  if (x == 1) x = 1.5;
  if (firstMonster) x = x * 1.5 + 0.5;
  // A finishing blow on a monster that is not the favoured one gives 1.5 * 1.5 = 2.25 plus the
  // random part.
  return x > 0 ? Random(100) / 100.0 + x * 1.5 : 0.0;
}

// A random slot of an empty side, or the best of no monsters, is no action at all.
void TLcfgPlayerItem::ChooseAction() {
  // Starts from an empty action, so every early return below leaves the hero without one.
  Action.Clear();
  if (!CanAct()) return;
  const int slots = MonsterSlots();
  // Conditions that force random attacks go before any rating; if both apply, the monsters are the
  // target.
  if (AttacksOtherSideAtRandom() || AttacksOwnSideAtRandom()) {
    const bool atMonsters = AttacksOtherSideAtRandom();
    const int count = atMonsters ? slots : PartySize();
    if (count <= 0) return;
    Action.Kind = TLcfgUnitActItem::kBasic;
    Action.Basic = TLcfgUnitActItem::kAttack;
    Action.TargetMode = atMonsters ? TLcfgUnitActItem::kOneMonster : TLcfgUnitActItem::kOneHero;
    Action.TargetIndex = Random(count);
    return;
  }
  if (slots <= 0) return;
  CurrentHand = FirstHand();
  const TLcfSkillItem* chosen = nullptr;
  double best = 0;
  // Each skill is rated once and the result stored. Rating it again would draw new random numbers,
  // and the equality test that finds the best skill would fail.
  std::vector<std::pair<const TLcfSkillItem*, double>> rated;
  for (int id : Skills)
    if (const TLcfSkillItem* skill = DataBase ? DataBase->Skill.FindItem(id) : nullptr)
      rated.emplace_back(skill, SkillRating(*skill));
  for (const auto& [skill, rating] : rated)
    best = std::max(best, rating);
  std::vector<double> attack(static_cast<size_t>(slots), 0.0);
  double attackBest = 0;
  for (int s = 0; s < slots; ++s) {
    attack[static_cast<size_t>(s)] = AttackRating(*MonsterSlot(s), FirstAliveMonster(s));
    attackBest = std::max(attackBest, attack[static_cast<size_t>(s)]);
  }
  // A skill must beat the best attack outright; on a tie the hero attacks.
  if (attackBest < best)
    for (const auto& [skill, rating] : rated)
      if (rating == best) {
        chosen = skill;
        break;
      }
  if (!chosen) {
    Action.Kind = TLcfgUnitActItem::kBasic;
    Action.Basic = TLcfgUnitActItem::kAttack;
    if (WeaponAttacksAll()) {
      Action.TargetMode = TLcfgUnitActItem::kAllMonsters;
    } else {
      Action.TargetMode = TLcfgUnitActItem::kOneMonster;
      // The index comes from the stored attack ratings, random parts included.
      Action.TargetIndex = BestIndex(attack);
    }
    return;
  }
  Action.Kind = TLcfgUnitActItem::kSkill;
  Action.SkillId = chosen->Id();
  switch (chosen->Scope) {
    case 0: {
      std::vector<double> ratings;
      // Targets are rated again without the random part, so the choice among monsters depends only
      // on effect and position.
      for (int s = 0; s < slots; ++s)
        ratings.push_back(SingleTargetRating(*chosen, *MonsterSlot(s), FirstAliveMonster(s)));
      Action.TargetMode = TLcfgUnitActItem::kOneMonster;
      Action.TargetIndex = BestIndex(ratings);
      break;
    }
    case 1:
      Action.TargetMode = TLcfgUnitActItem::kAllMonsters;
      break;
    case 2:
      Action.TargetMode = TLcfgUnitActItem::kOneHero;
      // The hero's own place in the party, with a negative result taken as position 0.
      Action.TargetIndex = std::max(0, GamePartyInfo ? GamePartyInfo->IndexOf(Id()) : 0);
      break;
    case 3: {
      std::vector<double> ratings;
      for (int p = 0; p < PartySize(); ++p) {
        const TLcfgUnitItem* member = PartyMember(p);
        // An empty position gets 0 so that indices in the list stay equal to party positions.
        ratings.push_back(member ? SingleTargetRating(*chosen, *member, false) : 0.0);
      }
      Action.TargetMode = TLcfgUnitActItem::kOneHero;
      Action.TargetIndex = BestIndex(ratings);
      break;
    }
    default:
      Action.TargetMode = TLcfgUnitActItem::kAllHeroes;
      break;
  }
}

// Catalog ------------------------------------------------------------------------------------

// The heroes stay the same objects when their number does not change.
void TLcfgPlayer::Reset() {
  const int n = DataBase ? DataBase->Player.Count() : 0;
  // LastId is compared as well as the count, since both match only while the catalog reaches
  // exactly up to the database's number of heroes.
  if (Count() != n || LastId() != n) SetCount(n);
  for (int i = 0; i < Count(); ++i)
    ItemAt(i)->Clear();
}

// For callers that need a hero to exist: a missing entry throws instead of handing back null.
TLcfgPlayerItem& TLcfgPlayer::HeroAt(int index) const {
  TLcfgPlayerItem* hero = ItemAt(index);
  if (!hero) throw ELcfNotFound(TLcfgPlayerItem::kNotFoundText);
  return *hero;
}

}  // namespace velkor
