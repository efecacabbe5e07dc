// The two platforms of record and replay. The recording platform stands in front of the real
// one and writes down every answer it gives; the replay platform gives the recorded answers
// back in the same order instead of asking the machine, on a virtual clock.
#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "platform/HeadlessPlatform.h"
#include "shell/Recording.h"

namespace velkor {

class TRecordingPlatform : public platform::Platform {
 public:
  TRecordingPlatform(platform::Platform& inner, TRecordingWriter& writer)
      : inner_(inner), writer_(writer) {}

  uint64_t Milliseconds() override;
  void Sleep(int ms) override { inner_.Sleep(ms); }
  platform::LocalTime LocalClock() override;
  bool PollEvent(platform::Event& event) override;
  void WaitEvent() override { inner_.WaitEvent(); }
  void OpenWindow(const std::string& title) override { inner_.OpenWindow(title); }
  void SetTitle(const std::string& title) override { inner_.SetTitle(title); }
  void SetScreenMode(platform::ScreenMode mode, bool zoom) override {
    inner_.SetScreenMode(mode, zoom);
  }
  void Present(const uint16_t* pixels, int width, int height, int pitch) override {
    inner_.Present(pixels, width, height, pitch);
  }
  bool IsActive() override;
  // Key, button and joystick states follow from the recorded events, so they are not written.
  bool IsKeyDown(platform::Key key) override { return inner_.IsKeyDown(key); }
  bool IsMouseButtonDown(int button) override { return inner_.IsMouseButtonDown(button); }
  platform::JoystickState Joystick() override { return inner_.Joystick(); }
  bool ShowMessageBox(const std::string& text, const std::string& caption,
                      platform::MessageBoxKind kind, platform::MessageBoxIcon icon) override;

  // Marks the start of a tick (called at the start of every frame wait).
  void BeginTick(uint64_t tick);
  // An answer of the audio layer that a script or scene read.
  int32_t AudioAnswer(TMelornAnswer kind, int32_t live);

  platform::Platform& Inner() { return inner_; }

 private:
  platform::Platform& inner_;
  TRecordingWriter& writer_;
};

// Replays a recording. A window replay hands its pictures and its sleeps to an output platform
// (the recorded clock then runs at about its own pace); a headless one has none. Past the
// recording's end, or where the run asks for an answer other than the one recorded (the run went
// another way), the platform warns and answers as the headless one does until the next tick
// starts, where the run ends.
class TReplayPlatform : public platform::HeadlessPlatform {
 public:
  // Opens and checks the whole file; ECommandLineError naming the file when it cannot be read or
  // its header is damaged. A damaged or cut-off body is a warning: the replay ends at the last
  // whole tick.
  TReplayPlatform(const std::string& path, platform::Platform* output);

  const TRecordingHeader& Header() const { return scan_.header; }
  const TRecordingScan& Scan() const { return scan_; }

  uint64_t Milliseconds() override;
  void Sleep(int ms) override;
  platform::LocalTime LocalClock() override;
  bool PollEvent(platform::Event& event) override;
  void OpenWindow(const std::string& title) override;
  void SetTitle(const std::string& title) override;
  void SetScreenMode(platform::ScreenMode mode, bool zoom) override;
  void Present(const uint16_t* pixels, int width, int height, int pitch) override;
  bool IsActive() override;
  bool ShowMessageBox(const std::string& text, const std::string& caption,
                      platform::MessageBoxKind kind, platform::MessageBoxIcon icon) override;

  // At the start of every frame wait: takes the tick's mark; ends the run (EOrvaneDrawAbort)
  // when the recording holds no more ticks or the run left it.
  void BeginTick(uint64_t tick);
  // After the headless player's work of the tick: ends the run when the recording ends here.
  void EndTick(uint64_t tick);
  int32_t AudioAnswer(TMelornAnswer kind, int32_t live);

  // True once the run asked for something the recording does not hold at that point.
  bool LeftRecording() const { return left_; }

 private:
  // The next recorded answer when it is of this kind; false (free running) otherwise.
  bool Take(TRecordedAnswer::Kind kind, TRecordedAnswer& answer);
  void Leave(const std::string& why);
  [[noreturn]] void End(uint64_t tick);

  std::string path_;
  std::ifstream file_;
  TRecordingScan scan_;
  std::unique_ptr<TRecordingReader> reader_;
  platform::Platform* output_;
  uint64_t taken_ = 0;  // answers handed out so far
  bool freeRunning_ = false;
  bool left_ = false;
  bool quit_ = false;   // the viewer closed the window of a window replay
  uint64_t clock_ = 0;  // the clock as last answered
};

}  // namespace velkor
