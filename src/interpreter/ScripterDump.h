// The headless state dump's sections for the interpreters.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace velkor {

class TLcfgBaseScripter;

// Per frame its event, next line, line count, the code due and the branch states; every wait,
// the key filters and the commands run last frame.
void DumpScripter(const TLcfgBaseScripter& scripter, nlohmann::json& j);
// Each running parallel interpreter under its owner's name ("event 3", "common event 2").
void DumpParallelScripters(
    const std::vector<std::pair<std::string, const TLcfgBaseScripter*>>& scripters,
    nlohmann::json& j);

}  // namespace velkor
