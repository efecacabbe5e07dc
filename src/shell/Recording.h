// The recording file of a run: a header naming the game and its start-up, then every answer the
// machine gave the runtime (clock readings, input events, focus, message-box answers, local
// times, audio answers) in the order it asked, with a mark where each tick starts. Replaying
// the answers in that order plays the same game again, frame for frame.
#pragma once

#include <cstdint>
#include <cstdio>
#include <istream>
#include <string>
#include <vector>

#include "audio/Melorn.h"
#include "platform/Platform.h"
#include "shell/StartupOptions.h"

namespace velkor {

inline constexpr uint16_t kRecordingVersion = 1;

// What the run started with: the game, the runtime and the start-up choices that shape play.
struct TRecordingHeader {
  uint16_t version = kRecordingVersion;
  std::string gameFolder;  // the game folder's name
  uint64_t dataHash = 0;   // HashGameData of the game folder
  std::string runtimeVersion;
  std::vector<std::string> words;  // the positional start-up words
  std::string testScene;
  bool newGame = false;
  bool skipMovies = false;
  int loadSlot = 0;   // 0..15
  int codePage = 0;   // 0: none was named
  uint32_t seed = 0;  // of the random generator
  std::vector<TStartupOptions::TSaveAt> saves;
  bool window = false;  // --window
  // The save files the run found, by slot: a replay plays on copies of them.
  struct TSlotFile {
    int slot = 0;  // 1..15
    std::vector<uint8_t> bytes;
  };
  std::vector<TSlotFile> slotFiles;

  // Limits a reader enforces (a header past them is damaged).
  static constexpr size_t kMaxText = 4096;
  static constexpr size_t kMaxWords = 64;
  static constexpr size_t kMaxSaves = 4096;
  static constexpr size_t kMaxSlotFile = 16u << 20;
};

// One answer of the machine, or the mark that starts a tick.
struct TRecordedAnswer {
  enum class Kind : uint8_t {
    Tick,        // value: the tick that starts (frame waits completed so far)
    Clock,       // value: milliseconds of the platform clock
    NoEvent,     // a poll found no event
    Event,       // event
    Active,      // value: 1 when the window had the focus
    MessageBox,  // value: 1 for yes (or OK)
    LocalTime,   // time
    Audio,       // audio, audioValue
    End,         // the recording was closed here
  };
  Kind kind = Kind::End;
  uint64_t value = 0;
  platform::Event event;
  platform::LocalTime time;
  TMelornAnswer audio = TMelornAnswer::MusicPlaying;
  int32_t audioValue = 0;
};

// A hash of the game's data files (database, map tree, maps), so a recording of other data is
// noticed. Files are taken by name in any letter case; a folder without them hashes as empty.
uint64_t HashGameData(const std::string& gameDir);

// Writes a recording as the run goes; the bytes reach the file at least once a second of the
// recorded clock, so a crash loses at most a second.
class TRecordingWriter {
 public:
  // Creates the file and writes the header; std::runtime_error naming the file on failure.
  TRecordingWriter(const std::string& path, const TRecordingHeader& header);
  ~TRecordingWriter();
  TRecordingWriter(const TRecordingWriter&) = delete;
  TRecordingWriter& operator=(const TRecordingWriter&) = delete;

  void Add(const TRecordedAnswer& answer);
  // Hands the bytes written so far to the file.
  void Flush();
  // Writes the end mark and closes the file (further answers are dropped).
  void Close();
  // A closed copy of everything recorded so far (a bug report carries it); false on failure.
  bool CopyTo(const std::string& path);
  const std::string& Path() const { return path_; }
  uint64_t BytesWritten() const { return written_ + buffer_.size(); }

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  std::vector<uint8_t> buffer_;
  uint64_t written_ = 0;
  uint64_t clock_ = 0;      // the last clock reading, from which the next one is a difference
  uint64_t flushedAt_ = 0;  // the clock reading of the last flush
  bool failed_ = false;     // a write failed: recording stops, play goes on
};

// Reads a recording as outside input: every size bounded, every value range-checked. Errors are
// sticky; after one, Next returns false and Error() says what was wrong and where.
class TRecordingReader {
 public:
  explicit TRecordingReader(std::istream& in) : in_(in) {}

  // Reads the header; false (with Error) when it is damaged or of another format version.
  bool ReadHeader(TRecordingHeader& header);
  // The next answer; false at the end of the bytes or on damage.
  bool Next(TRecordedAnswer& answer);
  const std::string& Error() const { return error_; }
  uint64_t Offset() const { return offset_; }

 private:
  bool Byte(uint8_t& b);
  bool Varint(uint64_t& value);
  bool Bounded(uint64_t& value, uint64_t low, uint64_t high, const char* what);
  bool Text(std::string& text);
  bool Fail(const std::string& why);
  bool ReadEvent(platform::Event& event);

  std::istream& in_;
  std::string error_;
  uint64_t offset_ = 0;
  uint64_t clock_ = 0;
  uint64_t tick_ = 0;
  bool seenTick_ = false;
};

// The outcome of reading a whole recording before it is replayed.
struct TRecordingScan {
  TRecordingHeader header;
  bool headerOk = false;
  std::string error;      // what was wrong with the header, or with the bytes after it
  bool closed = false;    // it ends with its end mark
  uint64_t answers = 0;   // answers to replay (tick marks included)
  uint64_t lastTick = 0;  // the replay ends when this tick starts (the last tick mark)
  bool anyTick = false;
};

// Reads everything once: the header, then the answers up to the end mark, the end of the bytes
// or the first damage. Without an end mark, the answers after the last tick mark (a tick cut off
// by a crash or a truncation) are not counted.
TRecordingScan ScanRecording(std::istream& in);

}  // namespace velkor
