#include "data/LD_EventScript.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "data/CatalogJson.h"
#include "data/JsonRead.h"

namespace velkor {

using json = nlohmann::ordered_json;

void TLcfScriptArgs::Assign(const int32_t* values, size_t n) {
  resize(n);
  if (n) std::memcpy(data(), values, n * sizeof(int32_t));
}

void TLcfScriptArgs::resize(size_t n) {
  const size_t count = size();
  if (n == count) return;
  if (n > kCountMask) throw std::length_error("script line argument list too long");
  if (n <= kInline && count <= kInline) {
    for (size_t i = count; i < n; ++i)
      small_[i] = 0;
    count_ = static_cast<uint32_t>(n);
    return;
  }
  int32_t keep[kInline] = {0, 0, 0};
  int32_t* grown = n > kInline ? new int32_t[n]() : nullptr;
  size_t common = std::min(n, count);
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

// Number of lines in the bytes and of the arguments of the lines with more than `inlineArgs`;
// both 0 when the bytes are broken (the decoding then reports where).
static void CountLines(TCatalogScanner s, size_t inlineArgs, size_t& lines, size_t& blockArgs) {
  lines = blockArgs = 0;
  uint64_t n;
  while (!s.AtEnd()) {
    // Code and indentation, the text, the arguments.
    bool whole = s.SkipBers(2) && s.String() && s.Ber64(n) && n <= s.Remaining() && s.SkipBers(n);
    if (!whole) {
      lines = blockArgs = 0;
      return;
    }
    ++lines;
    if (n > inlineArgs) blockArgs += static_cast<size_t>(n);
  }
}

void TLcfEventScriptList::Decode(TCatalogReader& r) {
  Clear();
  const uint8_t* begin = r.Data() + r.Position();
  const uint8_t* end = r.Data() + r.Limit();
  // A first pass counts the lines and the long argument lists, so that the lines take no more
  // room than they need and the long lists share one block.
  size_t lineCount = 0, blockArgs = 0;
  CountLines({begin, end}, TLcfScriptArgs::kInline, lineCount, blockArgs);
  lines_.reserve(lineCount);
  argBlock_.resize(blockArgs);
  // Read with a local cursor (kept in registers, unlike the reader's members, which every
  // store of text bytes could change); failures give the reader's errors at the same offsets.
  TCatalogScanner s(begin, end);
  const auto fail = [&](const uint8_t* at, const char* text) {
    r.FailAt(static_cast<size_t>(at - r.Data()), text);
  };
  size_t used = 0;
  while (!s.AtEnd()) {
    TLcfEventScriptLine& line = lines_.emplace_back();
    if (!s.Ber(line.Code) || !s.Ber(line.Indent)) fail(end, kStreamReadError);
    const uint8_t* at = s.Position();
    uint64_t n;
    if (!s.Ber64(n)) fail(end, kStreamReadError);
    if (n > s.Remaining()) fail(at, kStringPastEndError);
    line.Text.assign(s.Take(n), static_cast<size_t>(n));
    at = s.Position();
    if (!s.Ber64(n)) fail(end, kStreamReadError);
    // Every argument takes at least one byte.
    if (n > s.Remaining()) fail(at, "script line argument count runs past its data");
    // Lines of broken bytes (counted as none) take memory of their own until the error.
    if (n > TLcfScriptArgs::kInline && n <= argBlock_.size() - used) {
      line.Args.Borrow(argBlock_.data() + used, static_cast<size_t>(n));
      used += static_cast<size_t>(n);
    } else {
      line.Args.resize(static_cast<size_t>(n));
    }
    for (int32_t& a : line.Args)
      if (!s.Ber(a)) fail(end, kStreamReadError);
  }
  r.Skip(static_cast<uint64_t>(end - begin));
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
  for (const TLcfEventScriptLine& line : lines_)
    a.push_back(json::array(
        {line.Code, line.Indent, GameTextToUtf8(line.Text, codePage), line.Args.ToVector()}));
  return a;
}

void TLcfEventScriptList::FromJson(const json& lines, int codePage) {
  static constexpr const char* kLine = "a line [code, indent, \"text\", [integers...]]";
  JsonArray(lines, "script lines");
  lines_.clear();
  for (size_t i = 0; i < lines.size(); ++i) {
    WithinJson(i, [&] {
      const json& l = lines[i];
      if (!l.is_array() || l.size() != 4 || !l[2].is_string() || !l[3].is_array())
        throw EJsonError("", kLine);
      TLcfEventScriptLine& line = lines_.emplace_back();
      WithinJson(0, [&] { line.Code = JsonInt32(l[0]); });
      WithinJson(1, [&] { line.Indent = JsonInt32(l[1]); });
      WithinJson(2, [&] { line.Text = Utf8ToGameText(JsonString(l[2]), codePage); });
      std::vector<int32_t> args;
      for (size_t k = 0; k < l[3].size(); ++k)
        WithinJson(3, [&] { WithinJson(k, [&] { args.push_back(JsonInt32(l[3][k])); }); });
      line.Args = args;
    });
  }
}

void TLcfBaseEventPageItem::Clear() {
  ClearFields();
  scriptAt_ = scriptLength_ = 0;
  // A cleared page holds the four zero bytes of one end line.
  Script.Clear();
  Script.Append();
}

void TLcfBaseEventPageItem::DescribeScript(TCatalogFields& f, int sizeId, int dataId) {
  f.Int(sizeId, "ScriptSize", scriptSize_, 0).jsonHidden = true;
  TCatalogVarData& d = f.Dynamic(dataId, "ScriptData", scriptData_);
  d.jsonHidden = true;
  d.payloadOffset = &scriptOffset_;
  d.prepare = true;
}

void TLcfBaseEventPageItem::PrepareChunk(TCatalogVarData& d, uint64_t length, TCatalogReader& r) {
  // The block stays in the reader's bytes until the record is read: the size chunk may come
  // after it. Of a block given twice the last one counts, as a read into the buffer would.
  scriptAt_ = r.Position();
  scriptLength_ = static_cast<size_t>(length);
  d.kind = TFieldKind::None;
}

void TLcfBaseEventPageItem::AfterRead(TCatalogReader& r) {
  // The stated size and the block may disagree; only what both cover is the script.
  size_t n = std::min<size_t>(static_cast<size_t>(std::max(scriptSize_, 0)), scriptLength_);
  Script.Decode(r.Data() + scriptAt_, n, r.File(), scriptOffset_);
  scriptAt_ = scriptLength_ = 0;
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
  if (object.contains("Script"))
    WithinJson("Script", [&] { Script.FromJson(object["Script"], codePage); });
}

}  // namespace velkor
