/*
 * Describes the stored fields of map entries and start positions, finds the entry that decides an
 * inherited setting, and reads and writes the whole tree body. That body has four parts in a fixed
 * order: the catalog of entries, the display order as a count and its ids, one value, and the
 * start positions. LoadTree and SaveTree must walk them alike.
 */
#include "data/LD_MapTree.h"

namespace velkor {

void TLcfMapTreeItem::DescribeFields(TCatalogFields& f) {
  f.String(1, "Name", Name, true);
  f.Int(2, "ParentId", ParentId, 0);
  f.Int(3, "Depth", Depth, 0);
  f.Fixed(4, "EntryType", &EntryType, 1);
  f.Int(5, "Chunk5", Chunk5, 0);
  f.Int(6, "Chunk6", Chunk6, 0);
  f.Byte(7, "Chunk7", Chunk7, 0);
  f.Fixed(11, "MusicMode", &MusicMode, 1);
  f.Record(12, "Music", Music);
  f.Fixed(21, "BackdropMode", &BackdropMode, 1);
  f.String(22, "BackdropName", BackdropName, true);
  f.Fixed(31, "TeleportMode", &TeleportMode, 1);
  f.Fixed(32, "EscapeMode", &EscapeMode, 1);
  f.Fixed(33, "SaveMode", &SaveMode, 1);
  f.List(41, "Encounters", Encounters);
  f.Int(44, "EncounterSteps", EncounterSteps, 25);
  f.Fixed(51, "AreaRect", AreaRect, sizeof AreaRect, TBlockElem::I32);
}

void TLcfMapStartPosition::DescribeFields(TCatalogFields& f) {
  static const char* const kNames[4][3] = {{"PartyMap", "PartyX", "PartyY"},
                                           {"BoatMap", "BoatX", "BoatY"},
                                           {"ShipMap", "ShipX", "ShipY"},
                                           {"AirshipMap", "AirshipX", "AirshipY"}};
  // A field's id is ten times the row plus the column plus one: the boat's y, row 1 and column 2,
  // is field 13.
  for (int v = 0; v < 4; ++v)
    for (int c = 0; c < 3; ++c)
      f.Int(v * 10 + 1 + c, kNames[v][c], Pos[v][c], 0);
}

const TLcfMapTreeItem* TLcfMapTree::DecidingEntry(int mapId, uint8_t TLcfMapTreeItem::*mode) const {
  const TLcfMapTreeItem* root = FindItem(0);
  const TLcfMapTreeItem* e = FindItem(mapId);
  for (int visited = 0; e && visited < Count(); ++visited) {
    if (e->*mode != kModeInherit) return e;
    if (e->ParentId == 0 || e == root) break;
    e = FindItem(e->ParentId);
  }
  // The root is asked after the loop, so it still decides when the chain breaks off: a map that
  // inherits from a missing parent 3 takes the root's mode if that is set.
  return root && root->*mode != kModeInherit ? root : nullptr;
}

const TLcfMapTreeItem* TLcfMapTree::MapOf(int mapId) const {
  const TLcfMapTreeItem* e = FindItem(mapId);
  for (int visited = 0; e && e->IsArea() && visited < Count(); ++visited)
    e = FindItem(e->ParentId);
  // A ring of areas ends the loop with an area still in hand, which counts as no map.
  return e && !e->IsArea() ? e : nullptr;
}

void TLcfMapTree::ClearTree() {
  Clear();
  TreeOrder.clear();
  TreeValue = 0;
  StartPosition.Clear();
}

void TLcfMapTree::LoadTree(TCatalogReader& r) {
  ClearTree();
  LoadFromStream(r);
  size_t at = r.Position();
  uint64_t n = r.ReadBer64();
  // An id takes at least one byte, so a count above the bytes left is reported before the vector
  // is sized from it.
  if (n > r.Remaining()) r.FailAt(at, "tree order count runs past the end of the data");
  TreeOrder.resize(static_cast<size_t>(n));
  for (int32_t& id : TreeOrder)
    id = r.ReadBer();
  TreeValue = r.ReadBer();
  StartPosition.LoadFromStream(r);
}

void TLcfMapTree::SaveTree(TCatalogWriter& w) {
  SaveToStream(w);
  w.WriteBer64(TreeOrder.size());
  for (int32_t id : TreeOrder)
    w.WriteBer(static_cast<uint32_t>(id));
  w.WriteBer(static_cast<uint32_t>(TreeValue));
  StartPosition.SaveToStream(w);
}

}  // namespace velkor
