/*
 * Streams the database, map tree and map as JSON objects and fills them again from such objects.
 * The value-returning forms parse the text of the streaming writers, so there is one definition of
 * the format. Readers check the object and its header, reset the target, then hand each key's
 * value to the list or record readers inside WithinJson, which puts the key into the path of any
 * error. A map read from text takes a detour: a parser callback collects its two tile layers, and
 * the rest goes through the ordinary map reader before the layers are put in.
 */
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
// Shared by the writer and the reader of the database, so a changed spelling stops older JSON from
// being read.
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
  // Only the older layout is written out. Without the key, DataBaseFromJson keeps the layout that
  // Reset leaves.
  if (db.Layout == TDataLayout::Older) {
    out.Key(kLayoutKey);
    out.String(kOlderLayoutName);
  }
  for (int id : db.LayoutSectionIds()) {
    out.Key(TLcfDataBase::SectionName(id));
    // A section is either a list or a single record; a null list means the record is the one to
    // write.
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

// Holds the whole text and then the whole value in memory, which the streaming writers avoid.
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
  // The check runs inside WithinJson so that a wrong or non-string header is reported at /Header.
  if (!object.contains("Header")) return;
  WithinJson("Header", [&] {
    if (!object["Header"].is_string() || object["Header"].get<std::string>() != expected)
      throw EJsonError("", std::string("\"") + expected + "\"");
  });
}

}  // namespace

void DataBaseFromJson(TLcfDataBase& db, const json& object, int codePage) {
  // Both checks come before Reset, so JSON of the wrong kind, such as a map unit with its own
  // header, is refused with the database still untouched.
  JsonObject(object, "a database with its sections");
  CheckHeader(object, kDataBaseHeader);
  db.Reset();
  // Read ahead of the loop, wherever the key stands in the object, because the loop asks the
  // database for its section ids and db.Layout has to be settled by then.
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
    // Zero stands for "no section matched", so no section may have the id 0. The names gathered on
    // the way serve only the error message, which lists what would have been accepted.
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
        // Each element has its own index in the path, so a bad third id is reported at
        // /TreeOrder/2.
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

// Works in three steps: parse with a callback that moves tile ids into plain vectors, load the
// remaining document with MapFromJson, then check the vectors and move them into the map. The
// callback throws no errors of its own about a layer; it records them, and the last step raises
// them with their full path. Malformed JSON and errors elsewhere in the map therefore surface
// first.
void MapFromJsonText(TLcfMap& map, std::istream& text, int codePage) {
  // Depths the parser reports: 2 for the members of "Map", 3 for the elements of its arrays.
  constexpr int kMapMembers = 2, kLayerElements = 3;
  // The flag `given` tells an absent layer, which is left as MapFromJson made it, from an empty
  // array, which still has to pass the size check.
  struct Layer {
    const char* name;
    std::vector<uint16_t> tiles;
    bool given = false;
    bool notArray = false;
    int64_t badElement = -1;  // the first element that is no tile id
  } layers[2] = {{"LowerLayer", {}}, {"UpperLayer", {}}};
  // Set from the start to the end of a layer's array; while it is null the callback lets elements
  // through to the document.
  Layer* taking = nullptr;  // the layer whose array is being parsed
  Layer* next = nullptr;    // the layer whose key came last
  bool inMap = false;
  auto callback = [&](int depth, json::parse_event_t event, json& parsed) {
    using Event = json::parse_event_t;
    // Remembers which top-level member is being parsed, so a "LowerLayer" key under some other
    // member is not taken for a map layer.
    if (depth == 1 && event == Event::key) inMap = parsed == "Map";
    if (depth == kMapMembers && event == Event::key) {
      next = nullptr;
      for (Layer& layer : layers)
        if (inMap && parsed == layer.name) next = &layer;
    }
    // The layer's value is a scalar or an object. For example, "LowerLayer": null sets both flags
    // here and later fails at /Map/LowerLayer. Returning false keeps the value out of the
    // document.
    if (depth == kMapMembers && next && (event == Event::value || event == Event::object_start)) {
      next->given = next->notArray = true;
      return false;
    }
    if (depth == kMapMembers && event == Event::array_start && next) {
      taking = next;
      taking->given = true;
      taking->tiles.clear();
    }
    if (depth == kMapMembers && event == Event::array_end) taking = nullptr;
    if (!taking || depth != kLayerElements) return true;
    // An element of a layer: taken, not kept in the document.
    if (event == Event::value && parsed.is_number_integer() && parsed >= 0 && parsed <= 65535) {
      taking->tiles.push_back(parsed.get<uint16_t>());
      return false;
    }
    if (event == Event::value || event == Event::array_start || event == Event::object_start) {
      // The index is the count of elements taken so far, and the 0 pushed next holds the bad
      // element's place so that the count stays in step. For [5, -1, 7] the tiles become 5, 0, 7
      // and badElement is 1, reported as /Map/LowerLayer/1. A nested array or object counts as one
      // bad element.
      if (taking->badElement < 0) taking->badElement = static_cast<int64_t>(taking->tiles.size());
      taking->tiles.push_back(0);
      return false;
    }
    return true;
  };
  json object = json::parse(text, callback);
  // A layer's array stays in the document, emptied of its elements. It is removed so that the
  // record reader does not take it for the layer's real content.
  if (object.is_object() && object.contains("Map") && object["Map"].is_object())
    for (Layer& layer : layers)
      object["Map"].erase(layer.name);
  // Has to run before the layers are stored: it clears the map, and the size check below relies on
  // the dimensions and tile storage it leaves behind.
  MapFromJson(map, object, codePage);
  WithinJson("Map", [&] {
    for (Layer& layer : layers) {
      if (!layer.given) continue;
      TLcfMapLayer& target = &layer == &layers[0] ? map.LowerLayer : map.UpperLayer;
      // The bad element is reported before a wrong count. The tiles are moved only after all three
      // checks, so a 20 x 15 map with 299 ids fails with "an array of 300 tile ids (20 x 15)" and
      // that layer is not replaced.
      WithinJson(layer.name, [&] {
        if (layer.notArray) throw EJsonError("", "an array of tile ids");
        if (layer.badElement >= 0)
          WithinJson(static_cast<size_t>(layer.badElement),
                     [] { throw EJsonError("", "an integer in 0..65535"); });
        if (layer.tiles.size() != target.Tiles().size())
          throw EJsonError("", "an array of " + std::to_string(target.Tiles().size()) +
                                   " tile ids (" + std::to_string(map.Width) + " x " +
                                   std::to_string(map.Height) + ")");
        target.Tiles() = std::move(layer.tiles);
      });
    }
  });
}

}  // namespace velkor
