// Connects the shop and name-entry commands' hand-over to the scenes that take their offers.
#pragma once

namespace velkor {

class TLcfShopScene;
class TLcfNameScene;

// The commands' offers go to these scenes from now on; a null scene drops its offers.
void HandScenesOver(TLcfShopScene* shop, TLcfNameScene* names);

}  // namespace velkor
