// The host functions plug-ins call: the game's accessors, the lent objects' getters and
// setters, the settings file read, the message box and the close request.
#pragma once

#include "plugins/support/VelkorPlugin.h"

namespace velkor {

// Fills every member of the table.
void FillHostTable(VelkorHost& table);

}  // namespace velkor
