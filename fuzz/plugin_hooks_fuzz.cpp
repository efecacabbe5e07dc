// The interpreter's commands under a plug-in whose answers, line changes and next-lines come
// from the bytes: the first byte sizes the script, the rest drives the plug-in. No crash, and
// after every run each line of the page's script holds its stored code, depth, text and
// arguments.
#include <algorithm>
#include <memory>

#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "data/Catalog.h"
#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"
#include "interpreter/ScriptWorld.h"
#include "pluginhost/PluginHost.h"

using namespace velkor;

namespace {

// Common event 1 runs the script too, so calls nest.
class HookWorld : public TEmptyScriptWorld {
 public:
  TScriptPtr script;
  TScriptPtr CommonEventScript(int32_t id) override {
    return id == 1 ? script : TEmptyScriptWorld::CommonEventScript(id);
  }
};

const uint8_t* gBytes = nullptr;
size_t gSize = 0, gAt = 0;
const VelkorHost* gHost = nullptr;

uint8_t Next() {
  return gSize ? gBytes[gAt++ % gSize] : 0;
}

int32_t NextWord() {
  int32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v = static_cast<int32_t>(static_cast<uint32_t>(v) << 8 | Next());
  return v;
}

uint8_t OnEventCommand(VelkorHandle line, VelkorHandle frame, int32_t, int32_t, int32_t,
                       int32_t* nextLine) {
  const uint8_t what = Next();
  if (what & 2) gHost->setLineArg(line, Next() % 8, NextWord());
  if (what & 4) gHost->setLineText(line, "changed by the plug-in");
  if (what & 8) gHost->setLineCode(line, NextWord() % 30000);
  if (what & 16) gHost->setLineDepth(line, Next());
  if (what & 32) gHost->setLineArgCount(frame ? gHost->frameLine(frame, Next()) : line, Next());
  if (what & 64) *nextLine = NextWord() % 64;
  return what & 1;
}

void OnComment(const char*, VelkorHandle next, VelkorHandle, int32_t, int32_t, int32_t,
               int32_t* nextLine) {
  if (Next() & 1) gHost->setLineText(next, "comment edit");
  if (Next() & 1) *nextLine = Next();
}

std::vector<uint8_t> Seed() {
  TLcfEventScriptList s;
  s.Append({12210, 0, "", {}});
  s.Append({10220, 1, "", {0, 1, 0, 1, 0, 1}});
  s.Append({12410, 1, "note", {}});
  s.Append({22410, 1, "more", {}});
  s.Append({1005, 1, "", {1}});
  s.Append({12220, 1, "", {}});
  s.Append({22210, 0, "", {}});
  s.Append({});
  std::vector<uint8_t> bytes = s.Encode();
  bytes.insert(bytes.begin(), static_cast<uint8_t>(bytes.size()));
  for (int i = 0; i < 64; ++i)
    bytes.push_back(static_cast<uint8_t>(i * 37));
  return bytes;
}

bool Same(const TLcfEventScriptLine& a, const TLcfEventScriptLine& b) {
  return a.Code == b.Code && a.Indent == b.Indent && a.Text == b.Text && a.Args == b.Args;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::WriteSeedsIfEmpty(argc, argv, {{"hooks", Seed()}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t scriptSize = std::min<size_t>(data[0], size - 1);
  HookWorld world;
  ScriptWorld = &world;
  try {
    world.script = std::make_shared<TLcfEventScriptList>();
    world.script->Decode(data + 1, scriptSize);
  } catch (const ECatalogReadError&) {
    world.script = std::make_shared<TLcfEventScriptList>();
  }
  const TLcfEventScriptList stored = *world.script;
  gBytes = data + 1 + scriptSize;
  gSize = size - 1 - scriptSize;
  gAt = 0;
  TPluginHost host;
  gHost = &host.Table();
  std::array<void*, VELKOR_SLOT_COUNT> callbacks{};
  callbacks[VELKOR_ON_EVENT_COMMAND] = reinterpret_cast<void*>(&OnEventCommand);
  callbacks[VELKOR_ON_COMMENT] = reinterpret_cast<void*>(&OnComment);
  host.AddBuiltIn("Fuzz", callbacks);
  TScriptCommandTable table = GameScriptCommands();
  TLcfgScripter main;
  main.SetCommands(&table);
  // A loop without a wait runs 10000 commands a frame, each with its hook: a few frames do.
  for (int frame = 0; frame < 4; ++frame) {
    try {
      if (!main.IsRunning()) main.StartScript(world.script, 1);
      main.Update();
    } catch (const std::runtime_error&) {
      main.Reset();
    }
    fuzz::Check(main.CommandsLastFrame() <= TLcfgBaseScripter::kPassLimit);
    // The page's script and every frame's own copy of it.
    fuzz::Check(world.script->Count() == stored.Count());
    for (int i = 0; i < stored.Count(); ++i)
      fuzz::Check(Same(*world.script->Line(i), *stored.Line(i)));
    for (int f = 0; f < main.Frames.Count(); ++f) {
      const TLcfEventScriptList& own = main.Frames.ItemAt(f)->Script();
      fuzz::Check(own.Count() == stored.Count());
      for (int i = 0; i < own.Count(); ++i)
        fuzz::Check(Same(*own.Line(i), *stored.Line(i)));
    }
    // Between frames no command runs: no change is pending.
    fuzz::Check(host.Commands().empty());
  }
  ScriptWorld = nullptr;
  return 0;
}
