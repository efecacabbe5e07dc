// The headless state dump's sections for the system and map states.
#pragma once

#include <nlohmann/json.hpp>

namespace velkor {

class TLcfgSystem;
class TLcfgMap;

// Every field; switches as their count and the ids that are on, variables as their count and
// the values that are not 0 by id.
void DumpSystemState(const TLcfgSystem& system, nlohmann::json& j);
// Map id, size, scroll type, scroll and the tileset shown.
void DumpMapState(const TLcfgMap& map, nlohmann::json& j);
// One entry per event state in list order: position, direction, page, step, movement and
// start state.
void DumpEventStates(const TLcfgMap& map, nlohmann::json& j);

}  // namespace velkor
