// TLcfgPicture: the 2000 numbered picture slots that events show above the map, each a
// TLcfgPictureItem that moves toward its targets over a number of ticks, rotates or waves, and
// is saved with the game.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/Catalog.h"
#include "graphics/LGD_Screen.h"

namespace velkor {

class TOrvaneBoard;
class TOrvaneSheet;

// The saved picture effects.
enum class TPictureEffect : int32_t { None = 0, Rotation = 1, Wave = 2 };

// What a Show or a Move asks of a picture besides its id and name. Percentages as the event
// commands give them; Frames only for a move.
struct TPictureParams {
  double X = 0, Y = 0;
  int Magnify = 100;
  int TopTransparency = 0, BottomTransparency = 0;
  int Red = 100, Green = 100, Blue = 100, Gray = 100;
  int Effect = 0, EffectPower = 0;
};

// What the pictures take from the screen effects when they are drawn: the shake moves them, the
// flash colours them; the screen tone does not apply to pictures.
struct TPictureScreen {
  int ShakeX = 0, ShakeY = 0;
  TScreenFlash Flash;
};
TPictureScreen PictureScreenOf(const TLcfgScreen& screen);

class TLcfgPictureItem : public TCatalogItem {
 public:
  static constexpr const char* kNotFoundText = "Assertion failure (LGD_Picture)";

  explicit TLcfgPictureItem(int32_t id = 0);
  ~TLcfgPictureItem() override;
  // A copy takes the saved fields only; its image comes with its own LoadImage.
  TLcfgPictureItem(const TLcfgPictureItem& other);
  TLcfgPictureItem& operator=(const TLcfgPictureItem&) = delete;

  // Saved fields, in chunk order.
  std::string Name;             // image in folder "Picture"; empty: the slot is unused
  double StartX, StartY;        // position at the last show or move
  double X, Y;                  // current centre on the screen, pixels
  uint8_t ScrollWithMap;        // the picture keeps its place on the map
  double Magnify;               // percent
  double TopTransparency;       // percent: 0 opaque, 100 invisible
  uint8_t UseTransparentColor;  // index 0 transparent, and the image split into two halves
  double Red, Green, Blue, Gray;
  int32_t Effect;      // TPictureEffect
  double EffectPower;  // rotation speed or wave strength now
  double BottomTransparency;
  double TargetX, TargetY;
  int32_t TargetMagnify;
  int32_t TargetTopTransparency, TargetBottomTransparency;
  int32_t TargetRed, TargetGreen, TargetBlue, TargetGray;
  int32_t TargetEffectPower;
  int32_t MoveFrames;  // ticks left of the movement
  double Angle;        // 1/256 turns
  int32_t WavePhase;

  void DescribeFields(TCatalogFields& f) override;
  void Clear() override;

  void Show(const std::string& name, bool scrollWithMap, bool useTransparentColor,
            const TPictureParams& p);
  void Move(const TPictureParams& p, int frames);
  void Erase();
  // Loads the named image into both halves (errors raised); nothing for an empty name.
  void LoadImage();
  // Every saved value brought into a range the update and the drawing can use.
  void AfterLoad();

  void Update();
  void Draw(TOrvaneBoard& board, const TPictureScreen& screen);
  // The map view moved by (dx, dy) sixteenths of a pixel.
  void Scroll(int dx, int dy);

  // Whether an image is loaded (the slot is in use).
  bool InUse() const;
  // Whether an update could change anything: a slot in use, moving, or still turning.
  bool Live() const;
  // The two halves: nullptr while no image is loaded. The bottom half exists only with
  // UseTransparentColor, the only case in which it is drawn.
  const TOrvaneSheet* TopSheet() const { return top_.get(); }
  const TOrvaneSheet* BottomSheet() const { return bottom_.get(); }
  // The opacity each half is drawn with, from its transparency.
  int TopOpacity() const;
  int BottomOpacity() const;
  // The rotation drawn, 0..255.
  int AngleIndex() const;

  void WriteState(nlohmann::json& out) const;

 private:
  void UpdateEffect(double d);

  std::unique_ptr<TOrvaneSheet> top_, bottom_;
};

class TLcfgPicture : public TCatalogOf<TLcfgPictureItem> {
 public:
  static constexpr int kCount = 2000;
  // A map change erases 1..kMapPictures; the others stay across maps.
  static constexpr int kMapPictures = 1000;
  static constexpr const char* kUnit = "LGD_Picture";

  TLcfgPicture();

  // The slot with this id; an id outside 1..2000 is an assertion failure (EAssertionFailed).
  TLcfgPictureItem& Item(int id);

  // New game: every slot cleared.
  void Reset();
  void Show(int id, const std::string& name, bool scrollWithMap, bool useTransparentColor,
            const TPictureParams& p);
  void Move(int id, const TPictureParams& p, int frames);
  void Erase(int id);
  // The map changed: pictures 1..1000 are erased.
  void EraseMapPictures();

  void UpdateAll();
  void DrawAll(TOrvaneBoard& board, const TPictureScreen& screen);
  void ScrollAll(int dx, int dy);

  // A save holds the slots as a list; ids outside 1..2000 are dropped, missing ones come back
  // cleared, and every picture read reloads its image.
  void LoadFromStream(TCatalogReader& r) override;

  // Ids of the slots in use, in order.
  std::vector<int> UsedIds() const;
  // The slots in use in id order, each with its id, for the state dump.
  void WriteState(nlohmann::json& out) const;

 private:
  void MakeSlots();
  void MarkLive(int id);
  void RebuildLive();

  // The slots an update can change, in id order: the others are not visited at all.
  std::vector<int> live_;
};

extern TLcfgPicture* GamePicture;

}  // namespace velkor
