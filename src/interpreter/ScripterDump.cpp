/*
 * Writes an interpreter's state into JSON for the headless dump: its call frames, its waits, its
 * key filters and its command count. DumpParallelScripters calls DumpScripter for a list of
 * interpreters, giving each running one its own object. The interpreters are taken as const and
 * are not changed.
 */
#include "interpreter/ScripterDump.h"

#include "interpreter/LGD_Scripter.h"

namespace velkor {

void DumpScripter(const TLcfgBaseScripter& s, nlohmann::json& j) {
  nlohmann::json frames = nlohmann::json::array();
  for (int i = 0; i < s.Frames.Count(); ++i) {
    const TLcfgScriptData& frame = *s.Frames.ItemAt(i);
    // LineIndex is the next line to run, not the one last run. When no such line exists, codeDue
    // is written as null, so the key is present either way.
    const TLcfEventScriptLine* due = frame.Script().Line(frame.LineIndex);
    frames.push_back({{"EventId", frame.EventId},
                      {"LineIndex", frame.LineIndex},
                      {"lines", frame.LineCount()},
                      {"codeDue", due ? nlohmann::json(due->Code) : nlohmann::json()},
                      {"BranchStates", frame.BranchStates},
                      {"StartedByDecision", frame.StartedByDecision != 0}});
  }
  j["frames"] = std::move(frames);
  // Flags are compared with 0 so that they appear as true or false, while WaitFrames and
  // TimeCounter stay numbers.
  j["waits"] = {{"WaitFrames", s.WaitFrames},          {"WaitMessage", s.WaitMessage != 0},
                {"WaitMovement", s.WaitMovement != 0}, {"KeyInputWaiting", s.KeyInputWaiting != 0},
                {"WaitKey", s.WaitKey != 0},           {"StoreTime", s.StoreTime != 0},
                {"TimeCounter", s.TimeCounter},        {"EscapeEndsEvent", s.EscapeEndsEvent != 0}};
  j["keys"] = {{"KeyInputVariable", s.KeyInputVariable},
               {"TimeVariable", s.TimeVariable},
               {"KeyDirections", s.KeyDirections != 0},
               {"KeyDecision", s.KeyDecision != 0},
               {"KeyCancel", s.KeyCancel != 0},
               {"KeyNumbers", s.KeyNumbers != 0},
               {"KeySymbols", s.KeySymbols != 0},
               {"KeyShift", s.KeyShift != 0},
               {"KeyDown", s.KeyDown != 0},
               {"KeyLeft", s.KeyLeft != 0},
               {"KeyRight", s.KeyRight != 0},
               {"KeyUp", s.KeyUp != 0}};
  j["commandsLastFrame"] = s.CommandsLastFrame();
}

void DumpParallelScripters(
    const std::vector<std::pair<std::string, const TLcfgBaseScripter*>>& scripters,
    nlohmann::json& j) {
  // Starting from an empty object drops whatever j held and yields {} rather than null when
  // nothing runs.
  j = nlohmann::json::object();
  for (const auto& [owner, scripter] : scripters)
    if (scripter && scripter->IsRunning()) DumpScripter(*scripter, j[owner]);
}

}  // namespace velkor
