/*
 * Converts move routes between a record's byte block, a command list in memory, JSON and a flat
 * run of integers. On reading, PrepareChunk notes where the block lies and AfterRead decodes it
 * once the whole record is in; on writing, BeforeWrite encodes the list into a temporary buffer
 * that AfterWrite drops. The choice of arguments by code is repeated in counting, decoding,
 * encoding, JSON output and integer parsing, so a new code with arguments must be added to each of
 * them, in the same argument order.
 */
#include "data/LD_MoveRoute.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "data/CatalogJson.h"
#include "data/JsonRead.h"

namespace velkor {

using json = nlohmann::ordered_json;

const TLcfMoveRouteItem* TLcfMoveRoute::Command(int index) const {
  return index >= 0 && index < Count() ? &commands_[static_cast<size_t>(index)] : nullptr;
}

// Number of commands in the bytes; 0 when they are broken (the decoding then reports where).
static size_t CountCommands(TCatalogScanner s) {
  size_t commands = 0;
  int32_t code, v;
  while (!s.AtEnd()) {
    if (!s.Ber(code)) return 0;
    // Arguments are stepped over in the order Decode reads them. If the two got out of step, an
    // argument would be counted as a code; the total only sizes the reserve, so the decoded list
    // itself would not change.
    switch (code) {
      case kMoveSwitchOn:
      case kMoveSwitchOff:
        if (!s.Ber(v)) return 0;
        break;
      case kMoveChangeGraphic:
        if (!s.String() || !s.Ber(v)) return 0;
        break;
      case kMovePlaySound:
        if (!s.String() || !s.Ber(v) || !s.Ber(v) || !s.Ber(v)) return 0;
        break;
      default:
        break;
    }
    ++commands;
  }
  return commands;
}

// Replaces the whole list with the commands between the reader's position and its limit. The hex
// bytes 20 05 03 give two commands: code 32 with Switch 5, then code 3, which carries nothing.
void TLcfMoveRoute::Decode(TCatalogReader& r) {
  commands_.clear();
  const uint8_t* begin = r.Data() + r.Position();
  const uint8_t* end = r.Data() + r.Limit();
  // A first pass counts the commands, so they take no more room than they need.
  commands_.reserve(CountCommands({begin, end}));
  // A local cursor, failing with the reader's errors at the same offsets.
  TCatalogScanner s(begin, end);
  const auto ber = [&](int32_t& v) {
    if (!s.Ber(v)) r.FailAt(static_cast<size_t>(end - r.Data()), kStreamReadError);
  };
  const auto text = [&](std::string& v) {
    const uint8_t* at = s.Position();
    uint64_t n;
    // A length cut off by the end is reported at the end of the data, like any other cut number.
    if (!s.Ber64(n)) r.FailAt(static_cast<size_t>(end - r.Data()), kStreamReadError);
    // A length larger than what is left is reported where the length itself starts, which is why
    // the position is saved before reading it. The test also has to come before Take and the
    // narrowing to size_t below.
    if (n > s.Remaining()) r.FailAt(static_cast<size_t>(at - r.Data()), kStringPastEndError);
    v.assign(s.Take(n), static_cast<size_t>(n));
  };
  while (!s.AtEnd()) {
    TLcfMoveRouteItem& c = commands_.emplace_back();
    ber(c.Code);
    switch (c.Code) {
      case kMoveSwitchOn:
      case kMoveSwitchOff:
        ber(c.Switch);
        break;
      case kMoveChangeGraphic:
        text(c.Name);
        ber(c.Index);
        break;
      case kMovePlaySound:
        text(c.SoundName);
        ber(c.Volume);
        ber(c.Tempo);
        ber(c.Balance);
        break;
      default:
        break;
    }
  }
  // The local cursor did not move the reader, so the reader is advanced over the block here.
  r.Skip(static_cast<uint64_t>(end - begin));
}

void TLcfMoveRoute::SetRaw(const uint8_t* data, size_t size, const std::string& file,
                           uint64_t baseOffset) {
  // A separate reader confines Decode to these bytes, since Decode runs until its reader's limit.
  TCatalogReader r(data, size, file, baseOffset);
  Decode(r);
}

// Mirrors Decode field by field. Arguments that do not belong to a command's code are dropped: a
// Volume set on a code 34 command is not written. Negative values go out as their unsigned 32-bit
// form, so -1 is written as 4294967295.
std::vector<uint8_t> TLcfMoveRoute::Encode() const {
  TCatalogWriter w;
  for (const TLcfMoveRouteItem& c : commands_) {
    w.WriteBer(static_cast<uint32_t>(c.Code));
    switch (c.Code) {
      case kMoveSwitchOn:
      case kMoveSwitchOff:
        w.WriteBer(static_cast<uint32_t>(c.Switch));
        break;
      case kMoveChangeGraphic:
        w.WriteString(c.Name);
        w.WriteBer(static_cast<uint32_t>(c.Index));
        break;
      case kMovePlaySound:
        w.WriteString(c.SoundName);
        w.WriteBer(static_cast<uint32_t>(c.Volume));
        w.WriteBer(static_cast<uint32_t>(c.Tempo));
        w.WriteBer(static_cast<uint32_t>(c.Balance));
        break;
      default:
        break;
    }
  }
  return std::move(w.Bytes());
}

bool TLcfMoveRoute::SameCodes(const TLcfMoveRoute& other) const {
  // Equal sizes must be established first, because the loop uses one index for both lists.
  if (commands_.size() != other.commands_.size()) return false;
  for (size_t i = 0; i < commands_.size(); ++i)
    if (commands_[i].Code != other.commands_[i].Code) return false;
  return true;
}

void TLcfMoveRoute::DescribeFields(TCatalogFields& f) {
  // The size and the block stay out of the JSON, where the "Commands" array stands for both.
  f.Int(11, "RouteSize", routeSize_, 0).jsonHidden = true;
  TCatalogVarData& d = f.Dynamic(12, "RouteData", routeData_);
  d.jsonHidden = true;
  d.payloadOffset = &routeOffset_;
  d.prepare = true;
  f.Byte(21, "Repeat", Repeat, 1);
  f.Byte(22, "Skip", Skip, 0);
}

void TLcfMoveRoute::Clear() {
  ClearFields();
  // The list is not among the described fields, so it is emptied by hand, and the remembered block
  // is forgotten with it.
  commands_.clear();
  routeAt_ = routeLength_ = 0;
}

void TLcfMoveRoute::PrepareChunk(TCatalogVarData& d, uint64_t length, TCatalogReader& r) {
  // The size chunk may come after the block: the block is decoded once the record is read.
  // Of a block given twice the last one counts, as a read into the buffer would.
  routeAt_ = r.Position();
  routeLength_ = static_cast<size_t>(length);
  // With no kind set, the payload stays in the reader's bytes instead of being copied into
  // routeData_.
  d.kind = TFieldKind::None;
}

void TLcfMoveRoute::AfterRead(TCatalogReader& r) {
  // The smaller of the stated size and the real block length wins, and a negative size counts as
  // 0. With a block of 7 bytes, a size of 10 decodes 7, a size of 4 decodes the first 4, and -1
  // gives an empty route.
  size_t n = std::min<size_t>(static_cast<size_t>(std::max(routeSize_, 0)), routeLength_);
  SetRaw(r.Data() + routeAt_, n, r.File(), routeOffset_);
  // Reset so that a later read of a record with no block does not pick up this one's place.
  routeAt_ = routeLength_ = 0;
}

// Rebuilds block and size together from the list, so the two agree whatever was read or edited
// before.
void TLcfMoveRoute::BeforeWrite() {
  routeData_ = Encode();
  routeSize_ = static_cast<int32_t>(routeData_.size());
}

void TLcfMoveRoute::AfterWrite() {
  routeData_.clear();
  // Clearing alone would keep the capacity, and a route holds this buffer just for the time of
  // writing.
  routeData_.shrink_to_fit();
}

void TLcfMoveRoute::ExtraToJson(json& object, int codePage) {
  json a = json::array();
  for (const TLcfMoveRouteItem& c : commands_) {
    json o = json::object();
    o["Code"] = c.Code;
    if (c.Code == kMoveSwitchOn || c.Code == kMoveSwitchOff) o["Switch"] = c.Switch;
    if (c.Code == kMoveChangeGraphic) {
      o["Name"] = GameTextToUtf8(c.Name, codePage);
      o["Index"] = c.Index;
    }
    if (c.Code == kMovePlaySound) {
      o["SoundName"] = GameTextToUtf8(c.SoundName, codePage);
      o["Volume"] = c.Volume;
      o["Tempo"] = c.Tempo;
      o["Balance"] = c.Balance;
    }
    a.push_back(std::move(o));
  }
  object["Commands"] = std::move(a);
}

// Replaces the list; without a "Commands" entry the route ends up empty. Keys may come in any
// order and missing ones keep their defaults, so a command without "Code" gets code 0. An argument
// that does not suit the code is accepted here but lost in Encode, while an unknown key is an
// error.
void TLcfMoveRoute::ExtraFromJson(const json& object, int codePage) {
  commands_.clear();
  if (!object.contains("Commands")) return;
  WithinJson("Commands", [&] {
    const json& a = JsonArray(object["Commands"], "move commands");
    for (size_t i = 0; i < a.size(); ++i) {
      WithinJson(i, [&] {
        const json& o = JsonObject(a[i], "a move command with a \"Code\"");
        TLcfMoveRouteItem& c = commands_.emplace_back();
        // Named references, not a structured binding: lambdas below capture them.
        for (const auto& item : o.items()) {
          const std::string& key = item.key();
          const json& value = item.value();
          WithinJson(key, [&] {
            if (key == "Code")
              c.Code = JsonInt32(value);
            else if (key == "Switch")
              c.Switch = JsonInt32(value);
            else if (key == "Name")
              c.Name = Utf8ToGameText(JsonString(value), codePage);
            else if (key == "Index")
              c.Index = JsonInt32(value);
            else if (key == "SoundName")
              c.SoundName = Utf8ToGameText(JsonString(value), codePage);
            else if (key == "Volume")
              c.Volume = JsonInt32(value);
            else if (key == "Tempo")
              c.Tempo = JsonInt32(value);
            else if (key == "Balance")
              c.Balance = JsonInt32(value);
            else
              throw EJsonError("", "a field name of a move command");
          });
        }
      });
    }
  });
}

namespace {

// Moves the position on only when a value was there to take.
bool RouteInt(const int32_t* values, size_t count, size_t& at, int32_t& value) {
  if (at >= count) return false;
  value = values[at++];
  return true;
}

bool RouteName(const int32_t* values, size_t count, size_t& at, std::string& name) {
  int32_t n = 0;
  if (!RouteInt(values, count, at, n)) return false;
  // Comparing with what is left, rather than adding n to the position, cannot overflow; the
  // position never exceeds count here.
  if (n < 0 || static_cast<size_t>(n) > count - at) return false;
  name.clear();
  for (int32_t i = 0; i < n; ++i)
    name.push_back(static_cast<char>(static_cast<uint8_t>(values[at++])));
  return true;
}

}  // namespace

TLcfMoveRoute MoveRouteFromIntegers(const int32_t* values, size_t count) {
  TLcfMoveRoute route;
  // The values 34, 3, 72, 105, 33, 2, 5 give code 34 with the name "Hi!" and Index 2, then a
  // command with code 5.
  for (size_t at = 0; at < count;) {
    TLcfMoveRouteItem item;
    item.Code = values[at++];
    bool whole = true;
    switch (item.Code) {
      case kMoveSwitchOn:
      case kMoveSwitchOff:
        whole = RouteInt(values, count, at, item.Switch);
        break;
      case kMoveChangeGraphic:
        whole = RouteName(values, count, at, item.Name) && RouteInt(values, count, at, item.Index);
        break;
      case kMovePlaySound:
        whole = RouteName(values, count, at, item.SoundName) &&
                RouteInt(values, count, at, item.Volume) &&
                RouteInt(values, count, at, item.Tempo) &&
                RouteInt(values, count, at, item.Balance);
        break;
      default:
        break;
    }
    // The incomplete command is discarded, and those before it are kept.
    if (!whole) break;
    route.Commands().push_back(std::move(item));
  }
  return route;
}

}  // namespace velkor
