/*
 * Ties the chunk ids of map events, their pages and the pages' start conditions to member fields,
 * and settles what a cleared record holds as against one about to be read. NewItemToRead hands the
 * reader records without the content a cleared one starts with. PrepareChunk then notes whether a
 * pages chunk arrives, and AfterRead adds a page if none did.
 */
#include "data/LD_Event.h"

namespace velkor {

void TLcfEventCondition::DescribeFields(TCatalogFields& f) {
  f.Fixed(1, "Flags", &Flags, 1);
  f.Int(2, "SwitchA", SwitchA, 1);
  f.Int(3, "SwitchB", SwitchB, 1);
  f.Int(4, "VariableId", VariableId, 1);
  f.Int(5, "VariableValue", VariableValue, 0);
  f.Int(6, "ItemId", ItemId, 1);
  // Not written when 0, but a cleared condition holds hero 1 (and so writes it).
  f.Int(7, "HeroId", HeroId, 0, 1);
  f.Int(8, "Timer1Seconds", Timer1Seconds, 0);
  f.Int(9, "Timer2Seconds", Timer2Seconds, 0);
  f.Int(10, "VariableOperator", VariableOperator, 1);
}

void TLcfEventPageItem::DescribeFields(TCatalogFields& f) {
  f.Record(2, "Condition", Condition);
  f.String(21, "CharName", CharName, true);
  f.Int(22, "CharIndex", CharIndex, 0);
  f.Fixed(23, "CharDirection", &CharDirection, 1);
  f.Int(24, "CharPattern", CharPattern, 1);
  f.Fixed(25, "Transparent", &Transparent, 1);
  f.Fixed(31, "MoveType", &MoveType, 1);
  f.Int(32, "MoveFrequency", MoveFrequency, 3);
  f.Fixed(33, "Trigger", &Trigger, 1);
  f.Fixed(34, "Layer", &Layer, 1);
  f.Fixed(35, "OverlapForbidden", &OverlapForbidden, 1);
  f.Fixed(36, "AnimType", &AnimType, 1);
  f.Int(37, "MoveSpeed", MoveSpeed, 3);
  f.Record(41, "MoveRoute", MoveRoute);
  DescribeScript(f, 51, 52);
}

// The 2 is set after the base call, whose ClearFields would otherwise overwrite it.
void TLcfEventPageItem::Clear() {
  TLcfBaseEventPageItem::Clear();
  CharDirection = 2;
}

void TLcfEventItem::DescribeFields(TCatalogFields& f) {
  f.String(1, "Name", Name, true);
  f.Int(2, "X", X, 0);
  f.Int(3, "Y", Y, 0);
  f.List(5, "Pages", Pages).prepare = true;
}

void TLcfEventItem::Clear() {
  ClearFields();
  Pages.SetCount(1);
}

void TLcfEventItem::PrepareChunk(TCatalogVarData&, uint64_t, TCatalogReader&) {
  pagesRead_ = true;
}

// An event whose pages chunk came but listed no pages stays at zero pages; only a missing chunk
// yields one. The flag is dropped so that a later read of the same object starts afresh.
void TLcfEventItem::AfterRead(TCatalogReader&) {
  if (!pagesRead_ && Pages.Count() == 0) Pages.SetCount(1);
  pagesRead_ = false;
}

// A copy, with the id, of a cleared item that `strip` took apart once per thread.
template <class Item, class Strip>
static std::unique_ptr<TCatalogItem> StrippedItem(int32_t id, Strip strip) {
  // Each lambda has its own type, so pages and events get separate prototypes.
  thread_local const Item stripped = [&] {
    Item item;
    strip(item);
    return item;
  }();
  auto item = std::make_unique<Item>(stripped);
  // The prototype was built with id 0, so the copy needs its own.
  item->SetId(id);
  return item;
}

std::unique_ptr<TCatalogItem> TLcfEventPage::NewItemToRead(int32_t id) const {
  return StrippedItem<TLcfEventPageItem>(id, [](TLcfEventPageItem& page) { page.Script.Clear(); });
}

std::unique_ptr<TCatalogItem> TLcfEvent::NewItemToRead(int32_t id) const {
  return StrippedItem<TLcfEventItem>(id, [](TLcfEventItem& event) { event.Pages.Clear(); });
}

}  // namespace velkor
