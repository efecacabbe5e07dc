/*
 * Drives an unattended run from the command-line options: scripted key presses go in, and
 * screenshots, state dumps and saves come out at chosen ticks. Prepare must run before the first
 * tick, because it checks the output folders and turns the input script into key events queued by
 * tick. OnTick then does the work due at its tick, SaveEvent writes the dumps tied to a save or a
 * load, and Finish writes the end dumps. The done flags, set as files are written, let Finish warn
 * about those that never came due.
 */
#include "shell/HeadlessPlayer.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "audio/AudioOptions.h"
#include "graphics/FileBytes.h"
#include "graphics/ImageWriters.h"
#include "shell/Errors.h"
#include "shell/OrvaneDraw.h"
#include "shell/StateDump.h"

namespace velkor {

namespace {

// Accepts only a whole word of decimal digits that fits 64 bits: "12" passes, while "12x", "-1"
// and an overflowing number fail. After a failure the value must not be used, since "12x" still
// stores 12.
bool ParseTick(const std::string& text, uint64_t& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Takes the half-open range from..to, so passing w.size() - 1 as the end leaves out the last word.
std::string Join(const std::vector<std::string>& words, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to; ++i)
    out += (i > from ? " " : "") + words[i];
  return out;
}

}  // namespace

// Each line reads as tick, key name and optional hold. "10 Keypad 2" is a key by itself and keeps
// the default hold; in "10 Keypad 2 5" the full name is unknown, so 5 becomes the hold and "Keypad
// 2" the key. A bad line throws with the script name and line number, and no keys are returned.
std::vector<TScriptedKey> ParseInputScript(const std::string& text, const std::string& name) {
  std::vector<TScriptedKey> keys;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;)
      w.push_back(word);
    // Splitting on whitespace also drops the carriage return of a CRLF line, so such a blank line
    // is skipped too.
    if (w.empty() || w[0][0] == '#') continue;
    auto fail = [&](const std::string& why) {
      throw ECommandLineError(name + ":" + std::to_string(number) + ": " + why + ": \"" + line +
                              "\"");
    };
    TScriptedKey key;
    if (!ParseTick(w[0], key.tick)) fail("the line must start with a tick number");
    if (w.size() < 2) fail("a key name must follow the tick");
    // Key names may hold spaces and digits ("Keypad 2"), so the longest name wins.
    key.key = platform::KeyFromName(Join(w, 1, w.size()));
    if (key.key == platform::Key::Unknown) {
      // A hold needs at least three words: tick, name and hold. With two, the only word after the
      // tick has already failed as a name.
      if (w.size() < 3 || !ParseTick(w.back(), key.hold))
        fail("unknown key \"" + Join(w, 1, w.size()) + "\"");
      key.key = platform::KeyFromName(Join(w, 1, w.size() - 1));
      if (key.key == platform::Key::Unknown)
        fail("unknown key \"" + Join(w, 1, w.size() - 1) + "\"");
      if (key.hold == 0) fail("a key must be held for at least one tick");
    }
    keys.push_back(key);
  }
  return keys;
}

// The done flags run parallel to the option lists: flag i belongs to entry i.
THeadlessPlayer::THeadlessPlayer(platform::HeadlessPlatform& platform,
                                 const TStartupOptions& options)
    : platform_(platform),
      options_(options),
      screenshotsDone_(options.screenshots.size(), false),
      dumpsDone_(options.stateDumps.size(), false) {}

namespace {

// Fails before the run when a file could never be written: its folder is missing or is no
// folder. Other failures (no permission, a full disk) are found when the file is written.
void CheckOutputFolder(const std::string& path, const std::string& what) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // A bare file name has no parent folder and goes to the current directory, so there is nothing
  // to check.
  if (folder.empty()) return;
  // With an error code, a failed lookup counts as no folder and gives the message below instead of
  // a filesystem exception.
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec))
    throw std::runtime_error("Cannot write the " + what + " " + path + ": there is no folder " +
                             folder.string() + ".");
}

}  // namespace

void THeadlessPlayer::Prepare() {
  for (const TTickFile& shot : options_.screenshots)
    CheckOutputFolder(shot.path, "screenshot");
  for (const TTickFile& dump : options_.stateDumps)
    CheckOutputFolder(dump.path, "state dump");
  if (!options_.audioOut.empty()) {
    CheckOutputFolder(options_.audioOut, "audio output");
    // Append mode tests that the file can be opened without truncating what it holds; a missing
    // file is created empty.
    std::ofstream probe(options_.audioOut, std::ios::binary | std::ios::app);
    if (!probe)
      throw std::runtime_error("Cannot write the audio output " + options_.audioOut + ".");
  }
  if (options_.inputFile.empty()) return;
  // The script is part of the command line: a missing or malformed one is a usage error.
  std::ifstream in(options_.inputFile, std::ios::binary);
  if (!in) throw ECommandLineError("cannot read the input script " + options_.inputFile);
  std::stringstream text;
  text << in.rdbuf();
  // Each key becomes two events: tick 10 with hold 3 queues the press at 10 and the release at 13.
  for (const TScriptedKey& key : ParseInputScript(text.str(), options_.inputFile)) {
    platform::Event down;
    down.type = platform::Event::Type::KeyDown;
    down.key = key.key;
    platform::Event up = down;
    up.type = platform::Event::Type::KeyUp;
    events_.emplace(key.tick, down);
    events_.emplace(key.tick + key.hold, up);
  }
}

// Captures the board as it stands at the call, so GameDraw must already exist.
void THeadlessPlayer::WriteScreenshot(const std::string& path) {
  if (!WriteFileBytes(path, WritePng(BoardToBitmap(GameDraw->Board()))))
    throw std::runtime_error("Cannot write the screenshot " + path + ".");
}

void THeadlessPlayer::WriteState(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << DumpState().dump(2) << '\n';
  // Output is buffered, so a full disk may only show at the flush; testing the stream after it
  // also catches a failed open.
  if (!out.flush()) throw std::runtime_error("Cannot write the state dump " + path + ".");
}

// The order matters: files and saves of a tick come before the frame limit, so with a limit of 100
// a screenshot at tick 100 is still written, but that tick's audio step and key events no longer
// happen.
void THeadlessPlayer::OnTick(uint64_t tick) {
  for (size_t i = 0; i < options_.screenshots.size(); ++i) {
    if (options_.screenshots[i].tick != tick) continue;
    WriteScreenshot(options_.screenshots[i].path);
    screenshotsDone_[i] = true;
  }
  for (size_t i = 0; i < options_.stateDumps.size(); ++i) {
    const TTickFile& dump = options_.stateDumps[i];
    // Dumps at the end or tied to an event are left to Finish and SaveEvent.
    if (dump.atEnd || !dump.event.empty() || dump.tick != tick) continue;
    WriteState(dump.path);
    dumpsDone_[i] = true;
  }
  for (const TStartupOptions::TSaveAt& save : options_.saves)
    if (save.tick == tick && Save) Save(save.slot);
  // Leaves the run by exception, so nothing below happens for the last tick.
  if (options_.frames && tick >= *options_.frames) throw EOrvaneDrawAbort();
  AudioHeadlessTick();
  // Events of this tick are handled by the wait that starts now, so the next frame's input
  // snapshot sees them.
  auto [from, to] = events_.equal_range(tick);
  for (auto it = from; it != to; ++it)
    platform_.PushEvent(it->second);
  events_.erase(from, to);
}

// Runs for each matching event and WriteState truncates, so after several saves the file holds the
// state at the latest one.
void THeadlessPlayer::SaveEvent(const std::string& event) {
  for (size_t i = 0; i < options_.stateDumps.size(); ++i) {
    if (options_.stateDumps[i].event != event) continue;
    WriteState(options_.stateDumps[i].path);
    dumpsDone_[i] = true;
  }
}

// The end dumps come first, which marks them done and keeps them out of the warnings below.
void THeadlessPlayer::Finish(uint64_t tick) {
  for (size_t i = 0; i < options_.stateDumps.size(); ++i) {
    if (!options_.stateDumps[i].atEnd) continue;
    WriteState(options_.stateDumps[i].path);
    dumpsDone_[i] = true;
  }
  // A tick the run never reached is the caller's miscount, not a failure of the game.
  auto warn = [tick](const char* what, const TTickFile& file) {
    std::fprintf(stderr,
                 "velkor: warning: the run ended at tick %llu, before the %s %s of tick %llu\n",
                 static_cast<unsigned long long>(tick), what, file.path.c_str(),
                 static_cast<unsigned long long>(file.tick));
  };
  for (size_t i = 0; i < options_.screenshots.size(); ++i)
    if (!screenshotsDone_[i]) warn("screenshot", options_.screenshots[i]);
  for (size_t i = 0; i < options_.stateDumps.size(); ++i) {
    const TTickFile& dump = options_.stateDumps[i];
    if (dumpsDone_[i]) continue;
    // An empty event means the dump was waiting for a tick; otherwise it was waiting for a save or
    // a load.
    if (dump.event.empty())
      warn("state dump", dump);
    else
      std::fprintf(stderr, "velkor: warning: no save was %s in the run: no state dump %s\n",
                   dump.event == "save" ? "written" : "read", dump.path.c_str());
  }
}

}  // namespace velkor
