// Checking a game's music and sound files the way the players would read them, for the
// forge's check verb.
#pragma once

#include <string>

namespace velkor {

struct TAudioCheck {
  bool ok = false;
  std::string reason;  // why not, when not ok: "missing", or what the reader found
};

// Music: routed as the front end routes it (MIDI and wave by content, MP3 by extension).
TAudioCheck CheckMusicFile(const std::string& path);
// Sound effects are wave files.
TAudioCheck CheckSoundFile(const std::string& path);

}  // namespace velkor
