// The hero's battle presentation: placement and facing, the pose and weapon sheets, the row
// change, the pose cell, and the hero-side battle animation of the catalog.
#include <algorithm>
#include <cmath>

#include "battle/LGD_Monster.h"
#include "battle/LGD_Player.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "graphics/LGD_Screen.h"
#include "graphics/OrvaneBoard.h"
#include "graphics/SheetAssets.h"
#include "world/LGD_PartyInfo.h"
#include "world/LGD_System.h"

namespace velkor {

namespace {

// A pose strip holds 144 / 48 = 3 cells, which is why PoseCell must stay within 0..2.
constexpr int kPoseWidth = 144, kPoseHeight = 48, kCell = 48;
constexpr int kWeaponWidth = 192, kWeaponHeight = 64, kWeaponCell = 64;
constexpr int kFrontRowOffset = 24;

// Narrows a 64-bit coordinate to int. Callers widen one operand to int64_t first; otherwise the
// addition itself could overflow before the clamp.
int Saturate(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The band of `height` rows at row × height of an image, cut into a sheet of `width`; what lies
// outside the image stays transparent. The mirror holds the cells of `cell` pixels each
// mirrored in place, in reverse order.
void CutBand(const TOrvaneSheet& image, int row, int width, int height, int cell,
             TOrvaneSheet& band, TOrvaneSheet& mirror) {
  band.SetSize(width, height);
  band.Palette = image.Palette;
  band.Transparent = true;
  band.FillRect(TRect{0, 0, width, height}, 0);
  const int64_t top = int64_t{row} * height;
  if (row >= 0 && top < image.Height())
    band.Draw(0, 0, image, TRect{0, static_cast<int>(top), width, static_cast<int>(top) + height});
  band.UpdatePalette();
  mirror.SetSize(width, height);
  mirror.Palette = band.Palette;
  mirror.Transparent = true;
  const int cells = width / cell;
  // With a width of 144 and cells of 48, column 0 goes to (3 - 1 - 0) * 48 + 47 = 143, and column
  // 50 (cell 1, x 2) goes to 48 + 45 = 93.
  for (int y = 0; y < height; ++y)
    for (int c = 0; c < cells; ++c)
      for (int x = 0; x < cell; ++x)
        mirror.ScanLine(y)[(cells - 1 - c) * cell + (cell - 1 - x)] =
            band.ScanLine(y)[c * cell + x];
  mirror.UpdatePalette();
}

}  // namespace

// A positive override on the hero wins over the database hero's set. The result is null without a
// database or a positive id, so callers must test it.
const TLcfAnimation2Item* TLcfgPlayerItem::PoseSet() const {
  const int id = BattlerAnimation > 0 ? BattlerAnimation : Record().Traits.BattlePoseSet;
  return DataBase && id > 0 ? DataBase->Animation2.FindItem(id) : nullptr;
}

// A speed of 0 or below would divide by zero: it counts as 1.
int TLcfgPlayerItem::PoseSetSpeed() const {
  const TLcfAnimation2Item* set = PoseSet();
  return std::max(1, set ? set->Speed : 1);
}

// At the battle's start the motion, popup and flash state is reset and the sheets are loaded
// before the hero is placed. A later re-placement redoes only the position and facing.
void TLcfgPlayerItem::PlaceForBattle(int position, int count, const THeroBattleSetup& setup,
                                     bool atStart) {
  const int formation = BattleRules.Formation;
  if (atStart) {
    GraphicsLoaded = 0;
    ActionPending = 0;
    Motion = 0;
    AnimationTick = 0;
    PopupTimer = 0;
    StanceMotion = 0;
    AutoBattleNow = setup.AutoBattle || AutoBattle;
    // Equal rows mean that no row change is pending; a stale request would make ApplyRowChange
    // shift the hero on the first frame.
    RequestedRow = Row;
    FlashStrength = 0;
    FlashFrames = 0;
    LoadBattleGraphics();
    GraphicsLoaded = 1;
  }
  if (DataBase && DataBase->Battle.Placement) {
    const int offset = atStart && Row == 0 ? kFrontRowOffset : 0;
    HomeX = DataBase->Battle.HeroLayoutX(formation, setup.Layout, offset, position, count,
                                         setup.Terrain);
    HomeY =
        DataBase->Battle.HeroLayoutY(formation, setup.Layout, position, count, setup.Terrain) - 24;
  } else {
    // The row offset is taken off before the mirroring, so it flips sides with the hero: BattleX
    // 220 in the front row gives 196, and under a back attack 320 - 196 = 124.
    int x = Record().BattleX - (atStart && Row == 0 ? kFrontRowOffset : 0);
    if (formation == kFormationBackAttack) x = 320 - x;
    HomeX = x;
    HomeY = Record().BattleY;
  }
  // DrawBattler draws the 48-pixel cell from X - 24, so 24 is the smallest X that keeps the cell
  // inside the left edge when there is no draw offset or shake.
  HomeX = std::max(HomeX, 24);
  X = HomeX;
  Y = HomeY;
  Mirrored = formation == kFormationSurround ? position % 2 : 0;
  // Runs after LoadBattleGraphics has reapplied the forced conditions, because SetStartGauge
  // leaves the gauge of an incapacitated hero untouched.
  if (atStart) SetStartGauge(formation, setup.FirstStrike);
}

void TLcfgPlayerItem::UpdateFacing(int position) {
  const int formation = BattleRules.Formation;
  // Here the facing alternates along the party by position, whatever the monsters' places:
  // positions 0 and 2 are unmirrored, 1 and 3 mirrored.
  if (formation == kFormationSurround || formation == kFormationPincer) {
    Mirrored = position % 2;
    return;
  }
  bool monsterAtOrRight = false, monsterAtOrLeft = false;
  for (int i = 0; GameMonsters && i < GameMonsters->Count(); ++i) {
    const TLcfgMonsterItem* m = GameMonsters->ItemAt(i);
    if (!m->Present) continue;
    // Both comparisons include equality, so a monster at the hero's own X counts for both sides.
    // With monsters on both sides the formation decides: mirrored under a back attack, unmirrored
    // otherwise.
    monsterAtOrRight |= m->X >= X;
    monsterAtOrLeft |= X >= m->X;
  }
  if (formation == kFormationBackAttack)
    Mirrored = monsterAtOrRight ? 1 : 0;
  else
    Mirrored = monsterAtOrLeft ? 0 : 1;
}

void TLcfgPlayerItem::LoadBattleGraphics() {
  ReapplyForcedConditions();
  // Both lists get their full size before anything can return early. A pose that is not loaded
  // stays an empty sheet, which DrawBattler recognises by its zero width.
  PoseSheets.assign(2 * kPoseCount, TBattlerSheet());
  WeaponSheets.assign(8, TBattlerSheet());
  const TLcfAnimation2Item* set = PoseSet();
  if (!set) return;
  TOrvaneSheet image;
  image.AutoSize = true;
  for (int i = 0; i < kPoseCount && i < set->Poses.Count(); ++i) {
    const TLcfBattleMyCharacterItem& pose = *set->Poses.ItemAt(i);
    // One image object serves every pose and weapon, so it is emptied before each load to keep
    // pixels of the previous one out.
    image.Clear();
    LoadImageAsset(image, pose.FileName, "BattleCharSet", false);
    CutBand(image, pose.Row, kPoseWidth, kPoseHeight, kCell, PoseSheets[static_cast<size_t>(i)],
            PoseSheets[static_cast<size_t>(i + kPoseCount)]);
  }
  for (int hand = 0; hand < 2; ++hand) {
    const TLcfItemItem* weapon = EquippedItem(hand);
    if (!weapon || weapon->Type != 1) continue;
    // The settings on a weapon are kept per hero id; without one for this hero the hand's four
    // sheets stay empty.
    const TLcfCBADataItem* setting = weapon->WeaponAnimations.FindItem(Id());
    if (!setting) continue;
    // Each hand owns four consecutive slots: the weapon, its mirror, the projectile, its mirror.
    // For the second hand the weapon fills 4 and 5, and a ranged one adds 6 and 7.
    const auto load = [&](int index, int slot) {
      const TLcfCBAWeaponItem* w = set->Weapons.ItemAt(index);
      if (!w) return;
      image.Clear();
      LoadImageAsset(image, w->FileName, "BattleWeapon", false);
      CutBand(image, w->Row, kWeaponWidth, kWeaponHeight, kWeaponCell,
              WeaponSheets[static_cast<size_t>(slot)], WeaponSheets[static_cast<size_t>(slot + 1)]);
    };
    load(setting->WeaponAnimation, hand * 4);
    if (setting->Ranged) load(setting->ProjectileAnimation, hand * 4 + 2);
  }
}

// Emptying PoseSheets also switches the drawing off, since DrawBattler returns unless the list
// holds exactly 64 sheets.
void TLcfgPlayerItem::FreeBattleGraphics() {
  PoseSheets.clear();
  WeaponSheets.clear();
  GraphicsLoaded = 0;
}

// While the battle is not won: the whole step of 24 pixels at once toward the requested row.
void TLcfgPlayerItem::ApplyRowChange(bool battleWon) {
  if (battleWon || RequestedRow == Row) return;
  const int formation = BattleRules.Formation;
  const bool sideways = formation == kFormationBackAttack || formation == kFormationPincer;
  int shift;
  if (RequestedRow == 1)
    shift = Mirrored == 1 && !sideways ? -24 : 24;
  else
    shift = sideways || Mirrored == 0 ? -24 : 24;
  // HomeX follows X, so the hero's home place moves along with the row.
  X = Saturate(int64_t{X} + shift);
  HomeX = X;
  // Making the rows equal ends the request; without this the hero would move another 24 pixels
  // every frame.
  Row = RequestedRow;
}

int TLcfgPlayerItem::PoseCell() const {
  // The tick wraps around through unsigned arithmetic and can turn negative, which would index the
  // tables below out of range.
  const int tick = std::max(0, AnimationTick);
  switch (Motion) {
    case 1:
    case 2:
      // Attack poses run once and hold the last cell: at speed 8, tick 7 shows cell 0, tick 15
      // cell 1, and tick 16 onwards cell 2.
      return std::min(2, tick / PoseSetSpeed());
    case 8: {
      static constexpr int kHit[4] = {0, 1, 2, 2};
      // Loops over 80 ticks with the last cell shown twice as long; the default case instead
      // swings back through cell 1.
      return kHit[(tick / 20) % 4];
    }
    case 10:
      return std::min(2, tick / 20);
    default: {
      static constexpr int kIdle[4] = {0, 1, 2, 1};
      return kIdle[(tick / 20) % 4];
    }
  }
}

// The motions that need no running action: ticks, the row change and the settling ones.
void TLcfgPlayerItem::UpdateBattleMotion(bool battleWon) {
  // Added as unsigned because overflow of a signed tick would be undefined.
  AnimationTick = static_cast<int32_t>(static_cast<uint32_t>(AnimationTick) + 1u);
  ApplyRowChange(battleWon);
  switch (Motion) {
    case 11:
      // Only one case runs per call, so motion 11 spends a frame as 15 before it settles.
      Motion = 15;
      break;
    case 15:
    case 17:
      // Releases the pending action and picks the resting motion. A held condition comes before
      // the defending stance, so a defender with a condition shows the condition's pose.
      ActionPending = 0;
      Motion =
          TopCondition() ? 9
          : Action.Kind == TLcfgUnitActItem::kBasic && Action.Basic == TLcfgUnitActItem::kDefend
              ? 10
              : 0;
      AnimationTick = 0;
      break;
    default:
      break;
  }
}

// Style 0 reads the setting from the weapon in hand and style 1 from the skill, both by hero id.
// Other styles have none, so callers must accept null.
const TLcfCBADataItem* TLcfgPlayerItem::RunningSetting() const {
  if (!DataBase) return nullptr;
  if (ActionStyle == 0) {
    const TLcfItemItem* weapon = HandWeapon();
    return weapon ? weapon->WeaponAnimations.FindItem(Id()) : nullptr;
  }
  if (ActionStyle == 1) {
    const TLcfSkillItem* skill = DataBase->Skill.FindItem(Action.SkillId);
    return skill ? skill->BattlePoses.FindItem(Id()) : nullptr;
  }
  return nullptr;
}

// Pose numbers from settings and conditions are returned unchecked; DrawBattler does the range
// test. Motions without a case fall back to pose 0.
int TLcfgPlayerItem::ShownPose() const {
  switch (Motion) {
    case 1:
      return Mirrored ? 2 : 1;
    case 2:
      return Mirrored ? 1 : 2;
    case 4:
    case 12:
      return 8;
    case 5: {
      const TLcfCBADataItem* setting = RunningSetting();
      return setting ? setting->Pose : 0;
    }
    case 6:
      return 11;
    case 7:
      return 4;
    case 8:
      return 5;
    case 9: {
      const TLcfStatusItem* s = DataBase ? DataBase->Status.FindItem(TopCondition()) : nullptr;
      return s ? s->BattlePose : 0;
    }
    case 10:
      return 7;
    case 13:
    case 16:
      return 9;
    case 14:
      return 10;
    default:
      return 0;
  }
}

// After-images: the positions of the last three frames that differ from the next newer one,
// oldest and faintest first, then the hero; the history moves on by one frame.
void TLcfgPlayerItem::DrawBattler(TOrvaneBoard& board, int offsetX, int offsetY) {
  const int pose = ShownPose();
  if (pose < 0 || pose >= kPoseCount || PoseSheets.size() != 2 * kPoseCount) return;
  // The mirrored poses follow the plain ones, so pose 5 of a mirrored hero is sheet 37.
  TBattlerSheet& sheet = PoseSheets[static_cast<size_t>(pose + (Mirrored ? kPoseCount : 0))];
  if (sheet.Width() == 0) return;
  sheet.OwnColor.SetFlash(FlashRed, FlashGreen, FlashBlue,
                          static_cast<int>(std::lround(FlashStrength)), true);
  const TRect cell = TRect::Sized(PoseCell() * kCell, 0, kCell, kCell);
  const TPoint now{Saturate(int64_t{X} + ShakeX), Saturate(int64_t{Y} + ShakeY)};
  const TLcfCBADataItem* setting = RunningSetting();
  const bool trail = setting && setting->Movement > 0 && setting->AfterImage == 1 &&
                     (Motion == 1 || Motion == 2 || Motion == 5 || Motion == 12 || Motion == 13);
  if (trail) {
    static constexpr int kOpacity[3] = {192, 128, 64};
    for (int i = TrailCount - 1; i >= 0; --i) {
      // Each stored place is compared with the next newer one, so a hero standing still does not
      // stack after-images on one spot. With X values 200, 190, 180 and now 170, opacity 64 is
      // drawn at 200, 128 at 190 and 192 at 180.
      const TPoint newer = i == 0 ? now : Trail[static_cast<size_t>(i - 1)];
      const TPoint at = Trail[static_cast<size_t>(i)];
      if (at.X == newer.X && at.Y == newer.Y) continue;
      sheet.Opacity = kOpacity[i];
      board.Draw(Saturate(int64_t{at.X} + offsetX - 24), Saturate(int64_t{at.Y} + offsetY - 24),
                 sheet, cell);
    }
  }
  // The after-images changed the opacity of this same sheet, so it must be restored before the
  // hero is drawn.
  sheet.Opacity = 255;
  board.Draw(Saturate(int64_t{now.X} + offsetX - 24), Saturate(int64_t{now.Y} + offsetY - 24),
             sheet, cell);
  if (trail) {
    for (int i = 2; i > 0; --i)
      Trail[static_cast<size_t>(i)] = Trail[static_cast<size_t>(i - 1)];
    Trail[0] = now;
    TrailCount = std::min(TrailCount + 1, 3);
  } else {
    // Forgetting the history keeps the next movement from starting with places left over from this
    // one.
    TrailCount = 0;
  }
}

// Hero-side animation --------------------------------------------------------------------------

void TLcfgPlayer::StartHeroAnimation(int animation, bool mirrored, int target) {
  AnimationId = animation;
  AnimationTarget = target;
  AnimationCount = 0;
  const TLcfAnimationItem* record =
      animation >= 1 && DataBase ? &DataBase->Animation.Get(animation) : nullptr;
  if (record)
    AnimationPlayer.SetAnimation(record, mirrored, target == kTargetScreen);
  else
    AnimationPlayer.Clear();
  // Set even without a record, because UpdateAll then has to time the sound that stands in for the
  // animation.
  AnimationPlaying = 1;
}

void TLcfgPlayer::UpdateAll(bool battleWon) {
  if (GamePartyInfo)
    for (int i = 0; i < GamePartyInfo->MemberCount(); ++i)
      if (TLcfgPlayerItem* hero = GamePartyInfo->Member(i)) hero->UpdateBattleMotion(battleWon);
  if (!AnimationPlaying) return;
  if (AnimationCount < INT32_MAX) ++AnimationCount;
  // No animation (a monster skill without one aimed at the heroes): as on the monster side,
  // the enemy-attack sound stands for it.
  if (AnimationId < 1) {
    if (AnimationCount == 1 && GameSystem)
      GameSystem->PlaySystemSound(TLcfgMonster::kEnemyAttackSound);
    if (AnimationCount >= TLcfgMonster::kSoundOnlyFrames) AnimationPlaying = 0;
    return;
  }
  const TLcfAnimationItem& record = DataBase->Animation.Get(AnimationId);
  // Each animation frame lasts two calls, except that frame 0 gets one because the count starts at
  // 1. Three frames give a limit of 6: counts 1 to 5 show frames 0, 1, 1, 2, 2, and count 6 stops.
  int64_t limit = 2 * int64_t{static_cast<int>(record.Frames.Count())};
  if (AnimationTarget == kTargetScreen)
    limit = std::min<int64_t>(limit, 2 * int64_t{AnimationPlayer.LastTimingFrame()});
  if (AnimationCount >= limit) {
    AnimationPlaying = 0;
    return;
  }
  const int frame = AnimationCount / 2;
  const TAnimationFlash screen = AnimationPlayer.ScreenFlashAt(frame);
  if (GameScreen && screen.Level > 0)
    GameScreen->SetFlash(screen.Red, screen.Green, screen.Blue, screen.Level, 0, 0);
  const TAnimationFlash own = AnimationPlayer.TargetFlashAt(frame);
  const int shake = AnimationPlayer.ShakeAt(frame);
  const auto onHero = [&](TLcfgPlayerItem& hero) {
    // A flash of 0 frames is gone at the hero's next UpdateEffects, so it lasts only while the
    // animation keeps restarting it.
    if (own.Level > 0) hero.StartFlash(own.Red, own.Green, own.Blue, own.Level, 0);
    if (shake == 1) hero.StartShake(3, 4, 30);
  };
  if (GamePartyInfo) {
    if (AnimationTarget == kTargetAll) {
      for (int i = 0; i < GamePartyInfo->MemberCount(); ++i)
        if (TLcfgPlayerItem* hero = GamePartyInfo->Member(i)) onHero(*hero);
    } else if (TLcfgPlayerItem* hero = GamePartyInfo->Member(AnimationTarget)) {
      onHero(*hero);
    }
  }
  if (shake == 2 && GameScreen) GameScreen->SetShake(3, 4, 30, 0);
  // Two calls share a frame; the odd-count test plays its sounds once.
  if (AnimationCount % 2 == 1) AnimationPlayer.PlaySounds(frame);
}

// Two passes are needed: whether anyone able stands in front must be known before the first hero
// is placed, since placement reads Row. An incapacitated hero in the front row does not count as
// holding it.
void TLcfgPlayer::PlaceParty(const THeroBattleSetup& setup) {
  if (!GamePartyInfo) return;
  const int n = GamePartyInfo->MemberCount();
  bool front = false;
  for (int i = 0; i < n; ++i)
    if (const TLcfgPlayerItem* hero = GamePartyInfo->Member(i))
      front |= hero->Row == 0 && !hero->Incapacitated();
  for (int i = 0; i < n; ++i)
    if (TLcfgPlayerItem* hero = GamePartyInfo->Member(i)) {
      if (!front) hero->Row = 0;
      hero->PlaceForBattle(i, n, setup, true);
    }
}

}  // namespace velkor
