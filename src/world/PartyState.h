// The party's runtime state objects together: every runtime hero, the party info, the party's
// figure on the map, and the party as the battle rules and the map's events see it. Created beside
// the system state at start-up, installed as the globals everybody reaches them by, and reset with
// the game.
#pragma once

#include "battle/LGD_Player.h"
#include "world/LGD_Party.h"
#include "world/LGD_PartyInfo.h"
#include "world/PartyView.h"

namespace velkor {

// The windows' questions answered by the party: its gold, its leader and the heroes' names as
// events changed them.
class TPartyWindowView : public TPartyView {
 public:
  TPartyWindowView(const TLcfgPartyInfo& info, const TLcfgPlayer& heroes)
      : info_(info), heroes_(heroes) {}
  int32_t Gold() const override { return info_.Gold; }
  int FirstMemberId() const override { return info_.MemberId(0); }
  const std::string& HeroName(int id) const override;

 private:
  const TLcfgPartyInfo& info_;
  const TLcfgPlayer& heroes_;
  mutable std::string name_;  // the last name asked for
};

class TLcfgPartyState {
 public:
  // Installs the globals (GamePlayer, GamePartyInfo, GameParty, BattleParty, GamePartyQueries,
  // the windows' party view) and the "party" dump section.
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
  TPartyWindowView WindowView{Info, Heroes};
};

}  // namespace velkor
