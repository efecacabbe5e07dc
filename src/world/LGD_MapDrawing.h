// The map drawn with its characters as the field draws it: the map state's cells for the tile
// passes, the three character lists in their order, the pass order, and the characters as the
// targets of the screen's battle animation.
#pragma once

#include <vector>

#include "graphics/GR_ChipSet.h"
#include "graphics/LGD_Screen.h"
#include "world/LGD_Character.h"

namespace velkor {

class TLcfgMap;

// The map state's effective cells, as the tile passes ask them.
class TMapStateTiles : public TMapTiles {
 public:
  explicit TMapStateTiles(const TLcfgMap& map) : map_(map) {}
  int Width() const override;
  int Height() const override;
  bool LoopsH() const override;
  bool LoopsV() const override;
  int LowerTileAt(int x, int y) const override;
  int UpperTileAt(int x, int y) const override;

 private:
  const TLcfgMap& map_;
};

// The characters near the view: events by layer, the hero and vehicles beside the hero, each
// list by ScreenY, the hero after the others on one row, then by ScreenX.
struct TMapCharacterLists {
  std::vector<TLcfgCharacter*> Below, Beside, Above;
};
TMapCharacterLists ListCharactersToDraw(const TLcfgMap& map);

// The first tile pass, the characters below and beside the hero, the star pass, the characters
// above. The canvas carries the board and sheets; the view the scroll, shake and colours.
void DrawMapWithCharacters(const TCharacterCanvas& canvas, TLcfChipSetGraphic& chipSet,
                           TLcfgMap& map, const TMapView& view);

// Characters by the ids event commands use: 10001 the hero, 10002..10004 the vehicles, any
// other a map event; their flash takes the animation's target flash.
class TMapCharacterTargets : public TScreenTargets {
 public:
  explicit TMapCharacterTargets(TLcfgMap& map) : map_(map) {}
  TScreenAnimationTarget* FindTarget(int32_t id) override;

 private:
  class TTarget : public TScreenAnimationTarget {
   public:
    TLcfgCharacter* character = nullptr;
    int ScreenX() const override { return character->ScreenX(); }
    int ScreenY() const override { return character->ScreenY(); }
    void SetFlash(int red, int green, int blue, int level, int frames) override {
      character->SetFlash(red, green, blue, level, frames);
    }
  };
  TLcfgMap& map_;
  TTarget target_;
};

}  // namespace velkor
