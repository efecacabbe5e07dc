// Texts the main menu's hero windows share: vocabulary words, formatted numbers, the
// experience line and the HP and SP columns.
#pragma once

#include <string>

namespace velkor {

class TLcfWindow;
class TLcfgPlayerItem;

// A vocabulary entry of the database; empty without one.
const std::string& MenuWord(int chunk);
// One number by a printf format ("%4d", "/%7d").
std::string MenuNumber(const char* format, int value);
// "%7d/%7d" of the experience and the next level's, or dashes at the last reachable level.
std::string ExpText(const TLcfgPlayerItem& hero);
// HP at (hpX, top) and SP at (spX, top + 16) in their warning colours, each maximum "/%4d" at
// maxX, all immediate.
void DrawHpSp(TLcfWindow& window, const TLcfgPlayerItem& hero, int hpX, int spX, int maxX, int top,
              const char* spFormat);

}  // namespace velkor
