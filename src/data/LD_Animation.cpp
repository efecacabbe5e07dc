/*
 * Ties the chunk numbers of battle animations, their cells and their timings to fields and
 * defaults, and keeps a loaded animation byte for byte. ReadRecord stores the bytes it has just
 * parsed, and SaveToStream prefers them to the fields. Code that edits a loaded animation must
 * therefore call MarkChanged, or the old bytes are saved.
 */
#include "data/LD_Animation.h"

namespace velkor {

void TLcfAnimationCellItem::DescribeFields(TCatalogFields& f) {
  f.Byte(1, "Visible", Visible, 1);
  f.Int(2, "Cell", Cell, 0);
  f.Int(3, "X", X, 0);
  f.Int(4, "Y", Y, 0);
  f.Int(5, "Zoom", Zoom, 100);
  f.Int(6, "Red", Red, 100);
  f.Int(7, "Green", Green, 100);
  f.Int(8, "Blue", Blue, 100);
  f.Int(9, "Saturation", Saturation, 100);
  f.Int(10, "Transparency", Transparency, 0);
}

void TLcfAnimationTimingItem::DescribeFields(TCatalogFields& f) {
  f.Int(1, "Frame", Frame, 0);
  f.Record(2, "Sound", Sound);
  f.Byte(3, "FlashScope", FlashScope, 0);
  f.Int(4, "FlashRed", FlashRed, 31);
  f.Int(5, "FlashGreen", FlashGreen, 31);
  f.Int(6, "FlashBlue", FlashBlue, 31);
  f.Int(7, "FlashLevel", FlashLevel, 31);
  f.Int(8, "Shake", Shake, 0);
}

void TLcfAnimationItem::DescribeFields(TCatalogFields& f) {
  f.String(1, "Name", Name, false);
  f.String(2, "Graphic", Graphic, false);
  f.Byte(3, "LargeCells", LargeCells, 0);
  f.List(6, "Timings", Timings);
  f.Byte(9, "Scope", Scope, 0);
  f.Byte(10, "Position", Position, 2);
  f.List(12, "Frames", Frames);
}

void TLcfAnimationItem::Clear() {
  ClearFields();
  // A cleared animation starts with 20 frames, set after ClearFields so that the count is not
  // reset again.
  Frames.SetCount(20);
  raw_.clear();
}

void TLcfAnimationItem::ReadRecord(TCatalogReader& r) {
  size_t start = r.Position();
  TCatalogItem::ReadRecord(r);
  // Copied after parsing, when the reader's position marks the end of the record.
  raw_ = r.Slice(start, r.Position());
}

void TLcfAnimationItem::SaveToStream(TCatalogWriter& w) {
  if (!raw_.empty()) {
    w.WriteBytes(raw_.data(), raw_.size());
    return;
  }
  TCatalogItem::SaveToStream(w);
}

}  // namespace velkor
