// Job classes (database section 30): a hero with a class takes these values instead of its own.
#pragma once

#include <string>

#include "data/Catalog.h"
#include "data/LD_IdSet.h"
#include "data/LD_Player.h"

namespace velkor {

class TLcfJobLearningItem : public TLcfLearningItem {
 public:
  using TLcfLearningItem::TLcfLearningItem;
};
class TLcfJobLearning : public TCatalogOf<TLcfJobLearningItem> {};

class TLcfJobItem : public TCatalogItem {
 public:
  explicit TLcfJobItem(int32_t id = 0) : TCatalogItem(id) { Clear(); }
  static constexpr const char* kNotFoundText =
      "Event script referenced a job class that does not exist.";

  std::string Name, Chunk2;
  TLcfBattlerTraits Traits;
  TLcfJobLearning Skills;

  void DescribeFields(TCatalogFields& f) override;
};

class TLcfJob : public TCatalogOf<TLcfJobItem> {};

}  // namespace velkor
