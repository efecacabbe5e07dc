/*
 * Decides which common events may run now, looking up the database record afresh for each
 * question, so a state without a record answers no and runs nothing. Parallel scripts are handed
 * to a hook of GameInterpreter.
 */
#include "world/LGD_CommonEvent.h"

#include "data/GameData.h"
#include "data/LD_CommonEvent.h"
#include "data/LD_DataBase.h"
#include "world/LGD_FieldLinks.h"
#include "world/LGD_System.h"

namespace velkor {

const TLcfCommonEventItem* TLcfgCommonEventItem::Record() const {
  return DataBase ? DataBase->CommonEvent.FindItem(Id()) : nullptr;
}

bool TLcfgCommonEventItem::SwitchHolds() const {
  const TLcfCommonEventItem* c = Record();
  if (!c) return false;
  // Without a switch condition the answer is yes even when GameSystem is null.
  return !c->SwitchCondition || (GameSystem && GameSystem->GetSwitch(c->SwitchId));
}

bool TLcfgCommonEventItem::WantsAutostart() const {
  const TLcfCommonEventItem* c = Record();
  return c && c->Trigger == TLcfCommonEventItem::kAutostart && SwitchHolds() &&
         c->Script.Count() > 1;
}

void TLcfgCommonEventItem::UpdateParallel() {
  const TLcfCommonEventItem* c = Record();
  if (!c || c->Trigger != TLcfCommonEventItem::kParallel || !SwitchHolds()) return;
  if (GameInterpreter.RunParallelCommon) GameInterpreter.RunParallelCommon(*this);
}

void TLcfgCommonEvent::Rebuild() {
  // Clearing first drops states whose ids the database lacks; AddMissing alone would keep them.
  Clear();
  AddMissing();
}

void TLcfgCommonEvent::AddMissing() {
  if (!DataBase) return;
  for (int i = 0; i < DataBase->CommonEvent.Count(); ++i)
    ItemById(DataBase->CommonEvent.ItemAt(i)->Id());
}

void TLcfgCommonEvent::UpdateParallel() {
  for (int i = 0; i < Count(); ++i)
    ItemAt(i)->UpdateParallel();
}

}  // namespace velkor
