// Whole files as bytes: reading the data and settings files of a game, which must be regular
// files of a bounded size, and writing the pictures, sounds and screenshots the tools and the
// headless player make.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velkor {

// Why `path` cannot be read as a whole file, or "" when it is a regular file. Checked before
// the file is opened: opening a FIFO blocks until someone writes to it, and a folder has no
// bytes to read.
std::string RegularFileProblem(const std::string& path);

// Reads the whole regular file at `path` if it holds at most `maxBytes`. Returns "" when the
// bytes were read, else why not ("does not exist", "is a folder, not a file", ...).
std::string ReadFileBytes(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& bytes);

// False when the file cannot be written.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace velkor
