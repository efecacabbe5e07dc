/*
 * Loads audio files into memory for the readers and players, and brings paths to one comparable
 * form. Both loaders refuse anything but a regular file before opening it, and report failures as
 * EAudioError. The whole-file loader also limits the size, while the other reads only as much as
 * it is asked for.
 */
#include "audio/AudioFile.h"

#include <filesystem>
#include <fstream>

#include "graphics/FileBytes.h"

namespace velkor {

namespace {
// Far above any game's music; a larger file is refused instead of exhausting memory.
constexpr uintmax_t kMaxAudioFileBytes = 512u << 20;
// Asked before opening: a FIFO or a device would block or never end.
void RequireRegularAudioFile(const std::string& path) {
  if (std::string problem = RegularFileProblem(path); !problem.empty())
    throw EAudioError("Cannot read " + path + ": it " + problem);
}

}  // namespace

std::vector<uint8_t> ReadAudioFile(const std::string& path) {
  RequireRegularAudioFile(path);
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (error) throw EAudioError("Cannot read " + path);
  // Refused before the buffer is allocated; exactly 512 MiB still passes.
  if (size > kMaxAudioFileBytes) throw EAudioError("File too large: " + path);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EAudioError("Cannot read " + path);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The file may have shrunk since its size was taken, so only the bytes really read are kept.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

std::vector<uint8_t> ReadAudioFileStart(const std::string& path, size_t count) {
  RequireRegularAudioFile(path);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EAudioError("Cannot read " + path);
  std::vector<uint8_t> bytes(count);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

// Works on the text of the path: "a/../b.wav" and "b.wav" come out equal, but links are not
// followed. When no absolute path can be formed, the path is returned unchanged.
std::string ExpandAudioPath(const std::string& path) {
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(path, error);
  if (error) return path;
  return full.lexically_normal().string();
}

}  // namespace velkor
