/*
 * Ties the party objects' lifetime to the globals and the dump section that expose them: the
 * constructor publishes them, the destructor withdraws them, and Reset refills them in place, so
 * the pointers stay valid across a new game.
 */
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
  SetPartyView(&WindowView);
  RegisterStateSection("party", [this](nlohmann::json& j) {
    DumpPartyState(Info, Heroes, j);
    DumpPartyFigure(Figure, j["figure"]);
  });
}

TLcfgPartyState::~TLcfgPartyState() {
  UnregisterStateSection("party");
  // Each global is cleared only while it still points here; one that has since been given another
  // object keeps it.
  if (&Party() == &WindowView) SetPartyView(nullptr);
  if (GamePartyQueries == &FieldView) GamePartyQueries = nullptr;
  if (BattleParty == &BattleView) BattleParty = nullptr;
  if (GameParty == &Figure) GameParty = nullptr;
  if (GamePartyInfo == &Info) GamePartyInfo = nullptr;
  if (GamePlayer == &Heroes) GamePlayer = nullptr;
}

// The result refers to the one shared buffer, so the next call changes the text behind an earlier
// reference.
const std::string& TPartyWindowView::HeroName(int id) const {
  heroes_.Hero(id).GetName(name_);
  return name_;
}

void TLcfgPartyState::Reset() {
  Heroes.Reset();
  Info.Reset();
  Figure.Clear();
}

}  // namespace velkor
