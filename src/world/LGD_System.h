// TLcfgSystem: game-wide state that is neither a character nor a map: switches and variables,
// the running scene and frame counter, message and face options, the music in play and the
// game's overrides of the database's system music, sounds, graphic and transitions.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "data/LD_IdSet.h"
#include "data/LD_Sound.h"
#include "data/LD_System.h"
#include "graphics/GR_System.h"
#include "graphics/OrvaneSheet.h"
#include "pluginhost/Hooks.h"

namespace velkor {

// Signed 32-bit values with their count, entry n - 1 belonging to id n. As with the id sets,
// only the whole entries both the count and the block cover are used.
struct TLcfValueArray {
  int32_t Count = 0;
  std::vector<uint8_t> Data;

  int Usable() const;
  // Value of id n; 0 outside the usable part.
  int32_t At(int id) const;
  // Stores the value of id n (n >= 1), growing the array with zeros.
  void Set(int id, int32_t value);
  // Drops what the count does not cover and the count what the block does not hold.
  void Trim();
};

class TLcfgSystem : public TCatalogBaseItem {
 public:
  // Event commands pass switch and variable ids unchecked; ids above this are ignored on
  // write (and read as off or 0), so one command cannot make the arrays take gigabytes.
  static constexpr int kMaxId = 1000000;
  static constexpr uint8_t kTransitionOfDatabase = 255;

  TLcfgSystem() { Clear(); }

  uint8_t Scene;  // 0 map, 1 menu, 2 battle, 3 shop, 4 name, 5 save/load, 6 title, 7 game over,
                  // 8 debug
  int32_t FrameCount;             // one more on every main-loop pass, before the scene's update
  std::string SystemGraphicName;  // override; empty: the database's
  int32_t WindowTiling;           // with the override: 0 stretch, else tile
  int32_t FontIndex;              // with the override
  TLcfIdSet Switches;
  TLcfValueArray Variables;
  int32_t MessageTransparent;
  int32_t MessagePosition;  // 0 top, 1 middle, 2 bottom
  uint8_t MessageAvoidHero;
  uint8_t MessageEventsMove;
  std::string FaceName;
  int32_t FaceIndex;
  int32_t FaceRight;
  uint8_t FaceFlipped;
  uint8_t FaceAllowed;
  uint8_t MusicStopped;
  TLcfMusic CurrentMusic, VehicleMapMusic, BeforeBattleMusic, MemorizedMusic;
  // Overrides by the database's slot order; an empty name means the database's setting.
  TLcfMusic MusicOverride[kSystemMusicCount];
  TLcfSound SoundOverride[kSystemSoundCount];
  uint8_t TransitionOverride[kSystemTransitionCount];  // 255: the database's
  uint8_t TeleportAllowed, EscapeAllowed, SaveAllowed, MenuAllowed;
  std::string BattleBackgroundName;
  int32_t SaveCount;
  int32_t LastSaveSlot;
  uint8_t AtbWait;
  int32_t BattleTerrain = 0;  // goes with BattleBackgroundName; not saved
  TOrvaneSheet FaceSheet;     // the current face cell, index 0 transparent
  // The system graphic the windows draw with; the runtime creates it, a state on its own (as
  // in the state's tests) has none and reloads nothing.
  std::unique_ptr<TLcfSystemGraphic> Graphic;

  void DescribeFields(TCatalogFields& f) override;
  void Clear() override;

  // New game (and before a save is read): reset values, then the graphic, the menu sounds and
  // the face are prepared again.
  void Reset();
  void AfterLoad();

  // One more frame; past the largest value the counter goes on from the smallest (a saved
  // counter may stand anywhere), without a signed overflow.
  void CountFrame() { FrameCount = static_cast<int32_t>(static_cast<uint32_t>(FrameCount) + 1u); }

  // Plug-ins are told of every read and asked before every write (a no keeps the value).
  uint8_t GetSwitch(int id) const {
    hooks::GetSwitch(id);
    return Switches.At(id);
  }
  void SetSwitch(int id, uint8_t value);
  int32_t GetVariable(int id) const {
    hooks::GetVariable(id);
    return Variables.At(id);
  }
  void SetVariable(int id, int32_t value);

  void PlayMusic(const TLcfMusic& setting, bool force = false);
  void FadeOutMusic(int ms);
  void StopMusic();
  void PlaySound(const TLcfSound& setting) const;

  // Slots by the database's order (the change-system-music command's index is one less,
  // the title having none).
  TLcfMusic GetMusic(int slot) const;
  void SetMusic(int slot, const TLcfMusic& setting);
  TLcfSound GetSound(int slot) const;
  void SetSound(int slot, const TLcfSound& setting);
  void PlaySystemSound(int slot) const {
    if (SystemSoundHeard) SystemSoundHeard(slot);
    PlaySound(GetSound(slot));
  }
  // Told of every system sound played, before it plays (the menu keeps the list it dumps).
  std::function<void(int)> SystemSoundHeard;
  int GetTransition(int slot) const;
  void SetTransition(int slot, int kind);

  void SetSystemGraphic(const std::string& name, int tiling, int font);
  const std::string& EffectiveSystemGraphic() const;
  int EffectiveWindowTiling() const;
  int EffectiveFontIndex() const;

  void ReloadFace();
  // The four menu sounds loaded ahead, so the first cursor move does not wait for a file.
  void PreloadMenuSounds() const;
  bool FaceVisible() const { return !FaceName.empty() && FaceAllowed; }

 protected:
  void AfterRead(TCatalogReader& r) override;
  void BeforeWrite() override;

 private:
  // Reloads the system graphic with the effective name, tiling and font.
  void ReloadSystemGraphic();
  // Drops the entries past each count and each count past its whole entries.
  void TrimArrays();
};

extern TLcfgSystem* GameSystem;

}  // namespace velkor
