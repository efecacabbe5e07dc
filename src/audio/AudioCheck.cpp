/*
 * Tests whether audio files can be read by running the readers themselves and turning what they
 * throw into a reason. Both checks first rule out a missing file, then load the bytes and parse
 * them, so nothing is played. Exceptions derived from std::exception become a failed TAudioCheck,
 * which lets a caller go on to the next file.
 */
#include "audio/AudioCheck.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <vector>

#include "audio/AudioFile.h"
#include "audio/MidiFile.h"
#include "audio/Mp3Decoder.h"
#include "audio/WaveFile.h"
#include "shell/Text.h"

namespace velkor {

namespace {

bool Missing(const std::string& path) {
  std::error_code error;
  return !std::filesystem::is_regular_file(path, error);
}

TAudioCheck Failed(const std::string& reason) {
  return {false, reason};
}

}  // namespace

TAudioCheck CheckMusicFile(const std::string& path) {
  if (Missing(path)) return Failed("missing");
  try {
    std::vector<uint8_t> bytes = ReadAudioFile(path);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "MThd", 4) == 0) {
      // A song can load and still carry a MergeError, so a load without an exception is not enough
      // to pass.
      const TMidiSong song = LoadMidiSong(bytes.data(), bytes.size());
      // The player would accept it, but nothing would be heard.
      if (!song.MergeError.empty()) return Failed("MIDI file plays silent: " + song.MergeError);
      return {true, {}};
    }
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
      // The parsed wave is dropped; only whether the reader throws matters.
      ReadWave(bytes.data(), bytes.size());
      return {true, {}};
    }
    std::string extension = std::filesystem::path(path).extension().string();
    extension = AsciiLower(extension);
    if (extension == ".mp3") {
      // Constructing the decoder is the whole test. Content was tried first, so a RIFF file named
      // .mp3 is checked as a wave.
      TMp3Decoder decoder(std::move(bytes));
      return {true, {}};
    }
    return Failed("not a MIDI, wave or MP3 file");
  } catch (const std::exception& error) {
    return Failed(error.what());
  }
}

TAudioCheck CheckSoundFile(const std::string& path) {
  if (Missing(path)) return Failed("missing");
  try {
    const std::vector<uint8_t> bytes = ReadAudioFile(path);
    ReadWave(bytes.data(), bytes.size());
    return {true, {}};
  } catch (const std::exception& error) {
    return Failed(error.what());
  }
}

}  // namespace velkor
