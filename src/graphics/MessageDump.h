// The message window and the message pool as the "message" section of the state dump.
#pragma once

#include <nlohmann/json.hpp>

namespace velkor {

class TLcfMessageWindow;
class TLcfMessagePool;

void DumpMessageState(const TLcfMessageWindow& window, const TLcfMessagePool& pool,
                      nlohmann::json& j);

}  // namespace velkor
