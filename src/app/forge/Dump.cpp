// dump FILE: any data file as readable JSON; strings are converted from the game's code page
// (--codepage N, else the CodePage of the Velkor.ini next to the file, else 1252).
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/forge/Verbs.h"
#include "data/CatalogJson.h"
#include "data/GameData.h"
#include "data/GameJson.h"
#include "kit/GameDescription.h"
#include "kit/JsonText.h"

namespace velkor::forge {

namespace {

using json = nlohmann::ordered_json;

// Save files are dumped by their sections only: their records belong to the runtime state.
json DumpSections(const std::vector<uint8_t>& bytes, const std::string& file) {
  TCatalogReader r(bytes.data(), bytes.size(), file);
  ReadHeader(r, kSaveDataHeader);
  json sections = json::array();
  ReadSections(r, [&](int id, TCatalogReader& in) {
    json s = json::object();
    s["Section"] = id;
    s["Bytes"] = in.Slice(in.Position(), in.Limit());
    sections.push_back(std::move(s));
    return true;
  });
  json o = json::object();
  o["Header"] = kSaveDataHeader;
  o["Sections"] = std::move(sections);
  return o;
}

}  // namespace

int DumpVerb(const Args& args) {
  std::string file;
  int codePage = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--codepage" && i + 1 < args.size())
      codePage = std::stoi(args[++i]);
    else if (file.empty())
      file = args[i];
    else
      file.clear();
  }
  if (file.empty()) {
    std::fprintf(stderr, "usage: velkor-forge dump FILE [--codepage N]\n");
    return 2;
  }
  if (!codePage) codePage = kit::FolderCodePage(std::filesystem::path(file).parent_path().string());
  std::vector<uint8_t> bytes = ReadDataFile(file);
  std::string header = PeekHeader(bytes);
  // The data files are written as they are described, never held whole as JSON.
  if (header == kDataBaseHeader) {
    auto db = std::make_unique<TLcfDataBase>();
    db->LoadFromBytes(bytes, file);
    WriteDataBaseJson(std::cout, *db, codePage);
  } else if (header == kMapTreeHeader) {
    TLcfMapTree tree;
    LoadMapTreeBytes(tree, bytes, file);
    WriteMapTreeJson(std::cout, tree, codePage);
  } else if (header == kMapUnitHeader) {
    auto map = std::make_unique<TLcfMap>();
    LoadMapBytes(*map, 0, bytes, file);
    WriteMapJson(std::cout, *map, codePage);
  } else if (header == kSaveDataHeader) {
    std::string text = kit::JsonText(DumpSections(bytes, file));
    std::fwrite(text.data(), 1, text.size(), stdout);
  } else {
    throw ECatalogReadError(file, 0, kWrongHeaderError);
  }
  std::cout.flush();
  return 0;
}

}  // namespace velkor::forge
