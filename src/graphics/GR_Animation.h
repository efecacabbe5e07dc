// TLcfAnimationGraphic: plays one battle animation. It holds the animation's image and a copy
// with every cell mirrored, the per-frame flash and shake tables built from the timings, and
// draws a frame's cells centred on a point; the caller advances the frames and passes the
// target's position, and hands the flash and shake values to the screen and the target.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "graphics/OrvaneBoard.h"
#include "graphics/OrvaneSheet.h"

namespace velkor {

class TLcfAnimationItem;

// A flash colour on the 0..31 scale and its level 0..31; level 0 is no flash.
struct TAnimationFlash {
  int Red = 0, Green = 0, Blue = 0, Level = 0;
  bool operator==(const TAnimationFlash&) const = default;
};

class TLcfAnimationGraphic {
 public:
  static constexpr int kColumns = 5;
  static constexpr int kNormalCell = 96, kLargeCell = 128;
  // The tables reach this many frames past the last one, so that a flash begun on a late frame
  // can fade out.
  static constexpr int kTableTail = 10;
  static constexpr int kLastTimingLimit = 20;

  TLcfAnimationGraphic();

  static int CellSize(bool large) { return large ? kLargeCell : kNormalCell; }

  // Stores the record (which must outlive its use here; null plays nothing), loads its image
  // and builds the tables.
  void SetAnimation(const TLcfAnimationItem* record, bool mirrored, bool noTimings);
  // Forgets the image, clears both sheets and draws unmirrored again.
  void Clear();
  // Loads the image from folder "Battle2" for a large animation, else "Battle", with errors
  // raised, and builds the mirror sheet. Nothing happens when the same image of the same folder
  // is loaded already; without a record only the name is kept.
  void LoadImage(const std::string& name);
  // Sizes the flash and shake tables to the frame count + kTableTail and, unless noTimings,
  // fills them from the timings.
  void Prepare(bool noTimings);

  // Every shown cell of a frame (0-based) in cell order, with the screen flash of that frame.
  void DrawFrame(TOrvaneBoard& board, int x, int y, int frame, bool large);
  void DrawCell(TOrvaneBoard& board, int x, int y, int frame, int cell, bool large,
                bool applyScreenFlash);
  // The same with an extra flash put on the cells' own colour (battlers that flash).
  void DrawFrameTinted(TOrvaneBoard& board, int x, int y, int frame, bool large,
                       const TAnimationFlash& tint);
  void DrawCellTinted(TOrvaneBoard& board, int x, int y, int frame, int cell, bool large,
                      bool applyScreenFlash, const TAnimationFlash& tint);

  // Plays the sounds of the timings at this frame (0-based) from folder "Sound".
  void PlaySounds(int frame) const;

  // Table entries; frames outside the tables answer no flash and no shake.
  TAnimationFlash TargetFlashAt(int frame) const;
  TAnimationFlash ScreenFlashAt(int frame) const;
  int ShakeAt(int frame) const;
  // The frame number of the last timing, limited to 0..kLastTimingLimit; 0 without timings.
  int LastTimingFrame() const;
  int FrameCount() const;

  // Fills a JSON object with what is being played (for the state dump of its owner).
  void DumpState(nlohmann::json& out) const;

  const TLcfAnimationItem* Animation = nullptr;
  std::string ImageName;
  TOrvaneSheet NormalSheet, MirrorSheet;
  std::vector<TAnimationFlash> TargetFlash, ScreenFlash;
  std::vector<int16_t> Shake;
  bool Mirrored = false;

 private:
  void BuildMirror(int size);
  bool imageLarge_ = false;
};

}  // namespace velkor
