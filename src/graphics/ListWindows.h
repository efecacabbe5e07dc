// The windows the menu, the shop and the battle share: a one-line help window, the item list
// (the party's inventory or a hero's battle items) and the skill list (with the menu's hero
// line and the battle's SP box), each list with a help window following its cursor.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "graphics/GameWindows.h"

namespace velkor {

class TLcfgPlayerItem;

class TLcfHelpWindow : public TLcfWindow {
 public:
  std::string Text;

  // Single-byte spaces become control character 1, a narrow space; double-byte characters
  // pass whole. Redraws only when the text changes.
  void SetText(std::string_view text);
  void Refresh() override;
  void Hide() override;
};

// A list whose help window follows its cursor: updated with it, drawn and hidden with it.
class TLcfHelpedList : public TLcfWindow {
 public:
  TLcfHelpWindow HelpWindow;

  virtual void UpdateHelp() = 0;
  void Update() override;
  void Draw(TOrvaneBoard& board) override;
  void Hide() override;
};

class TLcfItemWindow : public TLcfHelpedList {
 public:
  int HeroId = 0;  // 0: the party's inventory, else that hero's battle items
  int ListCount = 0;

  void Open(int heroId);
  // Item id of an entry; 0 past the list.
  int ItemAt(int index) const;
  int SelectedItem() const { return ItemAt(Index); }
  void UpdateHelp() override;
  void DrawItem(int x, int y, int index) override;

 private:
  std::vector<int> ids_, counts_;
};

class TLcfSkillWindow : public TLcfHelpedList {
 public:
  int HeroId = 0;
  TLcfWindow HeroInfoWindow, SpWindow;
  std::vector<int> SubsetSkills;
  bool SubsetMode = false;

  // battleCommandId chooses the subset in battle (a skill-type command); 0 for none.
  void Open(int heroId, int battleCommandId);
  // Skill id of an entry; 0 past the list shown.
  int SkillAt(int index) const;
  int SelectedSkill() const { return SkillAt(Index); }
  // The cursor onto a skill of the list shown; the first entry when it is not there.
  void SelectSkill(int skillId);
  void UpdateHelp() override;
  void DrawItem(int x, int y, int index) override;
  void Draw(TOrvaneBoard& board) override;
  void Hide() override;

 private:
  const TLcfgPlayerItem* Hero() const;
  void DrawHeroLine();
  bool spBox_ = false;
};

// Where the battle's lists stand: y 64 with battle layout 2, else 160, lower and shorter with
// the small windows.
void PlaceBattleList(TLcfWindow& window);

}  // namespace velkor
