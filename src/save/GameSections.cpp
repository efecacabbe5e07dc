#include "save/GameSections.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "battle/LGD_Player.h"
#include "data/CatalogFiles.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "data/LD_Map.h"
#include "graphics/LGD_Panorama.h"
#include "graphics/LGD_Picture.h"
#include "interpreter/LGD_Scripter.h"
#include "save/SaveCheck.h"
#include "save/SavedList.h"
#include "shell/Settings.h"
#include "world/LGD_CommonEvent.h"
#include "world/LGD_Map.h"
#include "world/LGD_Party.h"
#include "world/LGD_PartyInfo.h"
#include "world/LGD_Ship.h"
#include "world/LGD_Teleport.h"

namespace velkor {

namespace {

// The running lists as records; they live as long as the sections that point at them.
struct TListViews {
  TSavedList Pictures{*GamePicture};
  TSavedList Heroes{*GamePlayer};
  TSavedList Teleport{*GameTeleport};
  TSavedList CommonEvents{*GameCommonEvents};
};

std::function<std::unique_ptr<TCatalogBaseItem>()> ScratchOf(int id) {
  return [id] { return MakeSaveRecord(id); };
}

// Heroes the database lacks are dropped; database heroes the save lacks come back fresh.
void AdoptSavedHeroes() {
  const int count = DataBase ? DataBase->Player.Count() : 0;
  GamePlayer->EraseItemsIf([&](const TCatalogItem& hero) {
    return hero.Id() < 1 || hero.Id() > count || !DataBase->Player.FindItem(hero.Id());
  });
  for (int i = 0; i < count; ++i)
    GamePlayer->ItemById(DataBase->Player.ItemAt(i)->Id());
}

void AdoptSavedCommonEvents() {
  // States saved under another database edit mean other scripts: all start fresh.
  if (!DataBase || GameParty->DatabaseSerial != DataBase->System.EditCounter) {
    GameCommonEvents->Rebuild();
    return;
  }
  GameCommonEvents->EraseItemsIf(
      [](const TCatalogItem& e) { return !DataBase->CommonEvent.FindItem(e.Id()); });
  GameCommonEvents->AddMissing();
}

}  // namespace

void AddGameSections(TLcfgSaveData& data) {
  auto views = std::make_shared<TListViews>();
  data.AddSection({103, &views->Pictures, [] { GamePicture->Reset(); }, ScratchOf(103), {}});
  data.AddSection({104, GameParty, [] { GameParty->Clear(); }, ScratchOf(104), {}});
  for (int kind = TLcfgShip::kBoat; kind <= TLcfgShip::kAirship; ++kind)
    data.AddSection({104 + kind, GameShips[kind], [kind] { GameShips[kind]->Reset(); },
                     ScratchOf(104 + kind), [kind] { GameShips[kind]->RefreshGraphic(); }});
  data.AddSection(
      {108, &views->Heroes, [] { GamePlayer->Reset(); }, ScratchOf(108), AdoptSavedHeroes});
  data.AddSection({109, GamePartyInfo, [] { GamePartyInfo->Reset(); }, ScratchOf(109),
                   [] {
                     GamePartyInfo->AfterLoad();
                     // The figure wears the leader's sprite, once the members are the game's own
                     // heroes.
                     GameParty->RefreshGraphic();
                   }});
  data.AddSection({110, &views->Teleport, [] { GameTeleport->Reset(); }, ScratchOf(110),
                   [] { GameTeleport->AfterLoad(); }});
  data.AddSection({111, GameMap, [] { GameMap->Clear(); }, ScratchOf(111),
                   [] {
                     // The hero's map is read and entered; its events keep their saved states
                     // only when the map was not edited since the save.
                     GameMap->Hero = GameParty;
                     for (int kind = TLcfgShip::kBoat; kind <= TLcfgShip::kAirship; ++kind)
                       GameMap->Vehicles[static_cast<size_t>(kind - 1)] = GameShips[kind];
                     GameMap->LoadMap(false);
                   }});
  // The panorama holds no saved fields: it is set up from the map the party was put on.
  data.AddSection({112, GamePanorama, [] { GamePanorama->Reset(); }, ScratchOf(112),
                   [] { GameMap->PreparePanorama(); }});
  data.AddSection({113, GameScripter, [] { GameScripter->Reset(); }, ScratchOf(113),
                   [] {
                     // Saved lines of an edited map no longer mean the same.
                     if (!CurrentMap || GameParty->MapSerial != CurrentMap->EditCounter)
                       GameScripter->Reset();
                   }});
  data.AddSection({114, &views->CommonEvents, [] { GameCommonEvents->Rebuild(); }, ScratchOf(114),
                   AdoptSavedCommonEvents});
  data.Hold(views);
  data.CheckBeforeLoad = [](const std::vector<TSaveSection>& scratch) -> std::string {
    // A party on no map, or on a map whose file is gone, is refused while the running game is
    // still whole. (A map file that is there but broken fails when it is entered, and the load
    // is refused then.)
    for (const TSaveSection& s : scratch) {
      if (s.Id != 104) continue;
      const int mapId = dynamic_cast<const TLcfgParty&>(*s.Record).MapId;
      if (mapId == 0) return TLcfgMap::kNoMapText;
      std::error_code ec;
      if (!std::filesystem::is_regular_file(FindDataFile(GameDir, MapFileName(mapId)), ec))
        return "the party's map " + MapFileName(mapId) + " is not in the game folder";
    }
    return "";
  };
  data.BeforeWrite = [] {
    FillSaveHeader(GameSaveData->Header);
    // The edit counters the save was made under decide, on loading, whether its event and
    // interpreter states still fit the map and the database.
    GameParty->MapSerial = CurrentMap ? CurrentMap->EditCounter : 0;
    GameParty->DatabaseSerial = DataBase ? DataBase->System.EditCounter : 0;
  };
}

void FillSaveHeader(TLcfgSaveHeader& header) {
  const double time = header.SaveTime;
  header.Clear();
  header.SaveTime = time;
  if (!GamePartyInfo) return;
  for (int i = 0; i < TLcfgSaveHeader::kFaces && i < GamePartyInfo->MemberCount(); ++i) {
    const TLcfgPlayerItem* hero = GamePartyInfo->Member(i);
    if (!hero) continue;
    if (i == 0) {
      hero->GetName(header.LeaderName);
      header.LeaderLevel = hero->Level;
      header.LeaderHp = hero->Hp;
    }
    header.Faces[i].Name = hero->EffectiveFaceName();
    header.Faces[i].Index = hero->EffectiveFaceIndex();
  }
}

}  // namespace velkor
