// Reading sound and music files into memory, and the errors of the audio readers and players.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace velkor {

// Base of every audio error; the front end turns each into a false result.
class EAudioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EInvalidWaveFile : public EAudioError {
 public:
  EInvalidWaveFile() : EAudioError("Invalid wave file") {}
};

class EInvalidMidiFile : public EAudioError {
 public:
  explicit EInvalidMidiFile(const std::string& = {}) : EAudioError("Invalid MIDI File") {}
};

// The whole file; EAudioError when it cannot be read or is larger than any sound we play.
std::vector<uint8_t> ReadAudioFile(const std::string& path);

// The first `count` bytes (fewer when the file is shorter); EAudioError when it cannot be read.
std::vector<uint8_t> ReadAudioFileStart(const std::string& path, size_t count);

// The path made absolute and normalised, as sound slots compare them.
std::string ExpandAudioPath(const std::string& path);

}  // namespace velkor
