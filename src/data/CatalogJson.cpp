#include "data/CatalogJson.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "data/JsonRead.h"
#include "platform/CodePage.h"

namespace velkor {

using json = nlohmann::ordered_json;

namespace {

constexpr uint32_t kEscapeBase = 0xF700;

bool IsPlainAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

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
    if (ConvertsLosslessly(bytes.substr(i, 1), codePage, utf8)) {
      out += utf8;
      i += 1;
    } else if (i + 1 < bytes.size() && ConvertsLosslessly(bytes.substr(i, 2), codePage, utf8)) {
      out += utf8;
      i += 2;
    } else {
      AppendUtf8(out, kEscapeBase + static_cast<unsigned char>(bytes[i]));
      i += 1;
    }
  }
  return out;
}

std::string Utf8ToGameText(const std::string& utf8, int codePage) {
  if (IsPlainAscii(utf8)) return utf8;
  std::string out, run;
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
      uint32_t cp = ((c & 0x0F) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6) |
                    (static_cast<unsigned char>(utf8[i + 2]) & 0x3F);
      if (cp >= kEscapeBase && cp < kEscapeBase + 0x100) {
        flush();
        out += static_cast<char>(cp - kEscapeBase);
        i += 3;
        continue;
      }
    }
    run += utf8[i++];
  }
  flush();
  return out;
}

namespace {

json BlockToJson(const uint8_t* data, size_t size, TBlockElem elem) {
  json a = json::array();
  switch (elem) {
    case TBlockElem::U8:
      for (size_t i = 0; i < size; ++i)
        a.push_back(data[i]);
      break;
    case TBlockElem::U16:
      for (size_t i = 0; i + 1 < size; i += 2)
        a.push_back(uint16_t(data[i] | data[i + 1] << 8));
      break;
    case TBlockElem::I32:
      for (size_t i = 0; i + 3 < size; i += 4) {
        int32_t v;
        std::memcpy(&v, data + i, 4);
        a.push_back(v);
      }
      break;
  }
  return a;
}

int ElemSize(TBlockElem elem) {
  return elem == TBlockElem::U8 ? 1 : elem == TBlockElem::U16 ? 2 : 4;
}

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
      if (d.size == 1) {
        d.Byte() = static_cast<uint8_t>(JsonInteger(value, 0, 255));
      } else {
        std::vector<uint8_t> bytes = BlockFromJson(value, d.elem);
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

json RecordToJson(TCatalogBaseItem& record, int codePage) {
  json o = json::object();
  TCatalogFields fields(false);
  record.DescribeFields(fields);
  for (const TCatalogVarData& d : fields.Items()) {
    if (d.jsonHidden || o.contains(d.name)) continue;
    switch (d.kind) {
      case TFieldKind::Integer:
        o[d.name] = d.Int();
        break;
      case TFieldKind::Byte:
        o[d.name] = d.Byte();
        break;
      case TFieldKind::Real:
        o[d.name] = d.Real();
        break;
      case TFieldKind::String:
        o[d.name] = GameTextToUtf8(d.Str(), codePage);
        break;
      case TFieldKind::FixedBlock:
        if (d.size == 1)
          o[d.name] = d.Byte();
        else
          o[d.name] = BlockToJson(static_cast<const uint8_t*>(d.data), d.size, d.elem);
        break;
      case TFieldKind::DynamicBlock:
        o[d.name] = BlockToJson(d.Buffer().data(), d.Buffer().size(), d.elem);
        break;
      case TFieldKind::Record:
        o[d.name] = RecordToJson(d.Record(), codePage);
        break;
      case TFieldKind::List:
        o[d.name] = ListToJson(d.List(), codePage);
        break;
      case TFieldKind::None:
        break;
    }
  }
  record.ExtraToJson(o, codePage);
  return o;
}

json ListToJson(TCatalog& list, int codePage) {
  json a = json::array();
  for (int i = 0; i < list.Count(); ++i) {
    TCatalogItem* item = list.ItemAt(i);
    json o = json::object();
    o["Id"] = item->Id();
    json fields = RecordToJson(*item, codePage);
    for (auto& [key, value] : fields.items())
      o[key] = value;
    a.push_back(std::move(o));
  }
  return a;
}

void RecordFromJson(TCatalogBaseItem& record, const json& object, int codePage) {
  JsonObject(object, "a record with named fields");
  record.Clear();
  TCatalogFields fields(true);
  record.DescribeFields(fields);
  std::vector<std::string> extra = record.ExtraJsonNames();
  // Named references, not a structured binding: lambdas below capture them.
  for (const auto& item : object.items()) {
    const std::string& key = item.key();
    const json& value = item.value();
    if (key == "Id") continue;
    const TCatalogVarData* found = nullptr;
    for (const TCatalogVarData& d : fields.Items())
      if (!d.jsonHidden && key == d.name) {
        found = &d;
        break;
      }
    if (!found) {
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
      RecordFromJson(*list.ItemById(static_cast<int32_t>(id)), o, codePage);
    });
  }
}

}  // namespace velkor
