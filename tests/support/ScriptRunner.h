// Runs event lines on the game's own command table over the hero world (database, system
// state, party, heroes; here with a fifth hero, Eda, and seven battle commands) with the
// party's figure and the vehicles on the map, and gives back the state dump's system and party
// sections. The game is on the map (scene 0).
#pragma once

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <vector>

#include "data/LD_EventScript.h"
#include "interpreter/ScriptWorld.h"
#include "support/HeroWorld.h"
#include "world/LGD_Character.h"
#include "world/LGD_Party.h"

namespace velkor::testing {

// One command line.
TLcfEventScriptLine Cmd(int32_t code, std::initializer_list<int32_t> args,
                        const std::string& text = std::string(), int32_t indent = 0);

class ScriptRunner : public HeroWorld, public TEmptyScriptWorld {
 public:
  ScriptRunner();
  ~ScriptRunner() override;

  // The lines as the page of an autostart event (ended by erase event), run to their end;
  // then the dump: {"system": …, "party": …}.
  nlohmann::json Run(std::vector<TLcfEventScriptLine> lines);

  TLcfgParty figure;
  TLcfgCharacter vehicles[3] = {TLcfgCharacter(0), TLcfgCharacter(0), TLcfgCharacter(0)};
  int pageRefreshes = 0;
  int messagesClosed = 0;
  bool erased = false;

  // The script world the commands see.
  void RefreshPages() override { ++pageRefreshes; }
  void CloseMessage() override { ++messagesClosed; }
  void EraseEvent(int32_t) override { erased = true; }
  TLcfgCharacter* Hero() override { return &figure; }
  TLcfgCharacter* Vehicle(int number) override;
  int Scene() const override { return system.Scene; }
  int32_t Variable(int id) const override { return system.GetVariable(id); }
  void SetVariable(int id, int32_t value) override { system.SetVariable(id, value); }

 private:
  TScriptWorld* savedWorld_;
  TLcfgParty* savedFigure_;
};

}  // namespace velkor::testing
