/*
 * Keeps section writers in one map and runs them in name order to build a single JSON object.
 */
#include "shell/StateDump.h"

#include <map>

#include "pluginhost/Hooks.h"

namespace velkor {

namespace {
std::map<std::string, std::function<void(nlohmann::json&)>>& Sections() {
  // Built on the first call, so static initialisers elsewhere can already register.
  static std::map<std::string, std::function<void(nlohmann::json&)>> sections;
  return sections;
}
}  // namespace

void RegisterStateSection(const std::string& name, std::function<void(nlohmann::json&)> writer) {
  Sections()[name] = std::move(writer);
}

void UnregisterStateSection(const std::string& name) {
  Sections().erase(name);
}

nlohmann::json DumpState() {
  const hooks::TQuietHooks quiet;
  nlohmann::json state = nlohmann::json::object();
  // Indexing creates the section as null before its writer runs.
  for (const auto& [name, writer] : Sections())
    writer(state[name]);
  return state;
}

}  // namespace velkor
