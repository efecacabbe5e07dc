#include "support/FieldPlay.h"

#include <cstdlib>

#include "platform/HeadlessPlatform.h"
#include "shell/GameMain.h"
#include "shell/OrvaneDraw.h"
#include "shell/Settings.h"
#include "shell/StateDump.h"

namespace velkor::testing {

FieldPlay::FieldPlay() {
  setenv("VELKOR_CONFIG_FILE", (home_.dir() + "user.ini").c_str(), 1);
  setenv("XDG_DATA_HOME", (home_.dir() + "data").c_str(), 1);
  // The small SoundFont keeps the start-up quick.
  setenv("VELKOR_SOUNDFONT", "/usr/share/sounds/sf2/TimGM6mb.sf2", 1);
}

FieldPlay::~FieldPlay() {
  unsetenv("VELKOR_CONFIG_FILE");
  unsetenv("XDG_DATA_HOME");
  unsetenv("VELKOR_SOUNDFONT");
}

int FieldPlay::Run(const std::string& gameDir, uint64_t frames, bool newGame) {
  TStartupOptions options;
  options.headless = true;
  options.frames = frames;
  options.seed = 1;
  options.mute = true;
  options.newGame = newGame;
  if (!Keys.empty()) options.inputFile = home_.Write("keys.txt", Keys);
  GameDir = gameDir;
  platform::HeadlessPlatform platform;
  End = nlohmann::json();
  return RunVelkor(options, platform, [this, frames](TFormLcfGameMain&) {
    // The headless player ends the run at the last tick: the hook and the dump come first.
    GameDraw->OnTick = [player = GameDraw->OnTick, this, frames](uint64_t tick) {
      if (EachTick) EachTick(tick);
      if (tick >= frames) End = DumpState();
      player(tick);
    };
  });
}

}  // namespace velkor::testing
