/*
 * Formats menu texts in small fixed buffers and draws them on the window passed in; DrawHpSp
 * builds on MenuNumber, and the other functions return their text to the caller.
 */
#include "menus/MenuText.h"

#include <cstdio>

#include "battle/LGD_Player.h"
#include "data/GameData.h"
#include "graphics/GameWindows.h"

namespace velkor {

// The static empty string outlives the call, so the returned reference stays valid without a
// database.
const std::string& MenuWord(int chunk) {
  static const std::string none;
  return DataBase && chunk > 0 ? DataBase->Vocabulary.Text(chunk) : none;
}

std::string MenuNumber(const char* format, int value) {
  // snprintf cuts a longer result to 23 characters plus the terminator.
  char text[24];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string ExpText(const TLcfgPlayerItem& hero) {
  if (hero.Level >= hero.MaxReachableLevel()) return "-------/-------";
  char text[32];
  std::snprintf(text, sizeof text, "%7d/%7d", static_cast<int>(hero.Exp),
                static_cast<int>(hero.ExpForLevel(int64_t{hero.Level} + 1)));
  return text;
}

void DrawHpSp(TLcfWindow& window, const TLcfgPlayerItem& hero, int hpX, int spX, int maxX, int top,
              const char* spFormat) {
  window.DrawText(hpX, top, MenuNumber("%4d", hero.Hp), hero.HpColor(), true);
  window.DrawText(spX, top + 16, MenuNumber(spFormat, hero.Sp), hero.SpColor(), true);
  window.DrawText(maxX, top, MenuNumber("/%4d", hero.MaxHp()), 0, true);
  window.DrawText(maxX, top + 16, MenuNumber("/%4d", hero.MaxSp()), 0, true);
}

}  // namespace velkor
