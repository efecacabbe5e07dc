// The headless state dump's sections for the vehicles, the teleport list and the last battle
// set-up the field handed to the battle scene.
#pragma once

#include <nlohmann/json.hpp>

namespace velkor {

struct TBattleSetup;

// One entry per vehicle 1..3: every saved field, whether it flies, the graphic shown and
// whether it stands on the hero's map.
void DumpVehicles(nlohmann::json& j);
// The targets by id (0 the escape target) with their fields.
void DumpTeleports(nlohmann::json& j);
void DumpBattleSetup(const TBattleSetup& setup, nlohmann::json& j);

}  // namespace velkor
