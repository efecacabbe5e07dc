// The recording reader on arbitrary bytes: it never reads past what it reports, every answer it
// gives is within its range, the scan agrees with a second reading, and a replay platform fed the
// bytes answers a run's questions and ends it cleanly whatever the bytes hold.
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "shell/Errors.h"
#include "shell/RecordingPlatform.h"

using namespace velkor;
using Kind = TRecordedAnswer::Kind;

namespace {

// Each call in one process gives the same path, so a user must be done with the file before the
// next one writes it. The process id separates parallel runs.
std::string TempPath() {
  return "/tmp/velkor-recording-fuzz-" + std::to_string(getpid()) + ".vkrec";
}

// A file that cannot be opened gives an empty result, which callers have to allow for.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    // The character is kept as an int so that a 0xFF byte is not taken for EOF.
    for (int c; (c = std::fgetc(f)) != EOF;)
      bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
  }
  return bytes;
}

// Makes a closed recording, or one that was never closed and lacks its last byte, as if the run
// had stopped partway through a write.
std::vector<uint8_t> Seed(bool close) {
  TRecordingHeader h;
  h.gameFolder = "demo";
  h.runtimeVersion = "0.1";
  h.words = {"TestPlay"};
  h.saves = {{30, 2}};
  h.slotFiles = {{2, {1, 2, 3, 4}}};
  const std::string path = TempPath();
  {
    // The inner block ends the writer's life before FileBytes opens the same path.
    TRecordingWriter w(path, h);
    TRecordedAnswer a;
    // The answers of a tick are written in the order the replay loop below asks for them: tick,
    // clock, events up to NoEvent, active, audio. Changing one order without the other makes the
    // seeds far less useful.
    for (uint64_t t = 0; t < 4; ++t) {
      a = TRecordedAnswer();
      a.kind = Kind::Tick;
      a.value = t;
      w.Add(a);
      a.kind = Kind::Clock;
      // The clock reads 0, 17, 34 and then 5051, so the last tick follows a long jump.
      a.value = t * 17 + (t == 3 ? 5000 : 0);
      w.Add(a);
      a.kind = Kind::Event;
      // Ticks 0 to 3 give down, up, down, up, so each press is released.
      a.event.type = t % 2 ? platform::Event::Type::KeyUp : platform::Event::Type::KeyDown;
      a.event.key = platform::Key::Return;
      w.Add(a);
      a.kind = Kind::NoEvent;
      w.Add(a);
      a.kind = Kind::Active;
      a.value = 1;
      w.Add(a);
      a.kind = Kind::Audio;
      a.audio = TMelornAnswer::MidiTick;
      a.audioValue = static_cast<int32_t>(t * 96);
      w.Add(a);
    }
    a.kind = Kind::LocalTime;
    w.Add(a);
    if (close) w.Close();
  }
  std::vector<uint8_t> bytes = FileBytes(path);
  std::remove(path.c_str());
  // The empty test matters: pop_back on an empty vector is undefined.
  if (!close && !bytes.empty()) bytes.pop_back();
  return bytes;
}

// The limits an answer must keep once the reader has accepted it. Key::Count itself is out of
// range, while button 32 is still allowed. Kinds without a limit, such as Tick and Clock, pass
// with whatever value they hold.
bool InRange(const TRecordedAnswer& a) {
  switch (a.kind) {
    case Kind::Event:
      return static_cast<int>(a.event.key) >= 0 &&
             static_cast<int>(a.event.key) < static_cast<int>(platform::Key::Count) &&
             a.event.value >= platform::JoystickState::kMin &&
             a.event.value <= platform::JoystickState::kMax && a.event.button >= 0 &&
             a.event.button <= 32;
    case Kind::LocalTime:
      return a.time.month >= 1 && a.time.month <= 12 && a.time.day >= 1 && a.time.day <= 31 &&
             a.time.hour <= 23 && a.time.minute <= 59 && a.time.second <= 59 &&
             a.time.millisecond <= 999;
    case Kind::Audio:
      // A MIDI tick may be any number from 0 up; the other audio answers are only 0 or -1.
      return a.audio == TMelornAnswer::MidiTick ? a.audioValue >= 0
                                                : a.audioValue == 0 || a.audioValue == -1;
    case Kind::Active:
    case Kind::MessageBox:
      return a.value <= 1;
    default:
      return true;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::WriteSeedsIfEmpty(argc, argv, {Seed(true), Seed(false)});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::istringstream first(bytes);
  const TRecordingScan scan = ScanRecording(first);
  if (!scan.headerOk) return 0;
  // Holds in both directions: an unclosed recording must name an error, and a closed one must have
  // none.
  fuzz::Check(scan.closed == scan.error.empty());
  // A second reading gives at least the answers the scan counted, each within its range.
  std::istringstream second(bytes);
  TRecordingReader reader(second);
  TRecordingHeader header;
  fuzz::Check(reader.ReadHeader(header));
  fuzz::Check(header.words.size() <= TRecordingHeader::kMaxWords);
  // Zero is allowed here but not for a slot file, whose numbers start at 1.
  fuzz::Check(header.loadSlot >= 0 && header.loadSlot <= 15);
  for (const auto& f : header.slotFiles)
    fuzz::Check(f.slot >= 1 && f.slot <= 15);
  uint64_t count = 0;
  TRecordedAnswer a;
  // The End record stops the loop before it is counted, so count covers answers only.
  while (reader.Next(a) && a.kind != Kind::End) {
    fuzz::Check(InRange(a));
    ++count;
  }
  fuzz::Check(count >= scan.answers);
  fuzz::Check(reader.Offset() <= size);

  // A run asking the usual questions of each tick ends with the abort of the replay's end,
  // never with anything else.
  const std::string path = TempPath();
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  bool ended = false;
  try {
    TReplayPlatform replay(path, nullptr);
    platform::Event e;
    // The limit keeps a replay that never aborts from hanging the fuzzer: ended then stays false
    // and the check below fails.
    for (uint64_t tick = 0; tick < 100000; ++tick) {
      replay.BeginTick(tick);
      replay.Milliseconds();
      // Takes events until the replay says there are none, as a real tick does.
      while (replay.PollEvent(e)) {
      }
      replay.IsActive();
      replay.AudioAnswer(TMelornAnswer::MidiTick, 0);
      replay.Sleep(1);
      replay.EndTick(tick);
    }
  } catch (const EOrvaneDrawAbort&) {
    ended = true;
  }
  // Removed before the check, so a failed check does not leave the file behind.
  std::remove(path.c_str());
  fuzz::Check(ended);
  return 0;
}
