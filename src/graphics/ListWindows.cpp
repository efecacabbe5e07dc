/*
 * Fills and draws the help line, the item list and the skill list, choosing their contents and
 * layout by the current scene: tall lists in the menu, low ones everywhere else. Open has to come
 * first; it places the windows, collects the entries, sets ItemCount, then focuses, redraws and
 * fills the help text. From then on Update carries the entry under the cursor to the help window.
 * The lists work with ids, so names, descriptions and colours are looked up in the database, the
 * party and the hero when they are needed.
 */
#include "graphics/ListWindows.h"

#include <algorithm>
#include <cstdio>

#include "battle/LGD_Player.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "graphics/GR_System.h"
#include "shell/Settings.h"
#include "world/LGD_PartyInfo.h"
#include "world/LGD_System.h"

namespace velkor {

namespace {

constexpr int kMenuScene = 1;
constexpr int kSubsetCommandType = 2;
constexpr int kFirstSubsetSkillType = 4;
constexpr char kNarrowSpace = '\x01';
constexpr int kLevelWord = 128, kHpWord = 129, kSpWord = 130;

bool InMenu() {
  return GameSystem && GameSystem->Scene == kMenuScene;
}

const TLcfItemItem* ItemRecord(int id) {
  return DataBase ? DataBase->Item.FindItem(id) : nullptr;
}
const TLcfSkillItem* SkillRecord(int id) {
  return DataBase ? DataBase->Skill.FindItem(id) : nullptr;
}
// Returns a reference, so the fallback is a static string that outlives the call.
const std::string& Word(int chunk) {
  static const std::string none;
  return DataBase ? DataBase->Vocabulary.Text(chunk) : none;
}

// Colour 5 at zero HP, 4 up to a quarter of the maximum, else 0. The quarter is rounded down: a
// maximum of 50 gives 12, so 12 HP is drawn in 4 and 13 HP in 0.
int HpColor(const TLcfgPlayerItem& h) {
  return h.Hp == 0 ? 5 : h.Hp <= h.MaxHp() / 4 ? 4 : 0;
}
// A hero whose maximum is 0 keeps colour 0; without the first test, 0 <= 0 would count as low.
int SpColor(const TLcfgPlayerItem& h) {
  return h.MaxSp() > 0 && h.Sp <= h.MaxSp() / 4 ? 4 : 0;
}

template <class... Args>
std::string Format(const char* format, Args... args) {
  // Longer results are cut to 31 characters.
  char text[32];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

}  // namespace

// Both sizes end on the same line: 160 + 80 and 172 + 68 are 240, and with layout 2 both end at
// 144.
void PlaceBattleList(TLcfWindow& window) {
  const bool small = DataBase && DataBase->Battle.SmallWindows;
  const int y = DataBase && DataBase->Battle.Layout == 2 ? 64 : 160;
  if (small)
    window.Setup(0, y + 12, 320, 68, false);
  else
    window.Setup(0, y, 320, 80, false);
}

void TLcfHelpWindow::SetText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    // A double-byte character passes whole; a lead byte at the very end stays as it is.
    const size_t n = std::max<size_t>(1, TextCharLength(text, i, GameCodePage));
    if (n == 1 && text[i] == ' ')
      shown += kNarrowSpace;
    else
      shown.append(text.substr(i, n));
    i += n;
  }
  // Compared after the spaces are replaced, because Text holds the replaced form.
  if (shown == Text) return;
  Text = std::move(shown);
  Refresh();
}

void TLcfHelpWindow::Refresh() {
  TLcfWindow::Refresh();
  if (IsVisible()) DrawText(8, 8, Text, 0, true);
}

// With Text cleared, the next non-empty SetText counts as a change and redraws, even for the
// description shown before.
void TLcfHelpWindow::Hide() {
  TLcfWindow::Hide();
  Text.clear();
}

// The base update goes first, so a cursor move made there reaches the help text in the same tick.
void TLcfHelpedList::Update() {
  TLcfWindow::Update();
  if (IsReady()) UpdateHelp();
}

void TLcfHelpedList::Draw(TOrvaneBoard& board) {
  TLcfWindow::Draw(board);
  HelpWindow.Draw(board);
}

void TLcfHelpedList::Hide() {
  TLcfWindow::Hide();
  HelpWindow.Hide();
}

void TLcfItemWindow::Open(int heroId) {
  HeroId = heroId;
  ColumnCount = 2;
  HelpWindow.Setup(0, 0, 320, 32, false);
  // Draws the Text already held, since the UpdateHelp at the end changes nothing when the
  // description is the same.
  HelpWindow.Refresh();
  ids_.clear();
  counts_.clear();
  // The scene picks the source, not heroId. ids_ and counts_ grow together, so one index serves
  // both.
  if (InMenu()) {
    Setup(0, 32, 320, 208, false);
    if (GamePartyInfo)
      for (const TLcfStockEntry& e : GamePartyInfo->Stock()) {
        ids_.push_back(e.Id);
        counts_.push_back(e.Count);
      }
  } else {
    PlaceBattleList(*this);
    if (TLcfgPlayerItem* hero = GamePlayer ? GamePlayer->FindItem(heroId) : nullptr) {
      hero->BuildBattleItems();
      for (const TLcfBattleItem& e : hero->BattleItems) {
        ids_.push_back(e.Id);
        counts_.push_back(e.Count);
      }
    }
  }
  ItemCount = ListCount = static_cast<int>(ids_.size());
  SetFocused(true);
  Refresh();
  // Update fills the help only once the window is ready, so the first text is set here.
  UpdateHelp();
}

int TLcfItemWindow::ItemAt(int index) const {
  return index >= 0 && index < ListCount ? ids_[static_cast<size_t>(index)] : 0;
}

void TLcfItemWindow::UpdateHelp() {
  // An empty list selects id 0, which clears the help text.
  const int id = SelectedItem();
  const TLcfItemItem* item = id > 0 ? ItemRecord(id) : nullptr;
  HelpWindow.SetText(item ? item->Description : std::string());
}

void TLcfItemWindow::DrawItem(int x, int y, int index) {
  if (index < 0 || index >= ListCount) return;
  const int id = ids_[static_cast<size_t>(index)];
  bool usable = false;
  // Usability is asked of the party for hero 0 and of the hero otherwise; a missing party or hero
  // leaves the entry in colour 3.
  if (HeroId == 0) {
    usable = GamePartyInfo && GamePartyInfo->ItemUsableNow(id);
  } else if (const TLcfgPlayerItem* hero = GamePlayer ? GamePlayer->FindItem(HeroId) : nullptr) {
    usable = hero->CanUseItem(id);
  }
  const int color = usable ? 0 : 3;
  const TLcfItemItem* item = ItemRecord(id);
  DrawText(x, y, item ? item->Name : std::string(), color, false);
  DrawText(x + 120, y, Format(": %2d", counts_[static_cast<size_t>(index)]), color, false);
}

const TLcfgPlayerItem* TLcfSkillWindow::Hero() const {
  return GamePlayer ? GamePlayer->FindItem(HeroId) : nullptr;
}

void TLcfSkillWindow::Open(int heroId, int battleCommandId) {
  HeroId = heroId;
  SubsetSkills.clear();
  SubsetMode = false;
  spBox_ = false;
  ColumnCount = 2;
  HelpWindow.Setup(0, 0, 320, 32, false);
  HelpWindow.Refresh();
  const TLcfgPlayerItem* hero = Hero();
  const int skillCount = hero ? static_cast<int>(hero->Skills.size()) : 0;
  const bool menu = InMenu();
  if (!menu && DataBase && DataBase->Battle.Layout == 0) {
    spBox_ = true;
    const bool small = DataBase->Battle.SmallWindows != 0;
    if (small)
      SpWindow.Setup(260, 154, 60, 20, false);
    else
      SpWindow.Setup(260, 136, 60, 32, false);
    SpWindow.Refresh();
    // Written only here, so the box keeps the SP the hero had when the list was opened.
    if (hero)
      SpWindow.DrawText(8, small ? 2 : 8, Format("%3d/%3d", hero->Sp, hero->MaxSp()), 0, true);
  }
  if (menu) {
    HeroInfoWindow.Setup(0, 32, 320, 32, false);
    HeroInfoWindow.Refresh();
    DrawHeroLine();
    Setup(0, 64, 320, 176, false);
    ItemCount = skillCount;
  } else {
    PlaceBattleList(*this);
    ItemCount = skillCount;
    const TLcfBattleCMDItem* command = DataBase && battleCommandId > 0
                                           ? DataBase->Battle.Commands.FindItem(battleCommandId)
                                           : nullptr;
    if (command && command->Type == kSubsetCommandType) {
      SubsetMode = true;
      // The command's place among the skill-type commands picks the skill type shown.
      int position = 0;
      for (int i = 0; i < DataBase->Battle.Commands.Count(); ++i) {
        const TLcfBattleCMDItem* c = DataBase->Battle.Commands.ItemAt(i);
        // Compares addresses: the search stops at the chosen command's own record, so only
        // skill-type commands before it are counted. The third such command has position 2 and
        // shows skills of type 6.
        if (c == command) break;
        if (c->Type == kSubsetCommandType) ++position;
      }
      if (hero)
        for (int id : hero->Skills)
          if (const TLcfSkillItem* s = SkillRecord(id);
              s && s->Type >= kFirstSubsetSkillType && s->Type == position + kFirstSubsetSkillType)
            SubsetSkills.push_back(id);
      ItemCount = static_cast<int>(SubsetSkills.size());
    }
  }
  SetFocused(true);
  Refresh();
  UpdateHelp();
}

// Values are spaced at 6 pixels a digit: four HP digits from 198 end at 222, where the slash
// starts, and three SP digits from 270 end at 288.
void TLcfSkillWindow::DrawHeroLine() {
  const TLcfgPlayerItem* hero = Hero();
  if (!hero) return;
  TLcfWindow& w = HeroInfoWindow;
  std::string name, condition;
  hero->GetName(name);
  hero->TopConditionName(condition);
  w.DrawText(8, 8, name, 0, true);
  w.DrawText(88, 8, Word(kLevelWord), 1, true);
  w.DrawText(100, 8, Format("%2d", hero->Level), 0, true);
  w.DrawText(132, 8, condition, hero->TopConditionColor(), true);
  w.DrawText(186, 8, Word(kHpWord), 1, true);
  w.DrawText(258, 8, Word(kSpWord), 1, true);
  w.DrawText(198, 8, Format("%4d", hero->Hp), HpColor(*hero), true);
  w.DrawText(270, 8, Format("%3d", hero->Sp), SpColor(*hero), true);
  w.DrawText(222, 8, Format("/%4d", hero->MaxHp()), 0, true);
  w.DrawText(288, 8, Format("/%3d", hero->MaxSp()), 0, true);
}

int TLcfSkillWindow::SkillAt(int index) const {
  if (SubsetMode)
    return index >= 0 && index < static_cast<int>(SubsetSkills.size())
               ? SubsetSkills[static_cast<size_t>(index)]
               : 0;
  // Outside subset mode the hero's own list is read at each call, so the index is checked against
  // its present size.
  const TLcfgPlayerItem* hero = Hero();
  if (!hero || index < 0 || index >= static_cast<int>(hero->Skills.size())) return 0;
  return hero->Skills[static_cast<size_t>(index)];
}

void TLcfSkillWindow::SelectSkill(int skillId) {
  for (int i = 0; i < ItemCount; ++i)
    if (SkillAt(i) == skillId) {
      SetIndex(i);
      return;
    }
  SetIndex(0);
}

void TLcfSkillWindow::UpdateHelp() {
  const TLcfSkillItem* skill = SkillRecord(SelectedSkill());
  HelpWindow.SetText(skill ? skill->Description : std::string());
}

void TLcfSkillWindow::DrawItem(int x, int y, int index) {
  const TLcfgPlayerItem* hero = Hero();
  const int id = SkillAt(index);
  const TLcfSkillItem* skill = SkillRecord(id);
  if (!hero || !skill) return;
  // Multiplies before dividing to keep the fraction: 25 percent of 150 SP is 37. Halving rounds a
  // percentage cost down (37 to 18) but a fixed cost up (7 to 4), so a fixed cost of 1 stays 1.
  int cost = skill->SpPercent ? hero->MaxSp() * skill->SpCostPercent / 100 : skill->SpCost;
  if (hero->HalfSpCost()) cost = skill->SpPercent ? cost / 2 : (cost + 1) / 2;
  const int color = hero->CanUseSkill(id) ? 0 : 3;
  DrawText(x, y, skill->Name, color, false);
  DrawText(x + 120, y, Format("-%3d", cost), color, false);
}

void TLcfSkillWindow::Draw(TOrvaneBoard& board) {
  TLcfHelpedList::Draw(board);
  HeroInfoWindow.Draw(board);
  // Drawn last because the box overlaps the list's top edge: it ends at 168 where the list starts
  // at 160, or at 174 against 172 with small windows.
  if (spBox_) SpWindow.Draw(board);
}

void TLcfSkillWindow::Hide() {
  TLcfHelpedList::Hide();
  HeroInfoWindow.Hide();
  SpWindow.Hide();
}

}  // namespace velkor
