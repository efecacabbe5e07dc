// Finds asset files by their bare name: game folder first, runtime package second, in the
// extension order of the asset's kind, tolerating file names whose case differs on disk.
#pragma once

#include <string>

namespace velkor {

enum class AssetKind { Image, Music, Sound, Movie };

// The path of the file, or empty when there is none: loaders open only what this returns, so
// a name from game data never reaches a file outside the asset folders ("../x", "/dev/zero",
// a name of a folder or a FIFO are not found). An empty name gives an empty result.
std::string FindAssetFile(const std::string& name, const std::string& folder, AssetKind kind);

// What a loader says when FindAssetFile found nothing: the folder and the name (in UTF-8) and
// where it was looked for.
std::string AssetNotFoundMessage(const std::string& name, const std::string& folder,
                                 AssetKind kind);

// Forgets the cached folder listings (after files were added or removed).
void ClearAssetCache();

}  // namespace velkor
