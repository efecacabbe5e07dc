// The database loader on arbitrary bytes: a read error or a database whose written form reads
// back to the same bytes.
#include <memory>

#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "data/LD_DataBase.h"
#include "data/SampleData.h"

using namespace velkor;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  auto small = std::make_unique<TLcfDataBase>();
  MakeLargeDataBase(*small, 3, 2, 4);
  auto demo = std::make_unique<TLcfDataBase>();
  MakeDemoDataBase(*demo);
  auto empty = std::make_unique<TLcfDataBase>();
  fuzz::WriteSeedsIfEmpty(argc, argv,
                          {small->SaveToBytes(), demo->SaveToBytes(), empty->SaveToBytes()});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  auto db = std::make_unique<TLcfDataBase>();
  try {
    db->LoadFromBytes(bytes, "fuzz.ldb");
  } catch (const ECatalogReadError&) {
    return 0;
  }
  std::vector<uint8_t> first = db->SaveToBytes();
  auto again = std::make_unique<TLcfDataBase>();
  again->LoadFromBytes(first, "again.ldb");
  fuzz::Check(again->SaveToBytes() == first);
  return 0;
}
