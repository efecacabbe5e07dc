/*
 * Fills a small database and makes it the running game's by pointing five globals at the object's
 * own members. The old pointers are saved before anything else and put back by the destructor, so
 * worlds that overlap must be destroyed in reverse order. The constructor fills the database,
 * installs it and only then calls ResetGame; a test that edits the database afterwards calls
 * ResetGame itself.
 */
#include "support/HeroWorld.h"

#include "data/GameData.h"

namespace velkor::testing {

namespace {

// A curve whose value at level L is a + b × L.
void Line(TLcfParamCurves& curves, int k, int a, int b) {
  // Level L sits in slot L - 1. With a = 100 and b = 10, level 1 puts 110 in slot 0 and level 99
  // puts 1090 in slot 98.
  for (int level = 1; level <= 99; ++level)
    curves.Values[k][level - 1] = static_cast<uint16_t>(a + b * level);
}

// `id` is the place in the learning list, not the skill's id. The cast is unchecked, so the list
// must be one that holds TLcfLearningItem entries.
void Learn(TCatalog& list, int id, int level, int skill) {
  auto* entry = static_cast<TLcfLearningItem*>(list.ItemById(id));
  entry->Level = level;
  entry->SkillId = skill;
}

TLcfItemItem& Item(TLcfDataBase& db, int id, const char* name, int type) {
  TLcfItemItem& item = *db.Item.ItemById(id);
  item.Name = name;
  item.Type = static_cast<uint8_t>(type);
  return item;
}

}  // namespace

HeroWorld::HeroWorld()
    : savedDataBase_(DataBase),
      savedSystem_(GameSystem),
      savedParty_(GamePartyInfo),
      savedPlayers_(GamePlayer),
      savedBattleParty_(BattleParty) {
  const char* names[4] = {"Aren", "Brin", "Cora", "Dax"};
  for (int id = 1; id <= 4; ++id) {
    TLcfPlayerItem& hero = *db.Player.ItemById(id);
    hero.Name = names[id - 1];
    hero.Title = "Title";
    hero.CharName = "Hero";
    // Sheet and face indices count from 0 while hero ids count from 1, so hero 1 takes cell 0 and
    // hero 4 takes cell 3.
    hero.CharIndex = id - 1;
    hero.FaceName = "Faces";
    hero.FaceIndex = id - 1;
    hero.InitialLevel = 1;
    hero.FinalLevel = 99;
    hero.ClassId = 0;
    hero.Traits.ExpBase = 300;
    hero.Traits.ExpExtra = 300;
    hero.Traits.ExpCorrection = 0;
    // Max HP 100 + 10 L, max SP 20 + 2 L, attack 10 + L, defense 8 + L, spirit 6 + L,
    // agility 5 + L.
    Line(hero.Traits.Params, 0, 100, 10);
    Line(hero.Traits.Params, 1, 20, 2);
    Line(hero.Traits.Params, 2, 10, 1);
    Line(hero.Traits.Params, 3, 8, 1);
    Line(hero.Traits.Params, 4, 6, 1);
    Line(hero.Traits.Params, 5, 5, 1);
    hero.Skills.Clear();
    // Gives the seven slots 1, 2, 3, 4, 0, 0, 0.
    for (int c = 0; c < 7; ++c)
      hero.Traits.BattleCommands[c] = c < 4 ? c + 1 : 0;
  }
  TLcfPlayerItem& aren = *db.Player.FindItem(1);
  Learn(aren.Skills, 1, 1, 1);
  Learn(aren.Skills, 2, 2, 2);
  Learn(aren.Skills, 3, 3, 3);
  TLcfPlayerItem& brin = *db.Player.FindItem(2);
  // Only these two experience numbers set Brin apart; the correction of 0 and the parameter curves
  // stay as the loop left them.
  brin.Traits.ExpBase = 0;
  brin.Traits.ExpExtra = 2497;

  TLcfJobItem& knight = *db.Job.ItemById(1);
  knight.Name = "Knight";
  // The copy has to come before the knight's own values, since it overwrites the whole record.
  knight.Traits = aren.Traits;
  // Max HP 200 + 20 L, everything else as the heroes' curve.
  Line(knight.Traits.Params, 0, 200, 20);
  knight.Traits.ExpBase = 100;
  knight.Traits.ExpExtra = 100;
  knight.Traits.TwoWeapons = 1;
  knight.Traits.BattlePoseSet = 2;
  // Two commands instead of the heroes' four: 1, 2 and then five zeros.
  for (int c = 0; c < 7; ++c)
    knight.Traits.BattleCommands[c] = c < 2 ? c + 1 : 0;
  knight.Skills.Clear();
  // The class teaches skill 4 at level 1 and skill 3 at level 5, while Aren's own list gives skill
  // 3 at level 3, so a test can tell which list was used.
  Learn(knight.Skills, 1, 1, 4);
  Learn(knight.Skills, 2, 5, 3);

  const char* skillNames[4] = {"Heal", "Fire", "Ice", "Guard"};
  for (int id = 1; id <= 4; ++id) {
    TLcfSkillItem& skill = *db.Skill.ItemById(id);
    skill.Name = skillNames[id - 1];
    skill.Type = 0;
    skill.Scope = id == 1 ? 3 : 0;
    skill.AffectHp = 1;
  }
  TLcfStatusItem& death = *db.Status.ItemById(1);
  death.Name = "Dead";
  death.Restriction = 1;
  death.Persistence = 1;
  TLcfStatusItem& curse = *db.Status.ItemById(2);
  curse.Name = "Curse";
  curse.Persistence = 1;
  curse.Priority = 10;

  TLcfItemItem& sword = Item(db, kSword, "Sword", 1);
  sword.Attack = 10;
  sword.Agility = 2;
  sword.HitRate = 80;
  sword.CriticalBonus = 5;
  TLcfItemItem& shield = Item(db, kShield, "Shield", 2);
  shield.Defense = 5;
  shield.Agility = 1;
  Item(db, kGreatAxe, "Great Axe", 1).Attack = 30;
  db.Item.FindItem(kGreatAxe)->TwoHanded = 1;
  TLcfItemItem& bolt = Item(db, kBolt, "Bolt", 1);
  bolt.Attack = 20;
  bolt.TwoHanded = 1;
  bolt.TwoHandedRule = 1;
  Item(db, kMail, "Mail", 3).Defense = 7;
  Item(db, kHelm, "Helm", 4).Spirit = 3;
  TLcfItemItem& ring = Item(db, kCursedRing, "Cursed Ring", 5);
  ring.ForceConditions = 1;
  // Marks condition 2, the curse defined above, as the one the ring forces.
  ring.Conditions.Set(2, 1);
  TLcfItemItem& potion = Item(db, kPotion, "Potion", 6);
  potion.Uses = 3;
  potion.HpFixed = 50;
  TLcfItemItem& rod = Item(db, kRod, "Rod", 1);
  rod.Attack = 4;
  // Hero 4 is left out here, and the loop below skips the rod so that its hero set stays as given.
  rod.Heroes.Set(1, 1);
  rod.Heroes.Set(2, 1);
  rod.Heroes.Set(3, 1);
  TLcfItemItem& charm = Item(db, kCharm, "Charm", 5);
  charm.InvokeSkill = 1;
  charm.SkillId = 1;
  // Every other item is for every hero.
  for (int id = 1; id <= kItemCount; ++id)
    if (id != kRod)
      for (int hero = 1; hero <= 4; ++hero)
        db.Item.FindItem(id)->Heroes.Set(hero, 1);

  db.Vocabulary.Text(123) = "Lv";
  db.Vocabulary.Text(36) = " up!";
  db.Vocabulary.Text(37) = " learned!";
  db.System.StartParty.Assign({1});
  db.System.EquipByClass = 0;

  // The globals now hold addresses inside this object, so it must stay where it is until
  // destroyed; the deleted copy operations help to keep that rule.
  DataBase = &db;
  GameSystem = &system;
  GamePartyInfo = &party;
  GamePlayer = &players;
  BattleParty = &view;
  HeroMessageLines = [this](const std::string& line) { lines.push_back(line); };
  // Comes last, when the database is both filled and installed, so that the new-game state is
  // taken from it.
  ResetGame();
}

HeroWorld::~HeroWorld() {
  // The hook captured `this`, so it must not outlive the object. It is emptied, not set back to an
  // earlier value.
  HeroMessageLines = nullptr;
  BattleParty = savedBattleParty_;
  GamePlayer = savedPlayers_;
  GamePartyInfo = savedParty_;
  GameSystem = savedSystem_;
  DataBase = savedDataBase_;
}

// The lines are cleared after the three resets, so anything said during them is dropped and the
// test starts with an empty list.
void HeroWorld::ResetGame() {
  system.Reset();
  players.Reset();
  party.Reset();
  lines.clear();
}

}  // namespace velkor::testing
