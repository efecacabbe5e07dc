// Event scripts: lines of command code, indentation, one text and integer arguments, and their
// byte encoding (the lines one after another, no count and no terminator).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/Catalog.h"

namespace velkor {

struct TLcfEventScriptLine {
  int32_t Code = 0;  // 0 marks the end of a script
  int32_t Indent = 0;
  std::string Text;
  std::vector<int32_t> Args;

  int ArgCount() const { return static_cast<int>(Args.size()); }
  void SetArgCount(int n) { Args.resize(static_cast<size_t>(n < 0 ? 0 : n)); }
  // Reading outside the arguments gives 0; writing there is ignored.
  int32_t Arg(int i) const { return i >= 0 && i < ArgCount() ? Args[static_cast<size_t>(i)] : 0; }
  void SetArg(int i, int32_t v) {
    if (i >= 0 && i < ArgCount()) Args[static_cast<size_t>(i)] = v;
  }
  bool operator==(const TLcfEventScriptLine&) const = default;
};

class TLcfEventScriptList {
 public:
  int Count() const { return static_cast<int>(lines_.size()); }
  // nullptr outside 0..Count()-1.
  TLcfEventScriptLine* Line(int index);
  const TLcfEventScriptLine* Line(int index) const;
  TLcfEventScriptLine& Append(TLcfEventScriptLine line = {});
  void Clear() { lines_.clear(); }
  const std::vector<TLcfEventScriptLine>& Lines() const { return lines_; }

  // Decodes every byte up to the reader's limit; a line that runs past it is a read error.
  void Decode(TCatalogReader& r);
  void Decode(const uint8_t* data, size_t size, const std::string& file = "script",
              uint64_t baseOffset = 0);
  void Encode(TCatalogWriter& w) const;
  std::vector<uint8_t> Encode() const;
  void CopyFrom(const TLcfEventScriptList& source);

  nlohmann::ordered_json ToJson(int codePage) const;
  void FromJson(const nlohmann::ordered_json& lines, int codePage);

 private:
  std::vector<TLcfEventScriptLine> lines_;
};

// A record that carries a script as a size chunk and a block chunk (map event pages, common
// events, battle event pages). The block is decoded after reading and encoded before writing.
class TLcfBaseEventPageItem : public TCatalogItem {
 public:
  explicit TLcfBaseEventPageItem(int32_t id = 0) : TCatalogItem(id) {}
  TLcfEventScriptList Script;

  void Clear() override;
  void ExtraToJson(nlohmann::ordered_json& object, int codePage) override;
  void ExtraFromJson(const nlohmann::ordered_json& object, int codePage) override;
  std::vector<std::string> ExtraJsonNames() const override { return {"Script"}; }

 protected:
  void DescribeScript(TCatalogFields& f, int sizeId, int dataId);
  void AfterRead(TCatalogReader& r) override;
  void BeforeWrite() override;
  void AfterWrite() override;

 private:
  int32_t scriptSize_ = 0;
  std::vector<uint8_t> scriptData_;
  uint64_t scriptOffset_ = 0;
};

}  // namespace velkor
