// TSavedList: a list of records (pictures, heroes, teleport targets, common-event states) as
// one section of a save file. The section's payload is the list's own bytes, so the adapter
// only passes reading, writing and the JSON view on to the list it stands for.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "data/Catalog.h"
#include "data/CatalogJson.h"

namespace velkor {

class TSavedList : public TCatalogBaseItem {
 public:
  // A view of a list owned elsewhere (the running game's)...
  explicit TSavedList(TCatalog& list) : list_(&list) {}
  // ...or a list of its own (a scratch record for checking a file).
  explicit TSavedList(std::unique_ptr<TCatalog> owned)
      : owned_(std::move(owned)), list_(owned_.get()) {}

  TCatalog& List() { return *list_; }

  void DescribeFields(TCatalogFields&) override {}
  void Clear() override { list_->Clear(); }
  void LoadFromStream(TCatalogReader& r) override { list_->LoadFromStream(r); }
  void ReadRecord(TCatalogReader& r) override { list_->LoadFromStream(r); }
  void SaveToStream(TCatalogWriter& w) override { list_->SaveToStream(w); }
  void ExtraToJson(nlohmann::ordered_json& object, int codePage) override {
    object["Items"] = ListToJson(*list_, codePage);
  }
  std::vector<std::string> ExtraJsonNames() const override { return {"Items"}; }

 private:
  std::unique_ptr<TCatalog> owned_;
  TCatalog* list_;
};

}  // namespace velkor
