// Whole data files as JSON, both ways: the database by section names, the map tree with its
// order and start positions, a map unit. Strings are game text converted to UTF-8 (see
// CatalogJson.h for the lossless escape).
#pragma once

#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "data/LD_DataBase.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"

namespace velkor {

class TJsonWriter;

// Whole files written straight into JSON text (kept in memory only record by record); the
// ...ToJson forms give the same as values. A database of the older layout says so with
// "Layout": "older"; sections the reader does not know come as "OtherSections", chunks as
// "OtherChunks" (CatalogJson.h).
void WriteDataBaseJson(std::ostream& out, TLcfDataBase& db, int codePage);
void WriteMapTreeJson(std::ostream& out, TLcfMapTree& tree, int codePage);
void WriteMapJson(std::ostream& out, TLcfMap& map, int codePage);

nlohmann::ordered_json DataBaseToJson(TLcfDataBase& db, int codePage);
// Sections absent from the object keep their defaults; an unknown key, a value of the wrong
// type or out of range is an EJsonError (JsonRead.h) naming its JSON path.
void DataBaseFromJson(TLcfDataBase& db, const nlohmann::ordered_json& object, int codePage);

nlohmann::ordered_json MapTreeToJson(TLcfMapTree& tree, int codePage);
void MapTreeFromJson(TLcfMapTree& tree, const nlohmann::ordered_json& object, int codePage);

nlohmann::ordered_json MapToJson(TLcfMap& map, int codePage);
void MapFromJson(TLcfMap& map, const nlohmann::ordered_json& object, int codePage);
// The same from JSON text: the layers are taken as they are parsed, never held as millions of
// JSON values. Malformed text throws nlohmann::json::parse_error.
void MapFromJsonText(TLcfMap& map, std::istream& text, int codePage);

}  // namespace velkor
