// Records and lists as readable JSON, both ways, driven by the same field descriptors as the
// byte reader and writer. Field names are the descriptors' names; lists are arrays of objects
// with an "Id"; blocks are arrays of numbers; strings are game text converted to UTF-8.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "data/Catalog.h"

namespace velkor {

// Game text (bytes in the code page) to UTF-8. Bytes that do not convert, or would not convert
// back to themselves, become the private-use characters U+F700 + byte, so the way back is
// lossless.
std::string GameTextToUtf8(const std::string& bytes, int codePage);
// The way back; throws std::runtime_error when a character has no form in the code page.
std::string Utf8ToGameText(const std::string& utf8, int codePage);

class TJsonWriter;

// Records and lists written straight into JSON text; the ...ToJson forms below give the same
// as values. Chunks that no field describes come as "OtherChunks": [[id, "hex bytes"], ...].
void WriteRecordJson(TJsonWriter& out, TCatalogBaseItem& record, int codePage);
void WriteListJson(TJsonWriter& out, TCatalog& list, int codePage);
nlohmann::ordered_json RecordToJson(TCatalogBaseItem& record, int codePage);
nlohmann::ordered_json ListToJson(TCatalog& list, int codePage);

// Kept chunks or sections as [[id, "hex bytes"], ...], both ways.
void WriteRawChunksJson(TJsonWriter& out, const std::vector<TRawChunk>& chunks);
std::vector<TRawChunk> RawChunksFromJson(const nlohmann::ordered_json& array);
inline constexpr const char* kOtherChunksKey = "OtherChunks";
// Clear, then set the fields named in the object. An unknown name or a value of the wrong
// type is an error (std::runtime_error naming the field).
void RecordFromJson(TCatalogBaseItem& record, const nlohmann::ordered_json& object, int codePage);
void ListFromJson(TCatalog& list, const nlohmann::ordered_json& array, int codePage);

}  // namespace velkor
