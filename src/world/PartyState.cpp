#include "world/PartyState.h"

#include "shell/StateDump.h"
#include "world/PartyDump.h"

namespace velkor {

TLcfgPartyState::TLcfgPartyState() {
  GamePlayer = &Heroes;
  GamePartyInfo = &Info;
  BattleParty = &BattleView;
  RegisterStateSection("party", [this](nlohmann::json& j) { DumpPartyState(Info, Heroes, j); });
}

TLcfgPartyState::~TLcfgPartyState() {
  UnregisterStateSection("party");
  if (BattleParty == &BattleView) BattleParty = nullptr;
  if (GamePartyInfo == &Info) GamePartyInfo = nullptr;
  if (GamePlayer == &Heroes) GamePlayer = nullptr;
}

void TLcfgPartyState::Reset() {
  Heroes.Reset();
  Info.Reset();
}

}  // namespace velkor
