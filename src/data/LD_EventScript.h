// Event scripts: lines of command code, indentation, one text and integer arguments, and their
// byte encoding (the lines one after another, no count and no terminator).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/Catalog.h"

namespace velkor {

// The integer arguments of a script line. Scripts hold many lines with few arguments, so up to
// three are kept inside the line and only longer lists take memory of their own. A decoded
// script keeps its longer lists in one block of its own that its lines borrow; a borrowed list
// that is copied, moved or resized takes memory of its own first, so no list outlives the
// block it points into.
class TLcfScriptArgs {
 public:
  TLcfScriptArgs() = default;
  TLcfScriptArgs(std::initializer_list<int32_t> values) { Assign(values.begin(), values.size()); }
  TLcfScriptArgs(const std::vector<int32_t>& values) { Assign(values.data(), values.size()); }
  TLcfScriptArgs(const TLcfScriptArgs& o) { Assign(o.data(), o.size()); }
  // Moving a borrowed list copies it (the only case that allocates here).
  TLcfScriptArgs(TLcfScriptArgs&& o) noexcept { Take(o); }
  TLcfScriptArgs& operator=(const TLcfScriptArgs& o) {
    if (this != &o) Assign(o.data(), o.size());
    return *this;
  }
  TLcfScriptArgs& operator=(TLcfScriptArgs&& o) noexcept {
    if (this != &o) {
      Release();
      Take(o);
    }
    return *this;
  }
  ~TLcfScriptArgs() { Release(); }

  size_t size() const { return count_ & kCountMask; }
  bool empty() const { return size() == 0; }
  int32_t* data() { return size() > kInline ? Heap() : small_; }
  const int32_t* data() const { return size() > kInline ? Heap() : small_; }
  int32_t* begin() { return data(); }
  int32_t* end() { return data() + size(); }
  const int32_t* begin() const { return data(); }
  const int32_t* end() const { return data() + size(); }
  int32_t& operator[](size_t i) { return data()[i]; }
  int32_t operator[](size_t i) const { return data()[i]; }
  // New entries are 0.
  void resize(size_t n);
  void push_back(int32_t v) {
    resize(size() + 1);
    data()[size() - 1] = v;
  }
  std::vector<int32_t> ToVector() const { return std::vector<int32_t>(begin(), end()); }
  bool operator==(const TLcfScriptArgs& o) const {
    return size() == o.size() && std::equal(begin(), end(), o.begin());
  }

 private:
  friend class TLcfEventScriptList;
  static constexpr uint32_t kInline = 3;
  // The top bit of count_ marks a list borrowed from its script's block.
  static constexpr uint32_t kBorrowed = 0x80000000u;
  static constexpr uint32_t kCountMask = ~kBorrowed;
  // Past kInline entries small_[1..2] hold the pointer to the heap array (copied bytewise,
  // as small_ is only 4-byte aligned).
  int32_t* Heap() const {
    int32_t* p;
    std::memcpy(&p, &small_[1], sizeof p);
    return p;
  }
  void SetHeap(int32_t* p) { std::memcpy(&small_[1], &p, sizeof p); }
  bool Borrowed() const { return (count_ & kBorrowed) != 0; }
  void Release() {
    if (size() > kInline && !Borrowed()) delete[] Heap();
    count_ = 0;
  }
  void Take(TLcfScriptArgs& o) {
    if (o.Borrowed()) {
      Assign(o.data(), o.size());
      return;
    }
    count_ = o.count_;
    std::memcpy(small_, o.small_, sizeof small_);
    o.count_ = 0;
  }
  void Assign(const int32_t* values, size_t n);
  // Points the list at n > kInline entries of its script's block (read by the decoder).
  void Borrow(int32_t* values, size_t n) {
    Release();
    count_ = static_cast<uint32_t>(n) | kBorrowed;
    SetHeap(values);
  }

  uint32_t count_ = 0;
  int32_t small_[kInline] = {0, 0, 0};
};

struct TLcfEventScriptLine {
  int32_t Code = 0;  // 0 marks the end of a script
  int32_t Indent = 0;
  std::string Text;
  TLcfScriptArgs Args;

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
  TLcfEventScriptList() = default;
  // A copy owns its argument lists; the source's block stays with the source.
  TLcfEventScriptList(const TLcfEventScriptList& o) : lines_(o.lines_) {}
  TLcfEventScriptList& operator=(const TLcfEventScriptList& o) {
    if (this != &o) *this = TLcfEventScriptList(o);
    return *this;
  }
  // Moving keeps the block's memory where it is, so the lines that borrow from it stay valid.
  TLcfEventScriptList(TLcfEventScriptList&&) noexcept = default;
  TLcfEventScriptList& operator=(TLcfEventScriptList&&) noexcept = default;

  int Count() const { return static_cast<int>(lines_.size()); }
  // nullptr outside 0..Count()-1.
  TLcfEventScriptLine* Line(int index);
  const TLcfEventScriptLine* Line(int index) const;
  TLcfEventScriptLine& Append(TLcfEventScriptLine line = {});
  void Clear() {
    lines_.clear();
    argBlock_.clear();
  }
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
  // The argument lists longer than a line holds, for the decoded lines to borrow: sized once
  // by the decoder and never grown, so the lines' pointers into it stay valid. Declared before
  // the lines so that they go first.
  std::vector<int32_t> argBlock_;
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
  void PrepareChunk(TCatalogVarData& d, uint64_t length, TCatalogReader& r) override;
  void AfterRead(TCatalogReader& r) override;
  void BeforeWrite() override;
  void AfterWrite() override;

 private:
  int32_t scriptSize_ = 0;
  // The block as written (filled only while the page is written); when reading, the script is
  // decoded straight from the reader's bytes, where the block's payload is remembered.
  std::vector<uint8_t> scriptData_;
  uint64_t scriptOffset_ = 0;
  size_t scriptAt_ = 0, scriptLength_ = 0;
};

}  // namespace velkor
