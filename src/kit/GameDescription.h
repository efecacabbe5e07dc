// A game folder's readable description and the two ways between it and the game folder. The
// description holds database.json, maptree.json and maps/NNNN.json (the JSON that
// `velkor-forge dump` prints; every field may be left out; chunks and sections the reader does
// not know are kept there as hex bytes), Velkor.ini, an optional recipes.json (names of
// generated asset sets) and any other files, dotfiles included, copied as they are.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/Settings.h"

namespace velkor::kit {

// Something wrong in a description or a game folder: the file and what is wrong with it.
class EDescriptionError : public std::runtime_error {
 public:
  EDescriptionError(const std::string& file, const std::string& text)
      : std::runtime_error(file + ": " + text), file_(file) {}
  const std::string& File() const { return file_; }

 private:
  std::string file_;
};

inline constexpr const char* kDataBaseJson = "database.json";
inline constexpr const char* kMapTreeJson = "maptree.json";
inline constexpr const char* kMapsFolder = "maps";
inline constexpr const char* kRecipesJson = "recipes.json";
// Code page of a description's texts when its Velkor.ini names none.
inline constexpr int kDefaultDescriptionCodePage = 1252;

// The recipe names recipes.json may list.
std::vector<std::string> RecipeNames();

// "CodePage" of dir/Velkor.ini, else kDefaultDescriptionCodePage.
int FolderCodePage(const std::string& dir);

// Builds the game folder `out` from the description `src`. Everything is made in a temporary
// folder next to `out`, which replaces `out` only when all went well; on an error `out` is left
// as it was. `out` must be missing, empty or built by the forge before (`force` also admits
// another game folder); save files and other files the forge did not write there are kept.
// Throws EDescriptionError.
void BuildGame(const std::string& src, const std::string& out, bool force = false);

// Writes the description of the game folder `gameDir` into `outSrc`, which must not exist yet
// or be empty: the data files as JSON, every other file except save files and the build mark
// copied. Building the description gives the same data files again. The texts are read in
// `codePage`, else as the runtime chooses; a code page the game's settings do not name is
// written into the description's Velkor.ini, so the build reads the JSON back the same way.
// Returns the choice. Throws EDescriptionError.
TCodePageChoice DumpGame(const std::string& gameDir, const std::string& outSrc,
                         std::optional<int> codePage = std::nullopt);

}  // namespace velkor::kit
