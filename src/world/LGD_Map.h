// TLcfgMap: the run-time state of the map the party is on: the view's scroll with its clamping
// and wrapping, the game's overrides of the map's tileset, encounter steps and panorama, the
// two tile-substitution tables, the event states with their per-tile index, passability, the
// characters present, map loading and the hero-side start rules.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/Catalog.h"
#include "world/LGD_Event.h"

namespace velkor {

class TLcfMap;
class TLcfChipSetItem;
class TLcfCharSetGraphic;
class TLcfChipSetGraphic;
struct TPanoramaSettings;

class TLcfgMap : public TCatalogBaseItem {
 public:
  // The view is 20 × 15 tiles; scroll values are in 1/256 tile (1/16 pixel).
  static constexpr int kViewWidth = 20 * 256;
  static constexpr int kViewHeight = 15 * 256;
  // Where the view is placed around the hero: 9 tiles to its left and 7 above it.
  static constexpr int kHeroViewX = 2304, kHeroViewY = 1792;
  static constexpr int kSubstitutions = 144;
  static constexpr const char* kNoMapText = "Event script referenced a map that does not exist.";

  TLcfgMap() { Clear(); }
  TLcfgMap(const TLcfgMap&) = delete;
  TLcfgMap& operator=(const TLcfgMap&) = delete;

  int32_t ScrollX;          // left edge of the view
  int32_t ScrollY;          // top edge of the view
  int32_t EncounterSteps;   // -1: the map tree's
  int32_t TilesetOverride;  // 0: the map's own
  TLcfgEvent Events;
  uint8_t LowerSubstitution[kSubstitutions];
  uint8_t UpperSubstitution[kSubstitutions];
  std::string PanoramaName;  // non-empty: the six settings below replace the map's
  uint8_t PanoramaScrollH, PanoramaScrollV, PanoramaAutoH;
  int32_t PanoramaSpeedH;
  uint8_t PanoramaAutoV;
  int32_t PanoramaSpeedV;

  // The loaded map unit this state belongs to; null reads as an empty map.
  TLcfMap* Unit = nullptr;
  // The hero's character (later the party's), and the vehicles; null where there is none.
  TLcfgCharacter* Hero = nullptr;
  std::array<TLcfgCharacter*, 3> Vehicles{};
  // The sheet cache and tile renderer characters are drawn with; null: nothing is loaded.
  TLcfCharSetGraphic* CharSets = nullptr;
  TLcfChipSetGraphic* TileGraphic = nullptr;
  // Told of every real view shift (1/16 pixel) so the screen effects move with the map.
  std::function<void(int dx, int dy)> OnViewShift;
  // Asked to load the tileset image when it differs from the one loaded before.
  std::function<void(const std::string& image)> LoadTilesetImage;

  void DescribeFields(TCatalogFields& f) override;
  void Clear() override;

  bool LoopsH() const;
  bool LoopsV() const;
  int Width() const;
  int Height() const;

  // Looping axes wrap into 0..size × 256 − 1; others clamp to the range that keeps the view
  // on the map (0 on a map smaller than the view).
  void SetScrollX(int64_t value);
  void SetScrollY(int64_t value);
  // Each moves the view by d through the setters; true when it really moved.
  bool ScrollDown(int d);
  bool ScrollLeft(int d);
  bool ScrollRight(int d);
  bool ScrollUp(int d);

  int GetEncounterSteps() const;
  void SetEncounterSteps(int value) { EncounterSteps = value; }
  // Stores the override, resolves the tileset and tells the renderer.
  void SetTileset(int id);

  bool OnMap(int x, int y) const;
  int WrapX(int x) const;
  int WrapY(int y) const;
  // Tile ids of the two layers at a cell after substitution; -1 where there is no cell.
  int LowerTileAt(int x, int y) const;
  int UpperTileAt(int x, int y) const;
  // Layer 0 replaces every lower entry equal to old by new, layer 1 the upper ones; a new
  // value outside 0..143 is ignored.
  void Substitute(int layer, int oldIndex, int newIndex);

  // The tileset's flags of a lower or upper tile id; 0 for an id no table lists.
  int LowerFlags(int64_t lowerId) const;
  int UpperFlags(int64_t upperId) const;
  // The terrain of the lower tile at a cell; 0 off the map and for unlisted ids.
  int TerrainAt(int x, int y) const;
  // directionBit: 0 down, 1 left, 2 right, 3 up, 4 any.
  bool Passable(int x, int y, int ignoredEventId, int directionBit) const;

  // Id of the last event in list order standing at (x, y), or 0.
  int EventAt(int x, int y) const;
  // The events standing at (x, y), in list order.
  const std::vector<TLcfgEventItem*>* EventsAt(int x, int y) const;
  // Events in list order, then the hero, then the vehicles on the hero's map.
  int CharacterCount() const;
  TLcfgCharacter* CharacterAt(int index) const;
  // Every character present standing at (x, y), in that order.
  std::vector<TLcfgCharacter*> CharactersAt(int x, int y) const;
  void RefreshPages() { Events.RefreshPages(); }

  // Map loading on entering a map and after a save was read: the hero's map file is read,
  // then entered.
  void LoadMap(bool reset);
  // The steps after reading the file: view, graphics, tileset and the event states.
  void EnterUnit(TLcfMap& unit, bool reset);
  // The tile index of the events after positions were set from outside (a read save).
  void RebuildEventIndex();
  void EventMoved(TLcfgEventItem& event, int oldX, int oldY);

  // Hero-side starts: events on the hero's own tile (not on the hero's level) and in front of
  // it (on its level; with the decision key across up to 4 tiles of counters). True when one
  // answered.
  bool StartHere(int trigger, bool decision);
  bool StartInFront(int trigger, bool decision);
  // Completed hero step: touch triggers 1 then 2 on the own tile.
  bool CheckHeroStepDone();
  // The decision key: in front 1 and 2, then the own tile 0, then in front 0.
  bool CheckDecision();
  // A direction pushed without moving: in front 1 then 2.
  bool CheckHeroBlocked();

  // The graphics step of map loading: the effective tileset, its image loaded only when the
  // name changed, and the tile renderer told.
  void PrepareGraphics();
  // The panorama step of map loading: the panorama takes the map's settings, loads its image
  // and is placed at the view.
  void PreparePanorama();
  // The panorama settings in effect for the map.
  TPanoramaSettings PanoramaSettings() const;
  int TilesetId() const { return tilesetId_; }
  const TLcfChipSetItem* Tileset() const { return tileset_; }
  const std::string& TilesetImage() const { return tilesetImage_; }

 protected:
  void AfterRead(TCatalogReader& r) override;

 private:
  bool Shift(int64_t dx, int64_t dy);
  void ResolveTileset();
  void CreateEvents();
  void AdoptSavedEvents();
  bool StartAt(int x, int y, int trigger, bool decision, bool sameLevel);

  int tilesetId_ = 0;
  const TLcfChipSetItem* tileset_ = nullptr;
  std::string tilesetImage_;
  bool imageLoaded_ = false;
  bool savedEvents_ = false;  // the event list came from a save and waits for its map
  std::unordered_map<uint64_t, std::vector<TLcfgEventItem*>> eventIndex_;
};

// The tile-table index of a lower id (0..161) or an upper id (0..143); -1 for ids that no
// table lists, which are blocked, terrain 0 and without a star.
int LowerTileIndex(int64_t id);
int UpperTileIndex(int64_t id);

extern TLcfgMap* GameMap;

}  // namespace velkor
