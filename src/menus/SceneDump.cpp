/*
 * Copies the state of three scenes into JSON objects that the caller owns, without changing the
 * scenes. Plain fields go straight under their own keys, the shop and debug dumps nest window
 * state through references into the caller's JSON, and the sound log comes last. The debug dump
 * also reads the global DebugMemory, which is not part of the scene passed in.
 */
#include "menus/SceneDump.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "data/CatalogJson.h"
#include "menus/LS_Debug.h"
#include "menus/LS_Name.h"
#include "menus/LS_Shop.h"
#include "shell/Settings.h"

namespace velkor {

namespace {

// Two lower-case digits per byte, high half first: 0x4A becomes 4a. Reading the bytes as unsigned
// keeps values from 0x80 up from giving a negative index.
std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// The log is a deque; the vector copy keeps its order.
void DumpSounds(const TSceneSoundLog& log, nlohmann::json& j) {
  j["sounds"] = std::vector<int>(log.Sounds().begin(), log.Sounds().end());
}

// Callers pass a key that may not exist yet: indexing creates it as null and the first write here
// turns it into an object.
void DumpList(const TLcfWindow& w, nlohmann::json& j) {
  j["Index"] = w.Index;
  j["TopRow"] = w.TopRow;
  j["Visible"] = w.IsVisible();
}

}  // namespace

void DumpShopScene(const TLcfShopScene& shop, nlohmann::json& j) {
  j["Initialised"] = shop.Initialised;
  j["State"] = shop.State;
  j["Kind"] = shop.ShopKind;
  j["Style"] = shop.MessageStyle;
  j["Goods"] = shop.Goods;
  j["TextLeft"] = shop.TextLeft;
  j["TextLength"] = shop.TextLength;
  j["WaitCounter"] = shop.WaitCounter;
  j["SoldItem"] = shop.SoldItem;
  j["Line"] = GameTextToUtf8(shop.TopLine, GameCodePage);
  DumpList(shop.BuyWindow, j["BuyWindow"]);
  DumpList(shop.SellWindow, j["SellWindow"]);
  DumpList(shop.MessageBox, j["MessageBox"]);
  nlohmann::json& n = j["NumberWindow"];
  n["ItemId"] = shop.NumberWindow.ItemId;
  n["Count"] = shop.NumberWindow.Count;
  n["MaxCount"] = shop.NumberWindow.MaxCount;
  n["Selling"] = shop.NumberWindow.Selling;
  n["Total"] = shop.NumberWindow.Total();
  j["ResultWritten"] = shop.ResultWritten;
  nlohmann::json members = nlohmann::json::array();
  // Four entries are written whatever the size of the party, so the array's length is fixed.
  for (int i = 0; i < 4; ++i)
    members.push_back({{"Mark", shop.Marks[i]}, {"Grey", shop.Greyed[i]}});
  j["Members"] = members;
  DumpSounds(shop.Sounds, j);
}

void DumpNameScene(const TLcfNameScene& names, nlohmann::json& j) {
  j["Initialised"] = names.Initialised;
  j["HeroId"] = names.HeroId;
  j["Page"] = names.Page;
  j["StartWithName"] = names.StartWithName;
  j["Name"] = GameTextToUtf8(names.NameView.Name, GameCodePage);
  // The raw bytes stand beside the converted text, so the dump shows exactly what is stored.
  j["NameHex"] = Hex(names.NameView.Name);
  j["LeftMargin"] = names.NameView.LeftMargin;
  j["Column"] = names.LetterGrid.Column;
  j["Row"] = names.LetterGrid.Row;
  j["CursorWidth"] = names.LetterGrid.CursorWidth;
  DumpSounds(names.Sounds, j);
}

void DumpDebugScene(const TLcfDebugScene& debug, nlohmann::json& j) {
  j["Initialised"] = debug.Initialised;
  j["DebugMode"] = DebugMemory.DebugMode;
  j["SwitchGroup"] = DebugMemory.SwitchGroup;
  j["VariableGroup"] = DebugMemory.VariableGroup;
  j["DebugListIndex"] = DebugMemory.DebugListIndex;
  // The first match wins: groups before list before editor. A focused but hidden value window
  // counts as none.
  const char* focused = debug.GroupWindow.Focused                                    ? "groups"
                        : debug.ListWindow.Focused                                   ? "list"
                        : debug.ValueWindow.Focused && debug.ValueWindow.IsVisible() ? "editor"
                                                                                     : "none";
  j["Focused"] = focused;
  j["GroupIndex"] = debug.GroupWindow.Index;
  j["ListIndex"] = debug.ListWindow.Index;
  nlohmann::json& e = j["Editor"];
  e["Shown"] = debug.ValueWindow.IsVisible();
  e["Index"] = debug.ValueWindow.Index;
  e["Value"] = debug.ValueWindow.Value;
  e["Text"] = debug.ValueWindow.Text();
  j["ReturnScene"] = debug.ReturnScene;
  DumpSounds(debug.Sounds, j);
}

}  // namespace velkor
