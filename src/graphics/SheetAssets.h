// Loading game images into sheets by their bare asset name, looked up in the game's folders and
// then in the runtime package's.
#pragma once

#include <string>

#include "graphics/OrvaneSheet.h"
#include "graphics/OrvaneTypes.h"

namespace velkor {

// Finds the image and loads it (an empty name just clears the sheet). Failures propagate only
// with raiseErrors; otherwise the sheet stays cleared. Returns whether an image was loaded.
bool LoadImageAsset(TOrvaneSheet& sheet, const std::string& name, const std::string& folder,
                    bool raiseErrors, TPoint origin = {});

// Face i (0..15) of a face set of 4×4 faces of 48×48, into a 48×48 transparent sheet. A face
// index outside 0..15 leaves the sheet blank.
bool LoadFace(TOrvaneSheet& sheet, const std::string& faceSetName, int index, bool raiseErrors);

}  // namespace velkor
