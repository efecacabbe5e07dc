#include "world/PartyState.h"

#include "shell/StateDump.h"
#include "world/LGD_FieldLinks.h"
#include "world/PartyDump.h"

namespace velkor {

TLcfgPartyState::TLcfgPartyState() {
  GamePlayer = &Heroes;
  GamePartyInfo = &Info;
  GameParty = &Figure;
  BattleParty = &BattleView;
  GamePartyQueries = &FieldView;
  RegisterStateSection("party", [this](nlohmann::json& j) {
    DumpPartyState(Info, Heroes, j);
    DumpPartyFigure(Figure, j["figure"]);
  });
}

TLcfgPartyState::~TLcfgPartyState() {
  UnregisterStateSection("party");
  if (GamePartyQueries == &FieldView) GamePartyQueries = nullptr;
  if (BattleParty == &BattleView) BattleParty = nullptr;
  if (GameParty == &Figure) GameParty = nullptr;
  if (GamePartyInfo == &Info) GamePartyInfo = nullptr;
  if (GamePlayer == &Heroes) GamePlayer = nullptr;
}

void TLcfgPartyState::Reset() {
  Heroes.Reset();
  Info.Reset();
  Figure.Clear();
}

}  // namespace velkor
