// The state dump's sections of the shop, name-entry and debug scenes.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace velkor {

class TLcfShopScene;
class TLcfNameScene;
class TLcfDebugScene;

void DumpShopScene(const TLcfShopScene& shop, nlohmann::json& j);
void DumpNameScene(const TLcfNameScene& names, nlohmann::json& j);
void DumpDebugScene(const TLcfDebugScene& debug, nlohmann::json& j);

}  // namespace velkor
