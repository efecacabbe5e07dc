// dump FILE: any data file as readable JSON; strings are converted from the game's code page
// (--codepage N, else the CodePage of the Velkor.ini next to the file, else the one found from
// the game files next to it).
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "app/forge/Verbs.h"
#include "data/CatalogJson.h"
#include "data/GameData.h"
#include "data/GameJson.h"
#include "kit/JsonText.h"
#include "save/SaveCheck.h"
#include "shell/Settings.h"

namespace velkor::forge {

namespace {

using json = nlohmann::ordered_json;

// Save files are dumped section by section: each as its record's fields where this build has
// the record, else as its bytes.
json DumpSections(const std::vector<uint8_t>& bytes, const std::string& file, int codePage) {
  TCatalogReader r(bytes.data(), bytes.size(), file);
  ReadHeader(r, kSaveDataHeader);
  json sections = json::array();
  ReadSections(r, [&](int id, TCatalogReader& in) {
    json s = json::object();
    s["Section"] = id;
    if (std::unique_ptr<TCatalogBaseItem> record = MakeSaveRecord(id)) {
      record->LoadFromStream(in);
      s["Record"] = RecordToJson(*record, codePage);
    } else {
      s["Bytes"] = in.Slice(in.Position(), in.Limit());
    }
    sections.push_back(std::move(s));
    return true;
  });
  json o = json::object();
  o["Header"] = kSaveDataHeader;
  o["Sections"] = std::move(sections);
  return o;
}

}  // namespace

int DumpVerb(const TVerbLine& line) {
  const std::string& file = line.Words[0];
  RequireRegularFile(file);
  int codePage = ChooseCodePage(line, std::filesystem::path(file).parent_path().string()).CodePage;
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
    std::string text = kit::JsonText(DumpSections(bytes, file, codePage));
    std::fwrite(text.data(), 1, text.size(), stdout);
  } else {
    throw std::runtime_error(file +
                             ": not a game data file (a database, map tree, map or save file)");
  }
  std::cout.flush();
  return 0;
}

}  // namespace velkor::forge
