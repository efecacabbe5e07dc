/*
 * Sends the scene number back to the party's return scene, or to 0 without a party.
 */
#include "world/MenuStandIn.h"

#include "world/LGD_Party.h"
#include "world/LGD_System.h"

namespace velkor {

void TMenuStandIn::Update() {
  if (GameSystem)
    GameSystem->Scene = static_cast<uint8_t>(GameParty ? GameParty->MenuReturnScene : 0);
}

}  // namespace velkor
