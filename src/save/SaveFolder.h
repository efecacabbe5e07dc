// Where save files live: the game folder when it can be written, else a folder of the user's
// own; older saves left in the game folder stay readable.
#pragma once

#include <string>

namespace velkor {

// "Save03.lsd" for slot 3.
std::string SlotFileName(int slot);

// The save folders of one game.
struct TSaveFolder {
  std::string Folder;      // where saves are written, with trailing '/'
  std::string GameFolder;  // the game folder, read when a slot is missing in Folder

  // Folder is the game folder when it can be written; else
  // $XDG_DATA_HOME/velkor/saves/<folder name>/ (default ~/.local/share/velkor/…).
  static TSaveFolder For(const std::string& gameDir, const std::string& gameFolderName,
                         bool gameFolderWritable);

  // The slot's existing file in any letter case, in Folder first and then in the game folder;
  // empty when the slot has none.
  std::string FindSlotFile(int slot) const;
  // The path a save of the slot is written to, in Folder (created when missing): the name of
  // a file already there in its own letter case, so "SAVE03.LSD" is replaced, not doubled.
  std::string SlotPathForWriting(int slot) const;
};

// The running game's save folder, from GameDir, GameFolderName and ExeReadOnly, or the one
// folder set by UseOnlySaveFolder.
TSaveFolder GameSaveFolder();
// Saves are read from and written to this folder alone (a replay plays on copies of the
// recorded run's saves); empty goes back to the game's own folders.
void UseOnlySaveFolder(const std::string& folder);

}  // namespace velkor
