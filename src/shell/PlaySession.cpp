/*
 * Sets up one run in its constructor: it plays on the given machine, on a recorder wrapped around
 * that machine, or on a recording. A replay is looked at first and returns early, so a record file
 * named as well is not opened. When recording or replaying, a tap sends the audio answers to the
 * recorder or the replay through a raw pointer, so the destructor takes the tap away while that
 * object still lives. BeginTick and EndTick pass the tick marks to whichever of the two exists.
 */
#include "shell/PlaySession.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "graphics/FileBytes.h"
#include "platform/FileWrites.h"
#include "save/SaveFolder.h"

#include "audio/Melorn.h"
#include "shell/Errors.h"
#include "shell/RecordingPlatform.h"
#include "shell/Settings.h"

namespace velkor {

namespace fs = std::filesystem;

namespace {

// Trailing slashes go first, so "games/abc/" and "games/abc" both give "abc" and compare equal.
std::string FolderName(const std::string& dir) {
  std::string d = dir;
  while (!d.empty() && d.back() == '/')
    d.pop_back();
  const size_t slash = d.rfind('/');
  return slash == std::string::npos ? d : d.substr(slash + 1);
}

// Expects the options with the seed filled in; a missing seed would be written as 0. A code page
// of 0 means none was given.
TRecordingHeader HeaderOf(const TStartupOptions& o) {
  TRecordingHeader h;
  h.gameFolder = FolderName(GameDir);
  h.dataHash = HashGameData(GameDir);
  h.runtimeVersion = RuntimeVersion();
  h.words = o.words;
  h.window = o.window;
  h.testScene = o.testScene;
  h.newGame = o.newGame;
  h.skipMovies = o.skipMovies;
  h.loadSlot = o.loadSlot;
  h.codePage = o.codePage.value_or(0);
  h.seed = o.seed.value_or(0);
  h.saves = o.saves;
  const TSaveFolder saves =
      TSaveFolder::For(GameDir, FolderName(GameDir), platform::FolderIsWritable(GameDir));
  for (int slot = 1; slot <= 15; ++slot) {
    const std::string path = saves.FindSlotFile(slot);
    if (path.empty()) continue;
    std::vector<uint8_t> bytes;
    // A slot whose read reports an error is left out, so the replay's folder gets no file for it.
    if (ReadFileBytes(path, TRecordingHeader::kMaxSlotFile, bytes).empty())
      h.slotFiles.push_back({slot, std::move(bytes)});
  }
  return h;
}

}  // namespace

const char* RuntimeVersion() {
  return VELKOR_VERSION;
}

TPlaySession::TPlaySession(const TStartupOptions& options, platform::Platform& machine)
    : options_(options), platform_(&machine) {
  // Null when the machine is not a headless platform.
  headless_ = dynamic_cast<platform::HeadlessPlatform*>(&machine);
  if (!options_.replayFile.empty()) {
    replay_ =
        std::make_unique<TReplayPlatform>(options_.replayFile, headless_ ? nullptr : &machine);
    const TRecordingHeader& h = replay_->Header();
    const std::string folder = FolderName(GameDir);
    std::string other;
    // The names are compared first, so the data files are hashed only when the folder matches.
    if (h.gameFolder != folder)
      other = "it was made with the game \"" + h.gameFolder + "\", not \"" + folder + "\"";
    else if (h.dataHash != HashGameData(GameDir))
      other = "the data files of \"" + folder + "\" have changed since it was made";
    if (!other.empty() && !options_.force)
      throw ECommandLineError("the recording " + options_.replayFile + " is refused: " + other +
                              " (--force plays it anyway)");
    if (!other.empty())
      std::fprintf(stderr, "velkor: warning: %s: %s; playing it anyway\n",
                   options_.replayFile.c_str(), other.c_str());
    // Another runtime version only warns, with or without --force.
    if (h.runtimeVersion != RuntimeVersion())
      std::fprintf(stderr, "velkor: warning: %s was made by Velkor %s; this is %s\n",
                   options_.replayFile.c_str(), h.runtimeVersion.c_str(), RuntimeVersion());
    // The recording's start-up replaces the command line's; options not assigned here keep their
    // given values.
    options_.words = h.words;
    options_.window = h.window;
    options_.testScene = h.testScene;
    options_.newGame = h.newGame;
    options_.skipMovies = h.skipMovies;
    options_.loadSlot = h.loadSlot;
    if (h.codePage) options_.codePage = h.codePage;
    options_.seed = h.seed;
    options_.saves = h.saves;
    // The replay is heard only through --audio-out: its music runs on the replayed ticks.
    options_.headless = true;
    PlayOnCopiesOfSaves(h);
    platform_ = replay_.get();
    headless_ = replay_.get();
    MelornSetAnswerTap([r = replay_.get()](TMelornAnswer kind, int32_t live) {
      return r->AudioAnswer(kind, live);
    });
    return;
  }
  if (options_.recordFile.empty()) return;
  // The seed must be known to be written down, so the clock's is taken here.
  if (!options_.seed)
    options_.seed =
        static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
  // The header is built before play begins, so it holds the save slots as they stood at the start.
  writer_ = std::make_unique<TRecordingWriter>(options_.recordFile, HeaderOf(options_));
  // The recorder is given a reference to the writer, which is declared before it and so is
  // destroyed after it.
  recorder_ = std::make_unique<TRecordingPlatform>(machine, *writer_);
  platform_ = recorder_.get();
  MelornSetAnswerTap([r = recorder_.get()](TMelornAnswer kind, int32_t live) {
    return r->AudioAnswer(kind, live);
  });
}

void TPlaySession::PlayOnCopiesOfSaves(const TRecordingHeader& header) {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "velkor-replay-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so pattern then holds the real folder name.
  if (ec || !mkdtemp(pattern.data()))
    throw std::runtime_error("Cannot make a folder for the replay's saves.");
  saveCopies_ = pattern;
  for (const TRecordingHeader::TSlotFile& f : header.slotFiles)
    if (!WriteFileBytes((fs::path(saveCopies_) / SlotFileName(f.slot)).string(), f.bytes))
      throw std::runtime_error("Cannot write the replay's copy of save slot " +
                               std::to_string(f.slot) + ".");
  UseOnlySaveFolder(saveCopies_);
}

TPlaySession::~TPlaySession() {
  if (!saveCopies_.empty()) {
    UseOnlySaveFolder("");
    std::error_code ec;
    // With an error code, a folder that cannot be removed does not throw out of the destructor.
    fs::remove_all(saveCopies_, ec);
  }
  if (replay_ || recorder_) MelornSetAnswerTap(nullptr);
  if (writer_) writer_->Close();
}

void TPlaySession::BeginTick(uint64_t tick) {
  if (recorder_) recorder_->BeginTick(tick);
  if (replay_) replay_->BeginTick(tick);
}

void TPlaySession::EndTick(uint64_t tick) {
  if (replay_) replay_->EndTick(tick);
}

}  // namespace velkor
