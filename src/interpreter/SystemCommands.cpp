// The system commands: the system's music, sounds, graphic and transitions, the access flags,
// the map's tileset, panorama, encounter rate and tile substitutions, music and sound, and the
// scene changes of the game flow (save screen, main menu, game over, back to the title).
#include <algorithm>
#include <cstdio>
#include <fstream>

#include "audio/Melorn.h"
#include "data/LD_System.h"
#include "graphics/LGD_Screen.h"
#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"
#include "shell/AssetFinder.h"
#include "shell/Errors.h"
#include "shell/LS_Base.h"
#include "shell/MoviePlayer.h"
#include "world/LGD_Map.h"
#include "world/LGD_System.h"

namespace velkor {
namespace {

// The command slot of a system music is one less than the database's: the title has none.
constexpr int kCommandMusicSlots = kSystemMusicCount - 1;
// Transition kinds a slot may take; 20 keeps the old picture (no erase).
constexpr int kMaxTransitionKind = 20;

TLcfgSystem& System() {
  if (!GameSystem) throw std::logic_error("no system state");
  return *GameSystem;
}

TLcfMusic MusicOf(const TLcfEventScriptLine& line, int first) {
  TLcfMusic music;
  music.FileName = line.Text;
  music.FadeIn = line.Arg(first);
  music.Volume = line.Arg(first + 1);
  music.Tempo = line.Arg(first + 2);
  music.Balance = line.Arg(first + 3);
  return music;
}

TLcfSound SoundOf(const TLcfEventScriptLine& line, int first) {
  TLcfSound sound;
  sound.FileName = line.Text;
  sound.Volume = line.Arg(first);
  sound.Tempo = line.Arg(first + 1);
  sound.Balance = line.Arg(first + 2);
  return sound;
}

using TFlag = uint8_t TLcfgSystem::*;

// An access command: its flag becomes integer 0 (any non-zero allows).
TScriptCommand AccessCommand(TFlag flag) {
  return [flag](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
    System().*flag = line.Arg(0) != 0;
  };
}

TLcfgMap& Map() {
  if (!GameMap) throw std::logic_error("no map state");
  return *GameMap;
}

// The music in play is a wave file in a RIFF container: the movie's sound would clash with it.
bool MusicIsRiff(const TLcfMusic& music) {
  const std::string path = FindAssetFile(music.FileName, "Music", AssetKind::Music);
  if (path.empty()) return false;
  char head[4] = {};
  std::ifstream in(path, std::ios::binary);
  return in.read(head, 4) && std::string(head, 4) == "RIFF";
}

// The sound-effect output is off while a movie plays and on again however it ends, with the
// menu sounds ready and the music from its start.
class TMovieAudioPause {
 public:
  TMovieAudioPause() { MelornTermWave(); }
  ~TMovieAudioPause() {
    MelornInitWave();
    TLcfgSystem& system = System();
    system.PreloadMenuSounds();
    TLcfMusic music = system.CurrentMusic;
    music.FadeIn = 0;
    system.PlayMusic(music, true);
  }
  TMovieAudioPause(const TMovieAudioPause&) = delete;
  TMovieAudioPause& operator=(const TMovieAudioPause&) = delete;
};

void PlayMovieLine(const TLcfEventScriptLine& line) {
  TLcfgSystem& system = System();
  if (MusicIsRiff(system.CurrentMusic)) MelornFadeOutMusic(0);
  int64_t x = line.Arg(1), y = line.Arg(2);
  if (line.Arg(0) == 1) {
    x = system.GetVariable(line.Arg(1));
    y = system.GetVariable(line.Arg(2));
  } else if (line.Arg(0) != 0) {
    return;
  }
  TMovieAudioPause pause;
  PlayMovie(line.Text, x, y, line.Arg(3), line.Arg(4));
  ScriptWorld->ClearNewPresses();
}

}  // namespace

void RegisterSystemCommands(TScriptCommandTable& table) {
  table.Register(10660, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
    const int slot = line.Arg(0);
    if (slot < 0 || slot >= kCommandMusicSlots) return;
    System().SetMusic(slot + 1, MusicOf(line, 1));
  });
  table.Register(10670, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
    const int slot = line.Arg(0);
    if (slot < 0 || slot >= kSystemSoundCount) return;
    System().SetSound(slot, SoundOf(line, 1));
  });
  table.Register(10680, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
    System().SetSystemGraphic(line.Text, line.Arg(0), line.Arg(1));
  });
  table.Register(10690, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
    const int slot = line.Arg(0), kind = line.Arg(1);
    if (slot < 0 || slot >= kSystemTransitionCount) return;
    if (kind < 0 || kind > kMaxTransitionKind) return;
    System().SetTransition(slot, kind);
  });
  table.Register(11820, AccessCommand(&TLcfgSystem::TeleportAllowed));
  table.Register(11840, AccessCommand(&TLcfgSystem::EscapeAllowed));
  table.Register(11930, AccessCommand(&TLcfgSystem::SaveAllowed));
  table.Register(11960, AccessCommand(&TLcfgSystem::MenuAllowed));

  table.Register(11710, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
    Map().SetTileset(line.Arg(0));
  });
  table.Register(11720, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
    TLcfgMap& map = Map();
    map.PanoramaName = line.Text;
    map.PanoramaScrollH = line.Arg(0) != 0;
    map.PanoramaScrollV = line.Arg(1) != 0;
    map.PanoramaAutoH = line.Arg(2) != 0;
    map.PanoramaSpeedH = line.Arg(3);
    map.PanoramaAutoV = line.Arg(4) != 0;
    map.PanoramaSpeedV = line.Arg(5);
    map.PreparePanorama();
  });
  table.Register(11740, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
    Map().SetEncounterSteps(line.Arg(0));
  });
  table.Register(11750, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
    const int layer = line.Arg(0);
    if (layer != 0 && layer != 1) return;
    Map().Substitute(layer, line.Arg(1), line.Arg(2));
  });

  table.Register(11510, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
    System().PlayMusic(MusicOf(line, 0));
  });
  table.Register(11520, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
    System().FadeOutMusic(line.Arg(0));
  });
  table.Register(11530, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine&) {
    System().MemorizedMusic = System().CurrentMusic;
  });
  table.Register(11540, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine&) {
    TLcfMusic music = System().MemorizedMusic;
    music.FadeIn = 0;
    System().PlayMusic(music);
  });
  table.Register(11550, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
    if (line.Text == kSoundOff) {
      MelornStopSound();
      return;
    }
    System().PlaySound(SoundOf(line, 0));
  });

  table.Register(11560, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
    PlayMovieLine(line);
  });

  // Both open their scene whatever the access flags say; the script goes on with its next line
  // once the map is back.
  table.Register(11910, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine&) {
    if (GameHandOver.Save) GameHandOver.Save();
    System().Scene = 5;
  });
  table.Register(11950, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine&) {
    System().Scene = 1;
  });
  table.Register(12420, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine&) {
    TLcfgSystem& system = System();
    system.PlayMusic(system.GetMusic(kMusicGameOver));
    // The battle scene fades when the game ends inside a battle, the field otherwise.
    TLcfScene* scene = SceneTable[system.Scene == 2 ? 2 : 0];
    if (scene) scene->FadeOut(3);
    system.Scene = 7;
  });
  table.Register(12510, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine&) {
    System().StopMusic();
    MelornStopSound();
    // The frame loop restarts at the title, with or without a window.
    throw EOrvaneDrawReset();
  });
}

}  // namespace velkor
