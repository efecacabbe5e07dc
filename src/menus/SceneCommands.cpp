#include "menus/SceneCommands.h"

#include <iostream>

#include "battle/LGD_Player.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "graphics/MessageWindow.h"
#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"
#include "menus/LS_Name.h"
#include "menus/LS_Shop.h"
#include "world/LGD_System.h"

namespace velkor {

namespace {

constexpr uint8_t kShopScene = 3, kNameScene = 4;
constexpr int kFirstGoodsArg = 4;

// Both scenes always hand back to the map, so from a battle page they would leave the battle
// half-run: there the commands do nothing.
bool FromBattle(TLcfgBaseScripter& scripter, const char* what) {
  if (!dynamic_cast<TLcfgBattleScripter*>(&scripter)) return false;
  std::cerr << "velkor: the " << what << " command does nothing in a battle event\n";
  return true;
}

void OpenShop(TLcfgBaseScripter& scripter, TLcfgScriptData&, const TLcfEventScriptLine& line) {
  if (FromBattle(scripter, "shop") || !GameSystem) return;
  std::vector<int32_t> goods;
  for (int i = kFirstGoodsArg; i < line.ArgCount(); ++i) {
    // Goods the database lacks fail here, as the item commands do, not later in a list.
    if (DataBase) DataBase->Item.Get(line.Arg(i));
    goods.push_back(line.Arg(i));
  }
  auto* shop = dynamic_cast<TLcfShopScene*>(SceneTable[kShopScene]);
  if (!shop) return;
  GameSystem->FaceAllowed = 1;
  shop->ShopKind = line.Arg(0);
  shop->MessageStyle = line.Arg(1);
  shop->Goods = std::move(goods);
  shop->ResultByte = scripter.ResultTarget(line.Indent);
  if (GameMessage) GameMessage->Hide();
  GameSystem->Scene = kShopScene;
}

void OpenNameEntry(TLcfgBaseScripter& scripter, TLcfgScriptData&, const TLcfEventScriptLine& line) {
  if (FromBattle(scripter, "name entry") || !GameSystem) return;
  // A hero the database lacks raises the heroes error now.
  if (GamePlayer) GamePlayer->Hero(line.Arg(0));
  auto* names = dynamic_cast<TLcfNameScene*>(SceneTable[kNameScene]);
  if (!names) return;
  names->HeroId = line.Arg(0);
  names->Page = line.Arg(1);
  names->StartWithName = line.Arg(2) != 0;
  if (GameMessage) GameMessage->Hide();
  GameSystem->Scene = kNameScene;
}

}  // namespace

void RegisterSceneCommands(TScriptCommandTable& table) {
  table.Register(10720, OpenShop);
  table.Register(10740, OpenNameEntry);
}

}  // namespace velkor
