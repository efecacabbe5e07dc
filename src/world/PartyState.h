// The party's runtime state objects together: every runtime hero, the party info, the party's
// figure on the map, and the party as the battle rules and the map's events see it. Created beside
// the system state at start-up, installed as the globals everybody reaches them by, and reset with
// the game.
#pragma once

#include "battle/LGD_Player.h"
#include "world/LGD_Party.h"
#include "world/LGD_PartyInfo.h"

namespace velkor {

class TLcfgPartyState {
 public:
  // Installs the globals (GamePlayer, GamePartyInfo, GameParty, BattleParty, GamePartyQueries)
  // and the "party" dump section.
  TLcfgPartyState();
  ~TLcfgPartyState();
  TLcfgPartyState(const TLcfgPartyState&) = delete;
  TLcfgPartyState& operator=(const TLcfgPartyState&) = delete;

  // New game: every hero from the database, then the starting party; the figure cleared (it
  // is placed by whoever starts the game on a map).
  void Reset();

  TLcfgPlayer Heroes;
  TLcfgPartyInfo Info;
  TLcfgParty Figure;
  TPartyBattleView BattleView{Info};
  TPartyFieldView FieldView{Info, Figure};
};

}  // namespace velkor
