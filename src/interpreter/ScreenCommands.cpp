// The screen commands: erase and show, tint, flash, shake, weather and the battle animation on
// the map.
#include <algorithm>

#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "data/LD_System.h"
#include "graphics/LGD_Screen.h"
#include "graphics/MessageWindow.h"
#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"
#include "shell/LS_Base.h"
#include "shell/OrvaneDraw.h"
#include "world/LGD_Party.h"
#include "world/LGD_System.h"

namespace velkor {
namespace {

// The modes of the flash and shake commands; another value does nothing.
constexpr int kOnce = 0, kRepeating = 1, kStop = 2;
// A repeating shake lasts this many frames unless stopped.
constexpr int kEndlessShake = 65535;

// Throws when there is no screen state, so the handlers can use the result without a null test.
TLcfgScreen& Screen() {
  if (!GameScreen) throw std::logic_error("no screen state");
  return *GameScreen;
}

// A wait of zero frames is raised to one, so a command told to wait sets a wait even when its
// effect is instant.
void WaitIf(TLcfgBaseScripter& s, bool wait, int frames) {
  if (wait) s.WaitFrames = std::max(1, frames);
}

// The scene the erase and show commands act on: the battle's inside a battle, else the field.
TLcfScene* CurrentScene() {
  // Every scene other than 2 falls back to the field's entry. The entry may be null, which both
  // callers test.
  const bool battle = GameSystem && GameSystem->Scene == 2;
  return SceneTable[battle ? 2 : 0];
}

void HideMessageNow() {
  if (GameMessage) GameMessage->Hide();
}

// A negative value asks for the transition set in the system's slot; without a GameSystem it is
// passed on unchanged.
int TransitionOf(int32_t value, int teleportSlot) {
  if (value >= 0 || !GameSystem) return value;
  return GameSystem->GetTransition(teleportSlot);
}

}  // namespace

// Six frames to a tenth of a second, so 5 tenths give 30 frames. The 64-bit parameter keeps the
// product of a 32-bit argument from overflowing; negative times become 0 and huge ones stop at
// INT32_MAX.
int ScriptFrames(int64_t tenths) {
  return static_cast<int>(std::clamp<int64_t>(tenths * 6, 0, INT32_MAX));
}

void RegisterScreenCommands(TScriptCommandTable& table) {
  table.Register(11010, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
    HideMessageNow();
    TLcfScene* scene = CurrentScene();
    // Hiding an erased screen again would show a transition from black to black.
    if (scene && GameDraw && GameDraw->Board().Brightness > 0)
      scene->HideScene(TransitionOf(line.Arg(0), kTransTeleportHide));
  });
  table.Register(11020, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
    HideMessageNow();
    if (TLcfScene* scene = CurrentScene())
      scene->ShowScene(TransitionOf(line.Arg(0), kTransTeleportShow));
  });
  table.Register(11030,
                 [](TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
                   const int frames = ScriptFrames(line.Arg(4));
                   Screen().SetTone(line.Arg(0), line.Arg(1), line.Arg(2), line.Arg(3), frames);
                   WaitIf(s, line.Arg(5) != 0, frames);
                 });
  table.Register(
      11040, [](TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
        const int mode = line.Arg(6), frames = ScriptFrames(line.Arg(4));
        if (mode == kStop) {
          Screen().StopFlash();
          return;
        }
        if (mode != kOnce && mode != kRepeating) return;
        Screen().SetFlash(line.Arg(0), line.Arg(1), line.Arg(2), line.Arg(3), frames, mode);
        // Only a single flash can hold the script; for a repeating one the wait integer is
        // ignored.
        WaitIf(s, mode == kOnce && line.Arg(5) != 0, frames);
      });
  table.Register(11050,
                 [](TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
                   // The duration in integer 2 counts only for a single shake; a repeating one
                   // uses kEndlessShake, about 18 minutes at 60 frames a second, and never sets a
                   // wait.
                   const int mode = line.Arg(4), frames = ScriptFrames(line.Arg(2));
                   TLcfgScreen& screen = Screen();
                   if (mode == kStop) {
                     screen.StopShake();
                     screen.ShakeMode = 0;
                   } else if (mode == kRepeating) {
                     screen.SetShake(line.Arg(0), line.Arg(1), kEndlessShake, 0);
                   } else if (mode == kOnce) {
                     screen.SetShake(line.Arg(0), line.Arg(1), frames, 0);
                     WaitIf(s, line.Arg(3) != 0, frames);
                   }
                 });
  // Pan: lock, unlock, pan by tiles in a direction, return to the hero.
  table.Register(11060,
                 [](TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
                   if (!GameParty) return;
                   TLcfgParty& party = *GameParty;
                   const int operation = line.Arg(0), direction = line.Arg(1);
                   switch (operation) {
                     case 0:
                       // Lock and unlock return here, past the wait below, so integer 4 has no
                       // effect on them.
                       party.CameraFollows = 0;
                       return;
                     case 1:
                       party.CameraFollows = 1;
                       return;
                     case 2:
                       if (direction < 0 || direction > 3) return;
                       // A negative distance is taken as 0, and a direction outside 0 to 3 has
                       // already ended the command without a wait.
                       party.Pan(direction, std::max<int64_t>(line.Arg(2), 0), line.Arg(3));
                       break;
                     case 3:
                       party.PanReturn(line.Arg(3));
                       break;
                     default:
                       return;
                   }
                   // Read after the pan has been started, because the party works out how many
                   // frames it takes. Unlike WaitIf, the count is used as it is, so 0 means no
                   // wait.
                   if (line.Arg(4) != 0) s.WaitFrames = party.PanFramesLeft();
                 });
  table.Register(11070, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
    Screen().SetWeather(line.Arg(0), line.Arg(1));
  });
  table.Register(11210,
                 [](TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line) {
                   const int32_t id = line.Arg(0);
                   int32_t target = line.Arg(1);
                   // 10005 stands for the event that runs this script: in a frame of event 12 the
                   // target becomes 12.
                   if (target == 10005) target = frame.EventId;
                   Screen().ShowAnimation(id, target, line.Arg(3) != 0);
                   // Each animation frame counts as two screen frames, so 10 frames wait 20; an
                   // animation without frames still waits one.
                   if (line.Arg(2) != 0 && DataBase)
                     s.WaitFrames = std::max(1, DataBase->Animation.Get(id).FrameCount() * 2);
                 });
}

}  // namespace velkor
