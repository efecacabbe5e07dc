// JSON text laid out for people editing game descriptions by hand: small records on one line,
// number arrays in rows (map layers one map row per line), everything else indented.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace velkor::kit {

std::string ReadableJson(const nlohmann::ordered_json& value);
// Writes ReadableJson(value) and a final newline; throws std::runtime_error naming the file
// when it cannot be written.
void WriteReadableJson(const std::string& path, const nlohmann::ordered_json& value);

}  // namespace velkor::kit
