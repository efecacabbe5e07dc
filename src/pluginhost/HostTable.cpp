/*
 * Fills the table of functions through which a plug-in reads and changes the running game. The
 * entries are lambdas without captures that reach the game through globals, and where something
 * needed is missing they answer with 0, an empty text or -1. Handles are resolved afresh on each
 * call, and a battler or character is used only if the object now found under the lent id is the
 * very one that was lent. Texts go out through the host's Keep, and changes to script lines go
 * through EditableLine, so the database's page stays as it was.
 */
#include "pluginhost/HostTable.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "battle/LGD_Monster.h"
#include "battle/LGD_Player.h"
#include "battle/LGD_Unit.h"
#include "data/CatalogFiles.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "data/LD_Event.h"
#include "graphics/FileBytes.h"
#include "graphics/LGD_Picture.h"
#include "platform/CodePage.h"
#include "platform/Keys.h"
#include "pluginhost/CommandHook.h"
#include "pluginhost/PluginHost.h"
#include "shell/DisplayText.h"
#include "shell/MultiInput.h"
#include "shell/OrvaneDraw.h"
#include "shell/Settings.h"
#include "world/LGD_Event.h"
#include "world/LGD_Map.h"
#include "world/LGD_System.h"

namespace velkor {

namespace {

using TLent = TPluginHost::TLent;

// The accessor stores grow up to the system state's limit; ids outside 1..limit read 0 and
// are not written, so a plug-in's id cannot make the stores take gigabytes.
bool StoreId(int32_t id) {
  // Ids count from 1, so 0 and negative ids are refused along with those above the limit.
  return id >= 1 && id <= TLcfgSystem::kMaxId;
}

// Host calls never let an exception out into a plug-in.
template <class R, class F>
R Guard(R fallback, F f) {
  // The fallback is what the plug-in sees after an exception, so callers pick the same value they
  // use for a missing object. The overload below, for calls without a result, just drops the
  // exception; changes made before the throw stay.
  try {
    return f();
  } catch (...) {
    return fallback;
  }
}
template <class F>
void Guard(F f) {
  try {
    f();
  } catch (...) {
  }
}

// Callers pass local strings and temporaries, so the pointer given to a plug-in has to come from
// the host's storage and not from the argument.
const char* Kept(const std::string& text) {
  return PluginHost ? PluginHost->Keep(text) : "";
}

// A null object gives handle 0, so callers can pass a failed lookup straight in without testing it
// first.
VelkorHandle LendObject(int kind, const void* object, int32_t id, bool monster = false) {
  if (!PluginHost || !object) return 0;
  TLent lent;
  lent.kind = kind;
  lent.object = object;
  lent.id = id;
  lent.monster = monster;
  return PluginHost->Lend(lent);
}

// Asking for the kind as well keeps a handle of one kind from being read as another, for example a
// picture handle given to a battler function.
const TLent* Find(VelkorHandle handle, int kind) {
  return PluginHost ? PluginHost->Resolve(handle, kind) : nullptr;
}

// --- battlers --------------------------------------------------------------------------------

TLcfgUnitItem* BattlerAt(bool monster, int32_t index) {
  // The range is tested before the lookup: 0 to 7 for monsters, 0 to 3 for party members. The -1
  // that a hook may lend falls out here as null.
  if (monster)
    return GameMonsters && index >= 0 && index < 8 ? GameMonsters->MonsterAt(index) : nullptr;
  return BattleParty && index >= 0 && index < 4 ? BattleParty->MemberAt(index) : nullptr;
}

// The lent pointer is only compared, never followed, because its object may be gone by now. If
// position 2 held one monster when the handle was lent and holds another now, the two pointers
// differ and the handle gives null.
TLcfgUnitItem* Battler(VelkorHandle handle) {
  const TLent* lent = Find(handle, TPluginHost::kBattler);
  if (!lent) return nullptr;
  TLcfgUnitItem* battler = BattlerAt(lent->monster, lent->id);
  return battler == lent->object ? battler : nullptr;
}

// The IsHero() test has to come before the cast, since party and monster handles share one kind.
TLcfgPlayerItem* Hero(VelkorHandle handle) {
  TLcfgUnitItem* battler = Battler(handle);
  return battler && battler->IsHero() ? static_cast<TLcfgPlayerItem*>(battler) : nullptr;
}

// The counterpart of Hero: a party member's handle gives null, so functions meant for monsters
// answer 0 for it.
TLcfgMonsterItem* Monster(VelkorHandle handle) {
  TLcfgUnitItem* battler = Battler(handle);
  return battler && battler->IsMonster() ? static_cast<TLcfgMonsterItem*>(battler) : nullptr;
}

// An empty or out-of-range position makes BattlerAt return null, which turns into handle 0.
VelkorHandle LendBattler(bool monster, int32_t index) {
  return LendObject(TPluginHost::kBattler, BattlerAt(monster, index), index, monster);
}

// --- characters, pictures, lines, frames -------------------------------------------------------

const TLcfgCharacter* CharacterById(int32_t id) {
  // The hero is not in the event list, so 10001 is taken out before the search. No map loaded
  // means no character.
  if (!GameMap) return nullptr;
  if (id == 10001) return GameMap->Hero;
  return GameMap->Events.FindItem(id);
}

// Same rule as for battlers: after a map change the id may name a different object, or none, and
// then the handle gives null.
const TLcfgCharacter* Character(VelkorHandle handle) {
  const TLent* lent = Find(handle, TPluginHost::kCharacter);
  if (!lent) return nullptr;
  const TLcfgCharacter* character = CharacterById(lent->id);
  return character == lent->object ? character : nullptr;
}

// The command record searches for its frame each time, so a frame that the command itself has
// ended gives null instead of an old pointer.
const TLcfgScriptData* Frame(VelkorHandle handle) {
  const TLent* lent = Find(handle, TPluginHost::kFrame);
  return lent ? lent->command->Frame() : nullptr;
}

// The line is fetched by index on every call and not remembered, because a first edit can give the
// frame its own copy of the script and leave older line pointers behind.
const TLcfEventScriptLine* Line(VelkorHandle handle) {
  const TLent* lent = Find(handle, TPluginHost::kLine);
  if (!lent) return nullptr;
  const TLcfgScriptData* frame = lent->command->Frame();
  return frame ? frame->Script().Line(lent->line) : nullptr;
}

// The way to a writable line. It may copy the script and save the line's first state, so call it
// only when a change will really be made.
TLcfEventScriptLine* EditLine(VelkorHandle handle) {
  const TLent* lent = Find(handle, TPluginHost::kLine);
  return lent ? EditableLine(*lent->command, lent->line) : nullptr;
}

// A text of a database record by id; "" for id 0 or an unknown one.
template <auto List, auto Field>
const char* TextOf(int32_t id) {
  // List and Field are member pointers given as template arguments, so this one body serves items,
  // skills and conditions. An id below 1 is answered without a search.
  if (!DataBase || id < 1) return "";
  const auto* record = (DataBase->*List).FindItem(id);
  return record ? Kept(record->*Field) : "";
}

// --- the game folder's files -------------------------------------------------------------------

constexpr uint64_t kMaxGameFileBytes = 4u << 20;

// Refuses an empty name, the two dot names and anything with a slash or backslash, so "a.txt"
// passes while "sub/a.txt" and "..\a.txt" do not.
bool BareName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos;
}

// Returns the byte count, or -1 on failure. The output pointer is cleared first, so it is null
// after every failure that had somewhere to write it.
int64_t ReadGameFile(const char* name, const char** data) {
  if (data) *data = nullptr;
  if (!name || !data || !BareName(name) || GameDir.empty()) return -1;
  std::vector<uint8_t> bytes;
  // A non-empty result from ReadFileBytes is treated as failure. The size limit handed to it is 4
  // << 20, or 4,194,304 bytes.
  if (!ReadFileBytes(FindDataFile(GameDir, name), kMaxGameFileBytes, bytes).empty()) return -1;
  // Built from the whole byte range and not as C text, so zero bytes inside the file survive. The
  // plug-in must therefore go by the returned length, where 0 is an empty file and not an error.
  const char* kept = Kept(std::string(bytes.begin(), bytes.end()));
  *data = kept;
  return static_cast<int64_t>(bytes.size());
}

// Answers 1 for yes, 0 for no and -1 when there is no window to ask in, so a caller must not treat
// every non-zero result as yes.
int32_t AskYesNo(const char* text, const char* caption) {
  if (!PluginHost || !PluginHost->MainWindow() || !GameDraw) return -1;
  std::string shown = text ? text : "";
  // A "\r\n" is one line break.
  for (size_t at = shown.find("\r\n"); at != std::string::npos; at = shown.find("\r\n", at))
    shown.erase(at, 1);
  // Both texts arrive in the game's code page and are converted for display; a null caption is
  // shown as an empty one.
  const bool yes = GameDraw->Platform().ShowMessageBox(
      DisplayText(shown, GameCodePage), DisplayText(caption ? caption : "", GameCodePage),
      platform::MessageBoxKind::YesNo, platform::MessageBoxIcon::Warning);
  return yes ? 1 : 0;
}

// The runtime's own close path; its slot 6 call waits until the plug-in has returned.
void RequestClose() {
  // Before the drawing object exists there is nothing to terminate, so the request goes directly
  // to the host.
  if (GameDraw)
    GameDraw->Terminate();
  else if (PluginHost)
    PluginHost->RequestClose();
}

// Key 0, negative numbers and those from Count upward are dropped, which keeps the cast below
// within the enum. The event then takes the input object's HandleEvent path; a key sent down stays
// so until an up event follows.
void InjectKey(int32_t key, uint8_t down) {
  if (!GameInput || key <= 0 || key >= static_cast<int32_t>(platform::Key::Count)) return;
  platform::Event event;
  event.type = down ? platform::Event::Type::KeyDown : platform::Event::Type::KeyUp;
  event.key = static_cast<platform::Key>(key);
  GameInput->HandleEvent(event);
}

void LogLine(const char* plugin, const char* line) {
  const std::string name = plugin ? plugin : "";
  // The name becomes part of a file path below, so it is checked before any folder is made. A
  // refused name drops the line without a word to the plug-in.
  bool valid = ValidPluginName(name);
  if (!valid || GameDir.empty()) return;
  // One file per game and plug-in, in the game's own folder under the user's data folder.
  std::string folder = platform::DataFolder();
  if (folder.empty()) return;
  // No separator is added in front of "logs/", so the data folder's text has to end with one.
  folder += "logs/" + GameFolderName;
  std::error_code ec;
  // With an error code passed in, a failure here does not throw. If the folder is missing
  // afterwards, the stream fails to open and the write does nothing.
  std::filesystem::create_directories(folder, ec);
  // Opened to append and closed again on return, so earlier lines are kept and each line is handed
  // to the file before the plug-in goes on.
  std::ofstream out(folder + "/" + name + ".log", std::ios::app | std::ios::binary);
  out << (line ? line : "") << '\n';
}

// The caller's array must have room for seven numbers: year, month, day, hour, minute, second and
// millisecond.
void LocalTime(int32_t* out) {
  if (!out) return;
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // Milliseconds are taken from the same clock reading as the seconds, so the two belong together:
  // a count ending in 4567 gives 567. The C library counts years from 1900 and months from 0,
  // hence the two additions below.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
  const int32_t values[7] = {local.tm_year + 1900,
                             local.tm_mon + 1,
                             local.tm_mday,
                             local.tm_hour,
                             local.tm_min,
                             local.tm_sec,
                             static_cast<int32_t>(ms.count() % 1000)};
  std::copy(values, values + 7, out);
}

}  // namespace

// Only stores values and function pointers, so it can run before the game's objects exist; the
// entries look at the globals when they are called.
void FillHostTable(VelkorHost& t) {
  // These two describe the table's layout, so size has to follow the struct as entries are added;
  // sizeof does that by itself.
  t.headerVersion = VELKOR_PLUGIN_HEADER_VERSION;
  t.size = static_cast<int32_t>(sizeof(VelkorHost));

  t.getSwitch = [](int32_t id) -> uint8_t {
    if (!GameSystem || !StoreId(id)) return 0;
    // A read past the end first stores a 0 there, so reading can raise the count: with 50
    // switches, asking for 60 returns 0 after writing switch 60.
    if (id > GameSystem->Switches.Count) GameSystem->Switches.Set(id, 0);
    return GameSystem->Switches.At(id);
  };
  t.setSwitch = [](int32_t id, uint8_t value) {
    if (!GameSystem || !StoreId(id)) return;
    // Any non-zero value is stored as 1. The page refresh is asked for even if storing threw, as
    // it stands outside the guard.
    Guard([&] { GameSystem->Switches.Set(id, value ? 1 : 0); });
    PluginHost->AskPageRefresh();
  };
  t.switchCount = []() -> int32_t { return GameSystem ? GameSystem->Switches.Count : 0; };
  t.getVariable = [](int32_t id) -> int32_t {
    if (!GameSystem || !StoreId(id)) return 0;
    // Grows the store just as reading a switch does, so variableCount may be higher after a read.
    if (id > GameSystem->Variables.Count) GameSystem->Variables.Set(id, 0);
    return GameSystem->Variables.At(id);
  };
  t.setVariable = [](int32_t id, int32_t value) {
    if (!GameSystem || !StoreId(id)) return;
    // The value is stored as given, without a range test here; only the id is checked.
    Guard([&] { GameSystem->Variables.Set(id, value); });
    PluginHost->AskPageRefresh();
  };
  t.variableCount = []() -> int32_t { return GameSystem ? GameSystem->Variables.Count : 0; };
  t.getAtbWait = []() -> uint8_t { return GameSystem ? GameSystem->AtbWait : 0; };
  t.setAtbWait = [](uint8_t wait) {
    if (GameSystem) GameSystem->AtbWait = wait ? 1 : 0;
  };

  // Positions count from 0 for both the party and the monsters.
  t.partyMember = [](int32_t k) { return LendBattler(false, k); };
  t.monster = [](int32_t k) { return LendBattler(true, k); };
  t.battlerGauge = [](VelkorHandle h) -> int32_t {
    const TLcfgUnitItem* b = Battler(h);
    return b ? b->Gauge : 0;
  };
  t.setBattlerGauge = [](VelkorHandle h, int32_t gauge) {
    // Values outside the range are pulled to its ends: 350000 is stored as 300000 and -5 as 0.
    if (TLcfgUnitItem* b = Battler(h)) b->Gauge = std::clamp(gauge, 0, 300000);
  };
  t.monsterPosition = [](VelkorHandle h) -> int32_t {
    const TLcfgUnitItem* b = Monster(h);
    // Counts from 1, so that 0 can mean "no monster": the first slot gives 1. Monster(h) has
    // already resolved the handle, so Find cannot return null here.
    return b ? Find(h, TPluginHost::kBattler)->id + 1 : 0;
  };
  t.monsterPresent = [](VelkorHandle h) -> uint8_t {
    const TLcfgMonsterItem* m = Monster(h);
    // Both conditions are needed: a monster that is present but not visible counts as absent.
    return m && m->Present && m->IsVisible() ? 1 : 0;
  };
  t.battlerActionKind = [](VelkorHandle h) -> int32_t {
    const TLcfgUnitItem* b = Battler(h);
    // Packs two values into one number, Kind in the low bits and Basic from bit 8 up: Kind 2 with
    // Basic 1 gives 2 + 256 = 258.
    return b ? b->Action.Kind | (b->Action.Basic << 8) : 0;
  };
  t.battlerIsMonster = [](VelkorHandle h) -> uint8_t { return Monster(h) ? 1 : 0; };
  t.battlerIndex = [](VelkorHandle h) -> int32_t {
    return Battler(h) ? Find(h, TPluginHost::kBattler)->id : 0;
  };
  t.battlerId = [](VelkorHandle h) -> int32_t {
    // This is MonsterId and not the slot, so two monsters with the same MonsterId answer alike;
    // battlerIndex tells them apart.
    if (const TLcfgMonsterItem* m = Monster(h)) return m->MonsterId;
    if (const TLcfgPlayerItem* p = Hero(h)) return p->Id();
    return 0;
  };
  t.heroConditionCounter = [](VelkorHandle h, int32_t c) -> int32_t {
    TLcfgPlayerItem* hero = Hero(h);
    // Only heroes are read here, so a monster's handle gives 0. The upper bound comes from the
    // database and not from the hero's own list, which may be shorter.
    if (!hero || c < 1 || !DataBase || c > DataBase->Status.Count()) return 0;
    // The counters grow with zeros to the condition read, never past the database's count.
    if (c > hero->Conditions.Count) hero->Conditions.GrowTo(c, 0);
    return hero->Conditions.At(c);
  };

  t.heroName = [](int32_t id) -> const char* {
    return Guard<const char*>("", [&]() -> const char* {
      // Looks the hero up by id among all heroes, so he need not be in the party.
      const TLcfgPlayerItem* hero = GamePlayer && id >= 1 ? GamePlayer->FindItem(id) : nullptr;
      if (!hero) return "";
      std::string name;
      hero->GetName(name);
      return Kept(name);
    });
  };
  t.heroTitle = [](int32_t id) -> const char* {
    return Guard<const char*>("", [&]() -> const char* {
      const TLcfgPlayerItem* hero = GamePlayer && id >= 1 ? GamePlayer->FindItem(id) : nullptr;
      return hero ? Kept(hero->Title()) : "";
    });
  };
  t.heroCount = []() -> int32_t { return GamePlayer ? GamePlayer->Count() : 0; };
  t.itemName = [](int32_t id) { return TextOf<&TLcfDataBase::Item, &TLcfItemItem::Name>(id); };
  t.itemDescription = [](int32_t id) {
    return TextOf<&TLcfDataBase::Item, &TLcfItemItem::Description>(id);
  };
  t.skillName = [](int32_t id) { return TextOf<&TLcfDataBase::Skill, &TLcfSkillItem::Name>(id); };
  t.skillDescription = [](int32_t id) {
    return TextOf<&TLcfDataBase::Skill, &TLcfSkillItem::Description>(id);
  };
  t.conditionName = [](int32_t id) {
    return TextOf<&TLcfDataBase::Status, &TLcfStatusItem::Name>(id);
  };

  t.mapEvent = [](int32_t id) -> VelkorHandle {
    // The hero's id is refused here, so he can be lent only through partyCharacter.
    return id == 10001 ? 0 : LendObject(TPluginHost::kCharacter, CharacterById(id), id);
  };
  t.partyCharacter = []() -> VelkorHandle {
    return LendObject(TPluginHost::kCharacter, CharacterById(10001), 10001);
  };
  t.characterId = [](VelkorHandle h) -> int32_t {
    return Character(h) ? Find(h, TPluginHost::kCharacter)->id : 0;
  };
  t.characterIsHero = [](VelkorHandle h) -> uint8_t {
    // Character(h) is tested first, so a handle whose character is gone answers 0 even if it was
    // lent as the hero.
    return Character(h) && Find(h, TPluginHost::kCharacter)->id == 10001 ? 1 : 0;
  };
  t.characterName = [](VelkorHandle h) -> const char* {
    const TLcfgCharacter* c = Character(h);
    if (!c) return "";
    // An event id of 0 marks the hero, who is not an event item. This branch must come before the
    // cast below, which holds for map events only. Without a party leader the name is empty.
    if (c->EventId() == 0) {
      // The hero goes by the party leader's name.
      const TLcfgUnitItem* leader = BattleParty ? BattleParty->MemberAt(0) : nullptr;
      std::string name;
      if (leader) leader->GetName(name);
      return Kept(name);
    }
    const auto* event = static_cast<const TLcfgEventItem*>(c);
    return event->MapEvent ? Kept(event->MapEvent->Name) : "";
  };

  t.pictureId = [](VelkorHandle h) -> int32_t {
    const TLent* lent = Find(h, TPluginHost::kPicture);
    // Only the lent id is read; the picture object is neither looked up nor compared.
    return lent ? lent->id : 0;
  };
  t.rectangle = [](VelkorHandle h, int32_t* out) -> uint8_t {
    const TLent* lent = Find(h, TPluginHost::kRect);
    if (!lent || !out) return 0;
    // Writes four numbers: left, top, width and height, not the right and bottom edges. The array
    // is left untouched when the handle does not resolve.
    out[0] = lent->rect.Left;
    out[1] = lent->rect.Top;
    out[2] = lent->rect.Width();
    out[3] = lent->rect.Height();
    return 1;
  };

  t.lineCode = [](VelkorHandle h) -> int32_t {
    const TLcfEventScriptLine* l = Line(h);
    return l ? l->Code : 0;
  };
  t.lineDepth = [](VelkorHandle h) -> int32_t {
    const TLcfEventScriptLine* l = Line(h);
    return l ? l->Indent : 0;
  };
  t.lineText = [](VelkorHandle h) -> const char* {
    const TLcfEventScriptLine* l = Line(h);
    return l ? Kept(l->Text) : "";
  };
  t.lineArgCount = [](VelkorHandle h) -> int32_t {
    const TLcfEventScriptLine* l = Line(h);
    return l ? l->ArgCount() : 0;
  };
  t.lineArg = [](VelkorHandle h, int32_t k) -> int32_t {
    const TLcfEventScriptLine* l = Line(h);
    return l ? l->Arg(k) : 0;
  };
  // The setters for lines change the running frame's copy for this one run; the saved originals
  // are written back after the command.
  t.setLineCode = [](VelkorHandle h, int32_t code) {
    Guard([&] {
      if (TLcfEventScriptLine* l = EditLine(h)) l->Code = code;
    });
  };
  t.setLineDepth = [](VelkorHandle h, int32_t depth) {
    Guard([&] {
      if (TLcfEventScriptLine* l = EditLine(h))
        l->Indent = std::clamp(depth, 0, TLcfgScriptData::kMaxDepth);
    });
  };
  t.setLineText = [](VelkorHandle h, const char* text) {
    Guard([&] {
      if (TLcfEventScriptLine* l = EditLine(h)) l->Text = text ? text : "";
    });
  };
  t.setLineArgCount = [](VelkorHandle h, int32_t count) {
    Guard([&] {
      // Held between 0 and 1000, so a request for 5000 sets 1000.
      if (TLcfEventScriptLine* l = EditLine(h)) l->SetArgCount(std::clamp(count, 0, 1000));
    });
  };
  t.setLineArg = [](VelkorHandle h, int32_t k, int32_t value) {
    Guard([&] {
      // The index is tested on the readable line first, so a bad index neither copies the script
      // nor saves an original. The pointer is not used after EditLine, which may have replaced the
      // script.
      const TLcfEventScriptLine* now = Line(h);
      if (!now || k < 0 || k >= now->ArgCount()) return;
      if (TLcfEventScriptLine* l = EditLine(h)) l->SetArg(k, value);
    });
  };

  t.frameEventId = [](VelkorHandle h) -> int32_t {
    const TLcfgScriptData* f = Frame(h);
    return f ? f->EventId : 0;
  };
  t.frameLineIndex = [](VelkorHandle h) -> int32_t {
    const TLcfgScriptData* f = Frame(h);
    // Read from the frame itself, so it shows where the frame stands now and not where the command
    // began.
    return f ? f->LineIndex : 0;
  };
  t.frameLineCount = [](VelkorHandle h) -> int32_t {
    const TLcfgScriptData* f = Frame(h);
    return f ? f->LineCount() : 0;
  };
  t.frameLine = [](VelkorHandle h, int32_t k) -> VelkorHandle {
    const TLent* lent = Find(h, TPluginHost::kFrame);
    const TLcfgScriptData* f = lent ? lent->command->Frame() : nullptr;
    if (!f || k < 0 || k >= f->LineCount()) return 0;
    TLent line;
    line.kind = TPluginHost::kLine;
    line.command = lent->command;
    // Lends the command and an index, not a pointer to the line, so the handle still finds the
    // right line after an edit has copied the script.
    line.line = k;
    return PluginHost->Lend(line);
  };

  t.getSpeedFactor = []() -> int32_t { return GaugeSpeedFactor; };
  t.setSpeedFactor = [](int32_t factor) { GaugeSpeedFactor = factor; };
  t.mainWindowExists = []() -> uint8_t { return PluginHost && PluginHost->MainWindow() ? 1 : 0; };
  t.mainWindowTitle = []() -> const char* {
    return PluginHost && PluginHost->MainWindow() ? Kept(PluginHost->MainWindowTitle()) : "";
  };

  t.codePage = []() -> int32_t { return GameCodePage; };
  t.isLeadByte = [](uint8_t byte) -> uint8_t {
    return platform::IsLeadByte(byte, GameCodePage) ? 1 : 0;
  };
  t.readGameFile = [](const char* name, const char** data) -> int64_t {
    // An exception gives the same -1 as a file that cannot be read.
    return Guard<int64_t>(-1, [&] { return ReadGameFile(name, data); });
  };
  t.askYesNo = [](const char* text, const char* caption) -> int32_t {
    return Guard<int32_t>(-1, [&] { return AskYesNo(text, caption); });
  };
  t.requestClose = [] { Guard([] { RequestClose(); }); };
  t.injectKey = [](int32_t key, uint8_t down) { Guard([&] { InjectKey(key, down); }); };
  t.logLine = [](const char* plugin, const char* line) { Guard([&] { LogLine(plugin, line); }); };
  t.localTime = [](int32_t* out) { Guard([&] { LocalTime(out); }); };
  // Stays 0 until the drawing object exists, so a plug-in should not take its first reading before
  // then as a start time.
  t.tick = []() -> uint64_t { return GameDraw ? GameDraw->Ticks() : 0; };
}

}  // namespace velkor
