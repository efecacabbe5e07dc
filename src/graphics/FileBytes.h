// Writing a whole file of bytes (pictures, sounds and screenshots the tools and the headless
// player make).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velkor {

// False when the file cannot be written.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace velkor
