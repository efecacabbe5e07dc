// The event commands that hand the game to the shop (10720) and to name entry (10740).
#pragma once

namespace velkor {

class TScriptCommandTable;

void RegisterSceneCommands(TScriptCommandTable& table);

}  // namespace velkor
