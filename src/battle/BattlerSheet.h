// A sheet a battler owns (its popup, a monster's pictures). Unlike a plain sheet it can be
// copied, because battler catalogs make their items as copies of a cleared one.
#pragma once

#include "graphics/OrvaneSheet.h"

namespace velkor {

class TBattlerSheet : public TOrvaneSheet {
 public:
  TBattlerSheet() = default;
  TBattlerSheet(const TBattlerSheet& other) : TOrvaneSheet() { CopyFrom(other); }
  TBattlerSheet& operator=(const TBattlerSheet& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }
  // Size, pixels, palette, transparency, opacity and both colour controls' values.
  void CopyFrom(const TOrvaneSheet& other);
};

}  // namespace velkor
