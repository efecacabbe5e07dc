/*
 * Helpers for audio tests that make input files and measure results with sox. SineTone builds
 * samples, WriteFile stores bytes, and a ScratchFolder gives them a place on disk that lasts as
 * long as the object. SoxStat and SoxLeadingSilence go through RunCommand and parse the text it
 * collects, so sox and soxi must be on the path.
 */
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace velkor::testing {

ScratchFolder::ScratchFolder(const std::string& name)
    : folder_(std::string(VELKOR_BINARY_DIR) + "/scratch/" + name + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
              std::to_string(getpid())) {
  // A process id can come round again, so leftovers under the same name are cleared first.
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code error;
  // The overload with an error code is used because an exception leaving a destructor would end
  // the program.
  std::filesystem::remove_all(folder_, error);
}

std::vector<int16_t> SineTone(int rate, int channels, double hz, double seconds) {
  const int frames = static_cast<int>(rate * seconds);
  std::vector<int16_t> samples;
  samples.reserve(static_cast<size_t>(frames * channels));
  for (int i = 0; i < frames; ++i) {
    // 16384 is half of 32768, so the rounded peaks stay well inside 16 bits.
    const auto v = static_cast<int16_t>(std::lround(16384.0 * std::sin(2 * M_PI * hz * i / rate)));
    for (int c = 0; c < channels; ++c)
      samples.push_back(v);
  }
  return samples;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::string RunCommand(const std::string& command) {
  std::string output;
  // sox prints its stat table to standard error, which the pipe would otherwise miss.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr)
    output += buffer;
  pclose(pipe);
  return output;
}

double SoxStat(const std::string& wav, int channel, const std::string& key) {
  const std::string out =
      RunCommand("sox '" + wav + "' -n remix " + std::to_string(channel) + " stat");
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    // The key must start the line; the number is read from just after the colon, and stod skips
    // the padding.
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(line.find(':') + 1));
  }
  throw std::runtime_error("sox gave no " + key + ": " + out);
}

double SoxLeadingSilence(const std::string& wav, const std::string& threshold) {
  const std::string trimmed = wav + ".trimmed.wav";
  RunCommand("sox '" + wav + "' '" + trimmed + "' silence 1 1s " + threshold);
  const double total = std::stod(RunCommand("soxi -D '" + wav + "'"));
  const double rest = std::stod(RunCommand("soxi -D '" + trimmed + "'"));
  std::filesystem::remove(trimmed);
  return total - rest;
}

}  // namespace velkor::testing
