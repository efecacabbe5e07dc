// Writing files safely: a file is either the old one or the whole new one, never half of either
// (saves and settings go through here), and whether a folder can be written at all.
#pragma once

#include <string>
#include <string_view>

namespace velkor::platform {

// Writes bytes to a temporary file in path's folder, flushes it to the disk, renames it over
// path and flushes the folder. On failure path is untouched, the temporary file is gone and
// error says which step failed and why ("cannot write /a/b: No space left on device").
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

// The steps of WriteFileAtomically, for tests that make one of them fail.
enum class AtomicWriteStep { None, Create, Write, Sync, Rename };
// Makes the given step of every following write fail as the disk would (None: no failure).
// A failing Write step writes half of the bytes first, as a full disk does.
void FailAtomicWriteStepForTesting(AtomicWriteStep step);

// True when the temporary files of WriteFileAtomically may be lying in a folder under this
// name after a crash: ".NAME.XXXXXX.part". It never looks like a save slot's file.
bool IsAtomicWriteLeftover(const std::string& fileName);

// True when a file can be created (and is removed again) in dir. Permission bits say too
// little: a read-only mount, a folder owned by another user or ACLs all stop writes.
bool FolderIsWritable(const std::string& dir);

}  // namespace velkor::platform
