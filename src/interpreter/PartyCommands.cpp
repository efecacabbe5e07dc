/*
 * Turns event script lines into changes to the party and its heroes. RegisterPartyCommands binds
 * each code to a handler; most hero codes go through HeroCommand, which finds the targets from
 * integers 0 and 1, so the change itself reads its data from integer 2 on. The name, title, sprite
 * and face commands take the hero id from integer 0 and skip the defeat test. CheckPartyDefeated
 * runs after the other hero commands and after a member joins or leaves. The handlers keep no
 * state of their own: they work on globals such as GamePlayer, GamePartyInfo and GameSystem.
 */
#include "interpreter/PartyCommands.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "battle/LGD_Player.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"
#include "interpreter/StateCommands.h"
#include "world/LGD_Character.h"
#include "world/LGD_Party.h"
#include "world/LGD_PartyInfo.h"
#include "world/LGD_System.h"

namespace velkor {

namespace {

constexpr int kGameOverMusic = 7;
constexpr int kDeathCondition = 1;

void RefreshPages() {
  if (ScriptWorld) ScriptWorld->RefreshPages();
}

// False without a GameSystem too, so CheckPartyDefeated can use GameSystem freely once this has
// passed.
bool OnMap() {
  return GameSystem && GameSystem->Scene == 0;
}

// The heroes a hero command acts on: 0 every member in party order, 1 the hero of integer 1,
// 2 the hero whose id is in the variable of integer 1. A hero the database lacks raises the
// hero look-up error; other target kinds name nobody.
std::vector<TLcfgPlayerItem*> TargetHeroes(const TLcfEventScriptLine& line) {
  std::vector<TLcfgPlayerItem*> heroes;
  if (!GamePlayer || !GamePartyInfo) return heroes;
  switch (line.Arg(0)) {
    case 0:
      for (int i = 0; i < GamePartyInfo->MemberCount(); ++i)
        if (TLcfgPlayerItem* hero = GamePartyInfo->Member(i)) heroes.push_back(hero);
      break;
    case 1:
      // The look-up goes through the hero table, not the party, so a hero outside the party can be
      // changed as well.
      heroes.push_back(&GamePlayer->Hero(line.Arg(1)));
      break;
    case 2:
      // With integers 2 and 12, and variable 12 holding 3, the target is hero 3.
      heroes.push_back(&GamePlayer->Hero(GameSystem->GetVariable(line.Arg(1))));
      break;
    default:
      break;
  }
  return heroes;
}

// A hero command: the change for every target hero, then the defeat test on the map.
template <class Change>
TScriptCommand HeroCommand(Change change) {
  // The change is captured by copy because the handler outlives this call. The defeat test comes
  // after the loop, so a change to several heroes is judged once, on its final state.
  return [change](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
    for (TLcfgPlayerItem* hero : TargetHeroes(line))
      change(*hero, line);
    CheckPartyDefeated();
  };
}

bool TwoHanded(const TLcfItemItem* item) {
  return item && item->TwoHanded != 0;
}

// The slot an equipped item goes into: by its kind, except that a second weapon goes into the
// shield slot of a hero who wields two and holds one one-handed weapon. -1 for an item that
// fits no slot.
int SlotFor(const TLcfgPlayerItem& hero, const TLcfItemItem& item) {
  // Kinds 1 to 5 map to slots 0 to 4, so an item of kind 3 goes into slot 2.
  if (item.Type < 1 || item.Type > 5) return -1;
  if (item.Type != 1) return item.Type - 1;
  const TLcfItemItem* held = hero.EquippedItem(0);
  // The second slot must be empty: a hero who already holds something in both hands gets the new
  // weapon in slot 0. A two-handed weapon, held or new, also leads to slot 0.
  if (hero.TwoWeapons && held && held->Type == 1 && hero.Equipment[1] == 0 && !TwoHanded(&item) &&
      !TwoHanded(held))
    return 1;
  return 0;
}

// Integer 2 picks the operation: 0 equips the item given by the operand in integers 3 and 4, 1
// empties the slot in integer 3. An item that is not found or fits no slot leaves the equipment as
// it was.
void ChangeEquipment(TLcfgPlayerItem& hero, const TLcfEventScriptLine& line) {
  if (line.Arg(2) == 0) {
    const TLcfItemItem* item =
        DataBase ? DataBase->Item.FindItem(ReadOperand(line.Arg(3), line.Arg(4))) : nullptr;
    if (!item) return;
    const int slot = SlotFor(hero, *item);
    if (slot >= 0) hero.Equip(slot, item->Id());
  } else if (line.Arg(2) == 1) {
    const int32_t slot = line.Arg(3);
    if (slot >= 0 && slot < TLcfgPlayerItem::kSlots) hero.Unequip(slot);
    // The value one past the last slot stands for all of them.
    if (slot == TLcfgPlayerItem::kSlots)
      for (int s = 0; s < TLcfgPlayerItem::kSlots; ++s)
        hero.Unequip(s);
  }
}

// Attack power less the target's defence and spirit by their effects (integer division at
// each step), at least 0, then spread by the variance in tenths.
void SimulatedAttack(TLcfgPlayerItem& hero, const TLcfEventScriptLine& line) {
  // The products are taken in 64 bits so that two large 32-bit values cannot overflow. For
  // example, power 100, integers 3 and 4 of 50 and 40, defence 80 and spirit 60 give 100 - 50 * 80
  // / 400 - 40 * 60 / 800 = 100 - 10 - 3 = 87.
  int64_t damage = int64_t{line.Arg(2)} - int64_t{line.Arg(3)} * hero.EffectiveDefense() / 400 -
                   int64_t{line.Arg(4)} * hero.EffectiveSpirit() / 800;
  damage = std::clamp<int64_t>(damage, 0, INT_MAX);
  const int64_t variance = std::clamp(line.Arg(5), 0, 10);
  if (variance > 0) {
    // The width of the spread, at least 1. Damage 87 with variance 4 gives 87 * 4 / 10 = 34; a
    // roll of 10 then makes 87 + 10 - 17 = 80. The first clamp and the variance limit of 10 keep
    // the width within 32 bits for the cast.
    const int64_t c = std::max<int64_t>(1, damage * variance / 10);
    damage += RandomBetween(0, static_cast<int32_t>(c)) - c / 2;
    damage = std::clamp<int64_t>(damage, 0, INT_MAX);
  }
  // Every target writes the same variable, so after an attack on the whole party it holds the
  // damage of the last member.
  if (line.Arg(6)) GameSystem->SetVariable(line.Arg(7), static_cast<int32_t>(damage));
  hero.LoseHp(static_cast<int>(damage), true);
}

void ChangeGold(TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
  if (!GamePartyInfo) return;
  const int32_t amount = ReadOperand(line.Arg(1), line.Arg(2));
  if (line.Arg(0) == 0) GamePartyInfo->GainGold(amount);
  if (line.Arg(0) == 1) GamePartyInfo->LoseGold(amount);
}

// Integer 0 gains on 0 and loses on 1; any other value returns before the event pages are
// refreshed.
void ChangeItems(TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
  if (!GamePartyInfo) return;
  const int32_t id = ReadOperand(line.Arg(1), line.Arg(2));
  const int32_t count = ReadOperand(line.Arg(3), line.Arg(4));
  if (line.Arg(0) == 0)
    GamePartyInfo->GainItem(id, count);
  else if (line.Arg(0) == 1)
    GamePartyInfo->LoseItem(id, count);
  else
    return;
  RefreshPages();
}

// The defeat test comes last because removing a member may leave only dead ones behind.
void ChangeParty(TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
  if (!GamePartyInfo) return;
  const int32_t id = ReadOperand(line.Arg(1), line.Arg(2));
  if (line.Arg(0) == 0)
    GamePartyInfo->AddMember(id);
  else if (line.Arg(0) == 1)
    GamePartyInfo->RemoveMember(id);
  else
    return;
  if (GameParty) GameParty->RefreshGraphic();
  RefreshPages();
  CheckPartyDefeated();
}

// Null only when there is no hero table; the id is a plain constant, not an operand pair.
TLcfgPlayerItem* NamedHero(const TLcfEventScriptLine& line) {
  return GamePlayer ? &GamePlayer->Hero(line.Arg(0)) : nullptr;
}

void ChangeSprite(TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
  TLcfgPlayerItem* hero = NamedHero(line);
  if (!hero) return;
  hero->SetCharSet(line.Text, line.Arg(1), line.Arg(2) != 0);
  // Only a change to the first member refreshes the party's graphic.
  if (GameParty && GamePartyInfo && GamePartyInfo->MemberId(0) == hero->Id())
    GameParty->RefreshGraphic();
}

void ChangeFace(TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
  TLcfgPlayerItem* hero = NamedHero(line);
  if (!hero) return;
  hero->SetFace(line.Text, line.Arg(1));
  // Faces are loaded by party position, so the hero's position is searched for. A hero outside the
  // party just has the new face set.
  if (GamePartyInfo)
    for (int i = 0; i < GamePartyInfo->MemberCount(); ++i)
      if (GamePartyInfo->MemberId(i) == hero->Id()) GamePartyInfo->LoadFace(i);
}

void ChangeVehicleGraphic(TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
  const int32_t vehicle = line.Arg(0);
  if (vehicle < 0 || vehicle > 2 || !ScriptWorld) return;
  // The script counts vehicles from 0 and the look-up from 1, so 0 asks for vehicle 1 and 2 for
  // vehicle 3.
  if (TLcfgCharacter* c = ScriptWorld->Vehicle(vehicle + 1)) c->SetGraphic(line.Text, line.Arg(1));
}

}  // namespace

// One member with HP above 0 and without the death condition keeps the game going. An empty party
// returns early, since the loop would find nobody alive and end the game.
void CheckPartyDefeated() {
  if (!OnMap() || !GamePartyInfo || GamePartyInfo->MemberCount() == 0) return;
  for (int i = 0; i < GamePartyInfo->MemberCount(); ++i) {
    const TLcfgPlayerItem* hero = GamePartyInfo->Member(i);
    if (hero && hero->Hp > 0 && !hero->HasCondition(kDeathCondition)) return;
  }
  if (ScriptWorld) ScriptWorld->CloseMessage();
  GameSystem->PlayMusic(GameSystem->GetMusic(kGameOverMusic));
  // Leaving scene 0 also makes later calls return at once, so the music is not started again.
  GameSystem->Scene = 7;
}

void RegisterPartyCommands(TScriptCommandTable& table) {
  using Line = const TLcfEventScriptLine&;
  table.Register(10310, ChangeGold);
  table.Register(10320, ChangeItems);
  table.Register(10330, ChangeParty);
  // In the commands with an operation, integer 2 is 0 to give or raise and 1 to take or lower;
  // other values change nothing.
  table.Register(10410, HeroCommand([](TLcfgPlayerItem& h, Line l) {
                   const int32_t amount = ReadOperand(l.Arg(3), l.Arg(4));
                   if (l.Arg(2) == 0) h.GainExp(amount, l.Arg(5) != 0);
                   if (l.Arg(2) == 1) h.LoseExp(amount);
                 }));
  table.Register(10420, HeroCommand([](TLcfgPlayerItem& h, Line l) {
                   const int32_t n = ReadOperand(l.Arg(3), l.Arg(4));
                   if (l.Arg(2) == 0) h.RaiseLevel(n, l.Arg(5) != 0);
                   if (l.Arg(2) == 1) h.LowerLevel(n);
                 }));
  table.Register(10430, HeroCommand([](TLcfgPlayerItem& h, Line l) {
                   // Held in 64 bits so that negating the lowest 32-bit amount below cannot
                   // overflow.
                   const int64_t amount = ReadOperand(l.Arg(4), l.Arg(5));
                   if (l.Arg(2) == 0) h.ChangeParameter(l.Arg(3), amount);
                   if (l.Arg(2) == 1) h.ChangeParameter(l.Arg(3), -amount);
                 }));
  table.Register(10440, HeroCommand([](TLcfgPlayerItem& h, Line l) {
                   const int32_t skill = ReadOperand(l.Arg(3), l.Arg(4));
                   if (l.Arg(2) == 0) h.LearnSkill(skill);
                   if (l.Arg(2) == 1) h.ForgetSkill(skill);
                 }));
  table.Register(10450, HeroCommand(ChangeEquipment));
  table.Register(10460, HeroCommand([](TLcfgPlayerItem& h, Line l) {
                   const int32_t amount = ReadOperand(l.Arg(3), l.Arg(4));
                   if (l.Arg(2) == 0) h.GainHp(amount);
                   if (l.Arg(2) == 1) h.LoseHpForEvent(amount, l.Arg(5) != 0);
                 }));
  table.Register(10470, HeroCommand([](TLcfgPlayerItem& h, Line l) {
                   const int32_t amount = ReadOperand(l.Arg(3), l.Arg(4));
                   if (l.Arg(2) == 0) h.GainSp(amount);
                   if (l.Arg(2) == 1) h.LoseSp(amount);
                 }));
  table.Register(10480, HeroCommand([](TLcfgPlayerItem& h, Line l) {
                   // The condition id is read straight from integer 3, not through an operand pair
                   // as the skill id is.
                   if (l.Arg(2) == 0) h.AddCondition(l.Arg(3));
                   if (l.Arg(2) == 1) h.RemoveCondition(l.Arg(3));
                 }));
  table.Register(10490, HeroCommand([](TLcfgPlayerItem& h, Line) { h.FullRecovery(); }));
  table.Register(10500, HeroCommand(SimulatedAttack));
  table.Register(1008, HeroCommand([](TLcfgPlayerItem& h, Line l) {
                   const int32_t skillMode = l.Arg(4), paramMode = l.Arg(5);
                   // A mode out of range drops the whole class change. The call takes the modes in
                   // the reverse of their order in the line: integer 5 first, then integer 4.
                   if (skillMode < 0 || skillMode > 2 || paramMode < 0 || paramMode > 3) return;
                   h.ChangeClass(l.Arg(2), l.Arg(3) != 0, l.Arg(6) != 0, paramMode, skillMode);
                 }));
  table.Register(1009, HeroCommand([](TLcfgPlayerItem& h, Line l) {
                   h.ChangeBattleCommand(l.Arg(2), l.Arg(3) != 0);
                 }));
  table.Register(10610, [](TLcfgBaseScripter&, TLcfgScriptData&, Line l) {
    if (TLcfgPlayerItem* hero = NamedHero(l)) hero->SetName(l.Text);
  });
  table.Register(10620, [](TLcfgBaseScripter&, TLcfgScriptData&, Line l) {
    if (TLcfgPlayerItem* hero = NamedHero(l)) hero->SetTitle(l.Text);
  });
  table.Register(10630, ChangeSprite);
  table.Register(10640, ChangeFace);
  table.Register(10650, ChangeVehicleGraphic);
}

}  // namespace velkor
