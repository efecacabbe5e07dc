// The headless state dump's "battlers" section: the monster group and every monster slot (and,
// once the party exists, every party member) with what later battle checks read.
#pragma once

#include <nlohmann/json.hpp>

namespace velkor {

class TLcfgUnitItem;
class TLcfgMonster;
class TBattleParty;

// HP, SP, their maxima, effective parameters, bonuses, held conditions with their counters,
// attribute shifts, gauge, position, motion, turns and the pending action.
void DumpBattler(const TLcfgUnitItem& unit, nlohmann::json& out);
// The group id, then each slot as above plus its monster id, timers and visibility; the party
// members when a party is given.
void DumpBattlers(const TLcfgMonster& monsters, const TBattleParty* party, nlohmann::json& out);

}  // namespace velkor
