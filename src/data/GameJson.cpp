#include "data/GameJson.h"

#include <stdexcept>

#include "data/CatalogFiles.h"
#include "data/CatalogJson.h"

namespace velkor {

using json = nlohmann::ordered_json;

json DataBaseToJson(TLcfDataBase& db, int codePage) {
  json out = json::object();
  out["Header"] = kDataBaseHeader;
  for (int id : TLcfDataBase::SectionIds()) {
    const char* key = TLcfDataBase::SectionName(id);
    if (TCatalog* list = db.SectionList(id))
      out[key] = ListToJson(*list, codePage);
    else
      out[key] = RecordToJson(*db.SectionRecord(id), codePage);
  }
  return out;
}

void DataBaseFromJson(TLcfDataBase& db, const json& object, int codePage) {
  if (!object.is_object()) throw std::runtime_error("database: expected a JSON object");
  db.Reset();
  for (auto& [key, value] : object.items()) {
    if (key == "Header") continue;
    int section = 0;
    for (int id : TLcfDataBase::SectionIds())
      if (key == TLcfDataBase::SectionName(id)) section = id;
    if (!section) throw std::runtime_error("database: unknown section " + key);
    try {
      if (TCatalog* list = db.SectionList(section))
        ListFromJson(*list, value, codePage);
      else
        RecordFromJson(*db.SectionRecord(section), value, codePage);
    } catch (const std::runtime_error& e) {
      throw std::runtime_error("database section " + key + ": " + e.what());
    }
  }
}

json MapTreeToJson(TLcfMapTree& tree, int codePage) {
  json out = json::object();
  out["Header"] = kMapTreeHeader;
  out["Entries"] = ListToJson(tree, codePage);
  out["TreeOrder"] = tree.TreeOrder;
  out["TreeValue"] = tree.TreeValue;
  out["StartPosition"] = RecordToJson(tree.StartPosition, codePage);
  return out;
}

void MapTreeFromJson(TLcfMapTree& tree, const json& object, int codePage) {
  if (!object.is_object()) throw std::runtime_error("map tree: expected a JSON object");
  tree.ClearTree();
  for (auto& [key, value] : object.items()) {
    if (key == "Header") continue;
    if (key == "Entries")
      ListFromJson(tree, value, codePage);
    else if (key == "TreeOrder")
      tree.TreeOrder = value.get<std::vector<int32_t>>();
    else if (key == "TreeValue")
      tree.TreeValue = value.get<int32_t>();
    else if (key == "StartPosition")
      RecordFromJson(tree.StartPosition, value, codePage);
    else
      throw std::runtime_error("map tree: unknown field " + key);
  }
}

json MapToJson(TLcfMap& map, int codePage) {
  json out = json::object();
  out["Header"] = kMapUnitHeader;
  out["Map"] = RecordToJson(map, codePage);
  return out;
}

void MapFromJson(TLcfMap& map, const json& object, int codePage) {
  if (!object.is_object() || !object.contains("Map"))
    throw std::runtime_error("map unit: expected a JSON object with a \"Map\"");
  RecordFromJson(map, object["Map"], codePage);
}

}  // namespace velkor
