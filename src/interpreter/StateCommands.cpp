/*
 * Carries out the switch, variable and timer commands and decides conditional branches. The
 * handlers read their operation, targets and operands from the line's numbered arguments, change
 * GameSystem or GamePartyInfo, and then have the world refresh the event pages, since the state
 * may now select other pages. An unknown operation returns early, without a change or a refresh.
 * Targets are walked by ForEachStateId, which does nothing without GameSystem, so the operand
 * helpers called inside that walk use GameSystem untested. StateCondition changes nothing itself
 * and answers false for what it can't look up.
 */
#include "interpreter/StateCommands.h"

#include <algorithm>
#include <climits>

#include "audio/Melorn.h"
#include "battle/LGD_Monster.h"
#include "battle/LGD_Player.h"
#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"
#include "shell/Random.h"
#include "world/LGD_Character.h"
#include "world/LGD_Event.h"
#include "world/LGD_Party.h"
#include "world/LGD_PartyInfo.h"
#include "world/LGD_System.h"

namespace velkor {

namespace {

constexpr int32_t kSwitchCommand = 10210, kVariableCommand = 10220, kTimerCommand = 10230;

void RefreshPages() {
  if (ScriptWorld) ScriptWorld->RefreshPages();
}

// Timer numbers of the commands are 0 and 1; the party counts them from 1.
int TimerOf(int32_t number) {
  // 0 marks an unknown timer number, which TimerCommand takes as a reason to do nothing.
  return number == 0 ? 1 : number == 1 ? 2 : 0;
}

// Direction 0 "at least", 1 "at most"; others hold never.
bool AtLeastOrMost(int64_t a, int64_t b, int32_t direction) {
  return direction == 0 ? a >= b : direction == 1 ? a <= b : false;
}

// Arg(1) is the hero's id, Arg(2) the kind of test and Arg(3) its number; the name test compares
// with the line's text instead. A hero that isn't found fails every test.
bool HeroCondition(const TLcfEventScriptLine& line) {
  if (!GamePlayer || !GamePartyInfo) return false;
  const TLcfgPlayerItem* hero = GamePlayer->FindItem(line.Arg(1));
  if (!hero) return false;
  const int32_t value = line.Arg(3);
  switch (line.Arg(2)) {
    case 0:
      return GamePartyInfo->HasMember(hero->Id());
    case 1: {
      std::string name;
      hero->GetName(name);
      return name == line.Text;
    }
    case 2:
      return hero->Level >= value;
    case 3:
      return hero->Hp >= value;
    case 4:
      return hero->KnowsSkill(value);
    case 5:
      // An id of 0 or less never counts as equipped, even if a slot holds that same number.
      return value > 0 && std::find(std::begin(hero->Equipment), std::end(hero->Equipment),
                                    value) != std::end(hero->Equipment);
    case 6:
      return hero->HasCondition(value);
    default:
      return false;
  }
}

int32_t HeroAspect(int32_t heroId, int32_t aspect) {
  const TLcfgPlayerItem* hero = GamePlayer ? GamePlayer->FindItem(heroId) : nullptr;
  if (!hero) return 0;
  switch (aspect) {
    case 0:
      return hero->Level;
    case 1:
      return hero->Exp;
    case 2:
      return hero->Hp;
    case 3:
      return hero->Sp;
    case 4:
      return hero->MaxHp();
    case 5:
      return hero->MaxSp();
    case 6:
      return hero->EffectiveAttack();
    case 7:
      return hero->EffectiveDefense();
    case 8:
      return hero->EffectiveSpirit();
    case 9:
      return hero->EffectiveAgility();
    default:
      // Aspects from 10 on index the equipment slots: 10 reads Equipment[0], 11 reads
      // Equipment[1]. The upper bound keeps the index inside the array.
      if (aspect >= 10 && aspect < 10 + TLcfgPlayerItem::kSlots)
        return hero->Equipment[aspect - 10];
      return 0;
  }
}

int32_t CharacterAspect(TLcfgBaseScripter& scripter, int32_t id, int32_t aspect) {
  const TLcfgCharacter* c = scripter.CharacterById(id);
  if (!c) return 0;
  // Facing is reported as on a numeric keypad.
  static constexpr int32_t kPadDirection[4] = {8, 6, 2, 4};
  switch (aspect) {
    case 0:
      return c->MapId;
    case 1:
      return c->X;
    case 2:
      return c->Y;
    case 3:
      return c->Facing < 4 ? kPadDirection[c->Facing] : 0;
    case 4:
      return c->ScreenX();
    case 5:
      return c->ScreenY();
    default:
      return 0;
  }
}

// Without party info the party's figures read 0, but the save count (3) and the music tick (8)
// don't depend on it.
int32_t PartyFigure(int32_t which) {
  const TLcfgPartyInfo* p = GamePartyInfo;
  switch (which) {
    case 0:
      return p ? p->Gold : 0;
    case 1:
      return p ? p->TimerSeconds(1) : 0;
    case 2:
      return p ? p->MemberCount() : 0;
    case 3:
      return GameSystem->SaveCount;
    case 4:
      return p ? p->BattleCount : 0;
    case 5:
      return p ? p->VictoryCount : 0;
    case 6:
      return p ? p->DefeatCount : 0;
    case 7:
      return p ? p->EscapeCount : 0;
    case 8:
      return MelornGetMidiTick();
    case 9:
      return p ? p->TimerSeconds(2) : 0;
    default:
      return 0;
  }
}

// Monsters exist only in battle; on the map and outside the troop the value is 0.
int32_t MonsterAspect(int32_t position, int32_t aspect) {
  if (GameSystem->Scene != 2 || !GameMonsters || position < 0 || position >= GameMonsters->Count())
    return 0;
  const TLcfgMonsterItem* m = GameMonsters->ItemAt(position);
  switch (aspect) {
    case 0:
      return m->Hp;
    case 1:
      return m->Sp;
    case 2:
      return m->MaxHp();
    case 3:
      return m->MaxSp();
    case 4:
      return m->EffectiveAttack();
    case 5:
      return m->EffectiveDefense();
    case 6:
      return m->EffectiveSpirit();
    case 7:
      return m->EffectiveAgility();
    default:
      return 0;
  }
}

// Arg(4) selects the source; a and b mean something different for each, such as two bounds for 3,
// or an id and an aspect for 5, 6 and 8.
int32_t VariableOperand(TLcfgBaseScripter& scripter, const TLcfEventScriptLine& line) {
  const int32_t a = line.Arg(5), b = line.Arg(6);
  switch (line.Arg(4)) {
    case 0:
      return a;
    case 1:
      return GameSystem->GetVariable(a);
    case 2:
      // Indirect: with a = 5 and variable 5 holding 12, the result is the value of variable 12.
      return GameSystem->GetVariable(GameSystem->GetVariable(a));
    case 3:
      return RandomBetween(a, b);
    case 4:
      if (!GamePartyInfo) return 0;
      return b == 0 ? GamePartyInfo->HeldCount(a) : b == 1 ? GamePartyInfo->EquippedCount(a) : 0;
    case 5:
      return HeroAspect(a, b);
    case 6:
      return CharacterAspect(scripter, a, b);
    case 7:
      return PartyFigure(a);
    case 8:
      return MonsterAspect(a, b);
    default:
      return 0;
  }
}

void SwitchCommand(TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
  const int32_t operation = line.Arg(3);
  if (operation < 0 || operation > 2) return;
  ForEachStateId(line.Arg(0), line.Arg(1), line.Arg(2), [&](int id) {
    // Operation 2 toggles from each switch's own state, so a range with mixed states stays mixed,
    // inverted.
    const uint8_t on = operation == 0 ? 1 : operation == 1 ? 0 : !GameSystem->GetSwitch(id);
    GameSystem->SetSwitch(id, on);
  });
  RefreshPages();
}

void VariableCommand(TLcfgBaseScripter& scripter, TLcfgScriptData&,
                     const TLcfEventScriptLine& line) {
  const int32_t operation = line.Arg(3);
  if (operation < 0 || operation > 5) return;
  ForEachStateId(line.Arg(0), line.Arg(1), line.Arg(2), [&](int id) {
    // 64-bit arithmetic holds every result before the clamp: even the product of two 32-bit values
    // stays within 2^62.
    const int64_t value = GameSystem->GetVariable(id);
    // The operand is read again for every target. A random operand draws anew for each variable,
    // and an operand variable inside the range is seen after its own change: adding variable 1 to
    // the range 1..3 with values 2, 0, 0 gives 4, 4, 4. Moving this out of the loop would change
    // both.
    int64_t c = VariableOperand(scripter, line);
    // A zero divisor becomes 1, so division leaves the variable as it was and the remainder is 0.
    if (operation >= 4 && c == 0) c = 1;
    int64_t result = 0;
    switch (operation) {
      case 0:
        result = c;
        break;
      case 1:
        result = value + c;
        break;
      case 2:
        result = value - c;
        break;
      case 3:
        result = value * c;
        break;
      case 4:
        result = value / c;
        break;
      default:
        // The remainder takes the sign of the old value: -7 with 3 gives -1.
        result = value % c;
        break;
    }
    GameSystem->SetVariable(
        id, static_cast<int32_t>(std::clamp<int64_t>(result, kVariableMin, kVariableMax)));
  });
  // Once after the whole range, so the pages are not refreshed for every single id.
  RefreshPages();
}

void TimerCommand(TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
  const int timer = TimerOf(line.Arg(5));
  if (!GamePartyInfo || !timer) return;
  switch (line.Arg(0)) {
    case 0:
      GamePartyInfo->SetTimer(timer, ReadOperand(line.Arg(1), line.Arg(2)));
      break;
    case 1:
      GamePartyInfo->StartTimer(timer, line.Arg(3) != 0, line.Arg(4) != 0);
      break;
    case 2:
      GamePartyInfo->StopTimer(timer);
      break;
    default:
      // Leaves before the refresh, since no timer was touched.
      return;
  }
  RefreshPages();
}

}  // namespace

// The span can pass what one draw of the generator covers (it reaches 2^32), so wide spans are
// put together from two 16-bit draws, drawing again above the span.
int32_t RandomBetween(int32_t a, int32_t b) {
  // Widened before subtracting: the bounds -2^31 and 2^31-1 span 2^32 values, which 32 bits can't
  // count. Bounds 7 and 3 give low 3 and span 5.
  const int64_t low = std::min<int64_t>(a, b);
  const int64_t span = std::max<int64_t>(a, b) - low + 1;
  if (span <= INT_MAX) return static_cast<int32_t>(low + Random(static_cast<int>(span)));
  for (;;) {
    const int64_t r = static_cast<int64_t>(Random(65536)) * 65536 + Random(65536);
    // Drawing again keeps the values equally likely, where a modulo would favour the low ones.
    // Spans here are at least 2^31 of the 2^32 possible draws, so at least half of them are
    // accepted.
    if (r < span) return static_cast<int32_t>(low + r);
  }
}

int32_t ReadOperand(int32_t kind, int32_t value) {
  if (kind == 0) return value;
  if (kind == 1) return GameSystem ? GameSystem->GetVariable(value) : 0;
  return 0;
}

// Arg(0) selects the kind of test and the meaning of the later arguments. Without GameSystem even
// the tests that don't use it are false.
bool StateCondition(TLcfgBaseScripter& scripter, const TLcfEventScriptLine& line) {
  if (!GameSystem) return false;
  const TLcfgPartyInfo* party = GamePartyInfo;
  switch (line.Arg(0)) {
    case 0: {
      const int32_t expected = line.Arg(2);
      const bool on = GameSystem->GetSwitch(line.Arg(1)) != 0;
      // Expected 0 asks for on and 1 for off; any other value is false whichever way the switch
      // stands.
      return expected == 0 ? on : expected == 1 ? !on : false;
    }
    case 1:
      return CompareValues(GameSystem->GetVariable(line.Arg(1)),
                           ReadOperand(line.Arg(2), line.Arg(3)), line.Arg(4));
    case 2:
    case 10:
      // Kind 2 tests timer 1 and kind 10 timer 2; the rest of the test is shared.
      return party &&
             AtLeastOrMost(party->TimerSeconds(line.Arg(0) == 2 ? 1 : 2), line.Arg(1), line.Arg(2));
    case 3:
      return party && AtLeastOrMost(party->Gold, line.Arg(1), line.Arg(2));
    case 4: {
      if (!party) return false;
      const bool owned = line.Arg(1) > 0 && party->HasItem(line.Arg(1));
      return line.Arg(2) == 0 ? owned : line.Arg(2) == 1 ? !owned : false;
    }
    case 5:
      return HeroCondition(line);
    case 6: {
      const int32_t direction = line.Arg(2);
      const TLcfgCharacter* c = scripter.CharacterById(line.Arg(1));
      return c && direction >= 0 && direction <= 3 && c->Facing == direction;
    }
    case 7:
      // The line counts vehicles from 0 and VehicleKind from 1, so argument 2 matches kind 3.
      return GameParty && GameParty->Aboard && line.Arg(1) >= 0 && line.Arg(1) <= 2 &&
             GameParty->VehicleKind == line.Arg(1) + 1;
    case 8:
      // Asks the frame now running, so the answer belongs to that frame and not to the interpreter
      // as a whole.
      return scripter.Running() && scripter.Running()->StartedByDecision;
    case 9:
      return MelornGetMusicLooping() != 0;
    default:
      return false;
  }
}

void RegisterStateCommands(TScriptCommandTable& table) {
  table.Register(kSwitchCommand, SwitchCommand);
  table.Register(kVariableCommand, VariableCommand);
  table.Register(kTimerCommand, TimerCommand);
  // Replaces any condition set on the table before; BattleCondition is left as it is.
  table.Condition = StateCondition;
}

}  // namespace velkor
