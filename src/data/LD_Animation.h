// Battle animations (database section 19): frames of cells, and timed sounds, flashes and
// shakes.
#pragma once

#include <string>
#include <vector>

#include "data/Catalog.h"
#include "data/LD_Sound.h"

namespace velkor {

class TLcfAnimationCellItem : public TCatalogItem {
 public:
  explicit TLcfAnimationCellItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced a battle animation that does not exist.";
  uint8_t Visible;
  int32_t Cell;  // column n mod 5, row n div 5
  int32_t X, Y;
  int32_t Zoom;
  int32_t Red, Green, Blue, Saturation;
  int32_t Transparency;
  void DescribeFields(TCatalogFields& f) override;
};
class TLcfAnimationCell : public TCatalogOf<TLcfAnimationCellItem> {};

class TLcfAnimationPatternItem : public TCatalogItem {
 public:
  explicit TLcfAnimationPatternItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced a battle animation that does not exist.";
  TLcfAnimationCell Cells;
  void DescribeFields(TCatalogFields& f) override { f.List(1, "Cells", Cells); }
};
class TLcfAnimationPattern : public TCatalogOf<TLcfAnimationPatternItem> {};

class TLcfAnimationTimingItem : public TCatalogItem {
 public:
  explicit TLcfAnimationTimingItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced a battle animation that does not exist.";
  int32_t Frame;
  TLcfSound Sound;
  uint8_t FlashScope;  // 0 none, 1 the targets, 2 the screen
  int32_t FlashRed, FlashGreen, FlashBlue, FlashLevel;
  int32_t Shake;  // 0 none, 1 the targets, 2 the screen
  void DescribeFields(TCatalogFields& f) override;
};
class TLcfAnimationTiming : public TCatalogOf<TLcfAnimationTimingItem> {};

class TLcfAnimationItem : public TCatalogItem {
 public:
  explicit TLcfAnimationItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced a battle animation that does not exist.";

  std::string Name, Graphic;
  uint8_t LargeCells;  // 128 × 128 cells instead of 96 × 96
  TLcfAnimationTiming Timings;
  uint8_t Scope;     // 0 on each target, 1 once on the screen
  uint8_t Position;  // 0 top, 1 centre, 2 bottom
  TLcfAnimationPattern Frames;

  int FrameCount() const { return Frames.Count(); }

  // The record keeps the bytes it was read from and writes them back unchanged until a
  // change is announced here.
  void MarkChanged() { raw_.clear(); }
  const std::vector<uint8_t>& RawBytes() const { return raw_; }

  void DescribeFields(TCatalogFields& f) override;
  void Clear() override;
  void ReadRecord(TCatalogReader& r) override;
  void SaveToStream(TCatalogWriter& w) override;

 private:
  std::vector<uint8_t> raw_;
};

class TLcfAnimation : public TCatalogOf<TLcfAnimationItem> {};

}  // namespace velkor
