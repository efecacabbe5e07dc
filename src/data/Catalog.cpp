/*
 * Turns records and lists of records into a compact byte format and back. A record is a run of
 * chunks with id, length and payload, closed by id 0; a list is a count followed by ids and
 * records. The loops here know no field names: a record describes its fields into TCatalogFields,
 * and reading, writing and clearing walk those descriptors. Nested records and lists recurse
 * through the same methods, with the reader narrowed to one chunk at a time. Chunks without a
 * descriptor are kept raw and written back in id order.
 */
#include "data/Catalog.h"

#include <algorithm>
#include <cstring>

namespace velkor {

ECatalogReadError::ECatalogReadError(const std::string& file, uint64_t offset,
                                     const std::string& text)
    : std::runtime_error(file + ": byte offset " + std::to_string(offset) + ": " + text),
      file_(file),
      offset_(offset),
      text_(text) {}

// ---- reader ----

TCatalogReader::TCatalogReader(const uint8_t* data, size_t size, std::string file,
                               uint64_t baseOffset)
    : data_(data), limit_(size), base_(baseOffset), file_(std::move(file)) {}

void TCatalogReader::Fail(const std::string& text) const {
  throw ECatalogReadError(file_, FileOffset(), text);
}

// Reports a position saved earlier, such as the start of a chunk, instead of where reading
// stopped. Adding base_ turns a position in this buffer into one in the whole file.
void TCatalogReader::FailAt(size_t pos, const std::string& text) const {
  throw ECatalogReadError(file_, base_ + pos, text);
}

// Numbers come in groups of 7 bits, highest first, and a set top bit means another byte follows:
// 82 2C is 2 * 128 + 44 = 300. Bits above 32 are shifted out, and a negative number arrives as its
// 32-bit pattern in five bytes, so -1 is 8F FF FF FF 7F.
int32_t TCatalogReader::ReadLongBer() {
  uint32_t value = 0;
  for (;;) {
    uint8_t b = ReadByte();
    value = (value << 7) | (b & 0x7F);
    if (!(b & 0x80)) break;
  }
  return static_cast<int32_t>(value);
}

uint64_t TCatalogReader::ReadLongBer64() {
  // Far beyond any size that fits in memory; larger values saturate here so that the
  // comparison with the bytes left fails cleanly.
  constexpr uint64_t kSaturated = uint64_t(1) << 56;
  uint64_t value = 0;
  for (;;) {
    uint8_t b = ReadByte();
    value = (value << 7) | (b & 0x7F);
    // Clamping inside the loop keeps the shift from overflowing: 2^56 shifted by 7 is 2^63, which
    // still fits in 64 bits.
    if (value >= kSaturated) value = kSaturated;
    if (!(b & 0x80)) break;
  }
  return value;
}

// Compares in 64 bits, so a huge length is refused before callers narrow it to size_t.
void TCatalogReader::Require(uint64_t n) const {
  if (n > Remaining()) Fail(kStreamReadError);
}

void TCatalogReader::ReadBytes(void* out, size_t n) {
  Require(n);
  if (n) std::memcpy(out, data_ + pos_, n);
  pos_ += n;
}

void TCatalogReader::Skip(uint64_t n) {
  Require(n);
  pos_ += static_cast<size_t>(n);
}

std::string TCatalogReader::ReadString() {
  // The position of the length is kept because a length that is too large is reported there, not
  // after it.
  size_t at = pos_;
  uint64_t n = ReadBer64();
  if (n > Remaining()) FailAt(at, kStringPastEndError);
  std::string s(reinterpret_cast<const char*>(data_ + pos_), static_cast<size_t>(n));
  pos_ += static_cast<size_t>(n);
  return s;
}

// Makes the next n bytes look like the whole input, so nested loaders cannot read past their
// chunk. The caller keeps the returned limit and passes it to PopLimit.
size_t TCatalogReader::PushLimit(uint64_t n) {
  Require(n);
  size_t old = limit_;
  limit_ = pos_ + static_cast<size_t>(n);
  return old;
}

void TCatalogReader::PopLimit(size_t oldLimit, size_t end) {
  // Jumps to the chunk's end however much of it was read, so leftover bytes do not upset the next
  // chunk.
  pos_ = end;
  limit_ = oldLimit;
}

// ---- writer ----

int BerSize(uint32_t value) {
  int n = 1;
  // Zero still takes one byte. For 300 the first shift leaves 2 and the second 0, which gives 2
  // bytes.
  while (value >>= 7)
    ++n;
  return n;
}

void TCatalogWriter::WriteBytes(const void* data, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + n);
}

void TCatalogWriter::WriteLongBer(uint32_t value, bool withLength) {
  int n = BerSize(value);
  // A 32-bit value takes at most 5 groups, so its length always fits in a single byte. With the
  // length, 300 is written as 02 82 2C.
  if (withLength) bytes_.push_back(static_cast<uint8_t>(n));
  for (int i = n - 1; i >= 0; --i) {
    uint8_t b = (value >> (7 * i)) & 0x7F;
    if (i) b |= 0x80;
    bytes_.push_back(b);
  }
}

void TCatalogWriter::WriteLongBer64(uint64_t value) {
  int n = 1;
  for (uint64_t v = value >> 7; v; v >>= 7)
    ++n;
  for (int i = n - 1; i >= 0; --i) {
    uint8_t b = (value >> (7 * i)) & 0x7F;
    if (i) b |= 0x80;
    bytes_.push_back(b);
  }
}

void TCatalogWriter::WriteString(const std::string& s) {
  WriteBer64(s.size());
  WriteBytes(s.data(), s.size());
}

// Puts a length in front of a payload that is already written from start to the end of the buffer,
// since a nested record's size is known only afterwards. The payload moves up, so offsets past
// start that were taken earlier no longer hold. A payload of 200 bytes gets the prefix 81 48.
void TCatalogWriter::InsertLengthAt(size_t start) {
  uint64_t len = bytes_.size() - start;
  // Groups of 7 bits from the end of the buffer backwards: the last byte has no top bit.
  uint8_t ber[10];
  size_t first = sizeof ber;
  uint8_t more = 0;
  do {
    --first;
    ber[first] = static_cast<uint8_t>((len & 0x7F) | more);
    more = 0x80;
    len >>= 7;
  } while (len && first > 0);
  bytes_.insert(bytes_.begin() + static_cast<std::ptrdiff_t>(start), ber + first, ber + sizeof ber);
}

int32_t ReadBer(TCatalogReader& r) {
  return r.ReadBer();
}
// The cast keeps the bit pattern, so a negative value takes five bytes and ReadBer gets the same
// number back.
void WriteBer(TCatalogWriter& w, int32_t value, bool withLength) {
  w.WriteBer(static_cast<uint32_t>(value), withLength);
}
std::string ReadLcfString(TCatalogReader& r) {
  return r.ReadString();
}
void WriteLcfString(TCatalogWriter& w, const std::string& s) {
  w.WriteString(s);
}

// ---- layout ----

namespace {
// The layout is held per thread, so a scope opened on one thread does not change records handled
// on another.
thread_local TDataLayout tLayout = TDataLayout::Current;
}  // namespace

// Scopes nest: each remembers the layout it replaced and restores it, also when an exception
// leaves the block.
TDataLayoutScope::TDataLayoutScope(TDataLayout layout) : previous_(tLayout) {
  tLayout = layout;
}

TDataLayoutScope::~TDataLayoutScope() {
  tLayout = previous_;
}

TDataLayout CurrentDataLayout() {
  return tLayout;
}

// ---- descriptors ----

namespace {
// Field lists are reused to spare allocations while records nest, with one buffer for each level
// of nesting. The pool holds pointers, so its growth leaves the buffers already handed out in
// place.
thread_local std::vector<std::unique_ptr<std::vector<TCatalogVarData>>> tFieldPool;
thread_local size_t tFieldDepth = 0;

std::vector<TCatalogVarData>& TakeFieldBuffer() {
  if (tFieldDepth == tFieldPool.size()) {
    tFieldPool.push_back(std::make_unique<std::vector<TCatalogVarData>>());
    tFieldPool.back()->reserve(64);
  }
  std::vector<TCatalogVarData>& v = *tFieldPool[tFieldDepth++];
  v.clear();
  return v;
}
}  // namespace

TCatalogFields::TCatalogFields(bool reading) : reading_(reading), items_(TakeFieldBuffer()) {}

TCatalogFields::~TCatalogFields() {
  // Gives back the buffer taken last, so TCatalogFields objects must be destroyed in the reverse
  // order of their creation, as local variables are.
  --tFieldDepth;
}

// Find searches by halving and WriteChunks merges by id, so descriptors must come in ascending
// order. A breach is a mistake in the program, not in the data, hence the logic_error.
void TCatalogFields::OutOfOrder(int id) {
  throw std::logic_error("chunk " + std::to_string(id) + " described out of order");
}

const TCatalogVarData* TCatalogFields::Find(int id) const {
  auto it = std::lower_bound(items_.begin(), items_.end(), id,
                             [](const TCatalogVarData& d, int v) { return d.id < v; });
  // Two descriptors may share an id (one field loaded from two chunk ids is described twice);
  // the first one is used for reading.
  if (it != items_.end() && it->id == id) return &*it;
  return nullptr;
}

// ---- record ----

void TCatalogBaseItem::DescribeField(int id, TCatalogVarData& descriptor, bool reading) {
  TCatalogFields fields(reading);
  DescribeFields(fields);
  const TCatalogVarData* d = fields.Find(id);
  // The descriptor is copied because the one found lies in a buffer that is reused after this
  // call. An unknown id gives a default descriptor that carries the id.
  descriptor = d ? *d : TCatalogVarData{};
  if (!d) descriptor.id = id;
}

void TCatalogBaseItem::Clear() {
  ClearFields();
}

void TCatalogBaseItem::ClearFields() {
  // A cleared record is the same in every layout.
  TDataLayoutScope current(TDataLayout::Current);
  OtherChunks.clear();
  TCatalogFields fields(true);
  DescribeFields(fields);
  for (const TCatalogVarData& d : fields.Items()) {
    switch (d.kind) {
      case TFieldKind::Integer:
        // Clearing uses resetInt, while IsDefault compares with defaultInt when deciding whether
        // to leave a field out. The two are separate settings.
        d.Int() = d.resetInt;
        break;
      case TFieldKind::Byte:
        d.Byte() = d.defaultByte;
        break;
      case TFieldKind::Real:
        d.Real() = d.defaultReal;
        break;
      case TFieldKind::String:
        d.Str() = d.resetString;
        break;
      case TFieldKind::FixedBlock:
        if (d.size) std::memset(d.data, 0, d.size);
        break;
      case TFieldKind::DynamicBlock:
        d.Buffer().clear();
        break;
      case TFieldKind::Record:
        d.Record().Clear();
        break;
      case TFieldKind::List:
        d.List().Clear();
        break;
      case TFieldKind::None:
        break;
    }
  }
}

void TCatalogBaseItem::Assign(TCatalogBaseItem& source) {
  // Copies by saving and loading again, so the fields, the nested records and the unknown chunks
  // go through one path. The source is not const because saving runs its BeforeWrite and
  // AfterWrite hooks.
  std::vector<uint8_t> bytes = source.SaveToBytes();
  LoadFromBytes(bytes, "copy");
}

// These hooks do nothing unless a record overrides them. PrepareChunk runs before a payload is
// read, for fields marked prepare; AfterRead runs once all chunks are in.
void TCatalogBaseItem::PrepareChunk(TCatalogVarData&, uint64_t, TCatalogReader&) {}
void TCatalogBaseItem::AfterRead(TCatalogReader&) {}
void TCatalogBaseItem::BeforeWrite() {}
void TCatalogBaseItem::AfterWrite() {}
void TCatalogBaseItem::ExtraToJson(nlohmann::ordered_json&, int) {}
void TCatalogBaseItem::ExtraFromJson(const nlohmann::ordered_json&, int) {}

void TCatalogBaseItem::LoadFromStream(TCatalogReader& r) {
  // Chunks at their default may be absent from the data, so the fields need their reset values
  // before reading.
  Clear();
  ReadRecord(r);
}

void TCatalogBaseItem::ReadRecord(TCatalogReader& r) {
  ReadChunks(r);
  AfterRead(r);
}

void TCatalogBaseItem::ReadChunks(TCatalogReader& r) {
  TCatalogFields fields(true);
  DescribeFields(fields);
  for (;;) {
    size_t chunkAt = r.Position();
    uint64_t id = r.ReadBer64();
    if (id == 0) break;
    uint64_t length = r.ReadBer64();
    // Checked once here for every kind, so the narrowing to size_t and the resize of a block below
    // cannot go beyond the data present.
    if (length > r.Remaining())
      r.FailAt(chunkAt, "chunk " + std::to_string(id) + " runs past the end of its data");
    // The id is tested before it is narrowed to int, so a huge id cannot wrap round to a known
    // one.
    const TCatalogVarData* found = id <= 999 ? fields.Find(static_cast<int>(id)) : nullptr;
    size_t start = r.Position();
    size_t end = start + static_cast<size_t>(length);
    if (!found || found->kind == TFieldKind::None) {
      ++r.Stats().unknownChunks;
      r.Skip(length);
      // Kept with its id so that WriteChunks can put it back; loading and saving does not lose it.
      OtherChunks.push_back({id, r.Slice(start, end)});
      continue;
    }
    // PrepareChunk may change this copy, for example its target, without touching the descriptor
    // that later chunks are matched against.
    TCatalogVarData d = *found;
    if (d.prepare) PrepareChunk(d, length, r);
    if (d.payloadOffset) *d.payloadOffset = r.FileOffset();
    size_t outer = r.PushLimit(length);
    switch (d.kind) {
      case TFieldKind::Integer:
        d.Int() = r.ReadBer();
        break;
      case TFieldKind::FixedBlock:
      case TFieldKind::Byte:
      case TFieldKind::Real:
        // A fixed-size field is read when the length matches exactly. Otherwise the chunk is
        // counted as wrong-sized, the field keeps its value and PopLimit steps over the payload.
        if (length == d.size && d.size)
          r.ReadBytes(d.data, d.size);
        else if (length == d.size)
          break;
        else
          ++r.Stats().wrongSizeChunks;
        break;
      case TFieldKind::DynamicBlock:
        d.Buffer().resize(static_cast<size_t>(length));
        r.ReadBytes(d.Buffer().data(), static_cast<size_t>(length));
        break;
      case TFieldKind::String:
        // Under the narrowed limit Remaining is the chunk's length, so the whole payload is the
        // text.
        d.Str().assign(r.Remaining(), '\0');
        r.ReadBytes(d.Str().data(), d.Str().size());
        break;
      case TFieldKind::Record:
        d.Record().LoadFromStream(r);
        break;
      case TFieldKind::List:
        d.List().LoadFromStream(r);
        break;
      case TFieldKind::None:
        break;
    }
    r.PopLimit(outer, end);
  }
}

// Tells whether a field can be left out of the output. Blocks, records and lists are written even
// when empty, and a string is left out only when it is empty and marked for that.
static bool IsDefault(const TCatalogVarData& d) {
  if (d.writeAlways) return false;
  switch (d.kind) {
    case TFieldKind::Integer:
      return d.Int() == d.defaultInt;
    case TFieldKind::Byte:
      return d.Byte() == d.defaultByte;
    case TFieldKind::Real:
      // Compares bits, not values, so -0.0 is written when the default is 0.0.
      return std::memcmp(&d.Real(), &d.defaultReal, 8) == 0;
    case TFieldKind::String:
      return d.omitWhenEmpty && d.Str().empty();
    default:
      return false;
  }
}

void TCatalogBaseItem::SaveToStream(TCatalogWriter& w) {
  BeforeWrite();
  WriteChunks(w);
  AfterWrite();
}

void WriteRawChunk(TCatalogWriter& w, const TRawChunk& c) {
  w.WriteBer64(c.id);
  w.WriteBer64(c.bytes.size());
  w.WriteBytes(c.bytes.data(), c.bytes.size());
}

// Indexes of the chunks in id order (stable: chunks with one id keep the order they came in).
std::vector<size_t> ByIdOrder(const std::vector<TRawChunk>& chunks) {
  std::vector<size_t> order(chunks.size());
  for (size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return chunks[a].id < chunks[b].id; });
  return order;
}

void TCatalogBaseItem::WriteChunks(TCatalogWriter& w) {
  TCatalogFields fields(false);
  DescribeFields(fields);
  int lastId = 0;
  std::vector<size_t> others = ByIdOrder(OtherChunks);
  size_t nextOther = 0;
  for (const TCatalogVarData& d : fields.Items()) {
    // Merges the unknown chunks in by id: with fields 1 and 5 and an unknown chunk 3, the output
    // runs 1, 3, 5. This also happens when the field itself is then left out.
    while (nextOther < others.size() && OtherChunks[others[nextOther]].id < uint64_t(d.id))
      WriteRawChunk(w, OtherChunks[others[nextOther++]]);
    // A field described under two ids is written under the first only.
    if (d.kind == TFieldKind::None || d.id == lastId || IsDefault(d)) continue;
    lastId = d.id;
    w.WriteBer(static_cast<uint32_t>(d.id));
    switch (d.kind) {
      case TFieldKind::Integer:
        w.WriteBer(static_cast<uint32_t>(d.Int()), true);
        break;
      case TFieldKind::FixedBlock:
      case TFieldKind::Byte:
      case TFieldKind::Real:
        w.WriteBer(d.size);
        if (d.size) w.WriteBytes(d.data, d.size);
        break;
      case TFieldKind::DynamicBlock:
        w.WriteBer64(d.Buffer().size());
        w.WriteBytes(d.Buffer().data(), d.Buffer().size());
        break;
      case TFieldKind::String:
        w.WriteString(d.Str());
        break;
      case TFieldKind::Record: {
        // The payload goes straight into the same writer and its length is inserted in front
        // afterwards.
        size_t start = w.Size();
        d.Record().SaveToStream(w);
        w.InsertLengthAt(start);
        break;
      }
      case TFieldKind::List: {
        size_t start = w.Size();
        d.List().SaveToStream(w);
        w.InsertLengthAt(start);
        break;
      }
      case TFieldKind::None:
        break;
    }
  }
  while (nextOther < others.size())
    WriteRawChunk(w, OtherChunks[others[nextOther++]]);
  // Id 0 ends the record; ReadChunks stops there.
  w.WriteByte(0);
}

void TCatalogBaseItem::LoadFromBytes(const std::vector<uint8_t>& bytes, const std::string& file) {
  TCatalogReader r(bytes.data(), bytes.size(), file);
  LoadFromStream(r);
}

std::vector<uint8_t> TCatalogBaseItem::SaveToBytes() {
  TCatalogWriter w;
  SaveToStream(w);
  return std::move(w.Bytes());
}

// ---- list ----

TCatalogItem* TCatalog::ItemAt(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return items_[static_cast<size_t>(index)].get();
}

static auto LowerBound(const std::vector<std::unique_ptr<TCatalogItem>>& items, int32_t id) {
  return std::lower_bound(
      items.begin(), items.end(), id,
      [](const std::unique_ptr<TCatalogItem>& item, int32_t v) { return item->Id() < v; });
}

TCatalogItem* TCatalog::FindItem(int32_t id) const {
  if (items_.empty() || items_.back()->Id() < id) return nullptr;
  // Dense lists hold id n at index n - 1; the index is checked before it is used.
  int64_t index = int64_t(id) - 1;
  if (index >= 0 && index < Count() && items_[static_cast<size_t>(index)]->Id() == id)
    return items_[static_cast<size_t>(index)].get();
  auto it = LowerBound(items_, id);
  if (it != items_.end() && (*it)->Id() == id) return it->get();
  return nullptr;
}

TCatalogItem* TCatalog::ItemById(int32_t id) {
  // Finds the item or creates it at its sorted place. As the last id is at least id here, the
  // search cannot return the end and may be dereferenced. With ids 1, 2 and 5, asking for 3
  // inserts it before 5.
  if (!items_.empty() && items_.back()->Id() >= id) {
    auto it = LowerBound(items_, id);
    if ((*it)->Id() == id) return it->get();
    return items_.insert(it, NewItem(id))->get();
  }
  items_.push_back(NewItem(id));
  return items_.back().get();
}

TCatalogItem* TCatalog::AddItem() {
  int32_t id = items_.empty() ? 1 : items_.back()->Id() + 1;
  items_.push_back(NewItem(id));
  return items_.back().get();
}

void TCatalog::DeleteItem(int32_t id) {
  auto it = LowerBound(items_, id);
  if (it == items_.end() || (*it)->Id() != id) return;
  it = items_.erase(it);
  // Later items all move down by one: deleting 2 from 1, 2, 5, 6 leaves 1, 4, 5. Ids stored
  // elsewhere for those items then name a different item or none.
  for (; it != items_.end(); ++it)
    (*it)->SetId((*it)->Id() - 1);
}

void TCatalog::SetCount(int n) {
  Clear();
  items_.reserve(static_cast<size_t>(std::max(n, 0)));
  for (int i = 1; i <= n; ++i)
    items_.push_back(NewItem(i));
}

void TCatalog::Assign(TCatalog& source) {
  // The source must be another list, since this one is emptied first. Items keep their ids, gaps
  // included.
  Clear();
  for (int i = 0; i < source.Count(); ++i) {
    TCatalogItem* from = source.ItemAt(i);
    ItemById(from->Id())->Assign(*from);
  }
}

void TCatalog::LoadFromStream(TCatalogReader& r) {
  Clear();
  try {
    size_t at = r.Position();
    uint64_t n = r.ReadBer64();
    // Every item takes at least two bytes (its id and its terminator).
    if (n > r.Remaining() / 2) r.FailAt(at, "list count runs past the end of its data");
    items_.reserve(static_cast<size_t>(n));
    bool ordered = true;
    for (uint64_t i = 0; i < n; ++i) {
      int32_t id = r.ReadBer();
      std::unique_ptr<TCatalogItem> item = NewItemToRead(id);
      item->ReadRecord(r);  // a fresh item is cleared already
      // Looks at the neighbour read just before, which catches both a step back and a repeat. Data
      // in order skips the sort below.
      if (!items_.empty() && items_.back()->Id() >= id) ordered = false;
      items_.push_back(std::move(item));
    }
    if (!ordered) {
      // Out of order or repeated ids: order by id; of repeated ids the last one read wins,
      // as if each had been read into the same item.
      std::stable_sort(items_.begin(), items_.end(),
                       [](const auto& a, const auto& b) { return a->Id() < b->Id(); });
      std::vector<std::unique_ptr<TCatalogItem>> unique;
      unique.reserve(items_.size());
      for (auto& item : items_) {
        // Ids read as 1, 3, 2, 3 sort to 1, 2, 3, 3, and the second 3 replaces the first because
        // the stable sort kept their reading order.
        if (!unique.empty() && unique.back()->Id() == item->Id())
          unique.back() = std::move(item);
        else
          unique.push_back(std::move(item));
      }
      items_ = std::move(unique);
    }
  } catch (...) {
    // A failed load leaves an empty list, not a half-filled one, and the error goes on to the
    // caller.
    Clear();
    throw;
  }
}

void TCatalog::SaveToStream(TCatalogWriter& w) {
  w.WriteBer64(items_.size());
  for (auto& item : items_) {
    w.WriteBer(static_cast<uint32_t>(item->Id()));
    item->SaveToStream(w);
  }
}

void TCatalog::LoadFromBytes(const std::vector<uint8_t>& bytes, const std::string& file) {
  TCatalogReader r(bytes.data(), bytes.size(), file);
  LoadFromStream(r);
}

std::vector<uint8_t> TCatalog::SaveToBytes() {
  TCatalogWriter w;
  SaveToStream(w);
  // Moves the buffer out instead of copying it; the writer is finished at this point.
  return std::move(w.Bytes());
}

}  // namespace velkor
