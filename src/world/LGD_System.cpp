/*
 * Keeps the game-wide state and turns it into what is heard and drawn. Settings for music, sounds,
 * transitions and the system graphic are looked up in two steps: the game's own override if there
 * is one, else the database's record. The setters drop an override that equals the database's.
 * Switch and variable writes pass the plug-in hooks and an id limit before they reach the arrays.
 * Reset and AfterLoad rebuild the images from the names held in the state, so they must run after
 * those names are set.
 */
#include "world/LGD_System.h"

#include <algorithm>
#include <cstring>

#include "audio/Melorn.h"
#include "data/GameData.h"
#include "data/LD_DataBase.h"
#include "graphics/SheetAssets.h"
#include "shell/AssetFinder.h"
#include "shell/OrvaneDraw.h"

namespace velkor {

TLcfgSystem* GameSystem = nullptr;

namespace {

// The database's system record, or a cleared one before any database is loaded.
const TLcfSystem& DataBaseSystem() {
  // One cleared record lives for the whole program, so references to it, such as the one
  // EffectiveSystemGraphic returns, stay valid.
  static const TLcfSystem none;
  return DataBase ? DataBase->System : none;
}

// Chunk of each music override, by the database's slot order: the four music settings of
// play (75..78) sit between the inn's and the boat's.
constexpr int kMusicChunk[kSystemMusicCount] = {71, 72, 73, 74, 79, 80, 81, 82};
// The cursor, decision, cancel and buzzer sounds are kept loaded.
bool IsMenuSound(int slot) {
  return slot >= kSoundCursor && slot <= kSoundBuzzer;
}

// An empty path means there is nothing to play, either because the name stands for no sound or
// because no file was found. Callers test for it before they call the audio library.
std::string SoundPath(const std::string& name) {
  return name == kSoundOff ? std::string() : FindAssetFile(name, "Sound", AssetKind::Sound);
}

void PreloadSound(const std::string& name) {
  if (const std::string path = SoundPath(name); !path.empty()) MelornReserveSound(path.c_str());
}

}  // namespace

// With a Count of 5 and 14 bytes of data, 3 whole entries are usable. A negative count gives 0.
int TLcfValueArray::Usable() const {
  return std::max(0, std::min<int>(Count, static_cast<int>(Data.size() / 4)));
}

int32_t TLcfValueArray::At(int id) const {
  if (id < 1 || id > Usable()) return 0;
  int32_t v;
  // The block is plain bytes, so the value is copied out rather than read through an int32_t
  // pointer. Id 3 starts at byte 8.
  std::memcpy(&v, Data.data() + static_cast<size_t>(id - 1) * 4, 4);
  return v;
}

void TLcfValueArray::Set(int id, int32_t value) {
  if (id < 1) return;
  // Trimming first makes sure that new entries start at zero. With a Count of 2 and 20 bytes,
  // setting id 4 would otherwise keep bytes 8 to 11 as the value of id 3. No upper limit is
  // applied here; SetVariable checks the id before calling.
  Trim();
  if (id > Count) {
    Data.resize(static_cast<size_t>(id) * 4, 0);
    Count = id;
  }
  std::memcpy(Data.data() + static_cast<size_t>(id - 1) * 4, &value, 4);
}

// Afterwards the block holds exactly Count * 4 bytes, which Set relies on when it writes to an id
// within the count.
void TLcfValueArray::Trim() {
  Count = Usable();
  Data.resize(static_cast<size_t>(Count) * 4);
}

void TLcfgSystem::DescribeFields(TCatalogFields& f) {
  f.Fixed(1, "Scene", &Scene, 1);
  f.Int(11, "FrameCount", FrameCount, 0);
  f.String(21, "SystemGraphicName", SystemGraphicName, true);
  f.Int(22, "WindowTiling", WindowTiling, 0);
  f.Int(23, "FontIndex", FontIndex, 0);
  Switches.Describe(f, 31, "SwitchCount", "Switches");
  f.Int(33, "VariableCount", Variables.Count, 0);
  f.Dynamic(34, "Variables", Variables.Data, TBlockElem::I32);
  f.Int(41, "MessageTransparent", MessageTransparent, 0);
  f.Int(42, "MessagePosition", MessagePosition, 2);
  f.Byte(43, "MessageAvoidHero", MessageAvoidHero, 1);
  f.Byte(44, "MessageEventsMove", MessageEventsMove, 0);
  f.String(51, "FaceName", FaceName, true);
  f.Int(52, "FaceIndex", FaceIndex, 0);
  f.Int(53, "FaceRight", FaceRight, 0);
  f.Byte(54, "FaceFlipped", FaceFlipped, 0);
  f.Byte(55, "FaceAllowed", FaceAllowed, 0);
  f.Byte(61, "MusicStopped", MusicStopped, 0);
  // The music overrides are described in two runs so that the chunks stay in rising order, with 75
  // to 78 written between them.
  for (int i = kMusicTitle; i <= kMusicInn; ++i)
    f.Record(kMusicChunk[i], kSystemMusicNames[i], MusicOverride[i]);
  f.Record(75, "CurrentMusic", CurrentMusic);
  f.Record(76, "VehicleMapMusic", VehicleMapMusic);
  f.Record(77, "BeforeBattleMusic", BeforeBattleMusic);
  f.Record(78, "MemorizedMusic", MemorizedMusic);
  for (int i = kMusicBoat; i < kSystemMusicCount; ++i)
    f.Record(kMusicChunk[i], kSystemMusicNames[i], MusicOverride[i]);
  for (int i = 0; i < kSystemSoundCount; ++i)
    f.Record(91 + i, kSystemSoundNames[i], SoundOverride[i]);
  for (int i = 0; i < kSystemTransitionCount; ++i)
    f.Fixed(111 + i, kSystemTransitionNames[i], &TransitionOverride[i], 1);
  f.Byte(121, "TeleportAllowed", TeleportAllowed, 1);
  f.Byte(122, "EscapeAllowed", EscapeAllowed, 1);
  f.Byte(123, "SaveAllowed", SaveAllowed, 1);
  f.Byte(124, "MenuAllowed", MenuAllowed, 1);
  f.String(125, "BattleBackgroundName", BattleBackgroundName, true);
  f.Int(131, "SaveCount", SaveCount, 0);
  f.Int(132, "LastSaveSlot", LastSaveSlot, 1);
  f.Byte(140, "AtbWait", AtbWait, 0);
}

void TLcfgSystem::Clear() {
  TCatalogBaseItem::Clear();
  Scene = 0;
  // Emptying the name is enough to drop an override, since GetMusic and GetSound look at nothing
  // else to choose. The volume and other values left behind are not used.
  for (TLcfMusic& m : MusicOverride)
    m.FileName.clear();
  for (TLcfSound& s : SoundOverride)
    s.FileName.clear();
  // Transitions have no name to empty, and 0 would count as an override, so they need the marker
  // value.
  std::fill(std::begin(TransitionOverride), std::end(TransitionOverride), kTransitionOfDatabase);
  BattleTerrain = 0;
}

void TLcfgSystem::TrimArrays() {
  Switches.Count = Switches.Usable();
  // A switch takes one byte, so here the count is also the block's size.
  Switches.Data.resize(static_cast<size_t>(Switches.Count));
  Variables.Trim();
}

void TLcfgSystem::AfterRead(TCatalogReader&) {
  TrimArrays();
}

// The count written is the one in use, so a file whose count and block disagree is written
// back consistent.
void TLcfgSystem::BeforeWrite() {
  TrimArrays();
}

// The overrides must be cleared before the rest, so that the graphic and the menu sounds loaded
// are the database's.
void TLcfgSystem::Reset() {
  Clear();
  FaceSheet.Clear();
  ReloadSystemGraphic();
  PreloadMenuSounds();
  ReloadFace();
}

void TLcfgSystem::AfterLoad() {
  ReloadSystemGraphic();
  ReloadFace();
}

void TLcfgSystem::SetSwitch(int id, uint8_t value) {
  // The hook is asked before the range test, so plug-ins also hear of writes to ids that are then
  // ignored. It is given only on or off, while the byte is stored as passed.
  if (!hooks::SetSwitch(id, value != 0)) return;
  if (id < 1 || id > kMaxId) return;
  Switches.Set(id, value);
}

void TLcfgSystem::SetVariable(int id, int32_t value) {
  if (!hooks::SetVariable(id, value)) return;
  // The limit keeps the variable block at 4,000,000 bytes or less when it grows here.
  if (id < 1 || id > kMaxId) return;
  Variables.Set(id, value);
}

// Music already playing under the same name goes on without a restart and takes only the new
// volume, tempo and balance; the fade-in applies just to a fresh start. With force, or after a
// stop or fade-out, the same name starts again.
void TLcfgSystem::PlayMusic(const TLcfMusic& setting, bool force) {
  const bool same = !force && !MusicStopped && setting.FileName == CurrentMusic.FileName;
  if (!same) {
    if (setting.FileName == kSoundOff) {
      MelornStopMusic();
    } else {
      // A file that is not found plays as silence rather than leaving the old music on.
      const std::string path = FindAssetFile(setting.FileName, "Music", AssetKind::Music);
      if (path.empty()) {
        MelornStopMusic();
      } else {
        MelornPlayMusic(path.c_str());
        MelornFadeInMusic(setting.FadeIn);
      }
    }
  }
  MelornSetMusicVolume(setting.Volume);
  MelornSetMusicSpeed(setting.Tempo);
  MelornSetMusicPanpot(setting.Balance);
  // Stored only after the comparison above, and also when no file was found, so asking for the
  // same missing name again does not repeat the search.
  CurrentMusic = setting;
  MusicStopped = 0;
  if (GameDraw) GameDraw->ResetFrameClock();
}

void TLcfgSystem::FadeOutMusic(int ms) {
  // A second call while the music fades or is silent does nothing, so a fade under way is not
  // started again. CurrentMusic keeps its name; MusicStopped is what lets PlayMusic start it anew.
  if (MusicStopped) return;
  MelornFadeOutMusic(ms);
  MusicStopped = 1;
}

void TLcfgSystem::StopMusic() {
  // Unlike the fade, this does not look at MusicStopped, so it also cuts off a fade still running.
  MelornStopMusic();
  MusicStopped = 1;
}

void TLcfgSystem::PlaySound(const TLcfSound& setting) const {
  if (setting.FileName == kSoundOff) return;
  const std::string path = SoundPath(setting.FileName);
  if (!path.empty())
    MelornPlaySoundEx(path.c_str(), setting.Volume, setting.Tempo, setting.Balance);
}

// A slot outside the table gives a default setting, so callers need not check the number.
TLcfMusic TLcfgSystem::GetMusic(int slot) const {
  if (slot < 0 || slot >= kSystemMusicCount) return TLcfMusic();
  if (!MusicOverride[slot].FileName.empty()) return MusicOverride[slot];
  return DataBaseSystem().Music[slot];
}

void TLcfgSystem::SetMusic(int slot, const TLcfMusic& setting) {
  if (slot < 0 || slot >= kSystemMusicCount) return;
  MusicOverride[slot] = setting;
  // Equal to the database's: no override, so a later change of the database is followed.
  if (setting == DataBaseSystem().Music[slot]) MusicOverride[slot].FileName.clear();
}

TLcfSound TLcfgSystem::GetSound(int slot) const {
  if (slot < 0 || slot >= kSystemSoundCount) return TLcfSound();
  if (!SoundOverride[slot].FileName.empty()) return SoundOverride[slot];
  return DataBaseSystem().Sounds[slot];
}

void TLcfgSystem::SetSound(int slot, const TLcfSound& setting) {
  if (slot < 0 || slot >= kSystemSoundCount) return;
  // The old name has to be read before the override is replaced, because it tells which loaded
  // file to release.
  const std::string before = GetSound(slot).FileName;
  SoundOverride[slot] = setting;
  if (setting == DataBaseSystem().Sounds[slot]) SoundOverride[slot].FileName.clear();
  if (IsMenuSound(slot)) {
    // Release comes before loading: if only the volume changed, both names are the same file, and
    // the other order would drop what was just loaded. The new name is asked from GetSound because
    // the override may have been cleared in favour of the database's sound.
    if (const std::string old = SoundPath(before); !old.empty()) MelornCancelSound(old.c_str());
    PreloadSound(GetSound(slot).FileName);
  }
}

int TLcfgSystem::GetTransition(int slot) const {
  if (slot < 0 || slot >= kSystemTransitionCount) return 0;
  if (TransitionOverride[slot] != kTransitionOfDatabase) return TransitionOverride[slot];
  return DataBaseSystem().Transitions[slot];
}

void TLcfgSystem::SetTransition(int slot, int kind) {
  if (slot < 0 || slot >= kSystemTransitionCount) return;
  // A kind that fits no byte (255 among them) names no transition of its own.
  const bool ofDatabase = kind == DataBaseSystem().Transitions[slot] || kind < 0 || kind > 254;
  TransitionOverride[slot] = ofDatabase ? kTransitionOfDatabase : static_cast<uint8_t>(kind);
}

void TLcfgSystem::SetSystemGraphic(const std::string& name, int tiling, int font) {
  const TLcfSystem& db = DataBaseSystem();
  // Name, tiling and font form one override, so all three must match to drop it. The database's
  // graphic with another font is stored as an override under the same name.
  if (name == db.SystemGraphic && tiling == db.WindowTiling && font == db.FontIndex) {
    SystemGraphicName.clear();
    WindowTiling = 0;
    FontIndex = 0;
  } else {
    SystemGraphicName = name;
    WindowTiling = tiling;
    FontIndex = font;
  }
  ReloadSystemGraphic();
}

// The name alone decides for all three Effective methods, so tiling and font never mix the
// override with the database. The reference points into the live state and is valid only while
// that string stays in place.
const std::string& TLcfgSystem::EffectiveSystemGraphic() const {
  return SystemGraphicName.empty() ? DataBaseSystem().SystemGraphic : SystemGraphicName;
}

int TLcfgSystem::EffectiveWindowTiling() const {
  return SystemGraphicName.empty() ? DataBaseSystem().WindowTiling : WindowTiling;
}

int TLcfgSystem::EffectiveFontIndex() const {
  return SystemGraphicName.empty() ? DataBaseSystem().FontIndex : FontIndex;
}

void TLcfgSystem::ReloadSystemGraphic() {
  // The graphic may not have been created yet; the names and numbers are kept all the same and
  // used at the next reload.
  if (!Graphic) return;
  const TLcfSystem& db = DataBaseSystem();
  Graphic->Load(EffectiveSystemGraphic(), db.BattleSystemGraphic,
                db.ShowFrame ? db.FrameGraphic : std::string());
  Graphic->WindowTiling = EffectiveWindowTiling() != 0;
  Graphic->SetFont(EffectiveFontIndex() != 0);
}

void TLcfgSystem::ReloadFace() {
  // Without a name the sheet is emptied, so that the previous face does not remain.
  if (FaceName.empty()) {
    FaceSheet.Clear();
    return;
  }
  LoadFace(FaceSheet, FaceName, FaceIndex, false);
  // The flip is applied to the picture after loading, so FaceFlipped must be set before this
  // method is called.
  if (FaceFlipped) FaceSheet.Mirror();
}

// Goes through GetSound, so a menu sound the game has overridden is the one loaded.
void TLcfgSystem::PreloadMenuSounds() const {
  for (int slot = kSoundCursor; slot <= kSoundBuzzer; ++slot)
    PreloadSound(GetSound(slot).FileName);
}

}  // namespace velkor
