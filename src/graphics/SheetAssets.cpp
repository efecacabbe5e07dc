#include "graphics/SheetAssets.h"

#include "graphics/ImageErrors.h"
#include "shell/AssetFinder.h"

namespace velkor {

bool LoadImageAsset(TOrvaneSheet& sheet, const std::string& name, const std::string& folder,
                    bool raiseErrors, TPoint origin) {
  const std::string path = FindAssetFile(name, folder, AssetKind::Image);
  if (path.empty() && !name.empty()) {
    // Nothing is opened for a name that was not found, not even relative to the game folder.
    sheet.Clear();
    if (raiseErrors) throw EImageError(AssetNotFoundMessage(name, folder, AssetKind::Image));
    return false;
  }
  return sheet.LoadFromFile(path, origin, raiseErrors);
}

bool LoadFace(TOrvaneSheet& sheet, const std::string& faceSetName, int index, bool raiseErrors) {
  sheet.SetSize(48, 48);
  sheet.Transparent = true;
  // Outside 0..15 the origin lies beyond the face set (or is negative) and nothing is copied.
  const TPoint origin =
      index >= 0 && index < 16 ? TPoint{index % 4 * 48, index / 4 * 48} : TPoint{-1, -1};
  return LoadImageAsset(sheet, faceSetName, "FaceSet", raiseErrors, origin);
}

}  // namespace velkor
