// TLcfgParty: the party's walking figure on the map, drawn with the leader's sprite. It reads
// the direction keys, starts events, carries the view offset that places the hero on the
// screen, applies terrain effects per step and asks for the main menu.
#pragma once

#include <cstdint>

#include "world/LGD_Character.h"
#include "world/LGD_FieldLinks.h"

namespace velkor {

class TLcfgCommonEvent;
class TLcfgPartyInfo;

class TLcfgParty : public TLcfgCharacter {
 public:
  static constexpr int kWalkSpeed = 4;
  static constexpr const char* kNoStartText = "You must set a starting party position.";

  TLcfgParty() : TLcfgCharacter(0) { Clear(); }

  uint8_t Boarding, Aboard;
  int32_t VehicleKind;  // 0 none, 1 boat, 2 ship, 3 airship
  uint8_t Leaving;
  int32_t SavedSpeed;
  uint8_t MenuRequested;
  uint8_t CameraFollows;
  int32_t ViewX, ViewY;  // the hero's place in the view, 1/256 tile
  int32_t ViewTargetX, ViewTargetY;
  int32_t PanStep;  // 1/256 tile a frame toward the target
  int32_t EncounterTotal;
  uint8_t EncounterPending;
  int32_t MapSerial, DatabaseSerial;

  // The scene the menu was asked for from, where the menu returns; not saved.
  int32_t MenuReturnScene = 0;
  // The common events whose autostart holds the hero; none until their owner sets it.
  const TLcfgCommonEvent* CommonEvents = nullptr;

  void DescribeFields(TCatalogFields& f) override;
  void Clear() override;

  // The leader's sprite, or no graphic without members.
  void RefreshGraphic();
  void ResetPose();
  // On the same map the view is placed around the hero again; another map is loaded (with
  // its map-tree settings) around it.
  void SetPosition(int mapId, int x, int y) override;
  // The new-game position: the map tree's start, which must name a map.
  void MoveToStart();

  // Pan: direction 0 up, 1 right, 2 down, 3 left; speed 1..6 (others are brought into it).
  void Pan(int direction, int64_t tiles, int speed);
  void PanReturn(int speed);
  int PanFramesLeft() const;
  static int PanSpeedStep(int speed);

  bool CanStep(int fromX, int fromY, int toX, int toY) override;
  bool CollidesWith(const TLcfgCharacter& other, bool alsoLayer1) const override;
  bool StepToward(int direction) override;
  void AdvanceStep(int amount) override;
  void DecideMovement() override;
  void SetGraphic(const std::string& name, int index) override;
  void Update() override;
  void Draw(const TCharacterCanvas& canvas) override;

 protected:
  void AfterRead(TCatalogReader& r) override;

 private:
  // The map tree's music, access flags and battle background for the map entered.
  void ApplyInheritance();
  // The terrain under a newly entered tile acts on every member.
  void TerrainStep();
  // The view offset one frame toward its target, the map scrolling the other way.
  void MoveViewOffset();
  bool AutostartPending() const;
};

// The party's answers to the map's page conditions and save rule.
class TPartyFieldView : public TPartyQueries {
 public:
  TPartyFieldView(const TLcfgPartyInfo& info, const TLcfgParty& figure)
      : info_(info), figure_(figure) {}
  bool HasItem(int itemId) const override;
  bool HasMember(int heroId) const override;
  int TimerSeconds(int timer) const override;
  int32_t MapSerial() const override { return figure_.MapSerial; }

 private:
  const TLcfgPartyInfo& info_;
  const TLcfgParty& figure_;
};

extern TLcfgParty* GameParty;

}  // namespace velkor
