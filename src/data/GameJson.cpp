#include "data/GameJson.h"

#include <stdexcept>

#include "data/CatalogFiles.h"
#include "data/CatalogJson.h"
#include "data/JsonRead.h"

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

namespace {

// A "Header" may be left out; when given it must name the kind of file the JSON describes.
void CheckHeader(const json& object, const char* expected) {
  if (!object.contains("Header")) return;
  WithinJson("Header", [&] {
    if (!object["Header"].is_string() || object["Header"].get<std::string>() != expected)
      throw EJsonError("", std::string("\"") + expected + "\"");
  });
}

}  // namespace

void DataBaseFromJson(TLcfDataBase& db, const json& object, int codePage) {
  JsonObject(object, "a database with its sections");
  CheckHeader(object, kDataBaseHeader);
  db.Reset();
  // Named references, not a structured binding: lambdas below capture them.
  for (const auto& item : object.items()) {
    const std::string& key = item.key();
    const json& value = item.value();
    if (key == "Header") continue;
    int section = 0;
    std::string names;
    for (int id : TLcfDataBase::SectionIds()) {
      if (key == TLcfDataBase::SectionName(id)) section = id;
      names += std::string(names.empty() ? "" : ", ") + TLcfDataBase::SectionName(id);
    }
    WithinJson(key, [&] {
      if (!section) throw EJsonError("", "a section name (" + names + ")");
      if (TCatalog* list = db.SectionList(section))
        ListFromJson(*list, value, codePage);
      else
        RecordFromJson(*db.SectionRecord(section), value, codePage);
    });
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
  JsonObject(object, "a map tree");
  CheckHeader(object, kMapTreeHeader);
  tree.ClearTree();
  // Named references, not a structured binding: lambdas below capture them.
  for (const auto& item : object.items()) {
    const std::string& key = item.key();
    const json& value = item.value();
    if (key == "Header") continue;
    WithinJson(key, [&] {
      if (key == "Entries") {
        ListFromJson(tree, value, codePage);
      } else if (key == "TreeOrder") {
        JsonArray(value, "map ids");
        tree.TreeOrder.clear();
        for (size_t i = 0; i < value.size(); ++i)
          WithinJson(i, [&] { tree.TreeOrder.push_back(JsonInt32(value[i])); });
      } else if (key == "TreeValue") {
        tree.TreeValue = JsonInt32(value);
      } else if (key == "StartPosition") {
        RecordFromJson(tree.StartPosition, value, codePage);
      } else {
        throw EJsonError("", "Entries, TreeOrder, TreeValue or StartPosition");
      }
    });
  }
}

json MapToJson(TLcfMap& map, int codePage) {
  json out = json::object();
  out["Header"] = kMapUnitHeader;
  out["Map"] = RecordToJson(map, codePage);
  return out;
}

void MapFromJson(TLcfMap& map, const json& object, int codePage) {
  JsonObject(object, "a map unit with a \"Map\"");
  CheckHeader(object, kMapUnitHeader);
  map.Clear();
  // Named references, not a structured binding: lambdas below capture them.
  for (const auto& item : object.items()) {
    const std::string& key = item.key();
    const json& value = item.value();
    if (key == "Header") continue;
    WithinJson(key, [&] {
      if (key != "Map") throw EJsonError("", "Header or Map");
      RecordFromJson(map, value, codePage);
    });
  }
}

}  // namespace velkor
