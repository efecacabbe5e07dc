/*
 * Turns battlers into JSON for inspection. DumpBattlers writes the group-wide fields, then runs
 * DumpBattler on each monster slot and each party member it finds, and adds the keys that only one
 * of the two kinds has. DumpBattler itself writes what both kinds share and nests the pending
 * action built by DumpAction. Battlers come in by const reference and results go into the caller's
 * object.
 */
#include "battle/BattlerDump.h"

#include "battle/LGD_Monster.h"
#include "data/CatalogJson.h"
#include "shell/Settings.h"

namespace velkor {

namespace {
// Writes every field whatever the action kind is, so the keys in the dump stay the same from one
// battler to the next.
nlohmann::json DumpAction(const TLcfgUnitActItem& a) {
  return {{"Kind", a.Kind},
          {"Basic", a.Basic},
          {"SkillId", a.SkillId},
          {"TransformInto", a.TransformInto},
          {"ItemId", a.ItemId},
          {"SwitchOnId", a.SwitchOnId},
          {"SwitchOffId", a.SwitchOffId},
          {"TargetMode", a.TargetMode},
          {"TargetIndex", a.TargetIndex}};
}
}  // namespace

void DumpBattler(const TLcfgUnitItem& u, nlohmann::json& out) {
  std::string name;
  u.GetName(name);
  out["Id"] = u.Id();
  // Names are in the game's code page; the dump is UTF-8.
  out["Name"] = GameTextToUtf8(name, GameCodePage);
  out["Present"] = u.Present;
  out["Hp"] = u.Hp;
  out["Sp"] = u.Sp;
  out["MaxHp"] = u.MaxHp();
  out["MaxSp"] = u.MaxSp();
  out["Attack"] = u.EffectiveAttack();
  out["Defense"] = u.EffectiveDefense();
  out["Spirit"] = u.EffectiveSpirit();
  out["Agility"] = u.EffectiveAgility();
  out["AttackBonus"] = u.AttackBonus;
  out["DefenseBonus"] = u.DefenseBonus;
  out["SpiritBonus"] = u.SpiritBonus;
  out["AgilityBonus"] = u.AgilityBonus;
  // Held conditions by id with their counters; shifts that are not 0 by attribute id.
  nlohmann::json conditions = nlohmann::json::object();
  // Ids start at 1, so the loop includes Count itself. They become string keys, which the JSON
  // object sorts as text: "10" comes before "2".
  for (int id = 1; id <= u.Conditions.Count; ++id)
    if (u.HasCondition(id)) conditions[std::to_string(id)] = u.ConditionTurns(id);
  out["Conditions"] = conditions;
  nlohmann::json shifts = nlohmann::json::object();
  for (int id = 1; id <= u.AttributeShifts.Count; ++id)
    if (int s = u.AttributeShift(id); s != 0) shifts[std::to_string(id)] = s;
  out["AttributeShifts"] = shifts;
  out["Charged"] = u.Charged;
  out["Gauge"] = u.Gauge;
  out["X"] = u.X;
  out["Y"] = u.Y;
  out["Mirrored"] = u.Mirrored;
  out["Motion"] = u.Motion;
  out["TurnCount"] = u.TurnCount;
  out["ActionPending"] = u.ActionPending;
  out["PopupTimer"] = u.PopupTimer;
  out["Action"] = DumpAction(u.Action);
}

void DumpBattlers(const TLcfgMonster& monsters, const TBattleParty* party, nlohmann::json& out) {
  out["GroupId"] = monsters.GroupId;
  out["AnimationPlaying"] = monsters.AnimationPlaying;
  out["AnimationId"] = monsters.AnimationId;
  out["AnimationTarget"] = monsters.AnimationTarget;
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < monsters.Count(); ++i) {
    // Slots are dumped in order with none left out, so an index in the "Monsters" array is also
    // the slot number.
    const TLcfgMonsterItem& m = *monsters.ItemAt(i);
    nlohmann::json j;
    DumpBattler(m, j);
    j["MonsterId"] = m.MonsterId;
    j["BlinkTimer"] = m.BlinkTimer;
    j["FadeTimer"] = m.FadeTimer;
    j["VanishTimer"] = m.VanishTimer;
    j["IsVisible"] = m.IsVisible();
    list.push_back(j);
  }
  out["Monsters"] = list;
  nlohmann::json members = nlohmann::json::array();
  // Without a party the loop does not run and "Party" is an empty array. Null members are skipped,
  // so an array index can be lower than the party position.
  for (int i = 0; party && i < party->MemberCount(); ++i)
    if (const TLcfgUnitItem* u = party->MemberAt(i)) {
      nlohmann::json j;
      DumpBattler(*u, j);
      j["Row"] = u->Row;
      members.push_back(j);
    }
  out["Party"] = members;
}

}  // namespace velkor
