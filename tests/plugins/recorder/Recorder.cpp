// The recorder: a test plug-in that writes one line per call (slot, tick, the arguments decoded
// through the host, and its answer) and answers, edits and asks what its settings section says:
//   Log=FILE                  where the lines go (default recorder.log in the game folder)
//   SkipCommand=10220,...     false for these command codes (also Switch, Variable, Picture,
//   SkipSwitch= SkipVariable= Event: map event ids, Battler: monster slots, OffScreen: event ids)
//   SkipHero=1 SkipWindow=1   false for the hero's drawing, for the battle windows
//   SetArg=CODE:K:VALUE       the command's argument K set for this run
//   SetText=CODE:TEXT         the command's text set for this run
//   NextLine=CODE:VALUE       next-line set at commands of the code (Comment:VALUE at comments)
//   CommandWindow=DX:DY       the battle command window moved through its pointers
//   Factor=N                  the gauge speed factor set at start-up's end
//   ErrorBox=CODE             the script error box opened at commands of the code
//   WriteSwitch=CODE:ID       switch ID turned on through the host at commands of the code
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <set>
#include <string>

#include "VelkorSupport.h"

namespace {

// All that one run holds: the settings, filled once by Load, and the log and counters that Record
// updates. It owns the open log file, so copying is forbidden; two copies would close the same
// file twice.
struct TState {
  FILE* log = nullptr;
  // Calls per slot number. The map is ordered, so velkorPluginState lists the slots in ascending
  // order.
  std::map<int, long long> calls;
  // Keyed by the setting's name without its "Skip" prefix, such as "Command"; the set holds the
  // numbers to answer false for.
  std::map<std::string, std::set<int32_t>> skips;
  // Command code to argument index and new value: SetArg=10220:2:5 is held as 10220 -> {2, 5}.
  std::map<int32_t, std::pair<int32_t, int32_t>> setArg;
  std::map<int32_t, std::string> setText;
  std::map<int32_t, int32_t> nextLine;
  std::map<int32_t, int32_t> writeSwitch;
  int32_t commentNext = -1;
  // A flag of its own, because the setting may give any number, -1 included, so no value of
  // commentNext could mean "not set".
  bool hasCommentNext = false;
  int32_t windowDx = 0, windowDy = 0;
  bool hasFactor = false;
  int32_t factor = 100;
  // Zero means that no box is wanted; onEventCommand tests for it before comparing codes.
  int32_t errorBox = 0;
  // Keeps the text returned by velkorPluginState alive after that call has ended.
  std::string stateText;

  TState() = default;
  TState(const TState&) = delete;
  TState& operator=(const TState&) = delete;
  ~TState() {
    if (log) std::fclose(log);
  }
};

// Made afresh at every start-up; freed when the host closes the plug-in.
TState gStorage[2];
// Null until the first onStartup, then the element of gStorage in use. Record and
// velkorPluginState test for null, so they may be called before start-up.
TState* gState = nullptr;

const VelkorHost& Host() {
  return *velkorHost();
}

// Reads a comma-separated list: "3,7" adds 3, steps past the comma, adds 7 and stops as no comma
// follows. A null or empty list gives an empty set, a trailing comma adds nothing, and duplicates
// fall together.
std::set<int32_t> Numbers(const char* list) {
  std::set<int32_t> numbers;
  for (const char* p = list; p && *p;) {
    numbers.insert(settingsInteger(p));
    const char* comma = std::strchr(p, ',');
    p = comma ? comma + 1 : nullptr;
  }
  return numbers;
}

// "A:B:C" into up to three numbers and the rest after the second colon.
int Split(const char* text, int32_t* out, int count, std::string* rest = nullptr) {
  // Counts the fields read, so a caller can tell a short setting from a full one: "5:2" with count
  // 3 returns 2 and leaves out[2] as it was. Fields beyond count are ignored.
  int n = 0;
  const char* p = text;
  while (p && n < count) {
    out[n++] = settingsInteger(p);
    const char* colon = std::strchr(p, ':');
    // Taken after the first number only, and up to the end of the text, so later colons survive:
    // "10110:A:B" gives the number 10110 and the rest "A:B". Without a colon the rest is empty.
    if (n == 1 && rest) *rest = colon ? colon + 1 : "";
    p = colon ? colon + 1 : nullptr;
  }
  return n;
}

void Load() {
  // A second start-up in the same process (a run after a run) starts from a clean state.
  gState = gState == &gStorage[0] ? &gStorage[1] : &gStorage[0];
  // The element is destroyed before it is built again in place, which closes the log and frees the
  // maps it held from an earlier use. As the two elements take turns, the state of the run just
  // before stays whole until the start-up after this one.
  gState->~TState();
  new (gState) TState;
  // All that is kept from the settings is copied into gState or turned into numbers before
  // freePluginSettings at the end.
  VelkorSettings* s = readPluginSettings("Recorder", nullptr);
  const char* log = settingsValue(s, "Log");
  // Mode "w" empties a log left by an earlier run. If the file can't be opened, log stays null and
  // Record goes on counting without writing.
  gState->log = std::fopen(log && *log ? log : "recorder.log", "w");
  // Each name serves twice: SkipSwitch=3,7 is looked up as "Skip" + "Switch" and stored as {3, 7}
  // under "Switch". A setting that is absent makes no entry, so Skips then answers false for that
  // kind.
  for (const char* kind : {"Command", "Switch", "Variable", "Picture", "Event", "Battler",
                           "OffScreen", "Hero", "Window"})
    if (const char* v = settingsValue(s, (std::string("Skip") + kind).c_str()))
      gState->skips[kind] = Numbers(v);
  if (const char* v = settingsValue(s, "SetArg")) {
    int32_t n[3] = {0, 0, 0};
    // Taken only when all three numbers are there; a shorter setting changes no command.
    if (Split(v, n, 3) == 3) gState->setArg[n[0]] = {n[1], n[2]};
  }
  if (const char* v = settingsValue(s, "SetText")) {
    int32_t n[1];
    std::string rest;
    Split(v, n, 1, &rest);
    gState->setText[n[0]] = rest;
  }
  if (const char* v = settingsValue(s, "NextLine")) {
    int32_t n[2] = {0, -1};
    // The word form must be tested before Split, which would try to read "Comment" as a number.
    // The prefix is 8 characters with its colon, so v + 8 is where the value starts.
    if (std::strncmp(v, "Comment:", 8) == 0) {
      gState->hasCommentNext = true;
      gState->commentNext = settingsInteger(v + 8);
    } else if (Split(v, n, 2) == 2) {
      gState->nextLine[n[0]] = n[1];
    }
  }
  if (const char* v = settingsValue(s, "CommandWindow")) {
    int32_t n[2] = {0, 0};
    // The count is not checked here: with only DX given, DY keeps its 0 and the window moves
    // sideways alone.
    Split(v, n, 2);
    gState->windowDx = n[0];
    gState->windowDy = n[1];
  }
  if (const char* v = settingsValue(s, "Factor")) {
    gState->hasFactor = true;
    gState->factor = settingsInteger(v);
  }
  if (const char* v = settingsValue(s, "ErrorBox")) gState->errorBox = settingsInteger(v);
  if (const char* v = settingsValue(s, "WriteSwitch")) {
    int32_t n[2] = {0, 0};
    if (Split(v, n, 2) == 2) gState->writeSwitch[n[0]] = n[1];
  }
  freePluginSettings(s);
}

// Uses find and not the index operator, so that asking about a kind without settings does not add
// an empty entry for it.
bool Skips(const char* kind, int32_t value) {
  auto it = gState->skips.find(kind);
  return it != gState->skips.end() && it->second.count(value);
}

// Writes one line such as "8 t=120 id=4 value=44 -> 1". A negative answer marks a callback that
// returns nothing, and the arrow is then left out. The call is counted before the log is tested,
// so the counts hold even without a file.
void Record(int slot, const std::string& args, int answer) {
  if (!gState) return;
  ++gState->calls[slot];
  if (!gState->log) return;
  std::fprintf(gState->log, "%d t=%" PRIu64 "%s%s", slot, Host().tick(), args.empty() ? "" : " ",
               args.c_str());
  if (answer >= 0) std::fprintf(gState->log, " -> %d", answer);
  std::fputc('\n', gState->log);
  // Flushed after each line, so the log is complete up to the last call even if the process ends
  // abruptly.
  std::fflush(gState->log);
}

// The attribute lets the compiler check the arguments against the format string, as it does for
// printf.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  // Longer results are cut to 511 characters and the closing zero. Callers with much to say join
  // several results, each with its own limit.
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// Describes a command as it is at this moment, its arguments joined as in "args=[1,0,5]". The
// arguments come last, so a very long text can push them past Format's limit.
std::string Line(VelkorHandle line) {
  std::string args;
  for (int32_t k = 0; k < Host().lineArgCount(line); ++k) {
    if (k) args += ',';
    args += std::to_string(Host().lineArg(line, k));
  }
  return Format("code=%d depth=%d text=\"%s\" args=[%s]", Host().lineCode(line),
                Host().lineDepth(line), Host().lineText(line), args.c_str());
}

std::string Character(VelkorHandle c) {
  return Format("id=%d hero=%d name=\"%s\"", Host().characterId(c), Host().characterIsHero(c),
                Host().characterName(c));
}

std::string Battler(VelkorHandle b) {
  return Format("monster=%d index=%d id=%d gauge=%d", Host().battlerIsMonster(b),
                Host().battlerIndex(b), Host().battlerId(b), Host().battlerGauge(b));
}

}  // namespace

extern "C" {

// Gives the call counts as JSON, for example {"calls":{"0":1,"7":240}}, or null before the first
// start-up. The pointer belongs to the plug-in and its text is replaced by the next call.
VELKOR_EXPORT const char* velkorPluginState(void) {
  if (!gState) return "null";
  std::string text = "{\"calls\":{";
  bool first = true;
  for (const auto& [slot, n] : gState->calls) {
    if (!first) text += ',';
    text += '"';
    text += std::to_string(slot);
    text += "\":";
    text += std::to_string(n);
    first = false;
  }
  text += "}}";
  gState->stateText = text;
  return gState->stateText.c_str();
}

VELKOR_EXPORT void onStartup(void) {
  // Must come first: Record does nothing while gState is null, and the log it writes to is opened
  // here.
  Load();
  Record(0,
         Format("name=%s switches=%d variables=%d heroes=%d window=%d", velkorPluginName(),
                Host().switchCount(), Host().variableCount(), Host().heroCount(),
                Host().mainWindowExists()),
         -1);
}

VELKOR_EXPORT void onInitFinished(void) {
  // Called only when the setting is present, so that a run without Factor keeps the host's own
  // speed.
  if (gState && gState->hasFactor) Host().setSpeedFactor(gState->factor);
  Record(1,
         Format("switches=%d variables=%d heroes=%d window=%d title=\"%s\"", Host().switchCount(),
                Host().variableCount(), Host().heroCount(), Host().mainWindowExists(),
                Host().mainWindowTitle()),
         -1);
}

VELKOR_EXPORT void onTitleInit(void) {
  Record(2, "", -1);
}
VELKOR_EXPORT void onNewGame(void) {
  Record(3, "", -1);
}
VELKOR_EXPORT void onGameLoaded(int32_t slot) {
  Record(4, Format("slot=%d", slot), -1);
}
VELKOR_EXPORT void onGameSaved(int32_t slot) {
  Record(5, Format("slot=%d", slot), -1);
}
VELKOR_EXPORT void onExit(void) {
  Record(6, "", -1);
}
VELKOR_EXPORT void onFrame(int32_t scene) {
  Record(7, Format("scene=%d", scene), -1);
}

// Slots 8 and 10: an id and its new value, false for the ids of the settings.
uint8_t AskStore(int slot, const char* kind, int32_t id, int32_t value) {
  const bool yes = !Skips(kind, id);
  // The bool becomes 0 or 1, so the line ends in "-> 0" for a listed id and "-> 1" for others.
  Record(slot, Format("id=%d value=%d", id, value), yes);
  return yes;
}

VELKOR_EXPORT uint8_t onSetVariable(int32_t id, int32_t value) {
  return AskStore(8, "Variable", id, value);
}
VELKOR_EXPORT void onGetVariable(int32_t id) {
  Record(9, Format("id=%d", id), -1);
}
VELKOR_EXPORT uint8_t onSetSwitch(int32_t id, uint8_t value) {
  return AskStore(10, "Switch", id, value);
}
VELKOR_EXPORT void onGetSwitch(int32_t id) {
  Record(11, Format("id=%d", id), -1);
}

VELKOR_EXPORT uint8_t onEventCommand(VelkorHandle line, VelkorHandle frame, int32_t eventId,
                                     int32_t pageId, int32_t lineIndex, int32_t* nextLine) {
  const int32_t code = Host().lineCode(line);
  // Taken before the edits below, so the log shows the command as it arrived and not as the
  // settings changed it.
  const std::string before = Line(line);
  if (gState) {
    if (auto it = gState->setArg.find(code); it != gState->setArg.end())
      Host().setLineArg(line, it->second.first, it->second.second);
    if (auto it = gState->setText.find(code); it != gState->setText.end())
      Host().setLineText(line, it->second.c_str());
    // Written only for a code named in the settings; otherwise the value the host passed in
    // stands.
    if (auto it = gState->nextLine.find(code); it != gState->nextLine.end()) *nextLine = it->second;
    if (auto it = gState->writeSwitch.find(code); it != gState->writeSwitch.end())
      Host().setSwitch(it->second, 1);
    if (gState->errorBox && code == gState->errorBox)
      showScriptError("Recorder stop", eventId, pageId, lineIndex);
  }
  // Independent of the edits above: a command can be changed and refused in the same call. The
  // code is the one read on entry.
  const bool yes = !Skips("Command", code);
  Record(12,
         before + Format(" event=%d page=%d line=%d frameEvent=%d frameLines=%d", eventId, pageId,
                         lineIndex, Host().frameEventId(frame), Host().frameLineCount(frame)),
         yes);
  return yes;
}

VELKOR_EXPORT void onComment(const char* text, VelkorHandle next, VelkorHandle frame,
                             int32_t eventId, int32_t pageId, int32_t lineIndex,
                             int32_t* nextLine) {
  if (gState && gState->hasCommentNext) *nextLine = gState->commentNext;
  std::string shown = text;
  // Each line break becomes a backslash and the letter n, so that a comment of several lines still
  // takes one line of the log. The search resumes at the replaced place, which no longer holds a
  // break, so the loop ends.
  for (size_t at = shown.find('\n'); at != std::string::npos; at = shown.find('\n', at))
    shown.replace(at, 1, "\\n");
  Record(13,
         Format("text=\"%s\" next=%d event=%d page=%d line=%d frameLine=%d", shown.c_str(),
                Host().lineCode(next), eventId, pageId, lineIndex, Host().frameLineIndex(frame)),
         -1);
}

VELKOR_EXPORT void onDrawScreen(void) {
  Record(14, "", -1);
}

VELKOR_EXPORT uint8_t onDrawPicture(VelkorHandle picture) {
  const int32_t id = Host().pictureId(picture);
  const bool yes = !Skips("Picture", id);
  Record(15, Format("id=%d", id), yes);
  return yes;
}
VELKOR_EXPORT void onPictureDrawn(VelkorHandle picture) {
  Record(16, Format("id=%d", Host().pictureId(picture)), -1);
}

VELKOR_EXPORT uint8_t onCheckEventOnScreen(VelkorHandle character) {
  const bool yes = !Skips("OffScreen", Host().characterId(character));
  Record(17, Character(character), yes);
  return yes;
}
VELKOR_EXPORT uint8_t onDrawEvent(VelkorHandle character, uint8_t isHero) {
  // The hero is looked up under "Hero" with the fixed number 1, which is why the setting is
  // SkipHero=1. The hero's own id is never compared with the SkipEvent list.
  const bool yes = isHero ? !Skips("Hero", 1) : !Skips("Event", Host().characterId(character));
  Record(18, Character(character) + Format(" isHero=%d", isHero), yes);
  return yes;
}
VELKOR_EXPORT void onEventDrawn(VelkorHandle character, uint8_t isHero) {
  Record(19, Character(character) + Format(" isHero=%d", isHero), -1);
}

VELKOR_EXPORT uint8_t onDrawBattler(VelkorHandle battler, uint8_t isMonster, int32_t index) {
  // The list holds monster slots, so heroes are always answered true; without the isMonster test,
  // hero 0 would be skipped along with monster 0.
  const bool yes = !(isMonster && Skips("Battler", index));
  Record(20, Battler(battler) + Format(" isMonster=%d at=%d", isMonster, index), yes);
  return yes;
}
VELKOR_EXPORT void onBattlerDrawn(VelkorHandle battler, uint8_t isMonster, int32_t index) {
  Record(21, Battler(battler) + Format(" isMonster=%d at=%d", isMonster, index), -1);
}

VELKOR_EXPORT uint8_t onDrawBattleActionWindow(intptr_t a, intptr_t b, intptr_t c, intptr_t d,
                                               intptr_t e, int32_t call) {
  // Only in the command window's call are a and b addresses of x and y. In the other call they are
  // plain numbers and must not be dereferenced. The move is made before Record, so with DX 10 an x
  // of 0 is logged as 10.
  if (call == VELKOR_COMMAND_WINDOW && gState) {
    *reinterpret_cast<int32_t*>(a) += gState->windowDx;
    *reinterpret_cast<int32_t*>(b) += gState->windowDy;
  }
  // The SkipWindow list is matched against the call number, not against a window position or
  // member.
  const bool yes = !Skips("Window", call);
  Record(22,
         call == VELKOR_COMMAND_WINDOW
             ? Format("command x=%d y=%d index=%d active=%d visible=%d",
                      *reinterpret_cast<int32_t*>(a), *reinterpret_cast<int32_t*>(b),
                      static_cast<int>(c), static_cast<int>(d), static_cast<int>(e))
             : Format("status x=%d member=%d active=%d target=%d visible=%d", static_cast<int>(a),
                      static_cast<int>(b), static_cast<int>(c), static_cast<int>(d),
                      static_cast<int>(e)),
         yes);
  return yes;
}
VELKOR_EXPORT void onBattleStatusWindowDrawn(intptr_t a, intptr_t b, intptr_t c, intptr_t d,
                                             intptr_t e, int32_t call) {
  Record(23,
         Format("x=%d member=%d active=%d target=%d visible=%d call=%d", static_cast<int>(a),
                static_cast<int>(b), static_cast<int>(c), static_cast<int>(d), static_cast<int>(e),
                call),
         -1);
}
// The slot numbers go from 23 to 25 here; no callback in this plug-in records 24.
VELKOR_EXPORT void onDoBattlerAction(VelkorHandle battler, uint8_t firstCall) {
  Record(25, Battler(battler) + Format(" first=%d", firstCall), -1);
}
VELKOR_EXPORT void onBattlerActionDone(VelkorHandle battler, uint8_t finished) {
  Record(26, Battler(battler) + Format(" finished=%d", finished), -1);
}
VELKOR_EXPORT void onSceneBackgroundDrawn(VelkorHandle rect) {
  // Zeroed first, so the log has defined numbers even if the host fills in nothing.
  int32_t r[4] = {0, 0, 0, 0};
  Host().rectangle(rect, r);
  Record(27, Format("rect=%d,%d,%d,%d", r[0], r[1], r[2], r[3]), -1);
}

}  // extern "C"
