// Finds asset files by their bare name: game folder first, runtime package second, in the
// extension order of the asset's kind, tolerating file names whose case differs on disk.
#pragma once

#include <string>

namespace velkor {

enum class AssetKind { Image, Music, Sound, Movie };

// A path to the file, or the bare name unchanged when nothing is found (the loader that then
// fails to open it reports the error). An empty name gives an empty result.
std::string FindAssetFile(const std::string& name, const std::string& folder, AssetKind kind);

// Forgets the cached folder listings (after files were added or removed).
void ClearAssetCache();

}  // namespace velkor
