/*
 * Turns records and lists into JSON and back by walking the field descriptors that each record
 * supplies. Writing streams text through a TJsonWriter, recursing between records and lists, and
 * the value-returning forms parse that same text. Reading clears the target first, matches each
 * key to a descriptor and stores the value through it. Strings pass through a pair of code page
 * conversions that must stay exact inverses, with an escape range for bytes that do not convert.
 * Errors are thrown with an empty place inside nested WithinJson calls, which are given the key or
 * index.
 */
#include "data/CatalogJson.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "data/JsonRead.h"
#include "data/JsonWriter.h"
#include "platform/CodePage.h"

namespace velkor {

using json = nlohmann::ordered_json;

namespace {

// Byte 0x8F is escaped as U+F78F, which is EF 9E 8F in UTF-8. The whole range U+F700 to U+F7FF has
// 0xEF as first byte and 0x9C to 0x9F as second, which ConvertsLosslessly relies on.
constexpr uint32_t kEscapeBase = 0xF700;

bool IsPlainAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// Has no four-byte form, so `cp` must stay below 0x10000; the escapes passed to it end at U+F7FF.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Converts a piece when it converts and converts back to the same bytes.
bool ConvertsLosslessly(const std::string& piece, int codePage, std::string& utf8) {
  if (!platform::CodePageToUtf8(piece, codePage, utf8)) return false;
  std::string back;
  // Two byte sequences of a code page can map to one character, and only one of them comes back.
  // The comparison sends the other to the escape form.
  if (!platform::Utf8ToCodePage(utf8, codePage, back) || back != piece) return false;
  // The escape characters must stay unambiguous.
  for (size_t i = 0; i + 2 < utf8.size(); ++i)
    if (static_cast<unsigned char>(utf8[i]) == 0xEF &&
        (static_cast<unsigned char>(utf8[i + 1]) & 0xFC) == 0x9C)
      return false;
  return true;
}

}  // namespace

std::string GameTextToUtf8(const std::string& bytes, int codePage) {
  if (IsPlainAscii(bytes)) return bytes;
  std::string whole;
  // The usual case converts in one call; the slower walk is needed only when some part of the text
  // does not survive the round trip.
  if (ConvertsLosslessly(bytes, codePage, whole)) return whole;
  // Piece by piece: one byte, else a two-byte character, else the escape of the byte.
  std::string out;
  size_t i = 0;
  while (i < bytes.size()) {
    std::string utf8;
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      out += bytes[i++];
      continue;
    }
    // The order matters: a single byte is tried before a pair, so a byte that is a character by
    // itself does not swallow its neighbour. A lead byte should fail alone and succeed with its
    // trail byte.
    if (ConvertsLosslessly(bytes.substr(i, 1), codePage, utf8)) {
      out += utf8;
      i += 1;
    } else if (i + 1 < bytes.size() && ConvertsLosslessly(bytes.substr(i, 2), codePage, utf8)) {
      out += utf8;
      i += 2;
    } else {
      // Only one byte is escaped, so the walk can pick up a valid character at the very next byte.
      AppendUtf8(out, kEscapeBase + static_cast<unsigned char>(bytes[i]));
      i += 1;
    }
  }
  return out;
}

std::string Utf8ToGameText(const std::string& utf8, int codePage) {
  if (IsPlainAscii(utf8)) return utf8;
  std::string out, run;
  // Converts the ordinary text gathered so far. It has to run before an escaped byte is appended,
  // or the bytes would come out in the wrong order, and once more after the loop for the tail.
  auto flush = [&] {
    if (run.empty()) return;
    std::string bytes;
    if (!platform::Utf8ToCodePage(run, codePage, bytes))
      throw std::runtime_error("text has no form in code page " + std::to_string(codePage) + ": " +
                               run);
    out += bytes;
    run.clear();
  };
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c == 0xEF && i + 2 < utf8.size()) {
      // For EF 9E 8F this gives 0xF000 | 0x780 | 0x0F = 0xF78F, which goes out as the raw byte
      // 0x8F.
      uint32_t cp = ((c & 0x0F) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6) |
                    (static_cast<unsigned char>(utf8[i + 2]) & 0x3F);
      if (cp >= kEscapeBase && cp < kEscapeBase + 0x100) {
        flush();
        out += static_cast<char>(cp - kEscapeBase);
        i += 3;
        continue;
      }
    }
    // Copying byte by byte is enough: continuation bytes lie in 0x80 to 0xBF, so the 0xEF test
    // above can match only at the start of a character.
    run += utf8[i++];
  }
  flush();
  return out;
}

namespace {

int ElemSize(TBlockElem elem) {
  return elem == TBlockElem::U8 ? 1 : elem == TBlockElem::U16 ? 2 : 4;
}

// Packs numbers low byte first, whatever the host's byte order. As U16, 4660 (0x1234) becomes 34
// 12; as I32, -2 becomes FE FF FF FF. A number outside the element's range is an error instead of
// being cut.
std::vector<uint8_t> BlockFromJson(const json& a, TBlockElem elem) {
  JsonArray(a, "integers");
  std::vector<uint8_t> out;
  out.reserve(a.size() * static_cast<size_t>(ElemSize(elem)));
  for (size_t i = 0; i < a.size(); ++i) {
    int64_t n = 0;
    WithinJson(i, [&] {
      n = elem == TBlockElem::U8    ? JsonInteger(a[i], 0, 255)
          : elem == TBlockElem::U16 ? JsonInteger(a[i], 0, 65535)
                                    : JsonInt32(a[i]);
    });
    if (elem == TBlockElem::U8) {
      out.push_back(static_cast<uint8_t>(n));
    } else if (elem == TBlockElem::U16) {
      out.push_back(static_cast<uint8_t>(n));
      out.push_back(static_cast<uint8_t>(n >> 8));
    } else {
      uint32_t u = static_cast<uint32_t>(n);
      for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<uint8_t>(u >> (8 * k)));
    }
  }
  return out;
}

void FieldFromJson(const TCatalogVarData& d, const json& value, int codePage) {
  switch (d.kind) {
    case TFieldKind::Integer:
      d.Int() = JsonInt32(value);
      break;
    case TFieldKind::Byte:
      d.Byte() = static_cast<uint8_t>(JsonInteger(value, 0, 255));
      break;
    case TFieldKind::Real:
      if (!value.is_number()) throw EJsonError("", "a number");
      d.Real() = value.get<double>();
      break;
    case TFieldKind::String:
      d.Str() = Utf8ToGameText(JsonString(value), codePage);
      break;
    case TFieldKind::FixedBlock:
      // A one-byte block is a plain number in JSON, not an array; WriteRecordMembers makes the
      // same choice, and the two must agree.
      if (d.size == 1) {
        d.Byte() = static_cast<uint8_t>(JsonInteger(value, 0, 255));
      } else {
        std::vector<uint8_t> bytes = BlockFromJson(value, d.elem);
        // The copy below takes exactly d.size bytes, so the array must match the field's size. A
        // U16 block of 8 bytes accepts four integers and nothing else.
        if (bytes.size() != d.size)
          throw EJsonError(
              "", "an array of " + std::to_string(d.size / ElemSize(d.elem)) + " integers");
        std::memcpy(d.data, bytes.data(), d.size);
      }
      break;
    case TFieldKind::DynamicBlock:
      d.Buffer() = BlockFromJson(value, d.elem);
      break;
    case TFieldKind::Record:
      RecordFromJson(d.Record(), value, codePage);
      break;
    case TFieldKind::List:
      ListFromJson(d.List(), value, codePage);
      break;
    case TFieldKind::None:
      break;
  }
}

}  // namespace

namespace {

void WriteBlock(TJsonWriter& out, const uint8_t* data, size_t size, TBlockElem elem) {
  out.BeginArray(true);
  switch (elem) {
    case TBlockElem::U8:
      for (size_t i = 0; i < size; ++i)
        out.Int(data[i]);
      break;
    case TBlockElem::U16:
      for (size_t i = 0; i + 1 < size; i += 2)
        out.Int(uint16_t(data[i] | data[i + 1] << 8));
      break;
    case TBlockElem::I32:
      for (size_t i = 0; i + 3 < size; i += 4) {
        int32_t v;
        // Copied because the bytes of a block need not be aligned for an int32_t.
        std::memcpy(&v, data + i, 4);
        out.Int(v);
      }
      break;
  }
  out.EndArray();
}

// The members of a record's object, without its braces (list items put their "Id" first).
void WriteRecordMembers(TJsonWriter& out, TCatalogBaseItem& record, int codePage) {
  TCatalogFields fields(false);
  record.DescribeFields(fields);
  // Names already output, compared by their text. A second member with the same key would make the
  // object ambiguous to read, so the first descriptor wins here as it does in RecordFromJson.
  std::vector<const char*> written;
  for (const TCatalogVarData& d : fields.Items()) {
    // A field described under two chunk ids appears once.
    if (d.jsonHidden || d.kind == TFieldKind::None ||
        std::any_of(written.begin(), written.end(),
                    [&](const char* name) { return std::strcmp(name, d.name) == 0; }))
      continue;
    written.push_back(d.name);
    out.Key(d.name);
    switch (d.kind) {
      case TFieldKind::Integer:
        out.Int(d.Int());
        break;
      case TFieldKind::Byte:
        out.Int(d.Byte());
        break;
      case TFieldKind::Real:
        out.Value(d.Real());
        break;
      case TFieldKind::String:
        out.String(GameTextToUtf8(d.Str(), codePage));
        break;
      case TFieldKind::FixedBlock:
        if (d.size == 1)
          out.Int(d.Byte());
        else
          WriteBlock(out, static_cast<const uint8_t*>(d.data), d.size, d.elem);
        break;
      case TFieldKind::DynamicBlock:
        WriteBlock(out, d.Buffer().data(), d.Buffer().size(), d.elem);
        break;
      case TFieldKind::Record:
        WriteRecordJson(out, d.Record(), codePage);
        break;
      case TFieldKind::List:
        WriteListJson(out, d.List(), codePage);
        break;
      case TFieldKind::None:
        break;
    }
  }
  // Members that no descriptor covers come after the described ones, and undescribed chunks come
  // last. The chunk key is left out when there are none.
  record.ExtraToJsonText(out, codePage);
  if (!record.OtherChunks.empty()) {
    out.Key(kOtherChunksKey);
    WriteRawChunksJson(out, record.OtherChunks);
  }
}

// Values are made by parsing the written text, so there is a single writer to maintain and the two
// forms cannot drift apart.
json ParseOwnText(const std::function<void(TJsonWriter&)>& write) {
  std::ostringstream text;
  TJsonWriter out(text);
  write(out);
  return json::parse(std::move(text).str());
}

constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

// Lets a record that builds its extra members as JSON values take part in streaming: they are
// built in a temporary object and replayed in their order.
void TCatalogBaseItem::ExtraToJsonText(TJsonWriter& out, int codePage) {
  json extra = json::object();
  ExtraToJson(extra, codePage);
  for (auto it = extra.begin(); it != extra.end(); ++it) {
    out.Key(it.key());
    out.Value(it.value());
  }
}

void WriteRecordJson(TJsonWriter& out, TCatalogBaseItem& record, int codePage) {
  out.BeginObject();
  WriteRecordMembers(out, record, codePage);
  out.EndObject();
}

void WriteListJson(TJsonWriter& out, TCatalog& list, int codePage) {
  out.BeginArray(false);
  for (int i = 0; i < list.Count(); ++i) {
    TCatalogItem* item = list.ItemAt(i);
    out.BeginObject();
    out.Key("Id");
    out.Int(item->Id());
    WriteRecordMembers(out, *item, codePage);
    out.EndObject();
  }
  out.EndArray();
}

json RecordToJson(TCatalogBaseItem& record, int codePage) {
  return ParseOwnText([&](TJsonWriter& out) { WriteRecordJson(out, record, codePage); });
}

json ListToJson(TCatalog& list, int codePage) {
  return ParseOwnText([&](TJsonWriter& out) { WriteListJson(out, list, codePage); });
}

void WriteRawChunksJson(TJsonWriter& out, const std::vector<TRawChunk>& chunks) {
  out.BeginArray(true);
  for (const TRawChunk& c : chunks) {
    out.BeginArray(true);
    out.Int(static_cast<int64_t>(c.id));
    std::string hex;
    hex.reserve(c.bytes.size() * 2);
    for (uint8_t b : c.bytes) {
      // High digit first: byte 0x3F becomes "3f". RawChunksFromJson reads the digits in the same
      // order and also takes capitals.
      hex += kHexDigits[b >> 4];
      hex += kHexDigits[b & 15];
    }
    out.String(hex);
    out.EndArray();
  }
  out.EndArray();
}

std::vector<TRawChunk> RawChunksFromJson(const json& array) {
  JsonArray(array, "chunks as [id, \"hex bytes\"]");
  std::vector<TRawChunk> chunks;
  for (size_t i = 0; i < array.size(); ++i) {
    WithinJson(i, [&] {
      const json& pair = array[i];
      if (!pair.is_array() || pair.size() != 2 || !pair[1].is_string())
        throw EJsonError("", "a chunk as [id, \"hex bytes\"]");
      TRawChunk c;
      WithinJson(0,
                 [&] { c.id = static_cast<uint64_t>(JsonInteger(pair[0], 1, int64_t{1} << 56)); });
      WithinJson(1, [&] {
        const std::string& hex = pair[1].get_ref<const std::string&>();
        auto digit = [](char ch) -> int {
          const char* at = std::strchr(kHexDigits, std::tolower(static_cast<unsigned char>(ch)));
          // strchr also finds the terminating zero of kHexDigits, so without the test of `ch` a
          // zero character would count as digit 16.
          return ch && at ? static_cast<int>(at - kHexDigits) : -1;
        };
        // Checked before the loop, which reads digits in pairs and would otherwise run past the
        // last one.
        if (hex.size() % 2) throw EJsonError("", "an even number of hex digits");
        for (size_t k = 0; k < hex.size(); k += 2) {
          int hi = digit(hex[k]), lo = digit(hex[k + 1]);
          if (hi < 0 || lo < 0) throw EJsonError("", "hex digits 0-9, a-f");
          c.bytes.push_back(static_cast<uint8_t>(hi << 4 | lo));
        }
      });
      chunks.push_back(std::move(c));
    });
  }
  return chunks;
}

void RecordFromJson(TCatalogBaseItem& record, const json& object, int codePage) {
  JsonObject(object, "a record with named fields");
  // Fields that the object does not name keep their cleared values, so reading replaces a record
  // and does not merge into it.
  record.Clear();
  TCatalogFields fields(true);
  record.DescribeFields(fields);
  std::vector<std::string> extra = record.ExtraJsonNames();
  // Named references, not a structured binding: lambdas below capture them.
  for (const auto& item : object.items()) {
    const std::string& key = item.key();
    const json& value = item.value();
    // The id belongs to the list, and ListFromJson has already used it to pick the record.
    if (key == "Id") continue;
    if (key == kOtherChunksKey) {
      WithinJson(key, [&] { record.OtherChunks = RawChunksFromJson(value); });
      continue;
    }
    const TCatalogVarData* found = nullptr;
    for (const TCatalogVarData& d : fields.Items())
      if (!d.jsonHidden && key == d.name) {
        found = &d;
        break;
      }
    if (!found) {
      // Names the record handles itself are let through here and read by ExtraFromJson after the
      // loop. Any other unmatched key is an error, so a misspelt field is not silently dropped.
      if (std::find(extra.begin(), extra.end(), key) == extra.end())
        WithinJson(key, [] { throw EJsonError("", "a field name of this record"); });
      continue;
    }
    WithinJson(key, [&] { FieldFromJson(*found, value, codePage); });
  }
  record.ExtraFromJson(object, codePage);
}

void ListFromJson(TCatalog& list, const json& array, int codePage) {
  JsonArray(array, "records with an \"Id\"");
  list.Clear();
  // Starts below zero so that the first id may be 0. For ids 1, 3, 3 the third record fails with
  // "an id above 3".
  int64_t last = -1;
  for (size_t i = 0; i < array.size(); ++i) {
    WithinJson(i, [&] {
      const json& o = JsonObject(array[i], "a record with an \"Id\"");
      if (!o.contains("Id")) throw EJsonError("", "an object with an \"Id\"");
      int64_t id = 0;
      // Ids increase through a list, so a repeated id cannot silently replace a record.
      WithinJson("Id", [&] {
        if (!o["Id"].is_number_integer() || o["Id"].get<int64_t>() <= last)
          throw EJsonError("", "an id above " + std::to_string(last) + " (ids increase)");
        id = JsonInteger(o["Id"], 0, INT32_MAX);
      });
      last = id;
      // The list was emptied above and ids only rise, so each call gets a record that no earlier
      // element has filled.
      RecordFromJson(*list.ItemById(static_cast<int32_t>(id)), o, codePage);
    });
  }
}

}  // namespace velkor
