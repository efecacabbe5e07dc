/*
 * Runs the monsters of a battle: builds them from a group, picks their actions, counts their
 * timers and draws them. SetupFromGroup links each monster to the group and binds it to a database
 * record, from which the parameter getters then answer. ChooseAction only fills in Action;
 * carrying it out is left to the caller. UpdateAll moves timers and the shared animation counter
 * on by one step, and DrawAll and DrawAnimation turn those values into pictures. Random draws are
 * part of the behaviour, so their number and order must stay the same for replays.
 */
#include "battle/LGD_Monster.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleMath.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "graphics/LGD_Screen.h"
#include "graphics/OrvaneBoard.h"
#include "graphics/SheetAssets.h"
#include "shell/Random.h"
#include "world/LGD_System.h"

namespace velkor {

TLcfgMonster* GameMonsters = nullptr;

namespace {

// Lower edge for placed pictures. A monster's Y is its picture's centre, so a picture 80 high is
// held between Y 40 and Y 190.
constexpr int kScreenBottom = 230;
// Bounds the search for an ally a skill affects, which could otherwise draw for a very long time.
constexpr int kTargetRedraws = 100;

// Types 1 to 3 fail this test. For them ChooseAction does not ask whether the skill would do
// anything, and FillFromEntry sets no target.
bool IsEffectSkill(const TLcfSkillItem& skill) {
  return skill.Type == 0 || skill.Type > 3;
}

}  // namespace

// Makes no draw of its own, unlike Clear, which takes a Random(64) for the idle phase.
TLcfgMonsterItem::TLcfgMonsterItem(int32_t id) : TLcfgUnitItem(id) {
  MonsterId = 0;
  BlinkTimer = FadeTimer = VanishTimer = 0;
  FlashRed = FlashGreen = FlashBlue = 100;
  ClassId = 0;
  for (TBattlerSheet* sheet : {&Image, &MirroredImage})
    sheet->Transparent = true;
}

// Draws: Random(64) for the idle animation's phase.
void TLcfgMonsterItem::Clear() {
  TLcfgUnitItem::Clear();
  MonsterId = 0;
  // Without a record the parameter getters return 0 and the name is empty. owner_ is left alone on
  // purpose of order: SetupFromGroup sets the owner first, and SetupFromMonster then calls Clear.
  record_ = nullptr;
  Hp = Sp = 0;
  for (TBattlerSheet* sheet : {&Image, &MirroredImage}) {
    sheet->FreePixels();
    sheet->Clear();
    sheet->Transparent = true;
  }
  FlashRed = FlashGreen = FlashBlue = 100;
  FlashStrength = 0;
  ClassId = 0;
  Gauge = 0;
  BlinkTimer = FadeTimer = VanishTimer = 0;
  AnimationTick = Random(64);
}

// Both sheets are emptied before anything can return, so a failed load after a transformation
// shows nothing rather than the previous form.
void TLcfgMonsterItem::LoadPictures() {
  for (TBattlerSheet* sheet : {&Image, &MirroredImage}) {
    sheet->FreePixels();
    sheet->Clear();
    sheet->Transparent = true;
  }
  if (!record_) return;
  Image.AutoSize = true;  // the sheet takes the picture's size
  // A missing or broken picture is no reason to stop the battle: the monster is then drawn as
  // nothing and keeps taking part.
  if (!LoadImageAsset(Image, record_->Graphic, "Monster", false)) return;
  Image.Transparent = true;
  // The hue is turned before the mirrored copy is made, so both facings get the same colours. The
  // remainder brings a stored hue of 400 to 40.
  Image.RotateHue(record_->Hue % 360);
  MirroredImage.CopyFrom(Image);
  MirroredImage.Mirror();
}

// The lookup comes before Clear, so an id that raises the lookup error leaves the monster as it
// was.
void TLcfgMonsterItem::SetupFromMonster(int id) {
  const TLcfMonsterItem& monster = DataBase->Monster.Get(id);
  Clear();
  MonsterId = id;
  record_ = &monster;
  // MaxHp and MaxSp read record_, so it has to be assigned before these lines. A negative maximum
  // gives 0.
  Hp = std::max(0, MaxHp());
  Sp = std::max(0, MaxSp());
  LoadPictures();
}

// Changes the form in the middle of a battle. Clear is not called, so conditions, bonuses, gauge,
// position and owner carry over. HP is kept but cut to the new maximum: 80 HP becomes 50 in a form
// with 50, and stays 80 in a form with 200.
void TLcfgMonsterItem::Transform(int id) {
  const TLcfMonsterItem& monster = DataBase->Monster.Get(id);
  MonsterId = id;
  record_ = &monster;
  Hp = static_cast<int32_t>(ClampLowerWins(Hp, 0, MaxHp()));
  // The new form starts with its full SP: "at least the new maximum" would leave SP above it.
  Sp = std::max(0, MaxSp());
  LoadPictures();
  StartFlash(31, 31, 31, 31, 20);
}

void TLcfgMonsterItem::GetName(std::string& out) const {
  out = record_ ? record_->Name : std::string();
}
int TLcfgMonsterItem::MaxHp() const {
  return record_ ? record_->MaxHp : 0;
}
int TLcfgMonsterItem::MaxSp() const {
  return record_ ? record_->MaxSp : 0;
}
int TLcfgMonsterItem::BaseAttack() const {
  return record_ ? record_->Attack : 0;
}
int TLcfgMonsterItem::BaseDefense() const {
  return record_ ? record_->Defense : 0;
}
int TLcfgMonsterItem::BaseSpirit() const {
  return record_ ? record_->Spirit : 0;
}
int TLcfgMonsterItem::BaseAgility() const {
  return record_ ? record_->Agility : 0;
}

// Before set-up the answer is a rank constant, not the 0 that the parameter getters fall back to.
int TLcfgMonsterItem::AttributeRank(int attribute) const {
  return record_ ? record_->AttributeRank(attribute) : TLcfMonsterItem::kAttributeRankBeyond;
}

int TLcfgMonsterItem::ConditionRank(int condition) const {
  return record_ ? record_->ConditionRank(condition) : TLcfMonsterItem::kConditionRankBeyond;
}

// A rate of 0 or below gives no critical hits rather than a division by zero.
double TLcfgMonsterItem::CriticalChance() const {
  if (!record_ || !record_->CanCritical || record_->CriticalRate <= 0) return 0;
  // A rate of N means one hit in N, given as a percentage: 30 gives about 3.33.
  return 100.0 / record_->CriticalRate;
}

// A monster without a record gets the ordinary 90.
int TLcfgMonsterItem::HitRate() const {
  return record_ && record_->MissesOften ? 70 : 90;
}

int TLcfgMonsterItem::ExpReward() const {
  return record_ ? record_->Exp : 0;
}
int TLcfgMonsterItem::GoldReward() const {
  return record_ ? record_->Gold : 0;
}
int TLcfgMonsterItem::DropItem() const {
  return record_ ? record_->DropItem : 0;
}
int TLcfgMonsterItem::DropRate() const {
  return record_ ? record_->DropRate : 0;
}

// Draws: Random(party size) until a living member comes up. Replays depend on these redraws,
// so they stay; only a party with nobody alive, where they would never end, draws nothing.
int TLcfgMonsterItem::RandomLivingHero() const {
  if (!BattleParty) return -1;
  int n = BattleParty->MemberCount();
  bool anyAlive = false;
  for (int i = 0; i < n && !anyAlive; ++i)
    if (TLcfgUnitItem* hero = BattleParty->MemberAt(i); hero && hero->IsAlive()) anyAlive = true;
  if (!anyAlive) return -1;
  for (;;) {
    int r = Random(n);
    // A null or dead member costs a draw and the loop goes on. With only position 1 alive, the
    // draws 0, 0, 1 return 1. The result is a party position, not a hero id.
    if (TLcfgUnitItem* hero = BattleParty->MemberAt(r); hero && hero->IsAlive()) return r;
  }
}

// Ranges include both ends. Values are compared in 64 bits, and a condition that needs a missing
// global or owner does not hold, except the turn test, which then uses turn 0.
bool TLcfgMonsterItem::ConditionHolds(const TLcfMonsterActItem& entry) const {
  const int64_t a = entry.ParamA, b = entry.ParamB;
  auto within = [a, b](int64_t v) { return a <= v && v <= b; };
  switch (entry.Condition) {
    case 0:
      return true;
    case 1:
      return GameSystem && GameSystem->GetSwitch(entry.ConditionSwitch);
    case 2:
      return TurnTestMet(BattleParty ? BattleParty->BattleTurn() : 0, a, b);
    case 3:
      return owner_ && within(owner_->AliveCount());
    // The percentage rounds down: 1 HP of 300 counts as 0 and satisfies a range of 0 to 0.
    // Widening before the multiplication keeps large HP values from overflowing.
    case 4:
      // Without maximum HP (or SP) there is no percentage, and the condition does not hold.
      return MaxHp() > 0 && within(int64_t{Hp} * 100 / MaxHp());
    case 5:
      return MaxSp() > 0 && within(int64_t{Sp} * 100 / MaxSp());
    case 6:
      return BattleParty && within(BattleParty->PartyAverageLevel());
    case 7:
      return BattleParty && within(BattleParty->Fatigue());
    default:
      return false;
  }
}

// Only skill entries are checked for being usable. A rating of 0 or below is passed on as it is,
// and ChooseAction treats it like a failed condition.
int64_t TLcfgMonsterItem::EntryWeight(const TLcfMonsterActItem& entry) const {
  if (!ConditionHolds(entry)) return 0;
  if (entry.Kind == 1 && !CanUseSkill(entry.Skill)) return 0;
  return entry.Rating;
}

// Draws, in this order (replays depend on it): for a confused or charged monster the target
// redraws; for one attacking its own side Random(slots); otherwise Random(sum of weights), then
// the target draws of the chosen entry (hero redraws, or up to 100 Random(slots) for an ally).
void TLcfgMonsterItem::ChooseAction() {
  // Cleared first, so each early return below leaves an empty action and not last turn's choice.
  Action.Clear();
  if (!CanAct()) return;
  // This test comes before the own-side one and before the action table, so a charged monster
  // makes a basic attack on a hero whatever its entries say.
  if (AttacksOtherSideAtRandom() || Charged) {
    int hero = RandomLivingHero();
    if (hero < 0) return;
    Action.Kind = TLcfgUnitActItem::kBasic;
    Action.Basic = TLcfgUnitActItem::kAttack;
    Action.TargetMode = TLcfgUnitActItem::kOneHero;
    Action.TargetIndex = hero;
    return;
  }
  if (AttacksOwnSideAtRandom()) {
    Action.Kind = TLcfgUnitActItem::kBasic;
    Action.Basic = TLcfgUnitActItem::kAttack;
    Action.TargetMode = TLcfgUnitActItem::kOneMonster;
    // A single draw with no redraw, so the slot may be this monster's own.
    Action.TargetIndex = Random(owner_ ? owner_->Count() : 0);
    return;
  }
  if (!record_) return;
  const TLcfMonsterAct& entries = record_->Actions;
  const int n = entries.Count();
  std::vector<int64_t> weights(static_cast<size_t>(n));
  int64_t best = 0;
  for (int i = 0; i < n; ++i) {
    weights[i] = EntryWeight(*entries.ItemAt(i));
    best = std::max(best, weights[i]);
  }
  // With nothing usable the action stays empty and no number is drawn. Otherwise the next loop
  // rescales the ratings: 50, 45 and 40 become weights 10, 5 and 0.
  if (best <= 0) return;
  // Only ratings within 9 of the best remain, the best weighing 10.
  for (int64_t& w : weights)
    w = w > 0 ? std::max<int64_t>(0, w + 10 - best) : 0;
  // Drops skills that would affect nobody. This happens after rescaling, so the remaining weights
  // do not grow: if the entry rated 50 falls out, the one rated 45 still weighs 5 and the one
  // rated 40 stays at 0. If every weighted entry drops out, the monster does nothing.
  for (int i = 0; i < n; ++i) {
    if (weights[i] <= 0) continue;
    const TLcfMonsterActItem& entry = *entries.ItemAt(i);
    if (entry.Kind != 1) continue;
    const TLcfSkillItem* skill = DataBase->Skill.FindItem(entry.Skill);
    if (!skill || !IsEffectSkill(*skill)) continue;
    // Scope 2 is aimed at the monster itself in FillFromEntry, so only its own state matters here.
    if (skill->Scope == 2 && !SkillAffects(*skill)) weights[i] = 0;
    // One affected slot is enough for these scopes, and the monster's own slot counts too.
    if (skill->Scope == 3 || skill->Scope == 4) {
      bool any = false;
      for (int s = 0; owner_ && s < owner_->Count() && !any; ++s)
        any = owner_->ItemAt(s)->SkillAffects(*skill);
      if (!any) weights[i] = 0;
    }
  }
  int64_t sum = 0;
  for (int64_t w : weights)
    sum += w;
  if (sum <= 0) return;
  // Each entry owns a stretch of numbers as long as its weight. With weights 10, 0 and 5 the sum
  // is 15: 0 to 9 picks the first entry, 10 to 14 the third, and the second can never match.
  int r = Random(Saturate32(sum));
  int64_t below = 0;
  for (int i = 0; i < n; ++i) {
    if (r < below + weights[i]) {
      FillFromEntry(*entries.ItemAt(i));
      return;
    }
    below += weights[i];
  }
}

// Expects an Action already cleared by ChooseAction, since it sets only the fields the entry's
// kind needs. When a hero target is needed and none lives, it clears the action again and returns
// before the switches are recorded.
void TLcfgMonsterItem::FillFromEntry(const TLcfMonsterActItem& entry) {
  switch (entry.Kind) {
    case 0:
      Action.Kind = TLcfgUnitActItem::kBasic;
      Action.Basic = entry.BasicAction;
      // Only these two attacks need one hero, and so a draw; any basic action not tested here
      // keeps the cleared target.
      if (entry.BasicAction == TLcfgUnitActItem::kAttack ||
          entry.BasicAction == TLcfgUnitActItem::kDoubleAttack) {
        int hero = RandomLivingHero();
        if (hero < 0) {
          Action.Clear();
          return;
        }
        Action.TargetMode = TLcfgUnitActItem::kOneHero;
        Action.TargetIndex = hero;
      } else if (entry.BasicAction == TLcfgUnitActItem::kSelfDestruct) {
        Action.TargetMode = TLcfgUnitActItem::kAllHeroes;
      }
      break;
    case 1: {
      Action.Kind = TLcfgUnitActItem::kSkill;
      Action.SkillId = entry.Skill;
      const TLcfSkillItem* skill = DataBase->Skill.FindItem(entry.Skill);
      if (skill && IsEffectSkill(*skill)) {
        switch (skill->Scope) {
          case 0: {
            int hero = RandomLivingHero();
            if (hero < 0) {
              Action.Clear();
              return;
            }
            Action.TargetMode = TLcfgUnitActItem::kOneHero;
            Action.TargetIndex = hero;
            break;
          }
          case 1:
            Action.TargetMode = TLcfgUnitActItem::kAllHeroes;
            break;
          case 2:
            Action.TargetMode = TLcfgUnitActItem::kOneMonster;
            // Turns the monster's 1-based id into its 0-based slot.
            Action.TargetIndex = Id() - 1;
            break;
          case 3: {
            Action.TargetMode = TLcfgUnitActItem::kOneMonster;
            // Slot 0 is the fallback if all the redraws miss. ChooseAction has already made sure
            // that some slot is affected, so with a handful of slots a hit is nearly certain.
            Action.TargetIndex = 0;
            int slots = owner_ ? owner_->Count() : 0;
            for (int tries = 0; tries < kTargetRedraws && slots > 0; ++tries) {
              int s = Random(slots);
              if (owner_->ItemAt(s)->SkillAffects(*skill)) {
                Action.TargetIndex = s;
                break;
              }
            }
            break;
          }
          case 4:
            Action.TargetMode = TLcfgUnitActItem::kAllMonsters;
            break;
          default:
            break;
        }
      }
      break;
    }
    case 2:
      Action.Kind = TLcfgUnitActItem::kTransform;
      Action.TransformInto = entry.TransformInto;
      break;
    default:
      // Entry kinds beyond transform name nothing a monster can do.
      return;
  }
  // The switch ids are only noted in the action here; no switch changes while the action is being
  // chosen.
  if (entry.SwitchOnAfter) Action.SwitchOnId = entry.SwitchOnId;
  if (entry.SwitchOffAfter) Action.SwitchOffId = entry.SwitchOffId;
}

// A dead monster stays visible until its fade or vanish effect has run out.
bool TLcfgMonsterItem::IsVisible() const {
  return IsAlive() || FadeTimer > 0 || VanishTimer > 0;
}

// The key is the lower edge of the picture, so monsters further down cover those above them. A
// picture 60 high at Y 100 gives 130; while it vanishes the key is 1130, which puts it in front of
// the others.
int TLcfgMonsterItem::DrawOrderKey() const {
  return Y + HalfHeight() + (VanishTimer > 0 ? 1000 : 0);
}

// The effects' own update already counts the popup down and the idle animation on.
void TLcfgMonsterItem::UpdateMonster() {
  UpdateEffects();
  // The timers stop at 0, which the drawing code reads as "no effect running".
  if (BlinkTimer > 0) --BlinkTimer;
  if (FadeTimer > 0) --FadeTimer;
  if (VanishTimer > 0) --VanishTimer;
}

void TLcfgMonsterItem::DrawMonster(TOrvaneBoard& board, int offsetX, int offsetY) {
  // A self-destructing monster has no HP left while it bursts, so the burst is drawn too.
  if (Hp <= 0 && FadeTimer <= 0 && VanishTimer <= 0) return;
  if (!Present && FadeTimer <= 0 && VanishTimer <= 0) return;
  // Hides the picture for five counts out of ten. A blink from 20 shows it at 20, hides it from 19
  // to 15, shows it from 14 to 10, hides it from 9 to 5 and then leaves it shown.
  if (BlinkTimer % 10 > 4) return;
  TBattlerSheet& sheet = Mirrored ? MirroredImage : Image;
  if (sheet.Width() == 0 || sheet.Height() == 0) return;
  // Fade wins over vanish if both run. A fade goes from 36 * 7 = 252 down to 7, a vanish from 20 *
  // 12 = 240 down to 12. The record's Transparent flag then scales the result, turning 255 into
  // 160.
  int opacity = FadeTimer > 0 ? FadeTimer * 7 : VanishTimer > 0 ? VanishTimer * 12 : 255;
  if (record_ && record_->Transparent) opacity = opacity * 160 / 255;
  sheet.Opacity = std::clamp(opacity, 0, 255);
  sheet.OwnColor.SetFlash(FlashRed, FlashGreen, FlashBlue,
                          static_cast<int>(std::lround(FlashStrength)), true);
  if (GameScreen) {
    TScreenTone tone = GameScreen->CurrentTone();
    sheet.ScreenColor.SetTone(tone.Red, tone.Green, tone.Blue, tone.Gray, true);
  }
  // Grows the picture as it vanishes: 1 at timer 20, 1.5 at 10 and 1.95 at 1. The literal 20 has
  // to match kVanishFrames, or the growth would not start from normal size.
  double zoom = VanishTimer > 0 ? (20 - VanishTimer) / 20.0 + 1 : 1;
  // The mask repeats the movement every 256 ticks. Clear starts the tick at a random phase, so
  // flying monsters do not all bob in step.
  int bob = record_ && record_->Flying
                ? static_cast<int>(std::trunc(TOrvaneBoard::SinTable(AnimationTick & 255) * 4))
                : 0;
  int64_t x = int64_t{offsetX} + X + ShakeX, y = int64_t{offsetY} + Y + ShakeY + bob;
  board.ZoomDraw(Saturate32(x), Saturate32(y), sheet, sheet.BoundsRect(), sheet.Width() / 2,
                 sheet.Height() / 2, zoom);
}

// Also drops the animation state, which SetupFromGroup leaves untouched because it only empties
// the catalog.
void TLcfgMonster::Reset() {
  Clear();
  AnimationPlaying = 0;
  AnimationPlayer.Clear();
  AnimationPlayer.Animation = nullptr;
  AnimationId = AnimationTarget = AnimationCount = 0;
  GroupId = 0;
}

// Draws: per member Random(64) (its idle phase), then, with random appearance and a member
// already present, Random(15) for a member that would be present.
int TLcfgMonster::SetupFromGroup(int group, const TMonsterGroupSetup& setup) {
  // Looked up before Clear, so a missing group raises its error while the old monsters are still
  // in place.
  const TLcfMonGroupItem& rec = DataBase->MonGroup.Get(group);
  Clear();
  GroupId = group;
  bool anyPresent = false;
  for (int i = 0; i < rec.Members.Count(); ++i) {
    const TLcfMonGroupMonsterItem& member = *rec.Members.ItemAt(i);
    TLcfgMonsterItem& monster = *AddItem();
    monster.SetOwner(this);
    monster.SetupFromMonster(member.MonsterId);
    // The first member that is not hidden is sure to appear. With random appearance each later one
    // stays on a draw of 0 to 8 out of 15, a chance of 60 percent, so the battle is not left empty
    // by bad luck.
    monster.Present = member.Hidden ? 0 : 1;
    if (monster.Present && rec.RandomAppearance && anyPresent)
      monster.Present = Random(15) < 9 ? 1 : 0;
    anyPresent = anyPresent || monster.Present;
  }
  // Counted in a pass of its own because the pincer check and the layout need the final number
  // before any monster is placed.
  int present = 0;
  for (int i = 0; i < Count(); ++i)
    present += ItemAt(i)->Present ? 1 : 0;
  // Surround needs automatic placement and at least two party members, pincer needs it and at
  // least two present monsters. Otherwise they fall back to initiative and back attack. The caller
  // must go on with the returned formation, not the one it passed in.
  int formation = setup.Formation;
  if (formation == kFormationSurround && (!setup.AutoPlacement || setup.PartySize < 2))
    formation = kFormationInitiative;
  if (formation == kFormationPincer && (!setup.AutoPlacement || present < 2))
    formation = kFormationBackAttack;
  const bool automatic =
      rec.AutoPlacement != 0 || formation == kFormationSurround || formation == kFormationPincer;
  // Place among the present monsters. It advances only after a present one, so for present,
  // hidden, present the values are 0, 1, 1 and hidden monsters leave no gap in the layout.
  int k = 0;
  for (int i = 0; i < Count(); ++i) {
    TLcfgMonsterItem& monster = *ItemAt(i);
    const TLcfMonGroupMonsterItem& member = *rec.Members.ItemAt(i);
    const int halfHeight = monster.HalfHeight();
    if (automatic) {
      int d = monster.Present ? present : rec.Members.Count();
      monster.X = DataBase->Battle.MonsterLayoutX(formation, setup.Layout, monster.HalfWidth(), k,
                                                  d, setup.Terrain);
      // The layout value is where the picture's lower edge goes; taking off half the height gives
      // the centre that Y holds.
      monster.Y = Saturate32(
          int64_t{DataBase->Battle.MonsterLayoutY(formation, setup.Layout, k, d, setup.Terrain)} -
          halfHeight);
    } else {
      // A back attack swaps the sides of the 320-wide field: a member stored at 100 stands at 220.
      monster.X =
          formation == kFormationBackAttack ? Saturate32(320 - int64_t{member.X}) : member.X;
      monster.Y = member.Y;
    }
    // A picture taller than the screen's battle area puts its centre at half its height.
    monster.Y =
        static_cast<int32_t>(ClampLowerWins(monster.Y, halfHeight, kScreenBottom - halfHeight));
    // Home is taken after the clamp, so it is the position the monster really starts from.
    monster.HomeX = monster.X;
    monster.HomeY = monster.Y;
    monster.Mirrored = TLcfBattle::LayoutFacing(formation, k);
    monster.SetStartGauge(formation, setup.FirstStrike);
    if (monster.Present) ++k;
  }
  return formation;
}

// Recomputes the facings from where the present heroes stand. Surround and pincer ignore the
// heroes and alternate over present monsters, starting with a mirrored one. A hero at exactly the
// same X counts for both sides, which mirrors the monster in a back attack but not in a normal
// formation.
void TLcfgMonster::UpdateFacings(int formation) {
  int j = 0;
  for (int i = 0; i < Count(); ++i) {
    TLcfgMonsterItem& monster = *ItemAt(i);
    bool heroRight = false, heroLeft = false;  // some present hero at or right / left of it
    for (int h = 0; BattleParty && h < BattleParty->MemberCount(); ++h) {
      const TLcfgUnitItem* hero = BattleParty->MemberAt(h);
      if (!hero || !hero->Present) continue;
      if (hero->X >= monster.X) heroRight = true;
      if (monster.X >= hero->X) heroLeft = true;
    }
    if (formation == kFormationBackAttack)
      monster.Mirrored = heroLeft ? 1 : 0;
    else if (formation == kFormationSurround || formation == kFormationPincer)
      monster.Mirrored = (j + 1) % 2;
    else
      monster.Mirrored = heroRight ? 0 : 1;
    if (monster.Present) ++j;
  }
}

bool TLcfgMonster::StartMonsterAnimation(int animation, bool mirrored, int target) {
  if (target < kTargetScreen || target >= Count()) return false;
  // The lookup comes before any field changes, so a failing id leaves a running animation alone.
  // Ids below 1 have no record and play only the enemy-attack sound.
  const TLcfAnimationItem* record = animation >= 1 ? &DataBase->Animation.Get(animation) : nullptr;
  AnimationId = animation;
  AnimationTarget = target;
  AnimationCount = 0;
  if (record) {
    AnimationPlayer.SetAnimation(record, mirrored, target == kTargetScreen);
  } else {
    AnimationPlayer.Clear();
    AnimationPlayer.Animation = nullptr;
  }
  AnimationPlaying = 1;
  return true;
}

// Each animation frame lasts two counts, so 12 frames end at count 24. On the screen target the
// end moves forward to the last timing: with that at frame 8, the limit is 16.
int TLcfgMonster::AnimationFrameLimit() const {
  int64_t limit = 2 * int64_t{AnimationPlayer.FrameCount()};
  if (AnimationTarget == kTargetScreen)
    limit = std::min<int64_t>(limit, 2 * int64_t{AnimationPlayer.LastTimingFrame()});
  return Saturate32(limit);
}

void TLcfgMonster::ApplyAnimationFrame(int frame) {
  const TAnimationFlash screen = AnimationPlayer.ScreenFlashAt(frame);
  if (GameScreen && screen.Level > 0)
    GameScreen->SetFlash(screen.Red, screen.Green, screen.Blue, screen.Level, 0, 0);
  const TAnimationFlash own = AnimationPlayer.TargetFlashAt(frame);
  const int shake = AnimationPlayer.ShakeAt(frame);
  // Shake 1 moves the affected monsters, shake 2 the whole screen. A flash level of 0 starts
  // nothing, so an earlier flash can run on.
  auto onMonster = [&](TLcfgMonsterItem& m) {
    if (own.Level > 0) m.StartFlash(own.Red, own.Green, own.Blue, own.Level, 0);
    if (shake == 1) m.StartShake(3, 4, 30);
  };
  // The screen target falls through to MonsterAt, which returns null for it, so no monster flashes
  // or shakes.
  if (AnimationTarget == kTargetAll)
    for (int i = 0; i < Count(); ++i)
      onMonster(*ItemAt(i));
  else if (TLcfgMonsterItem* m = MonsterAt(AnimationTarget))
    onMonster(*m);
  if (shake == 2 && GameScreen) GameScreen->SetShake(3, 4, 30, 0);
}

void TLcfgMonster::UpdateAll() {
  for (int i = 0; i < Count(); ++i)
    ItemAt(i)->UpdateMonster();
  if (!AnimationPlaying) return;
  // Stops at the largest value instead of overflowing.
  if (AnimationCount < INT32_MAX) ++AnimationCount;
  if (AnimationId < 1) {
    // No animation: the enemy-attack sound stands for it.
    if (AnimationCount == 1 && GameSystem) GameSystem->PlaySystemSound(kEnemyAttackSound);
    if (AnimationCount >= kSoundOnlyFrames) AnimationPlaying = 0;
    return;
  }
  // Tested after counting and before the frame is applied, so the count that reaches the limit has
  // no effects.
  if (AnimationCount >= AnimationFrameLimit()) {
    AnimationPlaying = 0;
    return;
  }
  // Count 1 gives frame 0, counts 2 and 3 give frame 1, counts 4 and 5 frame 2.
  const int frame = AnimationCount / 2;
  ApplyAnimationFrame(frame);
  // A frame's sounds once, on its first count.
  if (AnimationCount % 2 == 1) AnimationPlayer.PlaySounds(frame);
}

// Needs a non-null AnimationPlayer.Animation, which DrawAnimation checks. Position 0 puts the
// animation at the picture's upper edge, 2 at its lower edge, and other values at its centre.
void TLcfgMonster::DrawAnimationOn(TOrvaneBoard& board, const TLcfgMonsterItem& monster,
                                   int offsetX, int offsetY, int frame) {
  const TLcfAnimationItem& record = *AnimationPlayer.Animation;
  int64_t y = int64_t{monster.Y} + offsetY;
  if (record.Position == 0) y -= monster.HalfHeight();
  if (record.Position == 2) y += monster.HalfHeight();
  AnimationPlayer.DrawFrame(board, Saturate32(int64_t{monster.X} + offsetX), Saturate32(y), frame,
                            record.LargeCells != 0);
}

void TLcfgMonster::DrawAnimation(TOrvaneBoard& board, int offsetX, int offsetY) {
  if (!AnimationPlaying || AnimationId < 1 || !AnimationPlayer.Animation) return;
  if (AnimationCount >= AnimationFrameLimit()) return;
  const int frame = AnimationCount / 2;
  const TLcfAnimationItem& record = *AnimationPlayer.Animation;
  // An animation with scope 1 is drawn once at a fixed point even if it targets a monster or the
  // whole group.
  if (AnimationTarget == kTargetScreen || record.Scope == 1) {
    AnimationPlayer.DrawFrame(board, 160 + offsetX, 80 + offsetY, frame, record.LargeCells != 0);
  } else if (AnimationTarget == kTargetAll) {
    for (int i = 0; i < Count(); ++i)
      if (ItemAt(i)->IsVisible()) DrawAnimationOn(board, *ItemAt(i), offsetX, offsetY, frame);
  } else if (const TLcfgMonsterItem* m = MonsterAt(AnimationTarget)) {
    DrawAnimationOn(board, *m, offsetX, offsetY, frame);
  }
}

void TLcfgMonster::DrawAll(TOrvaneBoard& board, int offsetX, int offsetY) {
  std::vector<TLcfgMonsterItem*> order;
  for (int i = 0; i < Count(); ++i)
    if (ItemAt(i)->IsVisible()) order.push_back(ItemAt(i));
  // The stable sort keeps slot order for equal keys, so overlapping monsters at the same height do
  // not swap places between frames.
  std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
    return a->DrawOrderKey() < b->DrawOrderKey();
  });
  for (TLcfgMonsterItem* m : order)
    m->DrawMonster(board, offsetX, offsetY);
}

// An empty group has no agility to average; 1 keeps the gauge arithmetic defined.
int TLcfgMonster::AverageAgility() const {
  if (Count() == 0) return 1;
  int64_t sum = 0;
  for (int i = 0; i < Count(); ++i)
    sum += ItemAt(i)->EffectiveAgility();
  // Every slot counts, dead ones too, and the division drops the fraction: 10 and 25 average to
  // 17.
  return std::max<int>(1, Saturate32(sum / Count()));
}

int TLcfgMonster::AliveCount() const {
  int n = 0;
  for (int i = 0; i < Count(); ++i)
    n += ItemAt(i)->IsAlive() ? 1 : 0;
  return n;
}

void TLcfgMonster::ResetTurnCounts() {
  for (int i = 0; i < Count(); ++i)
    ItemAt(i)->TurnCount = 0;
}

// The special targets are negative and so give nullptr here, which the animation code relies on.
TLcfgMonsterItem* TLcfgMonster::MonsterAt(int index) const {
  return index >= 0 && index < Count() ? ItemAt(index) : nullptr;
}

}  // namespace velkor
