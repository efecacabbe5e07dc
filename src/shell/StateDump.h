// The runtime state as JSON, for headless checks: each subsystem adds its own section.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace velkor {

// Adds (or replaces) a named section; the writer fills the JSON value of that name.
void RegisterStateSection(const std::string& name, std::function<void(nlohmann::json&)> writer);
void UnregisterStateSection(const std::string& name);
nlohmann::json DumpState();

}  // namespace velkor
