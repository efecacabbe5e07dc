// The party's runtime state objects together: every runtime hero, the party info and the party
// as the battle rules see it. Created beside the system state at start-up, installed as the
// globals everybody reaches them by, and reset with the game.
#pragma once

#include "battle/LGD_Player.h"
#include "world/LGD_PartyInfo.h"

namespace velkor {

class TLcfgPartyState {
 public:
  // Installs the globals (GamePlayer, GamePartyInfo, BattleParty) and the "party" dump section.
  TLcfgPartyState();
  ~TLcfgPartyState();
  TLcfgPartyState(const TLcfgPartyState&) = delete;
  TLcfgPartyState& operator=(const TLcfgPartyState&) = delete;

  // New game: every hero from the database, then the starting party.
  void Reset();

  TLcfgPlayer Heroes;
  TLcfgPartyInfo Info;
  TPartyBattleView BattleView{Info};
};

}  // namespace velkor
