// The headless state dump's "party" section: the members in order, every runtime hero (its
// battler fields and its own), the stock, gold, timers and counters.
#pragma once

#include <nlohmann/json.hpp>

namespace velkor {

class TLcfgPartyInfo;
class TLcfgPlayer;
class TLcfgPlayerItem;
class TLcfgParty;

void DumpHero(const TLcfgPlayerItem& hero, nlohmann::json& j);
// The figure on the map: position, direction, facing, pose, step, view offset, camera, menu
// request and graphic.
void DumpPartyFigure(const TLcfgParty& figure, nlohmann::json& j);
void DumpPartyState(const TLcfgPartyInfo& party, const TLcfgPlayer& heroes, nlohmann::json& j);

}  // namespace velkor
