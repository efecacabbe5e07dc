// The asset part of the check verb: resolves and loads the files a game's data names and prints
// the missing and broken ones.
#pragma once

#include <string>
#include <vector>

#include "data/AssetReferences.h"

namespace velkor::forge {

// Prints a summary and one line per problem; returns the number of problems.
int CheckAssets(const std::string& gameDir, const std::vector<TAssetReference>& references);

}  // namespace velkor::forge
