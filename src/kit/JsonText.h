// JSON as text for people to read and edit: objects one field a line, short arrays of numbers
// (a map layer, a script line) on one line, a script one line per script line. The layout is
// the one TJsonWriter (data/JsonWriter.h) writes data files in.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace velkor::kit {

// The text ends with a newline. Strings must be valid UTF-8 (std::runtime_error otherwise).
std::string JsonText(const nlohmann::ordered_json& value);

}  // namespace velkor::kit
