// Helpers of the audio tests: a scratch folder, test tones as wave files, and sox measurements.
#pragma once

#include <string>
#include <vector>

namespace velkor::testing {

// A fresh folder below the build tree, one per test and process, removed with the object.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name);
  ~ScratchFolder();
  std::string Path(const std::string& file) const { return folder_ + "/" + file; }

 private:
  std::string folder_;
};

// A sine tone, 16-bit, `channels` identical channels, at 0.5 of full scale.
std::vector<int16_t> SineTone(int rate, int channels, double hz, double seconds);
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Runs a shell command; its standard output and error together.
std::string RunCommand(const std::string& command);
// One value of `sox FILE -n remix CHANNEL stat`, e.g. "RMS amplitude" or "Rough frequency".
double SoxStat(const std::string& wav, int channel, const std::string& key);
// Seconds of silence (below `threshold` of full scale) before the first sound, measured by sox.
double SoxLeadingSilence(const std::string& wav, const std::string& threshold);

}  // namespace velkor::testing
