// The description of the demo game as the kit's build reads it: the database, the map tree and
// the maps as JSON in the shape `velkor-forge dump` prints, with only the fields that differ
// from their defaults. The committed files in games/demo/ were written by WriteDemoSource and
// are edited by hand since.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace velkor::kit {

nlohmann::ordered_json DemoDataBaseJson();
nlohmann::ordered_json DemoMapTreeJson();

struct DemoMapSource {
  int id;
  nlohmann::ordered_json map;  // {"Header": "LcfMapUnit", "Map": {...}}
};
std::vector<DemoMapSource> DemoMapsJson();

// Writes database.json, maptree.json, maps/NNNN.json and recipes.json into `dir` (creating
// it); other files there stay.
void WriteDemoSource(const std::string& dir);

}  // namespace velkor::kit
