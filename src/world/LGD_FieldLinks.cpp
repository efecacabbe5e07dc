/*
 * Defines the two global links from map code to party and interpreter.
 */
#include "world/LGD_FieldLinks.h"

namespace velkor {

TPartyQueries* GamePartyQueries = nullptr;
TInterpreterSlots GameInterpreter;

}  // namespace velkor
