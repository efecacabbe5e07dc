// TLcfCharSetGraphic: the cache of character sheets (eight walking characters of 3 frames × 4
// directions each) by name, and the drawing of one frame at a foot position with translucency,
// bush depth and an optional grey look.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics/OrvaneBoard.h"
#include "graphics/OrvaneSheet.h"

namespace velkor {

class TLcfCharSetGraphic {
 public:
  static constexpr int kSheetWidth = 288, kSheetHeight = 256;
  static constexpr int kFrameWidth = 24, kFrameHeight = 32;
  // Purging stops while fewer names than this are cached.
  static constexpr int kKeepAtLeast = 20;

  // The cached entry of that name (case-insensitive), marked in use; a new name is loaded from
  // folder "CharSet" with errors raised.
  int Load(const std::string& name);
  int IndexOf(const std::string& name) const;
  TOrvaneSheet& SheetAt(int index) { return *entries_[index].sheet; }
  const std::string& NameAt(int index) const { return entries_[index].name; }
  bool InUse(int index) const { return entries_[index].inUse; }
  int Count() const { return static_cast<int>(entries_.size()); }

  void ClearUsage();
  // Frees unused entries from the first on, keeping at least kKeepAtLeast names and always the
  // last entry.
  void Purge();
  void Clear();

  // (x, y) is the foot point, the frame's bottom centre. Frame 3 shows column 1, so a walk
  // cycle 0, 1, 2, 3 shows columns 0, 1, 2, 1. Bush modes 1 and 2 draw the lower 11 or 16 rows
  // at half opacity, mode 3 the whole frame; other modes draw nothing.
  void DrawCharacter(TOrvaneBoard& board, int x, int y, int sheetIndex, int charIndex,
                     int direction, int frame, int bushMode);

  bool Transparent = false;
  int Translucency = 0;  // opacity is 255 − 30 × Translucency
  bool Grayed = false;

 private:
  struct Entry {
    std::string name;
    std::unique_ptr<TOrvaneSheet> sheet;
    bool inUse = false;
  };
  std::vector<Entry> entries_;
};

}  // namespace velkor
