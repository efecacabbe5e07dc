// TOrvaneDraw: the display component. Owns the 320×240 screen board, presents it, keeps the
// frame clock that paces the game at FrameRate, runs the game's main routine from the idle
// loop, and handles the display keys (F4, Alt+Enter, F5) and the reset key (F12).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "graphics/OrvaneBoard.h"
#include "platform/Platform.h"

namespace velkor {

enum class TScreenMode { smWindow, smFullScreen };

class TOrvaneDraw {
 public:
  explicit TOrvaneDraw(platform::Platform& platform);

  int FrameRate() const { return frameRate_; }
  void SetFrameRate(int rate);  // values ≤ 0 are ignored
  int MaxLag() const { return maxLag_; }
  void SetMaxLag(int lag);  // values below 2 are stored as 1
  TScreenMode ScreenMode() const { return screenMode_; }
  void SetScreenMode(TScreenMode mode);
  bool ScreenZoom() const { return screenZoom_; }
  void SetScreenZoom(bool zoom);
  bool UseMovie = true;  // movie playback arrives with the movie command

  // The game's main routine; normally it does not return (it holds the frame loop).
  std::function<void()> OnMain;
  std::function<void()> OnModeChange;
  // Every keyboard, mouse, joystick and focus event, in order (the game's input listens here).
  std::function<void(const platform::Event&)> OnInputEvent;
  // Called at the start of every WaitFrame with the number of waits completed so far (the
  // headless player takes screenshots, feeds scripted input and stops the run here).
  std::function<void(uint64_t tick)> OnTick;
  // Called before every presentation (screen hook of the plug-in host).
  std::function<void()> OnPresent;
  // Ctrl+F12: the player asks for a bug report. Without a handler the key does nothing; it
  // never resets, so a recording that holds it replays the same with or without one.
  std::function<void()> OnReportKey;

  // Opens the window with the caption and applies the screen mode.
  void Initialise(const std::string& title);
  void SetTitle(const std::string& title);
  // The idle loop: raises OnMain and waits a frame, again and again; a reset request ends one
  // round quietly. Returns when the application terminates.
  void Run();

  void PresentFrame();
  void WaitFrame();
  int FrameLag();
  // The lag at the clock's latest reading, without reading it again (the state dump uses it, so
  // that writing a dump asks the machine nothing a replay would have to answer).
  int LastFrameLag() const;
  void ResetFrameClock();
  [[noreturn]] void RequestReset();
  void ToggleScreenMode();
  // Handles pending window events; raises EOrvaneDrawAbort when the application terminates.
  void ProcessMessages();
  // Tells the application to terminate (a close request); the next wait unwinds the game.
  void Terminate();
  bool Terminated() const { return terminated_; }
  bool InMainLoop() const { return inMainLoop_; }

  TOrvaneBoard& Board() { return board_; }
  platform::Platform& Platform() { return platform_; }

  // The frame clock, in milliseconds since creation.
  uint64_t Now();
  int64_t FrameBase() const { return frameBase_; }
  int FrameIndex() const { return frameIndex_; }
  double FramePeriod() const { return framePeriod_; }
  uint64_t Ticks() const { return ticks_; }

 private:
  void HandleDisplayKey(platform::Key key);
  int LagAt(uint64_t now) const;
  void ApplyScreenMode();

  platform::Platform& platform_;
  TOrvaneBoard board_{320, 240};
  uint64_t created_ = 0;
  uint64_t lastNow_ = 0;
  int frameRate_ = 20;
  int maxLag_ = 4;
  double framePeriod_ = 50.0;
  int64_t frameBase_ = 0;
  int frameIndex_ = 0;
  uint64_t ticks_ = 0;
  TScreenMode screenMode_ = TScreenMode::smFullScreen;
  bool screenZoom_ = false;
  bool inMainLoop_ = false;
  bool terminated_ = false;
  bool windowOpen_ = false;
};

extern TOrvaneDraw* GameDraw;

}  // namespace velkor
