// The headless back end: a virtual clock that only moves when the runtime sleeps, an event
// queue that scripts and tests fill, and message boxes answered from a setting.
#pragma once

#include <deque>
#include <functional>

#include "platform/PlatformBase.h"

namespace velkor::platform {

class HeadlessPlatform : public PlatformBase {
 public:
  uint64_t Milliseconds() override { return clock_; }
  void Sleep(int ms) override;
  // 2001-01-01 00:00:00 plus the virtual clock, so saves of a scripted run stamp the same time.
  LocalTime LocalClock() override;
  bool PollEvent(Event& event) override;
  void WaitEvent() override {}
  void OpenWindow(const std::string& title) override { title_ = title; }
  void SetTitle(const std::string& title) override { title_ = title; }
  void SetScreenMode(ScreenMode mode, bool zoom) override;
  void Present(const uint16_t*, int, int, int) override { ++presents_; }
  // Always active: a headless run has no user to give the focus back, so a scripted focus loss
  // only clears the input, it never blocks the virtual clock.
  bool IsActive() override { return true; }
  bool ShowMessageBox(const std::string& text, const std::string& caption, MessageBoxKind kind,
                      MessageBoxIcon icon) override;

  // Test and script controls.
  void PushEvent(const Event& event) { queue_.push_back(event); }
  void AdvanceClock(uint64_t ms) { clock_ += ms; }
  void SetAnswer(bool yes) { answer_ = yes; }
  // Called on every Sleep after the clock moved (tests use it to simulate slow frames).
  std::function<void()> onSleep;

  const std::string& title() const { return title_; }
  ScreenMode screenMode() const { return mode_; }
  bool zoom() const { return zoom_; }
  uint64_t presents() const { return presents_; }
  int messageBoxes() const { return messageBoxes_; }
  const std::string& lastMessage() const { return lastMessage_; }

 private:
  uint64_t clock_ = 0;
  std::deque<Event> queue_;
  bool answer_ = true;
  std::string title_;
  ScreenMode mode_ = ScreenMode::FullScreen;
  bool zoom_ = false;
  uint64_t presents_ = 0;
  int messageBoxes_ = 0;
  std::string lastMessage_;
};

}  // namespace velkor::platform
