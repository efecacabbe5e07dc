// The interpreters on arbitrary bytes: the first part a script, the rest a saved interpreter
// record. Both run 300 frames with every block, call and wait command and a few probes: no
// crash, at most 10000 commands a frame, a bounded stack.
#include <algorithm>
#include <memory>

#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "data/Catalog.h"
#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"
#include "interpreter/ScriptWorld.h"

using namespace velkor;

namespace {

// Events 1 and 2 and common events 1 and 2 all run the fuzzed script; keys and windows change
// with the frame number.
class FuzzWorld : public TEmptyScriptWorld {
 public:
  TScriptPtr script;
  int frame = 0;
  bool active[3] = {true, true, true};
  bool requested[3] = {true, true, true};
  int32_t variables[8] = {};

  bool MessageVisible() const override { return frame % 7 < 2; }
  int MessageCloseStep() const override { return frame % 3; }
  bool MessageShown() const override { return frame % 2; }
  // A notice comes every 50 frames and leaves the pool when taken, as the real pool's do.
  int poolLeft = 0;
  int PoolCount() const override { return poolLeft; }
  std::string TakePoolLine() override {
    if (poolLeft > 0) --poolLeft;
    return "notice";
  }
  int EventCount() const override { return 2; }
  int32_t EventIdAt(int index) const override { return index + 1; }
  bool EventExists(int32_t id) const override { return id == 1 || id == 2; }
  bool EventActive(int32_t id) const override { return EventExists(id) && active[id]; }
  bool StartRequested(int32_t id) const override { return EventExists(id) && requested[id]; }
  bool StartedByDecision(int32_t id) const override { return id == 1; }
  void ClearStartRequest(int32_t id) override {
    if (EventExists(id)) requested[id] = false;
  }
  void EraseEvent(int32_t id) override { active[id] = false; }
  TScriptPtr ActivePageScript(int32_t id) override { return EventPageScript(id, 1); }
  TScriptPtr EventPageScript(int32_t id, int32_t page) override {
    return EventExists(id) && page == 1 ? script : TEmptyScriptWorld::EventPageScript(id, page);
  }
  TScriptPtr CommonEventScript(int32_t id) override {
    return id == 1 || id == 2 ? script : TEmptyScriptWorld::CommonEventScript(id);
  }
  int CommonEventCount() const override { return 2; }
  int32_t CommonEventIdAt(int index) const override { return index + 1; }
  bool CommonEventAutostarts(int32_t id) const override { return id == 2 && frame % 40 == 0; }
  TLcfgCharacter* MapEvent(int32_t id) override {
    return EventExists(id) ? nullptr : TEmptyScriptWorld::MapEvent(id);
  }
  bool ForcedRoutesRunning() const override { return frame % 5 == 0; }
  uint32_t HeldButtons() const override { return static_cast<uint32_t>(frame) * 2654435761u; }
  uint32_t PressedButtons() const override { return frame % 4 ? 0 : 1u << (frame % 25); }
  bool EndEventKeyHeld() const override { return frame % 97 == 96; }
  int32_t Variable(int id) const override { return id >= 0 && id < 8 ? variables[id] : id; }
  void SetVariable(int id, int32_t value) override {
    if (id >= 0 && id < 8) variables[id] = value;
  }
};

std::vector<uint8_t> Seed() {
  TLcfEventScriptList s;
  s.Append({12210, 0, "", {}});
  s.Append({12010, 1, "", {1}});
  s.Append({12330, 2, "", {0, 1}});
  s.Append({22010, 1, "", {}});
  s.Append({11410, 2, "", {3, 0}});
  s.Append({12220, 2, "", {}});
  s.Append({22210, 0, "", {}});
  s.Append({12120, 0, "", {4}});
  s.Append({12410, 0, "note", {}});
  s.Append({22410, 0, "more", {}});
  s.Append({12110, 0, "", {4}});
  s.Append({12320, 0, "", {}});
  s.Append({});
  std::vector<uint8_t> bytes = s.Encode();
  bytes.insert(bytes.begin(), static_cast<uint8_t>(bytes.size()));
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::WriteSeedsIfEmpty(argc, argv, {{"script", Seed()}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  size_t scriptSize = std::min<size_t>(data[0], size - 1);
  FuzzWorld world;
  ScriptWorld = &world;
  TScriptCommandTable table = GameScriptCommands();
  // Probes on a message, a picture and a free number stand for the choice, battle, shop and
  // inn commands: their result arrives through the target.
  for (int32_t code : {10110, 11110, 9001})
    table.Register(
        code, [](TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
          s.ResultTarget(std::clamp(line.Indent, 0, 50)).Write(static_cast<uint8_t>(line.Arg(0)));
        });
  table.Condition = [](TLcfgBaseScripter&, const TLcfEventScriptLine& line) {
    return line.Arg(0) % 2 != 0;
  };
  try {
    world.script = std::make_shared<TLcfEventScriptList>();
    world.script->Decode(data + 1, scriptSize);
  } catch (const ECatalogReadError&) {
    world.script = std::make_shared<TLcfEventScriptList>();
  }
  TLcfgScripter main;
  main.SetCommands(&table);
  TLcfgRegularScripter parallel;
  parallel.SetCommands(&table);
  try {
    parallel.LoadFromBytes(std::vector<uint8_t>(data + 1 + scriptSize, data + size));
  } catch (const ECatalogReadError&) {
  }
  for (world.frame = 0; world.frame < 300; ++world.frame) {
    world.poolLeft = world.frame % 50 == 3 ? 1 : 0;
    try {
      if (!parallel.IsRunning()) parallel.StartScript(world.script, 1);
      parallel.UpdateParallel();
    } catch (const std::runtime_error&) {
      parallel.Reset();  // a script error ends the game; here the next frame starts afresh
    }
    fuzz::Check(parallel.CommandsLastFrame() <= TLcfgBaseScripter::kPassLimit);
    fuzz::Check(parallel.Frames.Count() <= TLcfgBaseScripter::kMaxFrames + 1);
    try {
      main.Update();
    } catch (const std::runtime_error&) {
      main.Reset();
    }
    fuzz::Check(main.CommandsLastFrame() <= TLcfgBaseScripter::kPassLimit);
    fuzz::Check(main.Frames.Count() <= TLcfgBaseScripter::kMaxFrames + 1);
    for (const TLcfgBaseScripter* s :
         {static_cast<TLcfgBaseScripter*>(&main), static_cast<TLcfgBaseScripter*>(&parallel)})
      for (int i = 0; i < s->Frames.Count(); ++i)
        fuzz::Check(s->Frames.ItemAt(i)->BranchStates.size() <=
                    static_cast<size_t>(TLcfgScriptData::kMaxDepth) + 1);
  }
  ScriptWorld = nullptr;
  return 0;
}
