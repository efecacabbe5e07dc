/*
 * Keeps the run-time state of the current map and answers questions about it. LoadMap reads the
 * hero's map and hands it to EnterUnit, which sets Unit, places the view, resolves the tileset,
 * builds or adopts the event states and then indexes them by tile. Event lookups, passability and
 * the start rules depend on that index, so it has to be rebuilt when the event list is refilled
 * and updated through EventMoved when an event changes tile. Tile lookups pass through the
 * substitution tables before flags or terrain are read. PreparePanorama is a separate step that
 * needs the unit and the scroll already in place.
 */
#include "world/LGD_Map.h"

#include <algorithm>

#include "data/GameData.h"
#include "data/LD_ChipSet.h"
#include "data/LD_DataBase.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "graphics/GR_CharSet.h"
#include "graphics/GR_ChipSet.h"
#include "graphics/LGD_Panorama.h"
#include "graphics/LGD_Picture.h"
#include "shell/FloorDivision.h"
#include "shell/Settings.h"
#include "world/LGD_FieldLinks.h"
#include "world/LGD_MapGeneration.h"

namespace velkor {

TLcfgMap* GameMap = nullptr;

namespace {

// Works in 64 bits so that a large scroll request cannot overflow before it is wrapped or clamped.
// On an axis of 30 tiles (7680) with a view of 5120, -256 wraps to 7424 when looping; otherwise it
// clamps to 0, and the highest position is 2560. The size check keeps an empty looping map from
// dividing by zero.
int32_t PlaceOnAxis(int64_t value, int tiles, bool loops, int view) {
  const int64_t size = int64_t{tiles} * 256;
  if (loops) return size > 0 ? static_cast<int32_t>(FloorMod(value, size)) : 0;
  // A map narrower than the view has no range to scroll in (the clamp bounds would cross).
  if (size <= view) return 0;
  return static_cast<int32_t>(std::clamp<int64_t>(value, 0, size - view));
}

// The cast to 32 unsigned bits keeps a negative y from spreading its sign bits over the half that
// holds x, so off-map positions get distinct keys too.
uint64_t TileKey(int x, int y) {
  return uint64_t{static_cast<uint32_t>(x)} << 32 | static_cast<uint32_t>(y);
}

// Lower tiles of these patterns (id mod 50) on a wall-flagged autotile still pass under a
// star tile: the wall's top edge.
bool WallEdgePasses(int lower) {
  switch (lower % 50) {
    case 20:
    case 21:
    case 22:
    case 23:
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 42:
    case 43:
    case 45:
    case 46:
      return true;
    default:
      return false;
  }
}

// With base 5000 and table[3] = 7, id 5003 becomes 5007. Ids outside the 144 that follow base come
// back unchanged, including the -1 of a missing cell.
int Substituted(const uint8_t* table, int id, int base) {
  if (id < base || id >= base + TLcfgMap::kSubstitutions) return id;
  const int k = id - base;
  // A saved entry outside the table means no substitution.
  const int to = table[k] < TLcfgMap::kSubstitutions ? table[k] : k;
  return base + to;
}

}  // namespace

// Packs the sparse id ranges into consecutive indexes: 0..2 for ids below 3000, 3..5 up to 3149,
// 6..17 for 4000..4599 and 18..161 for 5000..5143. In the 50-wide groups the variants share one
// index, so 4123 gives 123 / 50 + 6 = 8.
int LowerTileIndex(int64_t id) {
  if (id < 0) return -1;
  if (id < 3000) return static_cast<int>(id / 1000);
  if (id < 3150) return static_cast<int>((id - 3000) / 50 + 3);
  if (id < 4000) return -1;
  if (id < 4600) return static_cast<int>((id - 4000) / 50 + 6);
  if (id < 5000) return -1;
  if (id < 5144) return static_cast<int>(id - 5000 + 18);
  return -1;
}

int UpperTileIndex(int64_t id) {
  return id >= 10000 && id < 10144 ? static_cast<int>(id - 10000) : -1;
}

void TLcfgMap::DescribeFields(TCatalogFields& f) {
  f.Int(1, "ScrollX", ScrollX, 0);
  f.Int(2, "ScrollY", ScrollY, 0);
  f.Int(3, "EncounterSteps", EncounterSteps, -1);
  f.Int(5, "TilesetId", TilesetOverride, 0);
  // Writing leaves out an empty event list and, further down, the generated fields of a map
  // without generated layers. Reading has to describe them regardless, because the lists are still
  // empty before their data arrives.
  if (f.Reading() || Events.Count() > 0) f.List(11, "Events", Events);
  f.Fixed(21, "LowerSubstitution", LowerSubstitution, kSubstitutions);
  f.Fixed(22, "UpperSubstitution", UpperSubstitution, kSubstitutions);
  f.String(32, "PanoramaName", PanoramaName, true);
  f.Byte(33, "PanoramaScrollH", PanoramaScrollH, 0);
  f.Byte(34, "PanoramaScrollV", PanoramaScrollV, 0);
  f.Byte(35, "PanoramaAutoH", PanoramaAutoH, 0);
  f.Int(36, "PanoramaSpeedH", PanoramaSpeedH, 0);
  f.Byte(37, "PanoramaAutoV", PanoramaAutoV, 0);
  f.Int(38, "PanoramaSpeedV", PanoramaSpeedV, 0);
  if (f.Reading() || !GeneratedLower.empty()) {
    f.Int(201, "GeneratedMapId", GeneratedMapId, 0);
    f.Int(202, "GeneratedSeed", GeneratedSeed, 0);
    f.Dynamic(203, "GeneratedLower", GeneratedLower, TBlockElem::U16);
    f.Dynamic(204, "GeneratedUpper", GeneratedUpper, TBlockElem::U16);
  }
}

// Identity tables mean no substitution; zeroed ones would turn each substitutable tile into the
// first of its range. The index holds raw pointers to the event items, so it must not outlive the
// list's contents.
void TLcfgMap::Clear() {
  ClearFields();
  for (int i = 0; i < kSubstitutions; ++i)
    LowerSubstitution[i] = UpperSubstitution[i] = static_cast<uint8_t>(i);
  eventIndex_.clear();
  savedEvents_ = false;
}

// The flag lets the next EnterUnit without reset adopt these events. The index is rebuilt because
// reading sets positions without going through EventMoved.
void TLcfgMap::AfterRead(TCatalogReader& r) {
  TCatalogBaseItem::AfterRead(r);
  savedEvents_ = true;
  RebuildEventIndex();
}

// Scroll type 1 wraps vertically, 2 horizontally, 3 both.
bool TLcfgMap::LoopsH() const {
  return Unit && (Unit->ScrollType == 2 || Unit->ScrollType == 3);
}
bool TLcfgMap::LoopsV() const {
  return Unit && (Unit->ScrollType == 1 || Unit->ScrollType == 3);
}
int TLcfgMap::Width() const {
  return Unit ? std::max(Unit->Width, 0) : 0;
}
int TLcfgMap::Height() const {
  return Unit ? std::max(Unit->Height, 0) : 0;
}

void TLcfgMap::SetScrollX(int64_t value) {
  ScrollX = PlaceOnAxis(value, Width(), LoopsH(), kViewWidth);
}

void TLcfgMap::SetScrollY(int64_t value) {
  ScrollY = PlaceOnAxis(value, Height(), LoopsV(), kViewHeight);
}

// Listeners are told only when the position changed, so a push against a clamped edge does
// nothing, and neither does a shift of exactly one lap on a looping axis. On a looping width of
// 7680, moving from 7600 by 100 lands on 20, and 100 is passed on rather than -7580.
bool TLcfgMap::Shift(int64_t dx, int64_t dy) {
  const int32_t oldX = ScrollX, oldY = ScrollY;
  SetScrollX(ScrollX + dx);
  SetScrollY(ScrollY + dy);
  if (ScrollX == oldX && ScrollY == oldY) return false;
  // On a looping axis the difference of the positions jumps at the wrap; the shift asked
  // for is what the view moved by. On a clamped one only the part that happened counts.
  const int64_t movedX = LoopsH() ? dx : int64_t{ScrollX} - oldX;
  const int64_t movedY = LoopsV() ? dy : int64_t{ScrollY} - oldY;
  if (OnViewShift) OnViewShift(static_cast<int>(movedX), static_cast<int>(movedY));
  if (GamePicture) GamePicture->ScrollAll(static_cast<int>(movedX), static_cast<int>(movedY));
  if (GamePanorama)
    GamePanorama->ScrollWithMap(static_cast<int>(movedX), static_cast<int>(movedY), ScrollX,
                                ScrollY);
  return true;
}

bool TLcfgMap::ScrollDown(int d) {
  return Shift(0, d);
}
bool TLcfgMap::ScrollLeft(int d) {
  return Shift(-int64_t{d}, 0);
}
bool TLcfgMap::ScrollRight(int d) {
  return Shift(d, 0);
}
bool TLcfgMap::ScrollUp(int d) {
  return Shift(0, -int64_t{d});
}

// The override wins, then the map tree's entry, and 25 is the fallback when there is no unit, tree
// or entry.
int TLcfgMap::GetEncounterSteps() const {
  if (EncounterSteps != -1) return EncounterSteps;
  if (Unit && MapTree) {
    if (const TLcfMapTreeItem* entry = MapTree->FindItem(Unit->Id())) return entry->EncounterSteps;
  }
  return 25;
}

bool TLcfgMap::OnMap(int x, int y) const {
  return (LoopsH() || (x >= 0 && x < Width())) && (LoopsV() || (y >= 0 && y < Height()));
}

// With a looping width of 20, x = -1 gives 19. On a non-looping axis the value is returned as it
// is, so the result may still lie off the map.
int TLcfgMap::WrapX(int x) const {
  return LoopsH() && Width() > 0 ? static_cast<int>(FloorMod(x, Width())) : x;
}

int TLcfgMap::WrapY(int y) const {
  return LoopsV() && Height() > 0 ? static_cast<int>(FloorMod(y, Height())) : y;
}

int TLcfgMap::LowerTileAt(int x, int y) const {
  if (!Unit) return -1;
  return Substituted(LowerSubstitution, Unit->LowerLayer.TileAt(x, y), 5000);
}

int TLcfgMap::UpperTileAt(int x, int y) const {
  if (!Unit) return -1;
  return Substituted(UpperSubstitution, Unit->UpperLayer.TileAt(x, y), 10000);
}

// Matching goes by the value an entry holds now, not by its position. After replacing 3 by 7 in a
// fresh table, entries 3 and 7 both hold 7, so replacing 7 by 9 then changes both.
void TLcfgMap::Substitute(int layer, int oldIndex, int newIndex) {
  if (newIndex < 0 || newIndex >= kSubstitutions) return;
  uint8_t* table = layer == 0 ? LowerSubstitution : UpperSubstitution;
  for (int i = 0; i < kSubstitutions; ++i)
    if (table[i] == oldIndex) table[i] = static_cast<uint8_t>(newIndex);
}

// Zero also comes back while no tileset is resolved. Since zero has no direction bits, Passable
// then refuses every cell.
int TLcfgMap::LowerFlags(int64_t lowerId) const {
  const int index = LowerTileIndex(lowerId);
  return tileset_ && index >= 0 ? tileset_->LowerFlags[index] : 0;
}

int TLcfgMap::UpperFlags(int64_t upperId) const {
  const int index = UpperTileIndex(upperId);
  return tileset_ && index >= 0 ? tileset_->UpperFlags[index] : 0;
}

int TLcfgMap::TerrainAt(int x, int y) const {
  const int index = LowerTileIndex(LowerTileAt(x, y));
  return tileset_ && index >= 0 ? tileset_->Terrain[index] : 0;
}

int64_t TLcfgMap::EffectiveUpperTileAt(int x, int y, int ignoredEventId) const {
  int64_t upper = UpperTileAt(x, y);
  // The last tile event below the hero replaces the upper tile unless its tile is a star.
  if (const std::vector<TLcfgEventItem*>* here = EventsAt(x, y)) {
    for (auto it = here->rbegin(); it != here->rend(); ++it) {
      const TLcfgEventItem& e = **it;
      if (e.Through || e.Layer != 0 || !e.GraphicName.empty() || e.Id() == ignoredEventId) continue;
      const int64_t tile = int64_t{e.GraphicIndex} + 10000;
      if (!(UpperFlags(tile) & kPassStar)) upper = tile;
      // The last qualifying event decides alone: even if its tile is a star and leaves the map's
      // tile in effect, events before it are not consulted.
      break;
    }
  }
  return upper;
}

// Direction 2 tests the mask 1 << 2 = 4; a value outside 0..3 tests 15, which is satisfied by a
// single open direction. The upper tile must allow the move first. If it is no star its answer is
// final, otherwise the lower tile has to agree.
bool TLcfgMap::Passable(int x, int y, int ignoredEventId, int directionBit) const {
  const int lower = LowerTileAt(x, y);
  if (LowerTileIndex(lower) < 0) return false;
  const int64_t upper = EffectiveUpperTileAt(x, y, ignoredEventId);
  if (UpperTileIndex(upper) < 0) return false;
  const int L = LowerFlags(lower), U = UpperFlags(upper);
  const int bits = directionBit >= 0 && directionBit < 4 ? 1 << directionBit : 15;
  if (!(U & bits)) return false;
  if (!(U & kPassStar)) return true;
  if (L & bits) return true;
  // Autotile 4071 has pattern 21 and passes here if its wall flag is set, while 4060 with pattern
  // 10 stays blocked.
  return (L & kPassWall) && WallEdgePasses(lower);
}

// The result points into the index and is null rather than an empty list. EventMoved can change or
// erase that list, so copy it before doing anything that may move events.
const std::vector<TLcfgEventItem*>* TLcfgMap::EventsAt(int x, int y) const {
  auto it = eventIndex_.find(TileKey(x, y));
  return it == eventIndex_.end() || it->second.empty() ? nullptr : &it->second;
}

int TLcfgMap::EventAt(int x, int y) const {
  const std::vector<TLcfgEventItem*>* here = EventsAt(x, y);
  return here ? here->back()->Id() : 0;
}

int TLcfgMap::CharacterCount() const {
  return Events.Count() + (Hero ? 1 : 0) +
         static_cast<int>(std::count_if(Vehicles.begin(), Vehicles.end(), [&](auto* v) {
           return v && Hero && v->MapId == Hero->MapId;
         }));
}

// Uses the same order and vehicle filter as CharacterCount, and the two must change together. With
// 3 events, index 3 is the hero and 4 the first vehicle on the hero's map.
TLcfgCharacter* TLcfgMap::CharacterAt(int index) const {
  if (index < 0) return nullptr;
  if (index < Events.Count()) return Events.ItemAt(index);
  index -= Events.Count();
  if (!Hero) return nullptr;
  if (index == 0) return Hero;
  --index;
  for (TLcfgCharacter* v : Vehicles) {
    if (!v || v->MapId != Hero->MapId) continue;
    if (index-- == 0) return v;
  }
  return nullptr;
}

std::vector<TLcfgCharacter*> TLcfgMap::CharactersAt(int x, int y) const {
  std::vector<TLcfgCharacter*> out;
  if (const std::vector<TLcfgEventItem*>* here = EventsAt(x, y))
    out.assign(here->begin(), here->end());
  if (Hero && Hero->X == x && Hero->Y == y) out.push_back(Hero);
  for (TLcfgCharacter* v : Vehicles)
    if (v && Hero && v->MapId == Hero->MapId && v->X == x && v->Y == y) out.push_back(v);
  return out;
}

// Adding in list order leaves each tile's events sorted by ListIndex, which the binary search in
// EventMoved relies on.
void TLcfgMap::RebuildEventIndex() {
  eventIndex_.clear();
  for (int i = 0; i < Events.Count(); ++i) {
    TLcfgEventItem* e = Events.ItemAt(i);
    e->ListIndex = i;
    eventIndex_[TileKey(e->X, e->Y)].push_back(e);
  }
}

// The event must already hold its new position, with oldX and oldY naming the tile it is indexed
// under. Removing it first keeps it from being listed twice when both tiles are the same.
void TLcfgMap::EventMoved(TLcfgEventItem& event, int oldX, int oldY) {
  auto from = eventIndex_.find(TileKey(oldX, oldY));
  if (from != eventIndex_.end()) {
    std::vector<TLcfgEventItem*>& v = from->second;
    v.erase(std::remove(v.begin(), v.end(), &event), v.end());
    if (v.empty()) eventIndex_.erase(from);
  }
  // Kept in list order, so the last one is the last in the list.
  std::vector<TLcfgEventItem*>& to = eventIndex_[TileKey(event.X, event.Y)];
  auto at = std::upper_bound(to.begin(), to.end(), &event,
                             [](auto* a, auto* b) { return a->ListIndex < b->ListIndex; });
  to.insert(at, &event);
}

void TLcfgMap::ResolveTileset() {
  tileset_ = nullptr;
  tilesetId_ = 0;
  if (!DataBase) return;
  if (TilesetOverride > 0) tileset_ = DataBase->ChipSet.FindItem(TilesetOverride);
  // An override that finds no tileset falls back to the map's own instead of leaving none.
  if (!tileset_ && Unit) tileset_ = &DataBase->ChipSetForMap(*Unit);
  if (tileset_) tilesetId_ = tileset_->Id();
}

void TLcfgMap::SetTileset(int id) {
  TilesetOverride = id;
  PrepareGraphics();
}

void TLcfgMap::PrepareGraphics() {
  ResolveTileset();
  if (!tileset_) return;
  if (TileGraphic) TileGraphic->SetChipSet(tileset_);
  // The separate flag is needed because an empty image name would otherwise look already loaded on
  // the first call.
  if (imageLoaded_ && tileset_->ChipName == tilesetImage_) return;
  tilesetImage_ = tileset_->ChipName;
  imageLoaded_ = true;
  if (LoadTilesetImage) LoadTilesetImage(tilesetImage_);
}

void TLcfgMap::CreateEvents() {
  Events.Clear();
  if (!Unit) return;
  for (int i = 0; i < Unit->Events.Count(); ++i) {
    const TLcfEventItem& source = *Unit->Events.ItemAt(i);
    TLcfgEventItem* e = Events.ItemById(source.Id());
    // Points into the unit's own data, so the unit has to stay alive as long as these states are
    // used.
    e->MapEvent = &source;
    e->MapId = Unit->Id();
    e->X = source.X;
    e->Y = source.Y;
  }
}

// Saved states are kept only where the map still has the event; map events the save lacks
// get fresh states.
void TLcfgMap::AdoptSavedEvents() {
  // The saved list is set aside so that Events can be refilled in the map's order; saved states
  // the map has no event for are dropped with it.
  TLcfgEvent saved = std::move(Events);
  Events.Clear();
  for (int i = 0; i < Unit->Events.Count(); ++i) {
    const TLcfEventItem& source = *Unit->Events.ItemAt(i);
    TLcfgEventItem* e = Events.ItemById(source.Id());
    if (const TLcfgEventItem* old = saved.FindItem(source.Id())) {
      *e = *old;
      e->MapEvent = &source;
      e->AdoptSavedPage();
    } else {
      e->MapId = Unit->Id();
      e->X = source.X;
      e->Y = source.Y;
    }
    e->MapEvent = &source;
  }
}

void TLcfgMap::LoadMap(bool reset) {
  // Checked before anything is loaded, so the current state stays untouched when this throws.
  if (!Hero || Hero->MapId == 0) throw ELcfNotFound(kNoMapText);
  LoadCurrentMap(GameDir, Hero->MapId);
  EnterUnit(*CurrentMap, reset);
}

void TLcfgMap::EnterUnit(TLcfMap& unit, bool reset) {
  // Taken before the flag is cleared below, so one read save is adopted at most once and a reset
  // ignores it.
  const bool fromSave = savedEvents_ && !reset;
  if (reset) {
    // Only the saved fields: the links to the hero, sheets and renderer stay.
    ClearFields();
    for (int i = 0; i < kSubstitutions; ++i)
      LowerSubstitution[i] = UpperSubstitution[i] = static_cast<uint8_t>(i);
  }
  savedEvents_ = false;
  Unit = &unit;
  if (CharSets) CharSets->ClearUsage();
  if (Hero) {
    // Unit must be set by now, because the setters take size and looping from it. A hero at x = 20
    // asks for 5120 - 2304 = 2816, which a non-looping map 30 tiles wide clamps to 2560.
    SetScrollX(int64_t{Hero->X} * 256 - kHeroViewX);
    SetScrollY(int64_t{Hero->Y} * 256 - kHeroViewY);
  }
  PrepareGraphics();
  // Without party queries the edit counters cannot be compared, so the events start fresh.
  const bool sameEdit = GamePartyQueries && GamePartyQueries->MapSerial() == Unit->EditCounter;
  EnterGeneratedMap(*this, unit, fromSave, sameEdit, reset);
  if (fromSave && sameEdit)
    AdoptSavedEvents();
  else
    CreateEvents();
  // The list was just refilled, so earlier index entries no longer point to its items.
  RebuildEventIndex();
  // Events adopted from the save already hold their page; the others turn to theirs.
  for (int i = 0; i < Events.Count(); ++i)
    Events.ItemAt(i)->SelectPage();
  if (CharSets) {
    // Sheets of all pages are loaded, not just those of the active one, before the cache is
    // purged.
    for (int i = 0; i < Unit->Events.Count(); ++i) {
      const TLcfEventPage& pages = Unit->Events.ItemAt(i)->Pages;
      for (int p = 0; p < pages.Count(); ++p)
        if (!pages.ItemAt(p)->CharName.empty()) CharSets->Load(pages.ItemAt(p)->CharName);
    }
    CharSets->Purge();
  }
}

bool TLcfgMap::StartAt(int x, int y, int trigger, bool decision, bool sameLevel) {
  const std::vector<TLcfgEventItem*>* here = EventsAt(x, y);
  if (!here) return false;
  // Starting may select pages elsewhere; the list of this tile is copied first.
  const std::vector<TLcfgEventItem*> events(*here);
  bool answered = false;
  for (TLcfgEventItem* e : events) {
    if (!e->ActivePage || e->Trigger() != trigger || (e->Layer == 1) != sameLevel) continue;
    // A matching event answers even if Start refuses it, so the caller looks no further. Only an
    // accepted start records how it was triggered.
    answered = true;
    if (e->Start()) e->StartedByDecision = decision;
  }
  return answered;
}

bool TLcfgMap::StartHere(int trigger, bool decision) {
  return Hero && StartAt(Hero->X, Hero->Y, trigger, decision, false);
}

bool TLcfgMap::StartInFront(int trigger, bool decision) {
  if (!Hero) return false;
  const int dx = DirectionDx(Hero->Facing), dy = DirectionDy(Hero->Facing);
  int x = Hero->X, y = Hero->Y;
  // With the decision key a counter carries the look one tile further, 4 tiles at most.
  for (int reach = 0; reach < 4; ++reach) {
    x = WrapX(x + dx);
    y = WrapY(y + dy);
    if (StartAt(x, y, trigger, decision, true)) return true;
    // The map's own upper tile counts here, not a tile event on top of it. Facing right from x = 5
    // with counters at 6 and 7, an event at 8 is reached on the third pass.
    if (!decision || !(UpperFlags(UpperTileAt(x, y)) & kPassCounter)) return false;
  }
  return false;
}

// The |= evaluates both calls, so a hero-touch event does not keep an event-touch one on the same
// tile from starting.
bool TLcfgMap::CheckHeroStepDone() {
  bool started = StartHere(TLcfgEventItem::kHeroTouch, false);
  started |= StartHere(TLcfgEventItem::kEventTouch, false);
  return started;
}

bool TLcfgMap::CheckHeroBlocked() {
  bool started = StartInFront(TLcfgEventItem::kHeroTouch, false);
  started |= StartInFront(TLcfgEventItem::kEventTouch, false);
  return started;
}

// All four searches run even after one succeeds, so several events can be set to start by one key
// press.
bool TLcfgMap::CheckDecision() {
  bool started = StartInFront(TLcfgEventItem::kHeroTouch, true);
  started |= StartInFront(TLcfgEventItem::kEventTouch, true);
  started |= StartHere(TLcfgEventItem::kDecision, true);
  started |= StartInFront(TLcfgEventItem::kDecision, true);
  return started;
}

TPanoramaSettings TLcfgMap::PanoramaSettings() const {
  TPanoramaSettings s;
  if (!Unit) return s;
  s.Name = Unit->PanoramaName;
  s.Enabled = Unit->PanoramaEnabled != 0;
  s.LoopX = Unit->PanoramaLoopH != 0;
  s.LoopY = Unit->PanoramaLoopV != 0;
  s.AutoX = Unit->PanoramaAutoScrollH != 0;
  s.AutoY = Unit->PanoramaAutoScrollV != 0;
  s.SpeedX = Unit->PanoramaSpeedH;
  s.SpeedY = Unit->PanoramaSpeedV;
  s.MapLoopsX = LoopsH();
  s.MapLoopsY = LoopsV();
  // The map's own panorama is opaque and follows the view.
  s.Transparent = false;
  s.FollowMap = true;
  s.MapWidth = Width();
  s.MapHeight = Height();
  return s;
}

// The settings go in before LoadImage because they carry the image name, and the placement uses
// the scroll that EnterUnit has set.
void TLcfgMap::PreparePanorama() {
  if (!GamePanorama) return;
  GamePanorama->Reset();
  GamePanorama->Set(PanoramaSettings());
  GamePanorama->LoadImage();
  GamePanorama->PlaceAt(ScrollX, ScrollY);
}

}  // namespace velkor
