// Record and replay around one run: chooses the platform the runtime plays on (the machine, the
// machine behind a recorder, or a recording), gives a replay the start-up its recording names,
// and ties the tick marks and the audio answers in.
#pragma once

#include <memory>
#include <string>

#include "platform/HeadlessPlatform.h"
#include "shell/StartupOptions.h"

namespace velkor {

class TRecordingWriter;
class TRecordingPlatform;
class TReplayPlatform;
struct TRecordingHeader;

class TPlaySession {
 public:
  // --record: the file is created at once (std::runtime_error naming it when it cannot be).
  // --replay: the recording is read and checked against the game in GameDir; another game or
  // other data is refused (ECommandLineError) unless --force, which warns instead.
  TPlaySession(const TStartupOptions& options, platform::Platform& machine);
  ~TPlaySession();
  TPlaySession(const TPlaySession&) = delete;
  TPlaySession& operator=(const TPlaySession&) = delete;

  platform::Platform& Platform() { return *platform_; }
  // The options the run goes by: a replay's carry the recording's start-up.
  const TStartupOptions& Options() const { return options_; }
  // The platform the headless player feeds and watches, when the run has one.
  platform::HeadlessPlatform* Headless() { return headless_; }
  bool Replaying() const { return replay_ != nullptr; }
  // The recording being written, if any.
  TRecordingWriter* Writer() { return writer_.get(); }

  // Around the headless player's work at the start of every frame wait.
  void BeginTick(uint64_t tick);
  void EndTick(uint64_t tick);

 private:
  // The replay's saves live in a folder of their own, filled from the recording and removed at
  // the end, so the player's saves are neither read nor overwritten.
  void PlayOnCopiesOfSaves(const TRecordingHeader& header);

  std::string saveCopies_;
  TStartupOptions options_;
  platform::Platform* platform_ = nullptr;
  platform::HeadlessPlatform* headless_ = nullptr;
  std::unique_ptr<TRecordingWriter> writer_;
  std::unique_ptr<TRecordingPlatform> recorder_;
  std::unique_ptr<TReplayPlatform> replay_;
};

// The runtime's version, as recordings and bug reports name it.
const char* RuntimeVersion();

}  // namespace velkor
