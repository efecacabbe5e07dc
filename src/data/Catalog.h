// The chunked record format every data file and save file uses: BER integers, length-prefixed
// strings, records of numbered chunks and lists of numbered records, with one generic reader and
// one generic writer driven by the field descriptors each record class gives.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace velkor {

static_assert(std::endian::native == std::endian::little,
              "blocks of 16- and 32-bit values are kept in memory as they are stored");

// A read error: names the file (or what was being read) and the byte offset where it happened.
class ECatalogReadError : public std::runtime_error {
 public:
  ECatalogReadError(const std::string& file, uint64_t offset, const std::string& text);
  const std::string& File() const { return file_; }
  uint64_t Offset() const { return offset_; }
  const std::string& Text() const { return text_; }

 private:
  std::string file_;
  uint64_t offset_;
  std::string text_;
};

// Texts of the read errors.
inline constexpr const char* kStreamReadError = "Stream read error";
inline constexpr const char* kStringPastEndError = "string length runs past the end of its data";
inline constexpr const char* kWrongHeaderError =
    "Event script referenced a \"shigunichi\" that does not exist.";

// Counts of chunks the reader passed over, for the check tool.
struct TCatalogReadStats {
  uint64_t unknownChunks = 0;    // ids that are no field of their record
  uint64_t wrongSizeChunks = 0;  // fixed blocks, bytes and reals whose length did not match
};

// Bounded reader over bytes in memory. Every read stays inside the current limit (the end of
// the enclosing chunk, or of the data); running past it is a read error, raised before anything
// is allocated from the length or count that was read.
class TCatalogReader {
 public:
  TCatalogReader(const uint8_t* data, size_t size, std::string file = "data",
                 uint64_t baseOffset = 0);

  const std::string& File() const { return file_; }
  const uint8_t* Data() const { return data_; }
  size_t Position() const { return pos_; }
  size_t Limit() const { return limit_; }
  size_t Remaining() const { return limit_ - pos_; }
  bool AtLimit() const { return pos_ >= limit_; }
  // Offset in the file, for messages.
  uint64_t FileOffset() const { return base_ + pos_; }
  TCatalogReadStats& Stats() { return stats_; }

  // Copy of bytes already passed (from < to <= Position()).
  std::vector<uint8_t> Slice(size_t from, size_t to) const {
    return std::vector<uint8_t>(data_ + from, data_ + to);
  }
  [[noreturn]] void Fail(const std::string& text) const;
  [[noreturn]] void FailAt(size_t pos, const std::string& text) const;

  uint8_t ReadByte() {
    if (pos_ >= limit_) Fail(kStreamReadError);
    return data_[pos_++];
  }
  // BER integer keeping the low 32 bits (any number of bytes is accepted).
  int32_t ReadBer() {
    // Most integers take one or two bytes.
    if (pos_ < limit_ && data_[pos_] < 0x80) return data_[pos_++];
    if (pos_ + 1 < limit_ && data_[pos_ + 1] < 0x80) {
      int32_t v = (data_[pos_] & 0x7F) << 7 | data_[pos_ + 1];
      pos_ += 2;
      return v;
    }
    return ReadLongBer();
  }
  // BER integer for lengths and counts: 64-bit, saturating far beyond any real size.
  uint64_t ReadBer64() {
    if (pos_ < limit_ && data_[pos_] < 0x80) return data_[pos_++];
    return ReadLongBer64();
  }
  void ReadBytes(void* out, size_t n);
  // Checks that n bytes remain before the caller allocates for them.
  void Require(uint64_t n) const;
  void Skip(uint64_t n);
  std::string ReadString();  // BER length, then the bytes

  int32_t ReadLongBer();
  uint64_t ReadLongBer64();

  // Narrows the limit to the next n bytes; returns the previous limit for RestoreLimit.
  size_t PushLimit(uint64_t n);
  void PopLimit(size_t oldLimit, size_t end);

 private:
  const uint8_t* data_;
  size_t pos_ = 0;
  size_t limit_;
  uint64_t base_;
  std::string file_;
  TCatalogReadStats stats_;
};

// Cursor for a first pass over bytes that are decoded afterwards, to count what the decoding
// will make: reads as TCatalogReader does, but says false instead of failing when the bytes
// end too early (the decoding then reports where).
class TCatalogScanner {
 public:
  TCatalogScanner(const uint8_t* begin, const uint8_t* end) : p_(begin), end_(end) {}
  bool AtEnd() const { return p_ >= end_; }
  const uint8_t* Position() const { return p_; }
  uint64_t Remaining() const { return static_cast<uint64_t>(end_ - p_); }
  // The next n bytes (n <= Remaining()), passed over.
  const char* Take(uint64_t n) {
    const char* at = reinterpret_cast<const char*>(p_);
    p_ += n;
    return at;
  }
  // BER integer keeping the low 32 bits, as ReadBer.
  bool Ber(int32_t& v) {
    if (end_ - p_ >= 8) {
      // Eight bytes at once: the first byte below 0x80 ends the integer. Lengths mixed at
      // random (small and negative arguments) would make a branch on each byte mispredict.
      uint64_t w;
      std::memcpy(&w, p_, 8);
      const uint64_t stops = ~w & 0x8080808080808080u;
      if (stops) {
        const int bytes = std::countr_zero(stops) / 8 + 1;
        // The 7-bit groups of all eight bytes, the first one highest; those past the end of
        // the integer fall off in the final shift.
        uint64_t all = 0;
        for (int i = 0; i < 8; ++i)
          all |= (w >> (8 * i) & 0x7F) << (7 * (7 - i));
        v = static_cast<int32_t>(static_cast<uint32_t>(all >> (7 * (8 - bytes))));
        p_ += bytes;
        return true;
      }
    }
    uint32_t value = 0;
    while (p_ < end_) {
      uint8_t b = *p_++;
      value = (value << 7) | (b & 0x7F);
      if (!(b & 0x80)) {
        v = static_cast<int32_t>(value);
        return true;
      }
    }
    return false;
  }
  // BER length or count, saturating far beyond any size (any saturated value exceeds the
  // bytes left, as with ReadBer64).
  bool Ber64(uint64_t& v) {
    constexpr uint64_t kSaturated = uint64_t(1) << 56;
    v = 0;
    while (p_ < end_) {
      uint8_t b = *p_++;
      v = (v << 7) | (b & 0x7F);
      if (v >= kSaturated) v = kSaturated;
      if (!(b & 0x80)) return true;
    }
    return false;
  }
  // Passes over n BER integers: n bytes below 0x80 end them. Counted without a branch on each
  // byte, whose top bit follows no pattern a branch could predict.
  bool SkipBers(uint64_t n) {
    while (n && p_ < end_)
      n -= *p_++ < 0x80;
    return n == 0;
  }
  // A BER length, then that many bytes.
  bool String() {
    uint64_t n;
    if (!Ber64(n) || n > Remaining()) return false;
    p_ += n;
    return true;
  }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

// Writer into a growing byte buffer.
class TCatalogWriter {
 public:
  std::vector<uint8_t>& Bytes() { return bytes_; }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  size_t Size() const { return bytes_.size(); }

  void WriteByte(uint8_t b) { bytes_.push_back(b); }
  void WriteBytes(const void* data, size_t n);
  // Most integers written take one or two bytes (lengths, flags, command numbers).
  void WriteBer(uint32_t value, bool withLength = false) {
    if (value < 0x80 && !withLength) {
      bytes_.push_back(static_cast<uint8_t>(value));
    } else if (value < 0x4000 && !withLength) {
      bytes_.push_back(static_cast<uint8_t>(0x80 | value >> 7));
      bytes_.push_back(static_cast<uint8_t>(value & 0x7F));
    } else {
      WriteLongBer(value, withLength);
    }
  }
  void WriteBer64(uint64_t value) {
    if (value < 0x80)
      bytes_.push_back(static_cast<uint8_t>(value));
    else
      WriteLongBer64(value);
  }
  void WriteString(const std::string& s);
  void WriteLongBer(uint32_t value, bool withLength);
  void WriteLongBer64(uint64_t value);
  // Inserts the BER length of everything written since `start` in front of it.
  void InsertLengthAt(size_t start);

 private:
  std::vector<uint8_t> bytes_;
};

// Number of BER bytes of a value taken as unsigned 32-bit (1 to 5).
int BerSize(uint32_t value);

int32_t ReadBer(TCatalogReader& r);
void WriteBer(TCatalogWriter& w, int32_t value, bool withLength = false);
std::string ReadLcfString(TCatalogReader& r);
void WriteLcfString(TCatalogWriter& w, const std::string& s);

// The two layouts of the data files: the current one, and the older one of games made with the
// authoring tool's earlier version, whose database has no job classes and no battle pose sets,
// hero curves of 50 levels and one-byte battle event trigger flags.
enum class TDataLayout : uint8_t { Current, Older };

// The layout that the readers and writers of this thread follow while the scope lives. Only the
// byte form differs between layouts: clearing a record and its JSON form do not depend on it.
class TDataLayoutScope {
 public:
  explicit TDataLayoutScope(TDataLayout layout);
  ~TDataLayoutScope();
  TDataLayoutScope(const TDataLayoutScope&) = delete;
  TDataLayoutScope& operator=(const TDataLayoutScope&) = delete;

 private:
  TDataLayout previous_;
};
TDataLayout CurrentDataLayout();

// A chunk (or a database section) that no field describes, kept with its record as it was
// read so that writing the record gives it back in its place.
struct TRawChunk {
  uint64_t id = 0;
  std::vector<uint8_t> bytes;
  bool operator==(const TRawChunk&) const = default;
};

// Writes a kept chunk or section as it came: id, length, bytes.
void WriteRawChunk(TCatalogWriter& w, const TRawChunk& chunk);
// Indexes of the chunks in id order; chunks with one id keep the order they came in.
std::vector<size_t> ByIdOrder(const std::vector<TRawChunk>& chunks);

// Kinds of chunk payload.
enum class TFieldKind : uint8_t {
  Integer = 0,
  FixedBlock = 1,
  DynamicBlock = 2,
  String = 3,
  Record = 4,
  List = 5,
  Byte = 6,
  Real = 7,
  None = 8,
};

// How the elements of a block read as numbers (for readable dumps and JSON).
enum class TBlockElem : uint8_t { U8, U16, I32 };

class TCatalogBaseItem;
class TCatalog;
class TJsonWriter;

// One chunk's descriptor: what the field is, where it lives and its default. Kept small:
// one is built for every field of every record read or written.
struct TCatalogVarData {
  int32_t id = 0;
  uint32_t size = 0;  // fixed blocks, bytes, reals
  const char* name = "";
  void* data = nullptr;               // int32_t*, uint8_t*, std::vector<uint8_t>*, std::string*,
                                      // TCatalogBaseItem*, TCatalog*, uint8_t* or double* by kind
  const char* resetString = "";       // what a cleared string holds
  uint64_t* payloadOffset = nullptr;  // receives the file offset of the payload when read
  double defaultReal = 0;             // also the cleared value of a real
  int32_t defaultInt = 0;
  int32_t resetInt = 0;  // what a cleared integer holds
  TFieldKind kind = TFieldKind::None;
  TBlockElem elem = TBlockElem::U8;
  uint8_t defaultByte = 0;     // also the cleared value of a byte
  bool omitWhenEmpty = false;  // strings
  bool prepare = false;        // the record must see the chunk before it is read (PrepareChunk)
  bool jsonHidden = false;     // the record gives this data in JSON in another form
  bool writeAlways = false;    // written even when equal to the default (reset differs)

  int32_t& Int() const { return *static_cast<int32_t*>(data); }
  uint8_t& Byte() const { return *static_cast<uint8_t*>(data); }
  double& Real() const { return *static_cast<double*>(data); }
  std::string& Str() const { return *static_cast<std::string*>(data); }
  std::vector<uint8_t>& Buffer() const { return *static_cast<std::vector<uint8_t>*>(data); }
  TCatalogBaseItem& Record() const { return *static_cast<TCatalogBaseItem*>(data); }
  TCatalog& List() const { return *static_cast<TCatalog*>(data); }
};

// The descriptors of one record, collected in increasing chunk id order.
class TCatalogFields {
 public:
  explicit TCatalogFields(bool reading);
  ~TCatalogFields();
  TCatalogFields(const TCatalogFields&) = delete;
  TCatalogFields& operator=(const TCatalogFields&) = delete;
  bool Reading() const { return reading_; }
  bool Older() const { return CurrentDataLayout() == TDataLayout::Older; }

  // Built for every field of every record read or written, so defined here to be inlined.
  TCatalogVarData& Int(int id, const char* name, int32_t& v, int32_t def) {
    TCatalogVarData& d = Add(id, name, TFieldKind::Integer, &v);
    d.defaultInt = def;
    d.resetInt = def;
    return d;
  }
  // An integer whose cleared value differs from the value that is not written; it is always
  // written, so that no value changes on its way through a file.
  TCatalogVarData& Int(int id, const char* name, int32_t& v, int32_t def, int32_t reset) {
    TCatalogVarData& d = Int(id, name, v, def);
    d.resetInt = reset;
    d.writeAlways = def != reset;
    return d;
  }
  TCatalogVarData& Byte(int id, const char* name, uint8_t& v, uint8_t def) {
    TCatalogVarData& d = Add(id, name, TFieldKind::Byte, &v);
    d.size = 1;
    d.defaultByte = def;
    return d;
  }
  TCatalogVarData& Real(int id, const char* name, double& v, double def) {
    TCatalogVarData& d = Add(id, name, TFieldKind::Real, &v);
    d.size = 8;
    d.defaultReal = def;
    return d;
  }
  // Strings are always written unless omitWhenEmpty.
  TCatalogVarData& String(int id, const char* name, std::string& v, bool omitWhenEmpty,
                          const char* reset = "") {
    TCatalogVarData& d = Add(id, name, TFieldKind::String, &v);
    d.omitWhenEmpty = omitWhenEmpty;
    d.resetString = reset;
    return d;
  }
  TCatalogVarData& Fixed(int id, const char* name, void* data, uint32_t size,
                         TBlockElem elem = TBlockElem::U8) {
    TCatalogVarData& d = Add(id, name, TFieldKind::FixedBlock, data);
    d.size = size;
    d.elem = elem;
    return d;
  }
  TCatalogVarData& Dynamic(int id, const char* name, std::vector<uint8_t>& buffer,
                           TBlockElem elem = TBlockElem::U8) {
    TCatalogVarData& d = Add(id, name, TFieldKind::DynamicBlock, &buffer);
    d.elem = elem;
    return d;
  }
  TCatalogVarData& Record(int id, const char* name, TCatalogBaseItem& record) {
    return Add(id, name, TFieldKind::Record, &record);
  }
  TCatalogVarData& List(int id, const char* name, TCatalog& list) {
    return Add(id, name, TFieldKind::List, &list);
  }

  const std::vector<TCatalogVarData>& Items() const { return items_; }
  std::vector<TCatalogVarData>& Items() { return items_; }
  // The descriptor for a chunk id, or nullptr.
  const TCatalogVarData* Find(int id) const;

 private:
  TCatalogVarData& Add(int id, const char* name, TFieldKind kind, void* data) {
    // The reader finds descriptors by binary search and the writer emits them in this order.
    if (!items_.empty() && items_.back().id > id) OutOfOrder(id);
    TCatalogVarData& d = items_.emplace_back();
    d.id = id;
    d.name = name;
    d.kind = kind;
    d.data = data;
    return d;
  }
  [[noreturn]] static void OutOfOrder(int id);
  bool reading_;
  // Descriptor lists are built for every record read or written; their storage is reused
  // (one buffer per nesting depth) instead of allocated each time.
  std::vector<TCatalogVarData>& items_;
};

// A record: a sequence of chunks ended by chunk id 0.
class TCatalogBaseItem {
 public:
  virtual ~TCatalogBaseItem() = default;

  // Lists every chunk of the record, in increasing id order. `fields.Reading()` tells whether
  // the chunks are about to be read or written.
  virtual void DescribeFields(TCatalogFields& fields) = 0;
  // The descriptor of one chunk id (kind None when the id is no field of the record).
  void DescribeField(int id, TCatalogVarData& descriptor, bool reading);

  // Sets every field to its cleared value.
  virtual void Clear();
  // Clear, then take over the source's contents through the byte form.
  virtual void Assign(TCatalogBaseItem& source);
  // Clear, then ReadRecord.
  virtual void LoadFromStream(TCatalogReader& r);
  // Reads the chunks into a record that is already cleared (a fresh list item).
  virtual void ReadRecord(TCatalogReader& r);
  virtual void SaveToStream(TCatalogWriter& w);

  // Whole record from or to bytes.
  void LoadFromBytes(const std::vector<uint8_t>& bytes, const std::string& file = "data");
  std::vector<uint8_t> SaveToBytes();

  // Chunks of the record's bytes that no field describes, in the order read; written back
  // among the described chunks by id. Cleared with the fields.
  std::vector<TRawChunk> OtherChunks;

 protected:
  // Called for a descriptor marked `prepare` just before its chunk is read (length known, the
  // reader at the payload). The record may take the payload itself: a descriptor whose kind it
  // sets to None is passed over by the reader.
  virtual void PrepareChunk(TCatalogVarData& descriptor, uint64_t length, TCatalogReader& r);
  // Called after all chunks were read; records that decode a block do it here.
  virtual void AfterRead(TCatalogReader& r);
  // Called before the chunks are written; records that encode a block do it here.
  virtual void BeforeWrite();
  // Called after the chunks were written (to drop the encoded form again).
  virtual void AfterWrite();

 public:
  // Records that show some data in JSON in another form than their chunks (scripts, routes)
  // add and take it here; the chunks behind it are marked jsonHidden.
  virtual void ExtraToJson(nlohmann::ordered_json& object, int codePage);
  // The same written straight into a JSON text; by default the members ExtraToJson makes.
  // Records with large extra data (map layers) override it.
  virtual void ExtraToJsonText(TJsonWriter& out, int codePage);
  virtual void ExtraFromJson(const nlohmann::ordered_json& object, int codePage);
  virtual std::vector<std::string> ExtraJsonNames() const { return {}; }

 protected:
  // The generic parts, for records that override LoadFromStream/SaveToStream.
  void ClearFields();
  void ReadChunks(TCatalogReader& r);
  void WriteChunks(TCatalogWriter& w);

  friend class TCatalogJson;
};

// A record with an id: an element of a list.
class TCatalogItem : public TCatalogBaseItem {
 public:
  explicit TCatalogItem(int32_t id = 0) : id_(id) {}
  int32_t Id() const { return id_; }
  virtual void SetId(int32_t id) { id_ = id; }

 private:
  int32_t id_;
};

// A list of records ordered by strictly increasing id.
class TCatalog {
 public:
  TCatalog() = default;
  TCatalog(TCatalog&&) = default;
  TCatalog& operator=(TCatalog&&) = default;
  virtual ~TCatalog() = default;
  // Copies are made by the typed lists (TCatalogOf), which know their items' class.
  TCatalog(const TCatalog&) = delete;
  TCatalog& operator=(const TCatalog&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  // Index from 0; nullptr at or beyond the count.
  TCatalogItem* ItemAt(int index) const;
  // nullptr when no item has the id.
  TCatalogItem* FindItem(int32_t id) const;
  // Find-or-create: the item with that id, created at its ordered place when absent.
  TCatalogItem* ItemById(int32_t id);
  // Appends an item with id one above the last (1 in an empty list).
  TCatalogItem* AddItem();
  // Removes the item and moves every later item's id down by one.
  void DeleteItem(int32_t id);
  // Clears the list and creates items 1 to n.
  void SetCount(int n);
  void Clear() { items_.clear(); }
  // Removes the items the test picks; the others keep their ids.
  template <class Pick>
  void EraseItemsIf(Pick pick) {
    std::erase_if(items_, [&](const std::unique_ptr<TCatalogItem>& item) { return pick(*item); });
  }
  int32_t LastId() const { return items_.empty() ? 0 : items_.back()->Id(); }

  virtual void Assign(TCatalog& source);
  virtual void LoadFromStream(TCatalogReader& r);
  virtual void SaveToStream(TCatalogWriter& w);
  void LoadFromBytes(const std::vector<uint8_t>& bytes, const std::string& file = "data");
  std::vector<uint8_t> SaveToBytes();

  // A fresh item of the list's class.
  virtual std::unique_ptr<TCatalogItem> NewItem(int32_t id) const = 0;
  // The item that reading fills; a list may leave out of it what reading always replaces or
  // restores (by default a fresh item).
  virtual std::unique_ptr<TCatalogItem> NewItemToRead(int32_t id) const { return NewItem(id); }

 protected:
  std::vector<std::unique_ptr<TCatalogItem>> items_;
};

// Thrown by the lookups by id when no record has the id; the text names the kind of record.
class ELcfNotFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A list of one item class. `Item::kNotFoundText` names what a failed lookup reports.
template <class Item>
class TCatalogOf : public TCatalog {
 public:
  TCatalogOf() = default;
  TCatalogOf(TCatalogOf&&) = default;
  TCatalogOf& operator=(TCatalogOf&&) = default;
  // Deep copies, item by item.
  TCatalogOf(const TCatalogOf& o) : TCatalog() { CopyItems(o); }
  TCatalogOf& operator=(const TCatalogOf& o) {
    if (this != &o) {
      Clear();
      CopyItems(o);
    }
    return *this;
  }

  Item* ItemAt(int index) const { return static_cast<Item*>(TCatalog::ItemAt(index)); }
  Item* FindItem(int32_t id) const { return static_cast<Item*>(TCatalog::FindItem(id)); }
  Item* ItemById(int32_t id) { return static_cast<Item*>(TCatalog::ItemById(id)); }
  Item* AddItem() { return static_cast<Item*>(TCatalog::AddItem()); }
  // Lookup that fails with the record kind's message.
  Item& Get(int32_t id) const {
    Item* item = FindItem(id);
    if (!item) throw ELcfNotFound(Item::kNotFoundText);
    return *item;
  }
  // A fresh item is a copy of a cleared one: much cheaper than clearing each anew.
  std::unique_ptr<TCatalogItem> NewItem(int32_t id) const override {
    thread_local const Item cleared;
    auto item = std::make_unique<Item>(cleared);
    item->SetId(id);
    return item;
  }

 private:
  void CopyItems(const TCatalogOf& o) {
    items_.reserve(static_cast<size_t>(o.Count()));
    for (int i = 0; i < o.Count(); ++i)
      items_.push_back(std::make_unique<Item>(*o.ItemAt(i)));
  }
};

}  // namespace velkor
