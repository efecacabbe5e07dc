/*
 * Gathers the state of a running game into one report folder and names the recordings of window
 * sessions. Both functions take the time from their caller and turn it into the same sortable
 * stamp. Making the report folder decides success; after that each part is written on its own, so
 * a part left out does not take the others with it. The session function just returns a path, and
 * its caller creates the file.
 */
#include "shell/BugReport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "graphics/FileBytes.h"
#include "graphics/ImageWriters.h"
#include "shell/OrvaneDraw.h"
#include "shell/PlaySession.h"
#include "shell/Recording.h"
#include "shell/StateDump.h"

namespace velkor {

namespace fs = std::filesystem;

namespace {

// 20261221-061500: names sort by time.
std::string Stamp(const platform::LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

bool WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out.flush());
}

constexpr const char* kSessionExtension = ".vkrec";

}  // namespace

std::string WriteBugReport(const std::string& reportsFolder, const platform::LocalTime& now,
                           TRecordingWriter* recording, const std::string& error) {
  std::error_code ec;
  fs::path folder;
  // Two reports within one second get a number.
  for (int n = 0; n < 100; ++n) {
    std::string name = "report-";
    name += Stamp(now);
    if (n > 0) {
      name += '-';
      name += std::to_string(n);
    }
    folder = fs::path(reportsFolder) / name;
    fs::create_directories(folder.parent_path(), ec);
    // create_directory returns false for a folder that exists already, so a new report is not
    // mixed into an older one; the next pass tries "-1", then "-2", up to "-99". The cleared path
    // tells the code below that no folder was made.
    if (fs::create_directory(folder, ec)) break;
    folder.clear();
  }
  if (folder.empty()) return "";
  if (recording) recording->CopyTo((folder / "recording").string());
  try {
    WriteText(folder / "state.json", DumpState().dump(2) + "\n");
  } catch (const std::exception& e) {
    WriteText(folder / "state.json", std::string("{\"error\": \"") + e.what() + "\"}\n");
  }
  // GameDraw is null before the form is created and after it is destroyed; the report then has no
  // picture.
  if (GameDraw)
    WriteFileBytes((folder / "screen.png").string(), WritePng(BoardToBitmap(GameDraw->Board())));
  if (!error.empty()) WriteText(folder / "error.txt", error + "\n");
  WriteText(folder / "version.txt", std::string("Velkor ") + RuntimeVersion() + "\n");
  return folder.string();
}

std::string NewSessionRecording(const std::string& folder, const platform::LocalTime& now,
                                size_t keep) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) return "";
  std::vector<fs::path> old;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == kSessionExtension) old.push_back(it->path());
  // The names start with the time, so the oldest sort first.
  std::sort(old.begin(), old.end());
  // The 1 counts the recording about to start: with keep 5 and five old files, 6 > 5 removes the
  // oldest, and four old ones plus the new one make 5.
  while (!old.empty() && old.size() + 1 > keep) {
    fs::remove(old.front(), ec);
    old.erase(old.begin());
  }
  // The process id keeps two sessions started within the same second apart.
  return (fs::path(folder) / (Stamp(now) + "-" + std::to_string(getpid()) + kSessionExtension))
      .string();
}

}  // namespace velkor
