// The headless player: feeds scripted input at chosen ticks, writes screenshots and state
// dumps, and ends the run after a number of ticks. A tick is one frame wait.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/HeadlessPlatform.h"
#include "shell/StartupOptions.h"

namespace velkor {

struct TScriptedKey {
  uint64_t tick = 0;
  platform::Key key = platform::Key::Unknown;
  uint64_t hold = 1;
};

// Parses a scripted-input text ("TICK KEY [HOLD]" lines, '#' comments); throws
// ECommandLineError naming the line of the first malformed one.
std::vector<TScriptedKey> ParseInputScript(const std::string& text, const std::string& name);

class THeadlessPlayer {
 public:
  THeadlessPlayer(platform::HeadlessPlatform& platform, const TStartupOptions& options);

  // Reads the input file (ECommandLineError on a bad script or a missing file) and checks that
  // the output files can be made (std::runtime_error naming the file).
  void Prepare();
  // Called at the start of every frame wait with the ticks completed so far. A screenshot or
  // dump that cannot be written throws std::runtime_error naming the file.
  void OnTick(uint64_t tick);
  // Writes the dumps asked for at the end and warns on stderr of those never reached.
  void Finish(uint64_t tick);
  // Writes the dumps asked for right after a save was written ("save") or read ("load").
  void SaveEvent(const std::string& event);

  // Makes the save of --save TICK:SLOT; called in the frame wait of that tick.
  std::function<void(int slot)> Save;

 private:
  void WriteScreenshot(const std::string& path);
  void WriteState(const std::string& path);

  platform::HeadlessPlatform& platform_;
  const TStartupOptions& options_;
  std::multimap<uint64_t, platform::Event> events_;
  std::vector<bool> screenshotsDone_, dumpsDone_;  // one per option, in option order
};

}  // namespace velkor
