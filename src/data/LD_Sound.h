// Music and sound settings as the database, maps and events store them. The name "(OFF)"
// means silence.
#pragma once

#include <string>

#include "data/Catalog.h"

namespace velkor {

inline constexpr const char* kSoundOff = "(OFF)";

class TLcfMusic : public TCatalogBaseItem {
 public:
  TLcfMusic() { Clear(); }
  TLcfMusic(const TLcfMusic&) = default;
  TLcfMusic& operator=(const TLcfMusic&) = default;

  std::string FileName;
  int32_t FadeIn;   // milliseconds
  int32_t Volume;   // percent
  int32_t Tempo;    // percent
  int32_t Balance;  // 0 left .. 100 right

  void DescribeFields(TCatalogFields& f) override;
  bool operator==(const TLcfMusic& o) const {
    return FileName == o.FileName && FadeIn == o.FadeIn && Volume == o.Volume && Tempo == o.Tempo &&
           Balance == o.Balance;
  }
};

class TLcfSound : public TCatalogBaseItem {
 public:
  TLcfSound() { Clear(); }
  TLcfSound(const TLcfSound&) = default;
  TLcfSound& operator=(const TLcfSound&) = default;

  std::string FileName;
  int32_t Volume;
  int32_t Tempo;
  int32_t Balance;

  void DescribeFields(TCatalogFields& f) override;
  bool operator==(const TLcfSound& o) const {
    return FileName == o.FileName && Volume == o.Volume && Tempo == o.Tempo && Balance == o.Balance;
  }
};

}  // namespace velkor
