/*
 * Runs event scripts on stacks of frames, where the top frame is the one that runs. Update,
 * UpdateParallel and UpdateBattle each loop over passes: a pass settles frame waits and messages,
 * then ExecuteCommand asks ReadyForNextCommand, fetches the line at the top frame's LineIndex,
 * advances the index and calls the handler from the command table. Handlers leave wait flags on
 * the interpreter, and a later result reaches a frame's BranchStates through TScriptResultTarget,
 * which finds the frame by serial. Everything outside the stack is reached through the global
 * ScriptWorld, which must be set before a script runs. The same objects are saved records, so
 * hooks around reading and writing convert between live state and stored fields.
 */
#include "interpreter/LGD_Scripter.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "data/JsonRead.h"
#include "interpreter/ScriptCommands.h"
#include "shell/MultiInput.h"
#include "shell/StringTable.h"

namespace velkor {

TScriptWorld* ScriptWorld = nullptr;
TLcfgScripter* GameScripter = nullptr;

namespace {

// Set by TScripterReadScope and consulted in TLcfgBaseScripter::AfterRead. It starts true, so
// records read outside any scope keep their contents.
thread_local bool tReadMatches = true;

// The end line a frame runs when its index stands outside its script.
const TLcfEventScriptLine kEndLine{};

// The message commands wait for the window unless it is closing with its continuation mark
// (the next message then opens without the animation).
bool IsMessageCommand(int32_t code) {
  switch (code) {
    case 10110:
    case 10120:
    case 10130:
    case 10140:
    case 10150:
    // The inn offer fills the message window like a message, so it waits for an open one.
    case 10730:
      return true;
    default:
      return false;
  }
}

// Commands that must not run while any message is on screen.
bool IsWindowCommand(int32_t code) {
  switch (code) {
    case 10710:
    case 10720:
    case 10740:
    case 10810:
    case 10830:
    case 11010:
    case 11020:
    case 11110:
    case 11120:
    case 11130:
    case 11560:
    case 11910:
    case 11950:
    case 12420:
    case 12510:
      return true;
    default:
      return false;
  }
}

// Turns an unset world into a logic_error at the point of use, so the callers below need no null
// checks.
TScriptWorld& World() {
  if (!ScriptWorld) throw std::logic_error("no script world");
  return *ScriptWorld;
}

}  // namespace

// --- frames ---------------------------------------------------------------------------------

const TLcfEventScriptList& TLcfgScriptData::Empty() {
  // Static, so the reference Script() hands out for a frame without a script stays valid after the
  // call.
  static const TLcfEventScriptList empty;
  return empty;
}

TLcfEventScriptList& TLcfgScriptData::MutableScript() {
  // Copy on write: a missing script becomes an empty list, a shared one is cloned, and a script
  // only this frame holds is changed in place. After a clone, references to lines of the old list
  // do not show the changes made to the new one.
  if (!script_)
    script_ = std::make_shared<TLcfEventScriptList>();
  else if (script_.use_count() > 1)
    script_ = std::make_shared<TLcfEventScriptList>(*script_);
  return *script_;
}

// The range is checked before the vector grows, so a bad depth allocates nothing. Depth 3 on an
// empty vector grows it to four zero bytes and returns the last. A later call with a deeper depth
// may reallocate, so the reference must not be kept across calls.
uint8_t& TLcfgScriptData::BranchState(int depth, int line) {
  if (depth < 0 || depth > kMaxDepth) {
    char text[200];
    std::snprintf(text, sizeof text, strings::kScriptDepthOutOfRange, line, EventId, depth,
                  kMaxDepth);
    throw ELcfgScriptError(text);
  }
  if (static_cast<size_t>(depth) >= BranchStates.size())
    BranchStates.resize(static_cast<size_t>(depth) + 1, 0);
  return BranchStates[static_cast<size_t>(depth)];
}

void TLcfgScriptData::DescribeFields(TCatalogFields& f) {
  // The size and the raw bytes are kept out of the JSON form, where ExtraToJson writes the decoded
  // script as "Script" instead.
  f.Int(1, "ScriptSize", scriptSize_, 0).jsonHidden = true;
  TCatalogVarData& d = f.Dynamic(2, "ScriptData", scriptBytes_);
  d.jsonHidden = true;
  d.payloadOffset = &scriptOffset_;
  f.Int(11, "LineIndex", LineIndex, 0);
  f.Int(12, "EventId", EventId, 0);
  f.Byte(13, "StartedByDecision", StartedByDecision, 0);
  f.Int(21, "BranchStateCount", branchCount_, 0);
  f.Dynamic(22, "BranchStates", BranchStates);
}

// The script pointer and the serial are not described fields, so they are cleared by hand. Serial
// 0 matches no pushed frame, since interpreters number their frames from 1.
void TLcfgScriptData::Clear() {
  ClearFields();
  script_.reset();
  scriptBytes_.clear();
  Serial = 0;
}

void TLcfgScriptData::AfterRead(TCatalogReader& r) {
  // A stated size and a block that disagree: only what both cover counts.
  size_t n = std::min<size_t>(static_cast<size_t>(std::max(scriptSize_, 0)), scriptBytes_.size());
  auto script = std::make_shared<TLcfEventScriptList>();
  script->Decode(scriptBytes_.data(), n, r.File(), scriptOffset_);
  script_ = std::move(script);
  scriptBytes_.clear();
  scriptBytes_.shrink_to_fit();
  // The stored count can only shorten the block: a count of 2 with three bytes keeps two, a count
  // of 5 with three bytes keeps three.
  BranchStates.resize(
      std::min<size_t>(static_cast<size_t>(std::max(branchCount_, 0)), BranchStates.size()));
  branchCount_ = static_cast<int32_t>(BranchStates.size());
  // An index outside the script stands at its end, where the frame finishes.
  if (LineIndex < 0 || LineIndex > LineCount()) LineIndex = LineCount();
}

// The byte block exists only around a write: it is encoded here from the live script, and
// AfterWrite releases it again.
void TLcfgScriptData::BeforeWrite() {
  scriptBytes_ = Script().Encode();
  scriptSize_ = static_cast<int32_t>(scriptBytes_.size());
  branchCount_ = static_cast<int32_t>(BranchStates.size());
}

void TLcfgScriptData::AfterWrite() {
  scriptBytes_.clear();
  scriptBytes_.shrink_to_fit();
}

void TLcfgScriptData::ExtraToJson(nlohmann::ordered_json& object, int codePage) {
  object["Script"] = Script().ToJson(codePage);
}

// An object without "Script" leaves the present script alone. The new list is parsed completely
// before it replaces the old one, so a parse that throws changes nothing.
void TLcfgScriptData::ExtraFromJson(const nlohmann::ordered_json& object, int codePage) {
  if (!object.contains("Script")) return;
  auto script = std::make_shared<TLcfEventScriptList>();
  WithinJson("Script", [&] { script->FromJson(object["Script"], codePage); });
  script_ = std::move(script);
}

// --- result targets -------------------------------------------------------------------------

TLcfgScriptData* TScriptResultTarget::Frame() const {
  // The owner is held weakly through a shared cell that contains the interpreter's address. Both
  // tests are needed: the cell may be gone, or it may still be locked elsewhere after the
  // destructor has set it to null.
  std::shared_ptr<TLcfgBaseScripter*> owner = owner_.lock();
  if (!owner || !*owner) return nullptr;
  // The search goes by serial, not by position or address, because a popped frame's place can be
  // taken by a new frame that must not receive the old result.
  const TLcfgScriptDataList& frames = (*owner)->Frames;
  for (int i = frames.Count() - 1; i >= 0; --i)
    if (frames.ItemAt(i)->Serial == serial_) return frames.ItemAt(i);
  return nullptr;
}

bool TScriptResultTarget::Live() const {
  return Frame() != nullptr;
}

bool TScriptResultTarget::Write(uint8_t value) const {
  TLcfgScriptData* frame = Frame();
  if (!frame) return false;
  // The depth picks the byte; the line number only serves the error text. LineIndex has already
  // moved past the command, hence the minus one.
  frame->BranchState(depth_, frame->LineIndex - 1) = value;
  return true;
}

// The former value is kept and restored by the destructor, so scopes can nest.
TScripterReadScope::TScripterReadScope(bool matches) : previous_(tReadMatches) {
  tReadMatches = matches;
}

TScripterReadScope::~TScripterReadScope() {
  tReadMatches = previous_;
}

// --- the interpreter ------------------------------------------------------------------------

TLcfgBaseScripter::TLcfgBaseScripter() : self_(std::make_shared<TLcfgBaseScripter*>(this)) {
  TLcfgBaseScripter::Clear();
}

// A copy is another interpreter: its frames get serials of their own, and result targets of
// the original never reach it.
TLcfgBaseScripter::TLcfgBaseScripter(const TLcfgBaseScripter& o)
    : TCatalogBaseItem(o), self_(std::make_shared<TLcfgBaseScripter*>(this)) {
  *this = o;
}

TLcfgBaseScripter& TLcfgBaseScripter::operator=(const TLcfgBaseScripter& o) {
  // Without this test a self-assignment would renumber the frames and cut off the result targets
  // that point at them.
  if (this == &o) return *this;
  TCatalogBaseItem::operator=(o);
  Frames = o.Frames;
  WaitMessage = o.WaitMessage;
  EscapeEndsEvent = o.EscapeEndsEvent;
  WaitMovement = o.WaitMovement;
  KeyInputWaiting = o.KeyInputWaiting;
  KeyInputVariable = o.KeyInputVariable;
  KeyDirections = o.KeyDirections;
  KeyDecision = o.KeyDecision;
  KeyCancel = o.KeyCancel;
  KeyNumbers = o.KeyNumbers;
  KeySymbols = o.KeySymbols;
  KeyShift = o.KeyShift;
  KeyDown = o.KeyDown;
  KeyLeft = o.KeyLeft;
  KeyRight = o.KeyRight;
  KeyUp = o.KeyUp;
  WaitFrames = o.WaitFrames;
  TimeVariable = o.TimeVariable;
  StoreTime = o.StoreTime;
  WaitKey = o.WaitKey;
  TimeCounter = o.TimeCounter;
  commands_ = o.commands_;
  // The copied serials belong to the other interpreter's count. With nextSerial_ at 8, two copied
  // frames become 8 and 9, so targets made for this interpreter's former frames find nothing.
  for (int i = 0; i < Frames.Count(); ++i)
    Frames.ItemAt(i)->Serial = nextSerial_++;
  return *this;
}

TLcfgBaseScripter::~TLcfgBaseScripter() {
  *self_ = nullptr;
}

void TLcfgBaseScripter::DescribeFields(TCatalogFields& f) {
  f.List(1, "Frames", Frames);
  f.Byte(4, "WaitMessage", WaitMessage, 0);
  f.Byte(11, "EscapeEndsEvent", EscapeEndsEvent, 0);
  f.Byte(13, "WaitMovement", WaitMovement, 0);
  f.Byte(21, "KeyInputWaiting", KeyInputWaiting, 0);
  f.Byte(22, "KeyInputVariable", keyVariableByte_, 0);
  f.Byte(23, "KeyDirections", KeyDirections, 0);
  f.Byte(24, "KeyDecision", KeyDecision, 0);
  f.Byte(25, "KeyCancel", KeyCancel, 0);
  f.Byte(26, "KeyNumbers", KeyNumbers, 0);
  f.Byte(27, "KeySymbols", KeySymbols, 0);
  f.Byte(28, "KeyShift", KeyShift, 0);
  f.Int(31, "WaitFrames", WaitFrames, 0);
  f.Int(32, "TimeVariable", TimeVariable, 0);
  f.Byte(35, "KeyDown", KeyDown, 0);
  f.Byte(36, "KeyLeft", KeyLeft, 0);
  f.Byte(37, "KeyRight", KeyRight, 0);
  f.Byte(38, "KeyUp", KeyUp, 0);
  f.Byte(41, "StoreTime", StoreTime, 0);
  f.Byte(42, "WaitKey", WaitKey, 0);
  // Chunk 22 holds one byte; a variable above 255 is kept whole here as well, and this chunk
  // wins when present (older readers pass over it).
  f.Int(101, "KeyInputVariableId", keyVariableWide_, 0);
}

// KeyInputVariable is saved through two stand-by fields and TimeCounter is not saved, so both need
// their own reset. nextSerial_ goes on counting: if it restarted, a target from before the clear
// could match a new frame.
void TLcfgBaseScripter::Clear() {
  ClearFields();
  KeyInputVariable = 0;
  TimeCounter = 0;
  commandsLastFrame_ = 0;
}

void TLcfgBaseScripter::BeforeWrite() {
  // Variable 200 is stored as byte 200 and wide 0. Variable 300 is stored as byte 44 and wide 300,
  // and AfterRead takes the wide value because it is not zero.
  keyVariableByte_ = static_cast<uint8_t>(KeyInputVariable & 0xFF);
  keyVariableWide_ = KeyInputVariable < 0 || KeyInputVariable > 255 ? KeyInputVariable : 0;
}

void TLcfgBaseScripter::AfterRead(TCatalogReader&) {
  // Reset is virtual, so a battle interpreter loses its page flags here as well as its frames.
  if (!tReadMatches) {
    // The map was edited since the save: the saved lines no longer mean the same.
    Reset();
    return;
  }
  KeyInputVariable = keyVariableWide_ ? keyVariableWide_ : keyVariableByte_;
  TimeCounter = 0;
  for (int i = 0; i < Frames.Count(); ++i)
    Frames.ItemAt(i)->Serial = nextSerial_++;
}

const TScriptCommandTable& TLcfgBaseScripter::Commands() const {
  return commands_ ? *commands_ : GameScriptCommands();
}

void TLcfgBaseScripter::StartScript(TScriptPtr script, int32_t eventId) {
  Reset();
  PushFrame(std::move(script), eventId);
}

TLcfgScriptData& TLcfgBaseScripter::PushFrame(TScriptPtr script, int32_t eventId,
                                              bool startedByDecision) {
  // The test runs before the push, so a stack of 1000 frames still accepts one more and the call
  // on 1001 throws.
  if (Frames.Count() > kMaxFrames) throw ELcfgScriptError(strings::kCallStackOverflow);
  TLcfgScriptData& frame = *Frames.AddItem();
  frame.SetScript(std::move(script));
  frame.EventId = eventId;
  frame.StartedByDecision = startedByDecision ? 1 : 0;
  frame.Serial = nextSerial_++;
  return frame;
}

void TLcfgBaseScripter::CallCommonEvent(int32_t id) {
  // PushFrame makes the same test, but checking here first keeps a full stack from fetching the
  // script at all.
  if (Frames.Count() > kMaxFrames) throw ELcfgScriptError(strings::kCallStackOverflow);
  // The negated id marks a common event. EndFrame and UpdateParallel treat only positive ids as
  // map events.
  PushFrame(World().CommonEventScript(id), -id);
}

TLcfgCharacter* TLcfgBaseScripter::CharacterById(int32_t id) const {
  TScriptWorld& world = World();
  switch (id) {
    case 10001:
      return world.Hero();
    case 10002:
    case 10003:
    case 10004:
      // Gives vehicle numbers 1 to 3: 10002 becomes 1 and 10004 becomes 3.
      return world.Vehicle(id - 10001);
    case 10005: {
      const TLcfgScriptData* frame = Running();
      return world.MapEvent(frame ? frame->EventId : 0);
    }
    default:
      return world.MapEvent(id);
  }
}

// The order of the tests is the priority. With every filter on, decision and shift held together
// give 7, because shift is tested later. The single directions come last and beat everything
// before them. Digits give 10 to 19 and the symbols 20 to 24.
int TLcfgBaseScripter::ReadKey(uint32_t buttons) const {
  auto down = [buttons](int button) { return (buttons & ButtonBit(button)) != 0; };
  // Several accepted keys: the last test that succeeds wins.
  int code = 0;
  if (KeyDirections) {
    // Up, right, left, down from the highest priority.
    if (down(ibDown)) code = 1;
    if (down(ibLeft)) code = 2;
    if (down(ibRight)) code = 3;
    if (down(ibUp)) code = 4;
  }
  if (KeyDecision && down(ibDecision)) code = 5;
  if (KeyCancel && down(ibCancel)) code = 6;
  if (KeyNumbers)
    for (int digit = 0; digit <= 9; ++digit)
      if (down(ibDigit0 + digit)) code = 10 + digit;
  if (KeySymbols)
    for (int symbol = 0; symbol < 5; ++symbol)
      if (down(ibPlus + symbol)) code = 20 + symbol;
  if (KeyShift && down(ibShift)) code = 7;
  if (KeyDown && down(ibDown)) code = 1;
  if (KeyLeft && down(ibLeft)) code = 2;
  if (KeyRight && down(ibRight)) code = 3;
  if (KeyUp && down(ibUp)) code = 4;
  return code;
}

// With no running frame the target stays empty and its Write returns false. Otherwise it remembers
// the serial of the frame that is on top now, so frames pushed later do not redirect the result.
TScriptResultTarget TLcfgBaseScripter::ResultTarget(int depth) {
  TScriptResultTarget target;
  TLcfgScriptData* frame = Running();
  if (!frame) return target;
  frame->BranchState(depth, frame->LineIndex - 1);  // the depth is checked now, not later
  target.owner_ = self_;
  target.serial_ = frame->Serial;
  target.depth_ = depth;
  return target;
}

// EscapeEndsEvent and the key filters are not touched here, so a filter set by an earlier command
// outlives its frame.
void TLcfgBaseScripter::ClearWaits() {
  WaitMessage = 0;
  WaitMovement = 0;
  KeyInputWaiting = 0;
  WaitKey = 0;
  StoreTime = 0;
  TimeCounter = 0;
  WaitFrames = 0;
}

void TLcfgBaseScripter::EndFrame() {
  // Only the bottom frame of a map event ends the event's processing; a called frame just returns
  // to its caller. The id is read before the deletion below, which destroys the frame.
  if (Frames.Count() == 1) {
    int32_t eventId = Running()->EventId;
    // The event may have gone with a teleport; then there is nothing to turn back.
    if (eventId > 0 && World().EventExists(eventId)) {
      World().EndEventProcessing(eventId);
      World().ClearFace();
    }
  }
  if (Frames.Count()) Frames.DeleteItem(Frames.LastId());
  ClearWaits();
}

// Steps 1 to 5 of a command: the results and waits that hold the next command back.
bool TLcfgBaseScripter::ReadyForNextCommand() {
  TScriptWorld& world = World();
  // The usual case leaves here at once: no flag is set and no inn offer is open. The order of the
  // blocks below matters, since each may return and leave the later waits for another pass.
  if (!(EscapeEndsEvent | WaitMovement | KeyInputWaiting | WaitKey) && !world.InnPending())
    return true;
  TLcfgScriptData* frame = Running();
  // The line before the next one is the command that delivered the result.
  auto previousDepth = [&] {
    const TLcfEventScriptLine* line = frame->Script().Line(frame->LineIndex - 1);
    return line ? line->Indent : 0;
  };
  if (EscapeEndsEvent) {
    // Cleared before the test, so the result is looked at once. A branch byte of 1 ends the frame,
    // and the return must follow directly because `frame` no longer exists after EndFrame.
    EscapeEndsEvent = 0;
    if (frame->BranchState(previousDepth(), frame->LineIndex - 1) == 1) {
      EndFrame();
      return false;
    }
  }
  // The inn is settled only after its window has gone. Branch byte 0 counts as staying, and any
  // other value as declining.
  if (world.InnPending()) {
    if (world.MessageVisible()) return false;
    world.FinishInn(frame->BranchState(previousDepth(), frame->LineIndex - 1) == 0);
  }
  if (WaitMovement) {
    if (world.ForcedRoutesRunning()) return false;
    WaitMovement = 0;
  }
  if (KeyInputWaiting) {
    if (world.MessageVisible()) return false;
    int key = ReadKey(world.PressedButtons());
    // The variable is written on each waiting pass, so it reads 0 until an accepted key is
    // pressed. The wait ends only with a nonzero code.
    world.SetVariable(KeyInputVariable, key);
    world.RefreshPages();
    if (key == 0) return false;
    KeyInputWaiting = 0;
    // Whole division drops the rest: a count of 125 stores 20.
    if (StoreTime) world.SetVariable(TimeVariable, TimeCounter / 6);
  }
  if (WaitKey) {
    if (world.MessageVisible()) return false;
    uint32_t pressed = world.PressedButtons();
    // A decision press always ends this wait, whatever the filters say. Other keys end it only if
    // the current filters accept them.
    if (!(pressed & ButtonBit(ibDecision)) && ReadKey(pressed) == 0) return false;
    WaitKey = 0;
  }
  return true;
}

// False leaves the line to be tried again on a later call; true means a line was consumed. A code
// without a handler is also consumed, so an unknown command is passed over.
bool TLcfgBaseScripter::ExecuteCommand() {
  if (!Running()) return false;
  if (!ReadyForNextCommand()) return false;
  TLcfgScriptData* frame = Running();
  if (!frame) return false;
  const TLcfEventScriptLine* line = frame->Script().Line(frame->LineIndex);
  if (!line) {
    // No line there (a script without its end line, an index from a save): the end line.
    line = &kEndLine;
    frame->LineIndex = frame->LineCount();
  }
  TScriptWorld& world = World();
  // With the window visible, a message command waits at close step 0. At a step above 0 it runs,
  // provided MessageShown is true.
  if (IsMessageCommand(line->Code) && world.MessageVisible() &&
      !(world.MessageCloseStep() > 0 && world.MessageShown()))
    return false;
  if (IsWindowCommand(line->Code) && world.MessageVisible()) return false;
  // Advanced before the handler runs, so a handler can jump by setting LineIndex, and a called
  // frame returns to the line after the call. ResultTarget and the result checks count on this
  // when they use LineIndex - 1.
  frame->LineIndex += 1;
  // A handler that ends the frame may free the script: it uses the line no further.
  if (const TScriptCommand* command = Commands().Find(std::max(line->Code, 0)))
    (*command)(*this, *frame, *line);
  return true;
}

// Moves queued texts into one window and leaves the rest queued: with a limit of 4 and six texts,
// two remain. For the queue "A", empty, "B" it shows A, uses up the empty text and leaves B for a
// later window. Empty texts before the first line are dropped.
bool TLcfgBaseScripter::ShowPoolMessages(int linesPerWindow) {
  TScriptWorld& world = World();
  // A visible window keeps the queue untouched unless its close step is exactly 1.
  if (world.MessageVisible() && world.MessageCloseStep() != 1) return true;
  world.DisallowFace();
  world.BeginMessage();
  // At most the lines queued now: each pass takes one, whatever the window does with it.
  for (int queued = world.PoolCount(); queued > 0 && world.MessageLineCount() < linesPerWindow;
       --queued) {
    std::string text = world.TakePoolLine();
    // An empty text ends the page once a line is shown.
    if (text.empty()) {
      if (world.MessageLineCount() > 0) break;
      continue;
    }
    world.AddMessageLine(text);
  }
  // If every text taken was empty, the window opened above has nothing to show and is closed
  // without a wait.
  if (world.MessageLineCount() > 0)
    WaitMessage = 1;
  else
    world.CloseMessage();
  return true;
}

// --- the main interpreter -------------------------------------------------------------------

void TLcfgScripter::Update() {
  commandsLastFrame_ = 0;
  TScriptWorld& world = World();
  // Nothing advances while this is false, not even WaitFrames.
  if (!world.MonstersMayAct()) return;
  for (int pass = 0; pass < kPassLimit; ++pass) {
    // A wait of 3 set by a command loses its first count on the next pass of the same call, so the
    // next command runs three calls later.
    if (WaitFrames > 0) {
      --WaitFrames;
      return;
    }
    // Comes after the frame wait, so a running wait delays it. Only the top frame ends; a caller
    // below it goes on in the next call.
    if (world.EndEventKeyHeld()) {
      if (!IsRunning()) return;
      world.CloseMessage();
      world.EndHeroRoute();
      EndFrame();
      return;
    }
    if (world.PoolCount() > 0) {
      ShowPoolMessages(4);
      return;
    }
    // Common events are tried before map events, and only the first that autostarts is pushed. The
    // scan runs again whenever the stack empties, so while one keeps autostarting, no map event
    // gets its turn.
    if (!IsRunning()) {
      for (int i = 0; i < world.CommonEventCount(); ++i) {
        int32_t id = world.CommonEventIdAt(i);
        if (!world.CommonEventAutostarts(id)) continue;
        PushFrame(world.CommonEventScript(id), -id);
        world.ClearFace();
        break;
      }
    }
    if (!IsRunning()) {
      for (int i = 0; i < world.EventCount(); ++i) {
        int32_t id = world.EventIdAt(i);
        if (!world.StartRequested(id)) continue;
        // Cleared before the activity test, so the request of an inactive event is used up and not
        // found again on each later scan.
        world.ClearStartRequest(id);
        // An event erased after its start was requested is passed over.
        if (!world.EventActive(id)) continue;
        PushFrame(world.ActivePageScript(id), id, world.StartedByDecision(id));
        world.ClearFace();
        break;
      }
    }
    if (!IsRunning()) return;
    // A fully open window stops the script here. Once it is closing, ExecuteCommand decides by the
    // kind of command whether to wait for it.
    if (world.MessageVisible() && world.MessageCloseStep() == 0) return;
    if (world.VehicleBusy()) return;
    // Counted before the command step. During a key wait ExecuteCommand returns false and ends the
    // call, so the counter rises by one per call.
    if (StoreTime) ++TimeCounter;
    if (!ExecuteCommand()) return;
    ++commandsLastFrame_;
    // A command that leaves the map scene ends the loop, so the lines after it wait until the map
    // is back.
    if (world.Scene() != 0) return;
  }
}

// --- parallel interpreters ------------------------------------------------------------------

void TLcfgRegularScripter::EndFrame() {
  // At the bottom frame only the line index goes back; script, branch states and waits stay. The
  // base version therefore runs only for called frames, and its end of event processing is never
  // reached from here.
  if (Frames.Count() < 2) {
    // The parallel script starts over.
    if (TLcfgScriptData* frame = Running()) frame->LineIndex = 0;
    return;
  }
  TLcfgBaseScripter::EndFrame();
}

void TLcfgRegularScripter::UpdateParallel() {
  commandsLastFrame_ = 0;
  TScriptWorld& world = World();
  for (int pass = 0; pass < kPassLimit; ++pass) {
    if (!IsRunning()) return;
    if (WaitFrames > 0) {
      --WaitFrames;
      return;
    }
    // Only a message this interpreter waits for holds it here. Another window stops it only at
    // commands that need the window.
    if (WaitMessage) {
      if (world.MessageVisible()) return;
      WaitMessage = 0;
    }
    if (StoreTime) ++TimeCounter;
    if (!ExecuteCommand()) return;
    ++commandsLastFrame_;
    // Fetched again because the command may have pushed or popped a frame. A map event that is no
    // longer active gets no further command in this call.
    const TLcfgScriptData* frame = Running();
    if (!frame) return;
    if (frame->EventId > 0 && !world.EventActive(frame->EventId)) return;
    if (world.Scene() != 0) return;
    // Just started over: one pass a frame.
    if (Frames.Count() == 1 && frame->LineIndex == 0) return;
  }
}

// --- the battle interpreter -----------------------------------------------------------------

void TLcfgBattleScripter::SetPageCount(int pages) {
  // A negative count gives no flags. Assigning also clears the flags when the count stays the
  // same.
  PageFlags.assign(static_cast<size_t>(std::max(pages, 0)), 0);
}

// The flags are cleared but their number stays. StartScript calls Reset as well, so starting a
// page that way clears the flags of all pages.
void TLcfgBattleScripter::Reset() {
  TLcfgBaseScripter::Reset();
  std::fill(PageFlags.begin(), PageFlags.end(), 0);
}

void TLcfgBattleScripter::EndFrame() {
  TLcfgBaseScripter::EndFrame();
  // Drops the new presses when any frame ends, called ones included, so a press made during it is
  // not read by the commands that follow.
  World().ClearNewPresses();
}

void TLcfgBattleScripter::UpdateBattle() {
  commandsLastFrame_ = 0;
  TScriptWorld& world = World();
  for (int pass = 0; pass < kPassLimit; ++pass) {
    if (!IsRunning()) return;
    if (WaitFrames > 0) {
      --WaitFrames;
      return;
    }
    if (world.PoolCount() > 0) {
      // One line per window in battle, so three queued texts need three windows.
      ShowPoolMessages(1);
      return;
    }
    if (WaitMessage) {
      if (world.MessageVisible()) return;
      WaitMessage = 0;
    }
    if (StoreTime) ++TimeCounter;
    if (!world.TroopPresent()) return;
    // StopBattleEvents is called whenever the step is held back, a key wait included, but not when
    // the loop ends by its pass limit.
    if (!ExecuteCommand()) {
      world.StopBattleEvents();
      return;
    }
    ++commandsLastFrame_;
  }
}

}  // namespace velkor
