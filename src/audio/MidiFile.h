// The Standard MIDI File loader: header and track chunks, and the merge of every track into
// one list of timed events with the loop marker and the system-exclusive messages found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velkor {

struct TMidiEvent {
  int32_t Tick = 0;
  uint32_t Message = 0;       // channel message: status + data1 * 256 + data2 * 65536; else 0
  uint32_t Tempo = 0;         // tempo meta event: microseconds per quarter note
  uint16_t LongIndex = 0;     // system-exclusive event: its entry in LongMessages
  std::vector<uint8_t> Data;  // meta: FF, type, payload; F0..FE: status, payload
};

struct TMidiSong {
  static constexpr size_t kMaxEvents = 100000;
  int Division = 0;
  std::vector<TMidiEvent> Events;
  std::vector<std::vector<uint8_t>> LongMessages;  // entry 0: General MIDI System On
  int32_t EndTick = 0;
  int32_t LoopTick = 0;
  int32_t LoopIndex = 0;
  std::string MergeError;  // why the piece is empty, when the merge failed
};

// Parses a file. A faulty header or track chunk raises EInvalidMidiFile; a fault found while
// merging the tracks gives an empty song (silent, but loaded) with MergeError set.
TMidiSong LoadMidiSong(const uint8_t* bytes, size_t size);

}  // namespace velkor
