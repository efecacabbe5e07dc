// The runtime's own texts (its string table), as the player sees them.
#pragma once

namespace velkor::strings {

inline constexpr const char* kPackageCaption = "Quendari";  // 65262
inline constexpr const char* kPackageMissing =              // 65263
    "The Quendari Runtime Package is not present or not registered.";
inline constexpr const char* kInsufficientMemory = "Insufficient memory.";
inline constexpr const char* kPressF4 = "Press F4 key to change to full screen.";  // 65302
inline constexpr const char* kNoMonsterGroup =
    "Event script referenced a monster group that does not exist.";
inline constexpr const char* kNoStartPosition = "You must set a starting party position.";
inline constexpr const char* kDefaultTitle = "Untitled";

}  // namespace velkor::strings
