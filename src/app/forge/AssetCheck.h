// The asset part of the check verb: resolves and loads the files a game's data names and prints
// one line per missing or broken asset, however many records name it.
#pragma once

#include <string>
#include <vector>

#include "data/AssetReferences.h"

namespace velkor::forge {

struct TAssetCheckResult {
  int missing = 0;  // assets no file was found for
  int broken = 0;   // files found that do not load
};

// Prints where it searched, the problems and a summary. Names and records are printed in UTF-8,
// converted from `codePage`, the code page the names are looked up in.
TAssetCheckResult CheckAssets(const std::string& gameDir, int codePage,
                              const std::vector<TAssetReference>& references);

}  // namespace velkor::forge
