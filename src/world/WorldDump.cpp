/*
 * Turns the system state, the map state and the map's event states into JSON for the state dump.
 * The caller passes the object to read and the value to fill. DumpSystemState and DumpMapState add
 * keys to that value, while DumpEventStates replaces it with an array. Flags are compared with 0
 * so that they come out as true or false, and large tables are thinned to the entries that differ
 * from their resting value.
 */
#include "world/WorldDump.h"

#include <string>

#include "data/CatalogJson.h"
#include "data/LD_Event.h"
#include "data/LD_Map.h"
#include "shell/Settings.h"
#include "world/LGD_Map.h"
#include "world/LGD_MapGeneration.h"
#include "world/LGD_System.h"

namespace velkor {

namespace {

nlohmann::json MusicJson(const TLcfMusic& m) {
  return {{"FileName", m.FileName},
          {"FadeIn", m.FadeIn},
          {"Volume", m.Volume},
          {"Tempo", m.Tempo},
          {"Balance", m.Balance}};
}

nlohmann::json SoundJson(const TLcfSound& s) {
  return {
      {"FileName", s.FileName}, {"Volume", s.Volume}, {"Tempo", s.Tempo}, {"Balance", s.Balance}};
}

}  // namespace

void DumpSystemState(const TLcfgSystem& s, nlohmann::json& j) {
  j["Scene"] = s.Scene;
  j["FrameCount"] = s.FrameCount;
  j["SystemGraphicName"] = s.SystemGraphicName;
  j["WindowTiling"] = s.WindowTiling;
  j["FontIndex"] = s.FontIndex;
  nlohmann::json on = nlohmann::json::array();
  // Ids start at 1 and run up to and including the usable count. With 10 switches of which 2 and 5
  // are on, the result is count 10 and on [2, 5].
  for (int id = 1; id <= s.Switches.Usable(); ++id)
    if (s.GetSwitch(id)) on.push_back(id);
  j["switches"] = {{"count", s.Switches.Usable()}, {"on", on}};
  // JSON keys are text, so the id is written as a string: variable 3 holding -7 becomes "3": -7.
  // It starts as an explicit object so that it dumps as {} and not null when all variables are 0.
  nlohmann::json values = nlohmann::json::object();
  for (int id = 1; id <= s.Variables.Usable(); ++id)
    if (int32_t v = s.GetVariable(id)) values[std::to_string(id)] = v;
  j["variables"] = {{"count", s.Variables.Usable()}, {"values", values}};
  j["MessageTransparent"] = s.MessageTransparent;
  j["MessagePosition"] = s.MessagePosition;
  j["MessageAvoidHero"] = s.MessageAvoidHero != 0;
  j["MessageEventsMove"] = s.MessageEventsMove != 0;
  j["FaceName"] = s.FaceName;
  j["FaceIndex"] = s.FaceIndex;
  j["FaceRight"] = s.FaceRight;
  j["FaceFlipped"] = s.FaceFlipped != 0;
  j["FaceAllowed"] = s.FaceAllowed != 0;
  j["MusicStopped"] = s.MusicStopped != 0;
  j["CurrentMusic"] = MusicJson(s.CurrentMusic);
  j["VehicleMapMusic"] = MusicJson(s.VehicleMapMusic);
  j["BeforeBattleMusic"] = MusicJson(s.BeforeBattleMusic);
  j["MemorizedMusic"] = MusicJson(s.MemorizedMusic);
  // The three override tables are written whole and in order, so an entry's position in the array
  // is its index in the table. They start as arrays so that an empty table would still dump as [].
  nlohmann::json music = nlohmann::json::array(), sounds = nlohmann::json::array(),
                 transitions = nlohmann::json::array();
  for (const TLcfMusic& m : s.MusicOverride)
    music.push_back(MusicJson(m));
  for (const TLcfSound& snd : s.SoundOverride)
    sounds.push_back(SoundJson(snd));
  for (uint8_t t : s.TransitionOverride)
    transitions.push_back(t);
  j["MusicOverrides"] = music;
  j["SoundOverrides"] = sounds;
  j["TransitionOverrides"] = transitions;
  j["TeleportAllowed"] = s.TeleportAllowed != 0;
  j["EscapeAllowed"] = s.EscapeAllowed != 0;
  j["SaveAllowed"] = s.SaveAllowed != 0;
  j["MenuAllowed"] = s.MenuAllowed != 0;
  j["BattleBackgroundName"] = s.BattleBackgroundName;
  j["SaveCount"] = s.SaveCount;
  j["LastSaveSlot"] = s.LastSaveSlot;
  j["AtbWait"] = s.AtbWait != 0;
  j["BattleTerrain"] = s.BattleTerrain;
}

void DumpMapState(const TLcfgMap& map, nlohmann::json& j) {
  // A map state can be without its map unit; id and scroll type are then 0, while the size and the
  // tileset are still asked of the state itself.
  j["id"] = map.Unit ? map.Unit->Id() : 0;
  j["width"] = map.Width();
  j["height"] = map.Height();
  j["scrollType"] = map.Unit ? map.Unit->ScrollType : 0;
  j["scrollX"] = map.ScrollX;
  j["scrollY"] = map.ScrollY;
  j["tilesetId"] = map.TilesetId();
  j["tilesetImage"] = map.TilesetImage();
  j["generator"] = MapGenerationJson(map.Generation);
}

void DumpEventStates(const TLcfgMap& map, nlohmann::json& j) {
  // Assigned even for a map without events, which then dumps as an empty array.
  j = nlohmann::json::array();
  for (int i = 0; i < map.Events.Count(); ++i) {
    const TLcfgEventItem& e = *map.Events.ItemAt(i);
    // The outer braces hold nothing but name and value pairs, so nlohmann builds one object per
    // event. The name is empty when the state has no map event behind it.
    j.push_back(
        {{"id", e.Id()},
         {"name", e.MapEvent ? GameTextToUtf8(e.MapEvent->Name, GameCodePage) : std::string()},
         {"x", e.X},
         {"y", e.Y},
         {"MoveDirection", e.MoveDirection},
         {"Facing", e.Facing},
         {"page", e.ActivePageId()},
         {"RemainingStep", e.RemainingStep},
         {"jumping", e.Jumping != 0},
         {"layer", e.Layer},
         {"moveType", e.MoveType()},
         {"frequency", e.MoveFrequency},
         {"speed", e.MoveSpeed},
         {"StartRequested", e.StartRequested != 0},
         {"processing", e.Processing != 0},
         {"forcedRoute", e.ForcedActive != 0},
         {"active", e.Active != 0}});
  }
}

}  // namespace velkor
