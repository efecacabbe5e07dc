// The folder a build writes a game into: what is there now, whether the build may replace it,
// and the mark file through which a later build knows which files it made itself.
#pragma once

#include <filesystem>
#include <string>

namespace velkor::kit {

// Written into every built game folder: a first line naming the tool, then the relative path of
// every file the build wrote, one a line.
inline constexpr const char* kBuildMarkFile = ".velkor-forge-build";

enum class BuildTargetKind {
  Missing,
  EmptyFolder,
  ForgeBuilt,     // holds the mark of an earlier build
  GameFolder,     // holds a database file but no mark: replaced only with force
  ForeignFolder,  // holds files, none of them a game's database
  NotAFolder,     // a regular file, a link or anything else: never replaced
};

BuildTargetKind ClassifyBuildTarget(const std::filesystem::path& out);

// Throws EDescriptionError, saying why and what to give instead, unless a build may replace
// `out`; `force` admits a game folder the forge did not build.
void CheckBuildTarget(const std::filesystem::path& out, bool force);

// Save files belong to the player: Save01.lsd and the .broken copies the runtime keeps of
// unreadable ones, in any letter case.
bool IsSaveFileName(const std::string& name);

// Finishes a build in `work`, the folder that will take the place of `out`: writes the mark
// listing what the build made, then copies from the old `out` every file the forge did not
// write there (save files always, even over a file the build made). Warns on standard error for
// a file of an earlier build's folder that the new build replaces without having made it.
void CarryOverIntoBuild(const std::filesystem::path& out, const std::filesystem::path& work);

}  // namespace velkor::kit
