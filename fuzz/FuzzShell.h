// The headless display and input that scene fuzz targets drive, made once per process; a seed
// made of a header followed by a database's bytes, and such a database read back.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/Catalog.h"
#include "data/LD_DataBase.h"
#include "platform/HeadlessPlatform.h"
#include "shell/MultiInput.h"
#include "shell/OrvaneDraw.h"

namespace velkor::fuzz {

struct Shell {
  platform::HeadlessPlatform platform;
  TOrvaneDraw draw{platform};
  TMultiInput input{platform};
  Shell() {
    draw.SetFrameRate(60);
    draw.SetMaxLag(20);
    GameDraw = &draw;
    GameInput = &input;
  }
};

inline Shell& TheShell() {
  static Shell shell;
  return shell;
}

inline std::vector<uint8_t> Seed(TLcfDataBase& db, std::vector<uint8_t> header) {
  std::vector<uint8_t> bytes = db.SaveToBytes();
  header.insert(header.end(), bytes.begin(), bytes.end());
  return header;
}

// The database in the bytes, or nullptr when they do not read as one.
inline std::unique_ptr<TLcfDataBase> ReadDataBase(const uint8_t* data, size_t size) {
  auto db = std::make_unique<TLcfDataBase>();
  try {
    db->LoadFromBytes(std::vector<uint8_t>(data, data + size), "fuzz.ldb");
  } catch (const ECatalogReadError&) {
    return nullptr;
  }
  return db;
}

}  // namespace velkor::fuzz
