/*
 * Keeps the one view the windows ask, starting from a built-in new-game view that a null pointer
 * brings back, so Party() has an object to return from the start.
 */
#include "world/PartyView.h"

#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "data/LD_Player.h"

namespace velkor {

namespace {
const TPartyView kNewGame;
const TPartyView* current = &kNewGame;
}  // namespace

const std::string& TPartyView::HeroName(int id) const {
  if (!DataBase) throw ELcfNotFound(TLcfPlayerItem::kNotFoundText);
  return DataBase->Player.Get(id).Name;
}

const TPartyView& Party() {
  return *current;
}

// The view is stored by pointer and not owned, so it has to be taken out again before it is
// destroyed.
void SetPartyView(const TPartyView* view) {
  current = view ? view : &kNewGame;
}

}  // namespace velkor
