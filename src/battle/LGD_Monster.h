// TLcfgMonsterItem: one monster of the running battle, a battler whose parameters come from a
// database monster, with its picture and mirrored copy, blink, fade and vanish timers and the
// rule that picks its actions. TLcfgMonster: the monsters of the current battle, built from a
// monster group, and the driver of battle animations shown on them. Monsters are not saved.
#pragma once

#include <cstdint>
#include <string>

#include "battle/LGD_Unit.h"
#include "graphics/GR_Animation.h"

namespace velkor {

class TLcfMonsterItem;
class TLcfMonsterActItem;
class TLcfgMonster;

class TLcfgMonsterItem : public TLcfgUnitItem {
 public:
  static constexpr int kBlinkFrames = 20, kFadeFrames = 36, kVanishFrames = 20;

  explicit TLcfgMonsterItem(int32_t id = 0);
  TLcfgMonsterItem(const TLcfgMonsterItem&) = default;

  int32_t MonsterId;
  TBattlerSheet Image, MirroredImage;
  int32_t BlinkTimer, FadeTimer, VanishTimer;

  void GetName(std::string& out) const override;
  int MaxHp() const override;
  int MaxSp() const override;
  int BaseAttack() const override;
  int BaseDefense() const override;
  int BaseSpirit() const override;
  int BaseAgility() const override;
  int HandAgility() const override { return BaseAgility(); }
  int AttributeRank(int attribute) const override;
  int ConditionRank(int condition) const override;
  double CriticalChance() const override;
  int HitRate() const override;
  bool IsSameSide(const TLcfgUnitItem& other) const override { return other.IsMonster(); }
  bool IsHero() const override { return false; }
  bool IsMonster() const override { return true; }
  void ChooseAction() override;

  // The database monster; nullptr before set-up.
  const TLcfMonsterItem* Record() const { return record_; }
  // The catalog the monster belongs to (its fellow monsters); nullptr for one on its own.
  TLcfgMonster* Owner() const { return owner_; }
  void SetOwner(TLcfgMonster* owner) { owner_ = owner; }

  // Base reset, then the monster's own: no monster, images emptied, white flash colour at
  // strength 0, timers 0, the idle animation at a random phase (one Random(64)).
  void Clear() override;
  // A missing monster raises the database's lookup error; a missing or broken picture leaves
  // the sheets empty and the battle goes on.
  void SetupFromMonster(int id);
  void Transform(int id);
  void StartBlink() { BlinkTimer = kBlinkFrames; }
  void StartFade() { FadeTimer = kFadeFrames; }
  void StartVanish() { VanishTimer = kVanishFrames; }
  bool IsVisible() const;
  int DrawOrderKey() const;
  int HalfWidth() const { return Image.Width() / 2; }
  int HalfHeight() const { return Image.Height() / 2; }
  void UpdateMonster();
  // Drawing changes no state; (offsetX, offsetY) is the screen shake.
  void DrawMonster(TOrvaneBoard& board, int offsetX, int offsetY);
  int ExpReward() const;
  int GoldReward() const;
  int DropItem() const;
  int DropRate() const;

 private:
  void LoadPictures();
  // Weight of each action entry before normalisation; 0 when its condition fails.
  int64_t EntryWeight(const TLcfMonsterActItem& entry) const;
  bool ConditionHolds(const TLcfMonsterActItem& entry) const;
  // A random living party position, or -1 when none lives.
  int RandomLivingHero() const;
  void FillFromEntry(const TLcfMonsterActItem& entry);

  const TLcfMonsterItem* record_ = nullptr;
  TLcfgMonster* owner_ = nullptr;
};

// What a battle's set-up tells the monster group until the battle scene exists.
struct TMonsterGroupSetup {
  int Formation = kFormationNormal;
  bool FirstStrike = false;
  bool AutoPlacement = false;  // the battle settings' placement
  int PartySize = 1;
  int Terrain = 0;
  int Layout = 0;  // background layout
};

class TLcfgMonster : public TCatalogOf<TLcfgMonsterItem> {
 public:
  // Animation targets besides a slot index.
  static constexpr int kTargetScreen = -2, kTargetAll = -1;
  // Frames the enemy-attack sound stands for a missing animation.
  static constexpr int kSoundOnlyFrames = 20;
  static constexpr int kEnemyAttackSound = 6;

  uint8_t AnimationPlaying = 0;
  TLcfAnimationGraphic AnimationPlayer;
  int32_t AnimationId = 0;
  int32_t AnimationTarget = 0;
  int32_t AnimationCount = 0;
  int32_t GroupId = 0;

  void Reset();
  // Builds the monsters of a group; returns the formation after its fix-up. A missing group
  // or monster raises the database's lookup error.
  int SetupFromGroup(int group, const TMonsterGroupSetup& setup);
  void UpdateFacings(int formation);
  // False (and nothing starts) for a target that is no slot, the screen or all monsters.
  bool StartMonsterAnimation(int animation, bool mirrored, int target);
  void UpdateAll();
  void DrawAnimation(TOrvaneBoard& board, int offsetX, int offsetY);
  // Every visible monster in ascending draw order key.
  void DrawAll(TOrvaneBoard& board, int offsetX, int offsetY);
  int AverageAgility() const;
  int AliveCount() const;
  void ResetTurnCounts();
  // The monster at a 0-based slot; nullptr beyond the catalog (slots come from scripts).
  TLcfgMonsterItem* MonsterAt(int index) const;

 private:
  int AnimationFrameLimit() const;
  void ApplyAnimationFrame(int frame);
  void DrawAnimationOn(TOrvaneBoard& board, const TLcfgMonsterItem& monster, int offsetX,
                       int offsetY, int frame);
};

extern TLcfgMonster* GameMonsters;

}  // namespace velkor
