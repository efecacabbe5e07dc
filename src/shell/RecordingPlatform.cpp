/*
 * Recording asks the real platform, hands the answer to the writer and returns that same answer,
 * so the run sees just what was written. Replay reads the file twice: ScanRecording first counts
 * the usable answers, then reader_ hands them out one by one through Take, which checks that each
 * is of the kind the run asked for. Once freeRunning_ is set it stays set: Take refuses, the
 * methods give headless or last known answers, and the next BeginTick throws out of the run.
 */
#include "shell/RecordingPlatform.h"

#include <cstdio>

#include "shell/Errors.h"

namespace velkor {

using Kind = TRecordedAnswer::Kind;

// --- Recording ---

uint64_t TRecordingPlatform::Milliseconds() {
  TRecordedAnswer a;
  a.kind = Kind::Clock;
  a.value = inner_.Milliseconds();
  writer_.Add(a);
  return a.value;
}

platform::LocalTime TRecordingPlatform::LocalClock() {
  TRecordedAnswer a;
  a.kind = Kind::LocalTime;
  a.time = inner_.LocalClock();
  writer_.Add(a);
  return a.time;
}

bool TRecordingPlatform::PollEvent(platform::Event& event) {
  TRecordedAnswer a;
  const bool got = inner_.PollEvent(event);
  a.kind = got ? Kind::Event : Kind::NoEvent;
  a.event = event;
  writer_.Add(a);
  return got;
}

bool TRecordingPlatform::IsActive() {
  TRecordedAnswer a;
  a.kind = Kind::Active;
  a.value = inner_.IsActive() ? 1 : 0;
  writer_.Add(a);
  return a.value == 1;
}

bool TRecordingPlatform::ShowMessageBox(const std::string& text, const std::string& caption,
                                        platform::MessageBoxKind kind,
                                        platform::MessageBoxIcon icon) {
  TRecordedAnswer a;
  a.kind = Kind::MessageBox;
  a.value = inner_.ShowMessageBox(text, caption, kind, icon) ? 1 : 0;
  writer_.Add(a);
  return a.value == 1;
}

void TRecordingPlatform::BeginTick(uint64_t tick) {
  TRecordedAnswer a;
  a.kind = Kind::Tick;
  a.value = tick;
  writer_.Add(a);
}

int32_t TRecordingPlatform::AudioAnswer(TMelornAnswer kind, int32_t live) {
  TRecordedAnswer a;
  a.kind = Kind::Audio;
  a.audio = kind;
  a.audioValue = live;
  writer_.Add(a);
  return live;
}

// --- Replay ---

namespace {

// Events and missing events share one phrase, since a poll may get either. The last return covers
// a value outside the enumeration.
const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Tick:
      return "the start of a tick";
    case Kind::Clock:
      return "a clock reading";
    case Kind::NoEvent:
    case Kind::Event:
      return "an event";
    case Kind::Active:
      return "the window's focus";
    case Kind::MessageBox:
      return "a message box's answer";
    case Kind::LocalTime:
      return "the local time";
    case Kind::Audio:
      return "an audio answer";
    case Kind::End:
      return "the end";
  }
  return "an answer";
}

}  // namespace

TReplayPlatform::TReplayPlatform(const std::string& path, platform::Platform* output)
    : path_(path), output_(output) {
  {
    // The block closes this stream before file_ opens the same path for the second reading.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ECommandLineError("cannot read the recording " + path);
    scan_ = ScanRecording(in);
  }
  if (!scan_.headerOk)
    throw ECommandLineError("the recording " + path + " cannot be replayed: " + scan_.error);
  if (!scan_.closed)
    std::fprintf(stderr, "velkor: warning: %s: %s; the replay ends at tick %llu\n", path.c_str(),
                 scan_.error.c_str(), static_cast<unsigned long long>(scan_.lastTick));
  file_.open(path, std::ios::binary);
  // A new reader starts at the first byte, so the header has to be read once more to reach the
  // first answer; the copy is dropped because scan_ already holds one.
  reader_ = std::make_unique<TRecordingReader>(file_);
  TRecordingHeader again;
  if (!file_ || !reader_->ReadHeader(again))
    throw ECommandLineError("cannot read the recording " + path);
}

// Warns once and sets left_, unless the recording had simply been used up: then freeRunning_ is
// already set, and the run does not count as having left.
void TReplayPlatform::Leave(const std::string& why) {
  if (!freeRunning_ && !left_) {
    left_ = true;
    std::fprintf(stderr, "velkor: warning: the replay of %s went another way: %s\n", path_.c_str(),
                 why.c_str());
  }
  freeRunning_ = true;
}

bool TReplayPlatform::Take(Kind kind, TRecordedAnswer& answer) {
  if (freeRunning_) return false;
  // taken_ is held against the scan's count, not the end of the file, because a cut-off recording
  // may hold answers after its last tick mark that must not be replayed.
  if (taken_ >= scan_.answers) {
    // The recording is used up in the middle of a tick: the tick runs to its end on its own.
    freeRunning_ = true;
    return false;
  }
  if (!reader_->Next(answer)) {
    Leave("the recording could not be read again (" + reader_->Error() + ")");
    return false;
  }
  ++taken_;
  // A poll is answered by an event or by none.
  const bool fits = answer.kind == kind || (kind == Kind::Event && answer.kind == Kind::NoEvent);
  if (!fits) {
    Leave(std::string("the run asked for ") + KindName(kind) + " where the recording holds " +
          KindName(answer.kind));
    return false;
  }
  return true;
}

// Leaves by exception, so BeginTick needs no return after its calls.
void TReplayPlatform::End(uint64_t tick) {
  std::fprintf(stderr, "velkor: the replay of %s ended at tick %llu%s\n", path_.c_str(),
               static_cast<unsigned long long>(tick),
               left_ ? ", where it had left the recording" : "");
  throw EOrvaneDrawAbort();
}

void TReplayPlatform::BeginTick(uint64_t tick) {
  if (freeRunning_ || quit_) End(tick);
  TRecordedAnswer a;
  if (taken_ >= scan_.answers) End(tick);
  if (!Take(Kind::Tick, a)) End(tick);
  // The right kind is not enough: if the run starts tick 7 where the mark says 8, the two have
  // lost step, and the run ends at 7 with a warning.
  if (a.value != tick) {
    Leave("tick " + std::to_string(tick) + " started where the recording starts tick " +
          std::to_string(a.value));
    End(tick);
  }
}

void TReplayPlatform::EndTick(uint64_t tick) {
  // A recording closed right after this tick's mark ended its run here (a frame count, say).
  if (scan_.closed && taken_ >= scan_.answers) End(tick);
}

uint64_t TReplayPlatform::Milliseconds() {
  TRecordedAnswer a;
  if (Take(Kind::Clock, a)) {
    clock_ = a.value;
    return clock_;
  }
  return clock_;
}

// While the recording is followed, clock_ is left alone, as the next recorded reading already
// contains the wait. Free running, a clock at 5000 stands at 5016 after Sleep(16); a negative wait
// does not turn it back.
void TReplayPlatform::Sleep(int ms) {
  // Free running, the clock moves as a headless one does, so a frame wait still ends.
  if (freeRunning_ && ms > 0) clock_ += static_cast<uint64_t>(ms);
  if (output_) output_->Sleep(ms);
  HeadlessPlatform::Sleep(ms);
}

platform::LocalTime TReplayPlatform::LocalClock() {
  TRecordedAnswer a;
  return Take(Kind::LocalTime, a) ? a.time : HeadlessPlatform::LocalClock();
}

bool TReplayPlatform::PollEvent(platform::Event& event) {
  if (output_) {
    // The viewer's own events are not part of the game; closing the window ends the replay.
    platform::Event own;
    while (output_->PollEvent(own))
      if (own.type == platform::Event::Type::Quit) quit_ = true;
    // quit_ stays set, so each later poll reports Quit too, without taking an answer, and
    // BeginTick ends the run before it looks at the recording.
    if (quit_) {
      event = platform::Event();
      event.type = platform::Event::Type::Quit;
      return true;
    }
  }
  TRecordedAnswer a;
  if (!Take(Kind::Event, a) || a.kind == Kind::NoEvent) return false;
  event = a.event;
  // Key, button and joystick states have no answers of their own, so the headless base has to
  // learn of the event here.
  Apply(event);
  return true;
}

void TReplayPlatform::OpenWindow(const std::string& title) {
  HeadlessPlatform::OpenWindow(title);
  if (output_) output_->OpenWindow(title);
}

void TReplayPlatform::SetTitle(const std::string& title) {
  HeadlessPlatform::SetTitle(title);
  if (output_) output_->SetTitle(title);
}

void TReplayPlatform::SetScreenMode(platform::ScreenMode mode, bool zoom) {
  HeadlessPlatform::SetScreenMode(mode, zoom);
  if (output_) output_->SetScreenMode(mode, zoom);
}

void TReplayPlatform::Present(const uint16_t* pixels, int width, int height, int pitch) {
  HeadlessPlatform::Present(pixels, width, height, pitch);
  if (output_) output_->Present(pixels, width, height, pitch);
}

bool TReplayPlatform::IsActive() {
  TRecordedAnswer a;
  return Take(Kind::Active, a) ? a.value == 1 : true;
}

bool TReplayPlatform::ShowMessageBox(const std::string& text, const std::string& caption,
                                     platform::MessageBoxKind kind, platform::MessageBoxIcon icon) {
  TRecordedAnswer a;
  if (!Take(Kind::MessageBox, a))
    return HeadlessPlatform::ShowMessageBox(text, caption, kind, icon);
  // The recorded answer must be set before the base call, whose result is what the run gets.
  SetAnswer(a.value == 1);
  return HeadlessPlatform::ShowMessageBox(text, caption, kind, icon);
}

int32_t TReplayPlatform::AudioAnswer(TMelornAnswer kind, int32_t live) {
  TRecordedAnswer a;
  if (!Take(Kind::Audio, a)) return live;
  // Take compares the kind Audio alone; which audio question was asked is checked here, and on a
  // mismatch this call and the later ones return the live value.
  if (a.audio != kind) {
    Leave("the run asked for another audio answer than the recording holds");
    return live;
  }
  return a.audioValue;
}

}  // namespace velkor
