// The plug-in settings reader on arbitrary bytes as a settings file: no crash, and every value
// read back is one the file holds, its integer within the 32-bit range by construction.
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "VelkorSupport.h"

using namespace velkor;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const std::string seed =
      "[Zentrik]\r\nSpeedPerBattler=300\r\nFoo\r\n; note\r\n Key = Value \r\n[Palvero]\nA=1\n";
  fuzz::WriteSeedsIfEmpty(argc, argv, {{"settings", {seed.begin(), seed.end()}}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* section : {"Zentrik", "Palvero", ""}) {
    VelkorSettings* s = parsePluginSettings(text.data(), text.size(), section);
    const int32_t n = settingsCount(s);
    for (int32_t k = 0; k < n; ++k) {
      const char* key = settingsKeyAt(s, k);
      const char* value = settingsValueAt(s, k);
      fuzz::Check(key && value);
      // Keys are found again, and what they hold came from the file.
      fuzz::Check(settingsValue(s, key) == value);
      fuzz::Check(!*value || text.find(value) != std::string::npos);
      (void)settingsInteger(value);
    }
    fuzz::Check(settingsKeyAt(s, n) == nullptr);
    freePluginSettings(s);
  }
  return 0;
}
