// The map tree (Velkor.lmt): every map and area with its place in the tree and its inherited
// settings, the tree display order and the start positions of the party and the vehicles.
#pragma once

#include <string>
#include <vector>

#include "data/Catalog.h"
#include "data/LD_Sound.h"

namespace velkor {

// A monster group met on a map.
class TLcfEncountItem : public TCatalogItem {
 public:
  explicit TLcfEncountItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced a monster group that does not exist.";
  int32_t GroupId;
  void DescribeFields(TCatalogFields& f) override { f.Int(1, "GroupId", GroupId, 0, 1); }
};
class TLcfEncount : public TCatalogOf<TLcfEncountItem> {};

// Inherited-setting modes.
enum : uint8_t { kModeInherit = 0 };
enum : uint8_t { kMusicLeave = 1, kMusicPlay = 2 };
enum : uint8_t { kBackdropTerrain = 1, kBackdropNamed = 2 };
enum : uint8_t { kPermissionAllowed = 1, kPermissionForbidden = 2 };
enum : uint8_t { kEntryArea = 2 };

class TLcfMapTreeItem : public TCatalogItem {
 public:
  explicit TLcfMapTreeItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText = "Event script referenced a map that does not exist.";

  std::string Name;
  int32_t ParentId;
  int32_t Depth;
  uint8_t EntryType;  // 2 area, else a map
  int32_t Chunk5, Chunk6;
  uint8_t Chunk7;
  uint8_t MusicMode;
  TLcfMusic Music;
  uint8_t BackdropMode;
  std::string BackdropName;
  uint8_t TeleportMode, EscapeMode, SaveMode;
  TLcfEncount Encounters;
  int32_t EncounterSteps;
  int32_t AreaRect[4];  // left, top, right, bottom (areas only)

  bool IsArea() const { return EntryType == kEntryArea; }
  void DescribeFields(TCatalogFields& f) override;
};

class TLcfMapStartPosition : public TCatalogBaseItem {
 public:
  TLcfMapStartPosition() { Clear(); }
  // Rows: 0 party, 1 boat, 2 ship, 3 airship; columns map id, x, y.
  int32_t Pos[4][3];

  int MapId(int vehicle) const { return Get(vehicle, 0); }
  int X(int vehicle) const { return Get(vehicle, 1); }
  int Y(int vehicle) const { return Get(vehicle, 2); }
  void DescribeFields(TCatalogFields& f) override;

 private:
  int Get(int vehicle, int column) const {
    return vehicle >= 0 && vehicle < 4 ? Pos[vehicle][column] : 0;
  }
};

class TLcfMapTree : public TCatalogOf<TLcfMapTreeItem> {
 public:
  std::vector<int32_t> TreeOrder;  // map ids in tree display order
  int32_t TreeValue = 0;           // kept with the tree, no effect on play
  TLcfMapStartPosition StartPosition;

  // The entry of a map; fails with the map message when absent.
  TLcfMapTreeItem& Entry(int mapId) const { return Get(mapId); }

  // The entry whose own mode decides a setting of map `mapId`: the map's entry, else the first
  // ancestor with a non-zero mode, else the root (entry 0) when it has one; nullptr when no
  // entry decides and the caller's default applies. Stops at parent 0, at a parent that does
  // not exist and after visiting every entry once, so broken trees cannot loop.
  const TLcfMapTreeItem* DecidingEntry(int mapId, uint8_t TLcfMapTreeItem::*mode) const;
  const TLcfMapTreeItem* MusicEntry(int mapId) const {
    return DecidingEntry(mapId, &TLcfMapTreeItem::MusicMode);
  }
  const TLcfMapTreeItem* BackdropEntry(int mapId) const {
    return DecidingEntry(mapId, &TLcfMapTreeItem::BackdropMode);
  }
  const TLcfMapTreeItem* TeleportEntry(int mapId) const {
    return DecidingEntry(mapId, &TLcfMapTreeItem::TeleportMode);
  }
  const TLcfMapTreeItem* EscapeEntry(int mapId) const {
    return DecidingEntry(mapId, &TLcfMapTreeItem::EscapeMode);
  }
  const TLcfMapTreeItem* SaveEntry(int mapId) const {
    return DecidingEntry(mapId, &TLcfMapTreeItem::SaveMode);
  }
  // For an area, the map it lies in (following parents past areas); the entry itself otherwise.
  const TLcfMapTreeItem* MapOf(int mapId) const;

  // The whole file body after the header.
  void LoadTree(TCatalogReader& r);
  void SaveTree(TCatalogWriter& w);
  void ClearTree();
};

}  // namespace velkor
