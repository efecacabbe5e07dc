#include "battle/StandInHero.h"

namespace velkor {

TStandInHero::TStandInHero(int id) : TLcfgUnitItem(id) {
  Hp = 100;
  Sp = 20;
}

void TStandInHero::GetName(std::string& out) const {
  out = "Hero " + std::to_string(Id());
}

}  // namespace velkor
