// Name entry's cancel key on arbitrary names: a code page selector, then a current name of
// random bytes, then keys (cancel, or a cell of the grid appended). Cancel only ever cuts the
// name at a character boundary, so it never leaves a lone lead byte or half a glyph code that
// was not there, and nothing is read past the name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "menus/LS_Name.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  velkor::fuzz::WriteSeedsIfEmpty(argc, argv,
                                  {{3, 3, 0x83, 0x41, 'A', 0xFF, 0xFF},
                                   {2, 3, '$', 'C', 'A', 0xFF, 0x07, 0xFF},
                                   {5, 2, 'A', 0x81, 0xFF, 0xFF, 0xFF},
                                   {0, 1, '$', 0x10, 0x20, 0xFF}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velkor;
  static constexpr int kPages[] = {1250, 1251, 1252, 932, 936, 949, 950};
  if (size < 2) return 0;
  const int codePage = kPages[data[0] % 7];
  const size_t nameLength = std::min<size_t>(data[1], size - 2);
  std::string name(reinterpret_cast<const char*>(data + 2), nameLength);
  for (size_t at = 2 + nameLength; at < size; ++at) {
    const uint8_t key = data[at];
    if (key == 0xFF) {
      const std::string before = name;
      name = NameAfterCancel(name, codePage);
      if (before.size() <= 1) {
        fuzz::Check(name == before);
        continue;
      }
      fuzz::Check(name.size() < before.size() && before.compare(0, name.size(), name) == 0);
      bool boundary = false;
      for (size_t start : NameUnits(before, codePage))
        boundary = boundary || start == name.size();
      fuzz::Check(boundary);
    } else if (name.size() < TLcfNameScene::kAcceptBelow) {
      const char* cell = TLcfNameInputWindow::Cell(key >> 7, key % 10, key / 10 % 9);
      if (*cell == '<') continue;  // the buttons add nothing
      name += cell;
      fuzz::Check(name.size() <= TLcfNameViewWindow::kMaxBytes);
    }
  }
  return 0;
}
