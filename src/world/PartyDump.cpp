/*
 * Turns the party's runtime state into JSON for the state dump, reading it through const
 * references. DumpPartyState writes the member ids, the stock and the counters, and calls DumpHero
 * for each runtime hero, in the party or not; DumpHero in turn builds on DumpBattler.
 * DumpPartyFigure writes the figure on the map separately, so the caller picks the object it lands
 * in. Names pass through Text on their way into the JSON.
 */
#include "world/PartyDump.h"

#include <string>

#include "battle/BattlerDump.h"
#include "battle/LGD_Player.h"
#include "data/CatalogJson.h"
#include "shell/Settings.h"
#include "world/LGD_Party.h"
#include "world/LGD_PartyInfo.h"

namespace velkor {

namespace {

// JSON text has to be UTF-8, and nlohmann's dump() throws on other bytes by default, so names are
// converted from the game's code page first.
std::string Text(const std::string& bytes) {
  return GameTextToUtf8(bytes, GameCodePage);
}

nlohmann::json TimerJson(const TLcfPartyTimer& t) {
  // Seconds are whole seconds at 60 frames each, rounded down: 179 frames give 2.
  return {{"Frames", t.Frames},
          {"Seconds", t.Frames / 60},
          {"Running", t.Running != 0},
          {"Visible", t.Visible != 0},
          {"InBattle", t.InBattle != 0}};
}

}  // namespace

// The battler's fields, then what only a hero has.
void DumpHero(const TLcfgPlayerItem& hero, nlohmann::json& j) {
  // Goes first, so the hero's own keys below are added to the battler's and win where a name is
  // the same.
  DumpBattler(hero, j);
  std::string name;
  hero.GetName(name);
  j["Name"] = Text(name);
  j["Title"] = Text(hero.Title());
  j["Level"] = hero.Level;
  j["Exp"] = hero.Exp;
  j["ClassId"] = hero.ClassId;
  j["classInEffect"] = hero.EffectiveClassId();
  j["Equipment"] = std::vector<int>(hero.Equipment, hero.Equipment + TLcfgPlayerItem::kSlots);
  j["Skills"] = hero.Skills;
  j["modifiers"] = {hero.MaxHpMod,   hero.MaxSpMod,  hero.AttackMod,
                    hero.DefenseMod, hero.SpiritMod, hero.AgilityMod};
  j["Row"] = hero.Row;
  std::vector<int> commands;
  // All six rows are asked for, so the list has six entries whatever commands the hero has.
  for (int row = 0; row < 6; ++row)
    commands.push_back(hero.BattleCommandAt(row));
  j["commands"] = commands;
  j["sprite"] = {{"name", Text(hero.EffectiveCharSetName())},
                 {"index", hero.EffectiveCharSetIndex()},
                 {"flags", hero.EffectiveCharSetFlags()}};
  j["face"] = {{"name", Text(hero.EffectiveFaceName())}, {"index", hero.EffectiveFaceIndex()}};
}

void DumpPartyFigure(const TLcfgParty& p, nlohmann::json& j) {
  j["MapId"] = p.MapId;
  j["X"] = p.X;
  j["Y"] = p.Y;
  j["MoveDirection"] = p.MoveDirection;
  j["Facing"] = p.Facing;
  j["AnimFrame"] = p.AnimFrame;
  j["RemainingStep"] = p.RemainingStep;
  j["ViewX"] = p.ViewX;
  j["ViewY"] = p.ViewY;
  j["CameraFollows"] = p.CameraFollows != 0;
  j["MenuRequested"] = p.MenuRequested != 0;
  j["graphic"] = {
      {"name", Text(p.GraphicName)}, {"index", p.GraphicIndex}, {"Transparency", p.Transparency}};
}

void DumpPartyState(const TLcfgPartyInfo& party, const TLcfgPlayer& heroes, nlohmann::json& j) {
  std::vector<int> members;
  for (int i = 0; i < party.MemberCount(); ++i)
    members.push_back(party.MemberId(i));
  j["members"] = members;
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < heroes.Count(); ++i) {
    // A fresh value for each hero: it starts as null and turns into an object at its first key, so
    // nothing carries over from the hero before.
    nlohmann::json hero;
    DumpHero(*heroes.ItemAt(i), hero);
    list.push_back(hero);
  }
  j["heroes"] = list;
  nlohmann::json stock = nlohmann::json::array();
  for (const TLcfStockEntry& e : party.Stock())
    stock.push_back({{"id", e.Id}, {"count", e.Count}, {"uses", e.Uses}});
  j["stock"] = stock;
  j["Gold"] = party.Gold;
  // Neither element is a name and value pair, so the braces make a JSON array of two timers, not
  // an object.
  j["timers"] = {TimerJson(party.Timers[0]), TimerJson(party.Timers[1])};
  j["BattleCount"] = party.BattleCount;
  j["VictoryCount"] = party.VictoryCount;
  j["DefeatCount"] = party.DefeatCount;
  j["EscapeCount"] = party.EscapeCount;
  j["BattleTurn"] = party.BattleTurn;
  j["StepCount"] = party.StepCount;
}

}  // namespace velkor
