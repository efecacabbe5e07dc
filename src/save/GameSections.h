// The sections 103 to 114 of the running game: each state object of the save file with its
// new-game reset, a scratch record to check a file into, and the steps after a save was read.
#pragma once

#include "save/LGD_SaveData.h"

namespace velkor {

// The objects are the running game's globals (pictures, party figure, vehicles, heroes, party,
// teleport list, map state, panorama, main interpreter, common events); all must exist.
void AddGameSections(TLcfgSaveData& data);

// The header from the party: leader name, level and HP, the faces of members 1..4.
void FillSaveHeader(TLcfgSaveHeader& header);

}  // namespace velkor
