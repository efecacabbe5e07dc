// The commands that change what the party owns and who is in it (gold, items, members), and
// the hero commands: experience, levels, parameters, skills, equipment, HP, SP, conditions,
// recovery, the simulated attack, class, battle commands, names, titles and graphics.
#pragma once

namespace velkor {

class TScriptCommandTable;

// On the map a party whose members are all dead ends the game: the scene becomes game over.
void CheckPartyDefeated();

// 10310 .. 10330, 10410 .. 10500, 1008, 1009 and 10610 .. 10650.
void RegisterPartyCommands(TScriptCommandTable& table);

}  // namespace velkor
