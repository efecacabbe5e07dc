/*
 * Builds a party world, installs it as the script world and runs lists of command lines in it,
 * dumping the system and party state after each list. The game is reset only in the constructor,
 * so what one Run changes is still there for the next. The destructor restores the two globals
 * that the constructor saved.
 */
#include "support/ScriptRunner.h"

#include <stdexcept>

#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"
#include "world/PartyDump.h"
#include "world/WorldDump.h"

namespace velkor::testing {

TLcfEventScriptLine Cmd(int32_t code, std::initializer_list<int32_t> args, const std::string& text,
                        int32_t indent) {
  TLcfEventScriptLine line;
  line.Code = code;
  line.Indent = indent;
  line.Text = text;
  line.Args = TLcfScriptArgs(args);
  return line;
}

ScriptRunner::ScriptRunner() : savedWorld_(ScriptWorld), savedFigure_(GameParty) {
  // A fifth hero, so a full party can be offered one more, and seven battle commands.
  TLcfPlayerItem& eda = *db.Player.ItemById(5);
  const TLcfPlayerItem& dax = *db.Player.FindItem(4);
  eda.Name = "Eda";
  eda.CharName = dax.CharName;
  eda.CharIndex = 4;
  eda.InitialLevel = 1;
  eda.FinalLevel = 99;
  eda.Traits = dax.Traits;
  for (int id = 1; id <= 7; ++id)
    db.Battle.Commands.ItemById(id);
  ResetGame();
  system.Scene = 0;
  ScriptWorld = this;
  GameParty = &figure;
  figure.RefreshGraphic();
}

ScriptRunner::~ScriptRunner() {
  GameParty = savedFigure_;
  ScriptWorld = savedWorld_;
}

TLcfgCharacter* ScriptRunner::Vehicle(int number) {
  // Numbers start at 1, so vehicle 3 is vehicles[2], and 0 or 4 gives null.
  return number >= 1 && number <= 3 ? &vehicles[number - 1] : nullptr;
}

nlohmann::json ScriptRunner::Run(std::vector<TLcfEventScriptLine> lines) {
  constexpr int32_t kEraseEvent = 12320;
  auto script = std::make_shared<TLcfEventScriptList>();
  for (TLcfEventScriptLine& line : lines)
    script->Append(std::move(line));
  script->Append(Cmd(kEraseEvent, {}));
  script->Append(Cmd(0, {}));
  // Each run has its own scripter, so no position in a script carries over; the world's counters
  // and the erased flag do.
  TLcfgScripter scripter;
  scripter.SetCommands(&GameScriptCommands());
  scripter.StartScript(script, 1);
  // Every command here runs without waiting, so a bounded number of steps ends any script.
  for (int step = 0; scripter.IsRunning(); ++step) {
    // An endless loop in a script fails the test here, after 1000001 commands, where it would
    // otherwise hang.
    if (step > 1000000) throw std::runtime_error("script did not end");
    scripter.ExecuteCommand();
  }
  nlohmann::json dump;
  DumpSystemState(system, dump["system"]);
  DumpPartyState(party, players, dump["party"]);
  return dump;
}

}  // namespace velkor::testing
