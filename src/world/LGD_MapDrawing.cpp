/*
 * Draws the map and its characters in layers and finds the characters that screen animations aim
 * at. DrawMapWithCharacters sorts the characters into four lists and draws them around two tile
 * passes: the first lies under all characters, the star pass covers those below and beside the
 * hero, and the ones above and airborne come last. TMapStateTiles feeds both passes from the map
 * state, so substituted tiles are what gets drawn.
 */
#include "world/LGD_MapDrawing.h"

#include <algorithm>

#include "pluginhost/Hooks.h"
#include "world/LGD_Map.h"

namespace velkor {

int TMapStateTiles::Width() const {
  return map_.Width();
}
int TMapStateTiles::Height() const {
  return map_.Height();
}
bool TMapStateTiles::LoopsH() const {
  return map_.LoopsH();
}
bool TMapStateTiles::LoopsV() const {
  return map_.LoopsV();
}
int TMapStateTiles::LowerTileAt(int x, int y) const {
  return map_.LowerTileAt(x, y);
}
int TMapStateTiles::UpperTileAt(int x, int y) const {
  return map_.UpperTileAt(x, y);
}

TMapCharacterLists ListCharactersToDraw(const TLcfgMap& map) {
  TMapCharacterLists lists;
  for (int i = 0; i < map.Events.Count(); ++i) {
    TLcfgEventItem* e = map.Events.ItemAt(i);
    // Only events are skipped when away from the view; the hero and the vehicles on the hero's map
    // are listed regardless.
    if (!e->IsNearView()) continue;
    (e->Layer == 0 ? lists.Below : e->Layer == 1 ? lists.Beside : lists.Above).push_back(e);
  }
  if (map.Hero) lists.Beside.push_back(map.Hero);
  for (TLcfgCharacter* v : map.Vehicles)
    if (v && map.Hero && v->MapId == map.Hero->MapId)
      (v->Flying ? lists.Airborne : lists.Beside).push_back(v);
  const TLcfgCharacter* hero = map.Hero;
  // A smaller screen y is drawn first, so characters lower on the screen overlap those behind
  // them. At equal height the hero goes last, ahead of the x comparison.
  auto order = [hero](const TLcfgCharacter* a, const TLcfgCharacter* b) {
    if (a->Layer != b->Layer) return a->Layer < b->Layer;
    const int ay = a->ScreenY(), by = b->ScreenY();
    if (ay != by) return ay < by;
    if ((a == hero) != (b == hero)) return b == hero;
    return a->ScreenX() < b->ScreenX();
  };
  // The stable sort keeps complete ties in list order, so they do not swap between frames.
  // Airborne vehicles keep their order in Vehicles.
  for (auto* list : {&lists.Below, &lists.Beside, &lists.Above})
    std::stable_sort(list->begin(), list->end(), order);
  return lists;
}

namespace {

// Map events and the hero are drawn with the plug-ins' hooks around them; vehicles without.
void DrawCharacter(TLcfgCharacter& c, const TCharacterCanvas& canvas, const TLcfgMap& map) {
  const bool hero = &c == map.Hero;
  if (!hero && c.EventId() == 0) {
    c.Draw(canvas);
    return;
  }
  // A false answer skips the drawing and the hook that follows it.
  if (!hooks::DrawCharacter(c, hero)) return;
  c.Draw(canvas);
  hooks::CharacterDrawn(c, hero);
}

}  // namespace

void DrawMapWithCharacters(const TCharacterCanvas& canvas, TLcfChipSetGraphic& chipSet,
                           TLcfgMap& map, const TMapView& view) {
  const TMapStateTiles tiles(map);
  const TMapCharacterLists lists = ListCharactersToDraw(map);
  DrawMapFirstPass(*canvas.Board, chipSet, tiles, view);
  for (TLcfgCharacter* c : lists.Below)
    DrawCharacter(*c, canvas, map);
  for (TLcfgCharacter* c : lists.Beside)
    DrawCharacter(*c, canvas, map);
  DrawMapStarPass(*canvas.Board, chipSet, tiles, view);
  for (TLcfgCharacter* c : lists.Above)
    DrawCharacter(*c, canvas, map);
  for (TLcfgCharacter* c : lists.Airborne)
    DrawCharacter(*c, canvas, map);
}

// Id 10003 is Vehicles[1]. The returned target is one shared member, so the next successful call
// redirects it to another character.
TScreenAnimationTarget* TMapCharacterTargets::FindTarget(int32_t id) {
  TLcfgCharacter* c = nullptr;
  if (id == 10001)
    c = map_.Hero;
  else if (id >= 10002 && id <= 10004)
    c = map_.Vehicles[static_cast<size_t>(id - 10002)];
  else
    c = map_.Events.FindItem(id);
  if (!c) return nullptr;
  target_.character = c;
  return &target_;
}

}  // namespace velkor
