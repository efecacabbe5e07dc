/*
 * Stores callbacks in the global GameHandOver that hold the scenes by plain pointer, so a scene
 * must outlive its callback or be replaced by another call first.
 */
#include "menus/SceneHandOver.h"

#include "interpreter/ScriptCommands.h"
#include "menus/LS_Name.h"
#include "menus/LS_Shop.h"

namespace velkor {

void HandScenesOver(TLcfShopScene* shop, TLcfNameScene* names) {
  GameHandOver.Shop = nullptr;
  GameHandOver.NameEntry = nullptr;
  if (shop) GameHandOver.Shop = [shop](TShopOffer offer) { shop->TakeOffer(std::move(offer)); };
  if (names)
    GameHandOver.NameEntry = [names](int32_t heroId, int32_t letters, bool showName) {
      names->TakeOffer(heroId, letters, showName);
    };
}

}  // namespace velkor
