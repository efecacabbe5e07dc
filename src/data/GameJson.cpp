#include "data/GameJson.h"

#include <functional>
#include <sstream>
#include <stdexcept>

#include "data/CatalogFiles.h"
#include "data/CatalogJson.h"
#include "data/JsonRead.h"
#include "data/JsonWriter.h"

namespace velkor {

using json = nlohmann::ordered_json;

namespace {
constexpr const char* kLayoutKey = "Layout";
constexpr const char* kCurrentLayoutName = "current";
constexpr const char* kOlderLayoutName = "older";
constexpr const char* kOtherSectionsKey = "OtherSections";
}  // namespace

void WriteDataBaseJson(std::ostream& text, TLcfDataBase& db, int codePage) {
  TJsonWriter out(text);
  out.BeginObject();
  out.Key("Header");
  out.String(kDataBaseHeader);
  if (db.Layout == TDataLayout::Older) {
    out.Key(kLayoutKey);
    out.String(kOlderLayoutName);
  }
  for (int id : db.LayoutSectionIds()) {
    out.Key(TLcfDataBase::SectionName(id));
    if (TCatalog* list = db.SectionList(id))
      WriteListJson(out, *list, codePage);
    else
      WriteRecordJson(out, *db.SectionRecord(id), codePage);
  }
  if (!db.OtherSections.empty()) {
    out.Key(kOtherSectionsKey);
    WriteRawChunksJson(out, db.OtherSections);
  }
  out.EndObject();
  out.Finish();
}

void WriteMapTreeJson(std::ostream& text, TLcfMapTree& tree, int codePage) {
  TJsonWriter out(text);
  out.BeginObject();
  out.Key("Header");
  out.String(kMapTreeHeader);
  out.Key("Entries");
  WriteListJson(out, tree, codePage);
  out.Key("TreeOrder");
  out.BeginArray(true);
  for (int32_t id : tree.TreeOrder)
    out.Int(id);
  out.EndArray();
  out.Key("TreeValue");
  out.Int(tree.TreeValue);
  out.Key("StartPosition");
  WriteRecordJson(out, tree.StartPosition, codePage);
  out.EndObject();
  out.Finish();
}

void WriteMapJson(std::ostream& text, TLcfMap& map, int codePage) {
  TJsonWriter out(text);
  out.BeginObject();
  out.Key("Header");
  out.String(kMapUnitHeader);
  out.Key("Map");
  WriteRecordJson(out, map, codePage);
  out.EndObject();
  out.Finish();
}

namespace {

json ParseText(const std::function<void(std::ostream&)>& write) {
  std::ostringstream text;
  write(text);
  return json::parse(std::move(text).str());
}

}  // namespace

json DataBaseToJson(TLcfDataBase& db, int codePage) {
  return ParseText([&](std::ostream& out) { WriteDataBaseJson(out, db, codePage); });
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
  if (object.contains(kLayoutKey))
    WithinJson(kLayoutKey, [&] {
      const json& v = object[kLayoutKey];
      if (v == kOlderLayoutName)
        db.Layout = TDataLayout::Older;
      else if (v != kCurrentLayoutName)
        throw EJsonError(
            "", std::string("\"") + kCurrentLayoutName + "\" or \"" + kOlderLayoutName + "\"");
    });
  // Named references, not a structured binding: lambdas below capture them.
  for (const auto& item : object.items()) {
    const std::string& key = item.key();
    const json& value = item.value();
    if (key == "Header" || key == kLayoutKey) continue;
    if (key == kOtherSectionsKey) {
      WithinJson(key, [&] { db.OtherSections = RawChunksFromJson(value); });
      continue;
    }
    int section = 0;
    std::string names;
    for (int id : db.LayoutSectionIds()) {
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
  return ParseText([&](std::ostream& out) { WriteMapTreeJson(out, tree, codePage); });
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
  return ParseText([&](std::ostream& out) { WriteMapJson(out, map, codePage); });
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
