// The save folder as the state dump shows it: where saves go, each slot empty, used or broken,
// and the last write of the run with its result.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "save/SaveFolder.h"

namespace velkor {

void DumpSaveState(const TSaveFolder& folder, nlohmann::json& out);

}  // namespace velkor
