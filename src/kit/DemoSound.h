// The demo game's sound effects and music, made by our own code: short synthesised wave
// sounds and small General MIDI pieces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/DemoArt.h"

namespace velkor::kit {

namespace demo_sound {
// Sound effects (Sound folder).
inline constexpr const char* kCursor = "Cursor";
inline constexpr const char* kDecision = "Decision";
inline constexpr const char* kCancel = "Cancel";
inline constexpr const char* kBuzzer = "Buzzer";
inline constexpr const char* kBattleStart = "BattleStart";
inline constexpr const char* kEscape = "Escape";
inline constexpr const char* kAttack = "Attack";
inline constexpr const char* kHit = "Hit";
inline constexpr const char* kDefeat = "Defeat";
inline constexpr const char* kHeal = "Heal";
inline constexpr const char* kChest = "Chest";
inline constexpr const char* kDoor = "Door";
// Music (Music folder).
inline constexpr const char* kTitle = "Title";
inline constexpr const char* kVillage = "Village";
inline constexpr const char* kDungeon = "Dungeon";
inline constexpr const char* kBattle = "Battle";
inline constexpr const char* kVictory = "Victory";
}  // namespace demo_sound

struct DemoSoundFile {
  std::string folder;  // "Sound" or "Music"
  std::string name;    // without extension
  std::string extension;
  std::vector<uint8_t> bytes;
};

// Makes every sound and piece of music of the demo (the same bytes on every run).
std::vector<DemoSoundFile> MakeDemoSounds();

// Writes them as "<gameDir>/<folder>/<name>.<extension>"; throws std::runtime_error naming the
// file when one cannot be written.
std::vector<AssetName> WriteDemoSounds(const std::string& gameDir);

}  // namespace velkor::kit
