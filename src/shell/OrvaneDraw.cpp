/*
 * Runs the game's main loop and paces it against a millisecond clock. Run calls OnMain and
 * WaitFrame in turn; WaitFrame sleeps until the frame is due and handles window events meanwhile
 * through ProcessMessages. Reset and closing travel as exceptions, so they also leave nested loops
 * that call WaitFrame, and Run catches them. The schedule is frameBase_ plus frameIndex_ periods,
 * and whatever takes long or changes the display restarts it with ResetFrameClock.
 */
#include "shell/OrvaneDraw.h"

#include <cmath>

#include "pluginhost/Hooks.h"
#include "shell/Errors.h"

namespace velkor {

TOrvaneDraw* GameDraw = nullptr;

using platform::Event;
using platform::Key;

TOrvaneDraw::TOrvaneDraw(platform::Platform& platform) : platform_(platform) {
  created_ = platform_.Milliseconds();
}

// Counts from construction, and keeps the reading so that LastFrameLag can answer without asking
// the clock again.
uint64_t TOrvaneDraw::Now() {
  lastNow_ = platform_.Milliseconds() - created_;
  return lastNow_;
}

// Zero and negative rates are ignored, which keeps the period finite; 60 gives about 16.67 ms.
void TOrvaneDraw::SetFrameRate(int rate) {
  if (rate <= 0) return;
  frameRate_ = rate;
  framePeriod_ = 1000.0 / rate;
}

// Anything below 2, negative values included, becomes a limit of one frame.
void TOrvaneDraw::SetMaxLag(int lag) {
  maxLag_ = lag < 2 ? 1 : lag;
}

// A mode or zoom chosen before the window exists is only stored; it takes effect here.
void TOrvaneDraw::Initialise(const std::string& title) {
  platform_.OpenWindow(title);
  windowOpen_ = true;
  ApplyScreenMode();
}

void TOrvaneDraw::SetTitle(const std::string& title) {
  platform_.SetTitle(title);
}

void TOrvaneDraw::ApplyScreenMode() {
  platform_.SetScreenMode(screenMode_ == TScreenMode::smWindow ? platform::ScreenMode::Window
                                                               : platform::ScreenMode::FullScreen,
                          screenZoom_);
  if (OnModeChange) OnModeChange();
}

void TOrvaneDraw::SetScreenMode(TScreenMode mode) {
  if (mode == screenMode_) return;
  screenMode_ = mode;
  if (windowOpen_) {
    ApplyScreenMode();
    // The switch may take longer than a frame; restarting the clock keeps that time from counting
    // as lag.
    ResetFrameClock();
  }
}

void TOrvaneDraw::SetScreenZoom(bool zoom) {
  if (zoom == screenZoom_) return;
  screenZoom_ = zoom;
  if (windowOpen_) {
    platform_.SetScreenMode(screenMode_ == TScreenMode::smWindow ? platform::ScreenMode::Window
                                                                 : platform::ScreenMode::FullScreen,
                            screenZoom_);
    ResetFrameClock();
  }
}

void TOrvaneDraw::ToggleScreenMode() {
  SetScreenMode(screenMode_ == TScreenMode::smWindow ? TScreenMode::smFullScreen
                                                     : TScreenMode::smWindow);
}

// Each round is one OnMain call and one frame wait. A reset exception only ends the round, an
// abort ends the loop, and any other exception goes on to the caller with inMainLoop_ cleared.
void TOrvaneDraw::Run() {
  while (!terminated_) {
    inMainLoop_ = true;
    try {
      if (OnMain) OnMain();
      WaitFrame();
    } catch (const EOrvaneDrawReset&) {
      // The next round starts the game again with its reset routine.
    } catch (const EOrvaneDrawAbort&) {
      inMainLoop_ = false;
      return;
    } catch (...) {
      inMainLoop_ = false;
      throw;
    }
    inMainLoop_ = false;
  }
}

// Only sets the flag; ProcessMessages throws once the event queue is empty.
void TOrvaneDraw::Terminate() {
  hooks::CloseRequested();
  terminated_ = true;
}

void TOrvaneDraw::PresentFrame() {
  if (OnPresent) OnPresent();
  platform_.Present(board_.Pixels(), board_.Width(), board_.Height(), board_.Width());
}

int TOrvaneDraw::FrameLag() {
  return LagAt(Now());
}

int TOrvaneDraw::LastFrameLag() const {
  return LagAt(lastNow_);
}

int TOrvaneDraw::LagAt(uint64_t now) const {
  // At 60 frames a second with index 3, the frame is due 50 ms after the base; at 92 ms the game
  // is 42 ms behind, 2.52 periods, which rounds to 3. Being early gives a negative lag.
  double behind =
      static_cast<double>(now) - static_cast<double>(frameBase_) - frameIndex_ * framePeriod_;
  // Rounded to the nearest integer, halves to even (the default rounding mode).
  return static_cast<int>(std::nearbyint(behind / framePeriod_));
}

void TOrvaneDraw::ResetFrameClock() {
  frameBase_ = static_cast<int64_t>(Now());
  frameIndex_ = 0;
}

void TOrvaneDraw::RequestReset() {
  throw EOrvaneDrawReset();
}

void TOrvaneDraw::HandleDisplayKey(Key key) {
  bool alt = platform_.IsKeyDown(Key::LeftAlt) || platform_.IsKeyDown(Key::RightAlt);
  // F4 together with Alt is not taken as a display key.
  if ((key == Key::F4 && !alt) || ((key == Key::Return || key == Key::KeypadEnter) && alt)) {
    ToggleScreenMode();
  } else if (key == Key::F5) {
    SetScreenZoom(!screenZoom_);
  } else if (key == Key::F12) {
    if (platform_.IsKeyDown(Key::LeftCtrl) || platform_.IsKeyDown(Key::RightCtrl)) {
      if (OnReportKey) OnReportKey();
      return;
    }
    // Leaves by exception, so no statement after this call runs, neither here nor in
    // ProcessMessages; events still queued wait for the next poll.
    RequestReset();
  }
}

void TOrvaneDraw::ProcessMessages() {
  Event event;
  while (platform_.PollEvent(event)) {
    switch (event.type) {
      case Event::Type::Quit:
        Terminate();
        break;
      case Event::Type::Exposed:
        break;
      default:
        // Input sees the event before the display keys do, because a reset key throws and would
        // otherwise leave the button state behind.
        if (OnInputEvent) OnInputEvent(event);
        // The display keys act only while the game's main routine runs; system key repeat
        // would otherwise toggle the screen mode on and off while a key is held.
        if (event.type == Event::Type::KeyDown && !event.repeat && inMainLoop_)
          HandleDisplayKey(event.key);
        break;
    }
  }
  if (terminated_) throw EOrvaneDrawAbort();
}

void TOrvaneDraw::WaitFrame() {
  if (OnTick) OnTick(ticks_);
  for (;;) {
    platform_.Sleep(1);
    if (FrameLag() > maxLag_) ResetFrameClock();  // the backlog is dropped
    uint64_t start = Now();
    for (;;) {
      ProcessMessages();
      // With base 1000 and index 3 at 60 frames a second, the frame is due at 1050 and the wait
      // ends at 1051, since the clock must be past it.
      double due = static_cast<double>(frameBase_) + frameIndex_ * framePeriod_;
      if (static_cast<double>(Now()) > due) break;
      platform_.Sleep(1);
    }
    // Re-anchored every second, so the fractional period does not drift.
    if (++frameIndex_ >= frameRate_) {
      frameBase_ += 1000;
      frameIndex_ = 0;
    }
    // If events or sleep held the wait for more than two periods, about 33 ms at 60 frames a
    // second, the schedule restarts rather than rushing to catch up.
    if (static_cast<double>(Now()) > static_cast<double>(start) + 2 * framePeriod_)
      ResetFrameClock();
    if (platform_.IsActive()) break;
    // The game stands still while the window is inactive.
    platform_.WaitEvent();
    // The time spent inactive is dropped, then the loop waits for a frame again; the tick is still
    // counted once.
    ResetFrameClock();
  }
  ++ticks_;
}

}  // namespace velkor
