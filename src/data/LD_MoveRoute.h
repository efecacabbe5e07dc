// Move routes: a record with the encoded move commands, and the commands' byte encoding
// (a BER code, then the arguments codes 32 to 35 carry).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/Catalog.h"

namespace velkor {

// Move command codes that carry arguments.
enum : int32_t {
  kMoveSwitchOn = 32,
  kMoveSwitchOff = 33,
  kMoveChangeGraphic = 34,
  kMovePlaySound = 35,
};

struct TLcfMoveRouteItem {
  int32_t Code = 0;
  int32_t Switch = 0;       // 32, 33
  std::string Name{};       // 34: character set
  int32_t Index = 0;        // 34: cell in the character set
  std::string SoundName{};  // 35
  int32_t Volume = 0, Tempo = 0, Balance = 0;
  bool operator==(const TLcfMoveRouteItem&) const = default;
};

class TLcfMoveRoute : public TCatalogBaseItem {
 public:
  TLcfMoveRoute() { Clear(); }

  uint8_t Repeat;
  uint8_t Skip;

  int Count() const { return static_cast<int>(commands_.size()); }
  // nullptr outside 0..Count()-1.
  const TLcfMoveRouteItem* Command(int index) const;
  std::vector<TLcfMoveRouteItem>& Commands() { return commands_; }
  const std::vector<TLcfMoveRouteItem>& Commands() const { return commands_; }

  // Decodes commands until the reader's limit; a command that runs past it is a read error.
  void Decode(TCatalogReader& r);
  void SetRaw(const uint8_t* data, size_t size, const std::string& file = "route",
              uint64_t baseOffset = 0);
  std::vector<uint8_t> Encode() const;
  // Routes differ when their counts or any code differ; arguments are not compared.
  bool SameCodes(const TLcfMoveRoute& other) const;

  void DescribeFields(TCatalogFields& f) override;
  void Clear() override;
  void ExtraToJson(nlohmann::ordered_json& object, int codePage) override;
  void ExtraFromJson(const nlohmann::ordered_json& object, int codePage) override;
  std::vector<std::string> ExtraJsonNames() const override { return {"Commands"}; }

 protected:
  void PrepareChunk(TCatalogVarData& d, uint64_t length, TCatalogReader& r) override;
  void AfterRead(TCatalogReader& r) override;
  void BeforeWrite() override;
  void AfterWrite() override;

 private:
  std::vector<TLcfMoveRouteItem> commands_;
  int32_t routeSize_ = 0;
  // The encoded commands while the route is written; when reading, they are decoded straight
  // from the reader's bytes, where the block's payload is remembered.
  std::vector<uint8_t> routeData_;
  uint64_t routeOffset_ = 0;
  size_t routeAt_ = 0, routeLength_ = 0;
};

// A route written out as integers (the move-character command's lines): each command's code,
// then its arguments in the encoding's order, a name as its byte count and one integer per
// byte. A command cut off by the end, or a count below 0 or past it, ends the route.
TLcfMoveRoute MoveRouteFromIntegers(const int32_t* values, size_t count);

}  // namespace velkor
