#include "data/LD_EventScript.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "data/CatalogJson.h"

namespace velkor {

using json = nlohmann::ordered_json;

void TLcfScriptArgs::Assign(const int32_t* values, size_t n) {
  resize(n);
  if (n) std::memcpy(data(), values, n * sizeof(int32_t));
}

void TLcfScriptArgs::resize(size_t n) {
  if (n == count_) return;
  if (n <= kInline && count_ <= kInline) {
    for (size_t i = count_; i < n; ++i)
      small_[i] = 0;
    count_ = static_cast<uint32_t>(n);
    return;
  }
  int32_t keep[kInline] = {0, 0, 0};
  int32_t* grown = n > kInline ? new int32_t[n]() : nullptr;
  size_t common = std::min<size_t>(n, count_);
  std::copy_n(data(), common, grown ? grown : keep);
  Release();
  count_ = static_cast<uint32_t>(n);
  if (grown) {
    SetHeap(grown);
  } else {
    std::memcpy(small_, keep, sizeof small_);
  }
}

TLcfEventScriptLine* TLcfEventScriptList::Line(int index) {
  return index >= 0 && index < Count() ? &lines_[static_cast<size_t>(index)] : nullptr;
}
const TLcfEventScriptLine* TLcfEventScriptList::Line(int index) const {
  return index >= 0 && index < Count() ? &lines_[static_cast<size_t>(index)] : nullptr;
}

TLcfEventScriptLine& TLcfEventScriptList::Append(TLcfEventScriptLine line) {
  lines_.push_back(std::move(line));
  return lines_.back();
}

// Number of lines in the bytes; 0 when they are broken (the decoding then reports where).
static size_t CountLines(const uint8_t* p, const uint8_t* end) {
  auto ber = [&](uint64_t& v) {
    v = 0;
    while (p < end) {
      uint8_t b = *p++;
      v = (v << 7) | (b & 0x7F);
      if (v > (uint64_t(1) << 40)) v = uint64_t(1) << 40;  // far past any length
      if (!(b & 0x80)) return true;
    }
    return false;
  };
  size_t lines = 0;
  uint64_t v;
  while (p < end) {
    if (!ber(v) || !ber(v) || !ber(v) || v > uint64_t(end - p)) return 0;
    p += v;
    uint64_t n;
    if (!ber(n) || n > uint64_t(end - p)) return 0;
    for (uint64_t i = 0; i < n; ++i)
      if (!ber(v)) return 0;
    ++lines;
  }
  return lines;
}

void TLcfEventScriptList::Decode(TCatalogReader& r) {
  lines_.clear();
  // A first pass counts the lines, so they take no more room than they need.
  lines_.reserve(CountLines(r.Data() + r.Position(), r.Data() + r.Limit()));
  while (!r.AtLimit()) {
    TLcfEventScriptLine& line = lines_.emplace_back();
    line.Code = r.ReadBer();
    line.Indent = r.ReadBer();
    line.Text = r.ReadString();
    size_t at = r.Position();
    uint64_t n = r.ReadBer64();
    // Every argument takes at least one byte.
    if (n > r.Remaining()) r.FailAt(at, "script line argument count runs past its data");
    line.Args.resize(static_cast<size_t>(n));
    for (int32_t& a : line.Args)
      a = r.ReadBer();
  }
}

void TLcfEventScriptList::Decode(const uint8_t* data, size_t size, const std::string& file,
                                 uint64_t baseOffset) {
  TCatalogReader r(data, size, file, baseOffset);
  Decode(r);
}

void TLcfEventScriptList::Encode(TCatalogWriter& w) const {
  for (const TLcfEventScriptLine& line : lines_) {
    w.WriteBer(static_cast<uint32_t>(line.Code));
    w.WriteBer(static_cast<uint32_t>(line.Indent));
    w.WriteString(line.Text);
    w.WriteBer64(line.Args.size());
    for (int32_t a : line.Args)
      w.WriteBer(static_cast<uint32_t>(a));
  }
}

std::vector<uint8_t> TLcfEventScriptList::Encode() const {
  TCatalogWriter w;
  Encode(w);
  return std::move(w.Bytes());
}

void TLcfEventScriptList::CopyFrom(const TLcfEventScriptList& source) {
  std::vector<uint8_t> bytes = source.Encode();
  Decode(bytes.data(), bytes.size());
}

json TLcfEventScriptList::ToJson(int codePage) const {
  json a = json::array();
  for (const TLcfEventScriptLine& line : lines_) {
    json o = json::object();
    o["Code"] = line.Code;
    o["Indent"] = line.Indent;
    o["Text"] = GameTextToUtf8(line.Text, codePage);
    o["Args"] = line.Args.ToVector();
    a.push_back(std::move(o));
  }
  return a;
}

void TLcfEventScriptList::FromJson(const json& lines, int codePage) {
  if (!lines.is_array()) throw std::runtime_error("script: expected an array of lines");
  lines_.clear();
  for (const json& o : lines) {
    if (o.is_array()) {
      // The short form: [code, indent, "text", [integers...]].
      if (o.size() != 4 || !o[0].is_number_integer() || !o[1].is_number_integer() ||
          !o[2].is_string() || !o[3].is_array())
        throw std::runtime_error("script: expected a line [code, indent, \"text\", [integers]]");
      TLcfEventScriptLine& line = lines_.emplace_back();
      line.Code = o[0].get<int32_t>();
      line.Indent = o[1].get<int32_t>();
      line.Text = Utf8ToGameText(o[2].get<std::string>(), codePage);
      line.Args = o[3].get<std::vector<int32_t>>();
      continue;
    }
    if (!o.is_object()) throw std::runtime_error("script: expected a line object");
    TLcfEventScriptLine& line = lines_.emplace_back();
    line.Code = o.value("Code", 0);
    line.Indent = o.value("Indent", 0);
    line.Text = Utf8ToGameText(o.value("Text", std::string()), codePage);
    if (o.contains("Args")) line.Args = o["Args"].get<std::vector<int32_t>>();
  }
}

void TLcfBaseEventPageItem::Clear() {
  ClearFields();
  // A cleared page holds the four zero bytes of one end line.
  Script.Clear();
  Script.Append();
}

void TLcfBaseEventPageItem::DescribeScript(TCatalogFields& f, int sizeId, int dataId) {
  f.Int(sizeId, "ScriptSize", scriptSize_, 0).jsonHidden = true;
  TCatalogVarData& d = f.Dynamic(dataId, "ScriptData", scriptData_);
  d.jsonHidden = true;
  d.payloadOffset = &scriptOffset_;
}

void TLcfBaseEventPageItem::AfterRead(TCatalogReader& r) {
  // The stated size and the block may disagree; only what both cover is the script.
  size_t n = std::min<size_t>(static_cast<size_t>(std::max(scriptSize_, 0)), scriptData_.size());
  Script.Decode(scriptData_.data(), n, r.File(), scriptOffset_);
  scriptData_.clear();
  scriptData_.shrink_to_fit();
}

void TLcfBaseEventPageItem::BeforeWrite() {
  scriptData_ = Script.Encode();
  scriptSize_ = static_cast<int32_t>(scriptData_.size());
}

void TLcfBaseEventPageItem::AfterWrite() {
  scriptData_.clear();
  scriptData_.shrink_to_fit();
}

void TLcfBaseEventPageItem::ExtraToJson(json& object, int codePage) {
  object["Script"] = Script.ToJson(codePage);
}

void TLcfBaseEventPageItem::ExtraFromJson(const json& object, int codePage) {
  if (object.contains("Script")) Script.FromJson(object["Script"], codePage);
}

}  // namespace velkor
