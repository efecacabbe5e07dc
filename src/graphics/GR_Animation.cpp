/*
 * Draws battle animations cell by cell from a sheet or its mirrored copy, and supplies the
 * flashes, shakes and sounds that go with each frame. SetAnimation comes first: it keeps the
 * record, loads the image if it changed, and has Prepare spread the timings over per-frame tables.
 * Drawing then reads the screen flash from those tables, while the other accessors hand target
 * flash and shake to the caller. Frame arguments count from 0, but the timings in the record count
 * from 1.
 */
#include "graphics/GR_Animation.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "audio/Melorn.h"
#include "data/LD_Animation.h"
#include "data/LD_Sound.h"
#include "graphics/SheetAssets.h"
#include "shell/AssetFinder.h"
#include "shell/DisplayText.h"
#include "shell/Settings.h"

namespace velkor {

namespace {

constexpr int kFlashMax = 31;

int FlashValue(int value) {
  return std::clamp(value, 0, kFlashMax);
}

// Sets a colour control without recomputing the palette; answers whether anything changed, so
// that a cell whose colours equal the previous cell's costs no palette pass.
bool Store(TOrvaneColorControl& c, int red, int green, int blue, int gray,
           const TAnimationFlash& f) {
  if (c.Red == red && c.Green == green && c.Blue == blue && c.Gray == gray && c.FlashRed == f.Red &&
      c.FlashGreen == f.Green && c.FlashBlue == f.Blue && c.FlashLevel == f.Level)
    return false;
  c.SetAll(red, green, blue, gray, f.Red, f.Green, f.Blue, f.Level, false);
  return true;
}

template <typename T>
T EntryAt(const std::vector<T>& table, int frame) {
  // Frames outside the table give a zero value, meaning no flash or shake, so callers may ask
  // beyond either end.
  if (frame < 0 || static_cast<size_t>(frame) >= table.size()) return T{};
  return table[static_cast<size_t>(frame)];
}

}  // namespace

TLcfAnimationGraphic::TLcfAnimationGraphic() {
  NormalSheet.AutoSize = true;
  NormalSheet.Transparent = true;
  MirrorSheet.AutoSize = true;
  MirrorSheet.Transparent = true;
}

// The record is kept by pointer and must outlive its use here. It is stored first because both
// LoadImage and Prepare read it; a null record leaves an empty image and zeroed tables.
void TLcfAnimationGraphic::SetAnimation(const TLcfAnimationItem* record, bool mirrored,
                                        bool noTimings) {
  Animation = record;
  Mirrored = mirrored;
  LoadImage(record != nullptr ? record->Graphic : std::string());
  Prepare(noTimings);
}

// Drops the image and the mirroring, but leaves Animation and the timing tables as they are. With
// the name emptied, the next LoadImage of a named image loads it again.
void TLcfAnimationGraphic::Clear() {
  ImageName.clear();
  imageLarge_ = false;
  Mirrored = false;
  for (TOrvaneSheet* sheet : {&NormalSheet, &MirrorSheet}) {
    sheet->FreePixels();
    sheet->Clear();
  }
}

void TLcfAnimationGraphic::LoadImage(const std::string& name) {
  const bool large = Animation != nullptr && Animation->LargeCells != 0;
  // The folder is part of the image's identity: the same name in "Battle" and "Battle2" is two
  // files with two cell sizes.
  if (name == ImageName && large == imageLarge_) return;
  ImageName = name;
  imageLarge_ = large;
  for (TOrvaneSheet* sheet : {&NormalSheet, &MirrorSheet}) {
    sheet->FreePixels();
    sheet->Clear();
  }
  if (Animation == nullptr) return;
  LoadImageAsset(NormalSheet, name, large ? "Battle2" : "Battle", true);
  BuildMirror(CellSize(large));
}

void TLcfAnimationGraphic::BuildMirror(int size) {
  // Each cell is mirrored in place. The mirror spans whole cells, so the part of a cell cut off
  // by a narrow image lands on the cell's right where the mirrored drawing expects it; columns
  // past the fifth are never drawn.
  const int width = NormalSheet.Width(), height = NormalSheet.Height();
  // Rounds up so that a partly present column counts. If cells were 96 pixels wide, an image of
  // 200 would give (200 + 95) / 96 = 3 columns, the last showing 8 pixels, which land at 287 down
  // to 280. An empty image gives no columns.
  const int columns = std::min(kColumns, (width + size - 1) / size);
  MirrorSheet.SetSize(columns * size, height);
  MirrorSheet.Palette = NormalSheet.Palette;
  for (int y = 0; y < height; ++y) {
    const uint8_t* from = NormalSheet.ScanLine(y);
    uint8_t* to = MirrorSheet.ScanLine(y);
    for (int column = 0; column < columns; ++column) {
      const int left = column * size;
      const int shown = std::min(size, width - left);
      for (int offset = 0; offset < shown; ++offset)
        to[left + size - 1 - offset] = from[left + offset];
    }
  }
  MirrorSheet.UpdatePalette();
}

int TLcfAnimationGraphic::FrameCount() const {
  return Animation != nullptr ? Animation->FrameCount() : 0;
}

void TLcfAnimationGraphic::Prepare(bool noTimings) {
  // The extra entries leave room for flashes that are still fading after the last frame.
  const size_t entries = static_cast<size_t>(FrameCount()) + kTableTail;
  TargetFlash.assign(entries, TAnimationFlash{});
  ScreenFlash.assign(entries, TAnimationFlash{});
  Shake.assign(entries, 0);
  if (noTimings || Animation == nullptr) return;
  const int64_t size = static_cast<int64_t>(entries);
  for (int i = 0; i < Animation->Timings.Count(); ++i) {
    const TLcfAnimationTimingItem& t = *Animation->Timings.ItemAt(i);
    // Colours and strength are brought into the flash range first, so the fade below can
    // neither overflow nor leave a colour the palette cannot show.
    const int strength = FlashValue(t.FlashLevel);
    // Held in 64 bits so that f - 1 and f + 4 cannot overflow for any frame number in the record.
    const int64_t f = t.Frame;
    const int16_t shake = static_cast<int16_t>(std::clamp<int32_t>(
        t.Shake, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
    // A timing fills up to six entries, from index f - 1, its own frame counted from 0, to f + 4.
    // The strength fades by sixths from 7/6: 12 gives 14, 12, 10, 8, 6, 4, while 31 is capped and
    // gives 31, 31, 25, 20, 15, 10. Where timings overlap, the later one in the list replaces the
    // earlier.
    for (int64_t k = std::max<int64_t>(f - 1, 0); k <= f + 4 && k < size; ++k) {
      const TAnimationFlash flash{
          FlashValue(t.FlashRed), FlashValue(t.FlashGreen), FlashValue(t.FlashBlue),
          static_cast<int>(std::min<int64_t>(kFlashMax, strength * (f - k + 6) / 6))};
      if (t.FlashScope == 1) TargetFlash[static_cast<size_t>(k)] = flash;
      if (t.FlashScope == 2) ScreenFlash[static_cast<size_t>(k)] = flash;
      // Shake is written whatever the flash scope is, so a later timing without shake also clears
      // an earlier one in the entries it covers.
      Shake[static_cast<size_t>(k)] = shake;
    }
  }
}

void TLcfAnimationGraphic::DrawFrame(TOrvaneBoard& board, int x, int y, int frame, bool large) {
  DrawFrameTinted(board, x, y, frame, large, TAnimationFlash{});
}

void TLcfAnimationGraphic::DrawCell(TOrvaneBoard& board, int x, int y, int frame, int cell,
                                    bool large, bool applyScreenFlash) {
  DrawCellTinted(board, x, y, frame, cell, large, applyScreenFlash, TAnimationFlash{});
}

// Draws the visible cells in list order, with the screen flash applied and the tint given to every
// cell.
void TLcfAnimationGraphic::DrawFrameTinted(TOrvaneBoard& board, int x, int y, int frame, bool large,
                                           const TAnimationFlash& tint) {
  if (Animation == nullptr || frame < 0 || frame >= FrameCount()) return;
  const TLcfAnimationCell& cells = Animation->Frames.ItemAt(frame)->Cells;
  for (int cell = 0; cell < cells.Count(); ++cell)
    if (cells.ItemAt(cell)->Visible != 0)
      DrawCellTinted(board, x, y, frame, cell, large, true, tint);
}

void TLcfAnimationGraphic::DrawCellTinted(TOrvaneBoard& board, int x, int y, int frame, int cell,
                                          bool large, bool applyScreenFlash,
                                          const TAnimationFlash& tint) {
  if (Animation == nullptr || frame < 0 || frame >= FrameCount()) return;
  const TLcfAnimationCell& cells = Animation->Frames.ItemAt(frame)->Cells;
  if (cell < 0 || cell >= cells.Count()) return;
  const TLcfAnimationCellItem& c = *cells.ItemAt(cell);
  // A pattern left of the first one has no place in the image.
  if (c.Cell < 0) return;
  // A mirrored animation is reflected about x: with x = 160 and an offset of 20, the centre lies
  // at 140. The 64-bit sum keeps extreme offsets from overflowing before the range test.
  const int64_t centreX = Mirrored ? int64_t{x} - c.X : int64_t{x} + c.X;
  const int64_t centreY = int64_t{y} + c.Y;
  constexpr int64_t kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  if (centreX < kMin || centreX > kMax || centreY < kMin || centreY > kMax) return;

  TOrvaneSheet& sheet = Mirrored ? MirrorSheet : NormalSheet;
  const TAnimationFlash screen = applyScreenFlash ? ScreenFlashAt(frame) : TAnimationFlash{};
  // The sheet's own screen tone is passed back unchanged; only the flash part is replaced.
  bool changed = Store(sheet.ScreenColor, sheet.ScreenColor.Red, sheet.ScreenColor.Green,
                       sheet.ScreenColor.Blue, sheet.ScreenColor.Gray, screen);
  // The |= makes sure this call runs even if the first already reported a change; a short-circuit
  // || would skip it and leave the previous cell's colours.
  changed |= Store(sheet.OwnColor, c.Red, c.Green, c.Blue, c.Saturation, tint);
  if (changed) sheet.UpdatePalette();
  // Transparency is a percentage: 0 gives 255, 50 gives 127 and 100 gives 0.
  sheet.Opacity = (100 - std::clamp(c.Transparency, 0, 100)) * 255 / 100;

  const int size = CellSize(large);
  // Patterns are numbered row by row, five to a row, so 7 is column 2 of row 1. The mirror keeps
  // this layout, but it was built with the record's cell size, so `large` should agree with the
  // record.
  const int64_t left = int64_t{c.Cell % kColumns} * size, top = int64_t{c.Cell / kColumns} * size;
  // Patterns below the image are not drawn; this also covers an image that is empty.
  if (top >= sheet.Height()) return;
  const TRect source{static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + size),
                     static_cast<int>(top + size)};
  board.ZoomDraw(static_cast<int>(centreX), static_cast<int>(centreY), sheet, source, size / 2,
                 size / 2, c.Zoom / 100.0);
}

void TLcfAnimationGraphic::PlaySounds(int frame) const {
  if (Animation == nullptr) return;
  for (int i = 0; i < Animation->Timings.Count(); ++i) {
    const TLcfAnimationTimingItem& t = *Animation->Timings.ItemAt(i);
    // A timing for frame 3 sounds at frame index 2, the same index at which its flash begins. The
    // 64-bit sum avoids overflow at the largest int.
    if (int64_t{t.Frame} != int64_t{frame} + 1) continue;
    const TLcfSound& s = t.Sound;
    if (s.FileName.empty() || s.FileName == kSoundOff) continue;
    // A sound file that is missing is not heard; the animation plays on.
    const std::string path = FindAssetFile(s.FileName, "Sound", AssetKind::Sound);
    if (!path.empty()) MelornPlaySoundEx(path.c_str(), s.Volume, s.Tempo, s.Balance);
  }
}

TAnimationFlash TLcfAnimationGraphic::TargetFlashAt(int frame) const {
  return EntryAt(TargetFlash, frame);
}

TAnimationFlash TLcfAnimationGraphic::ScreenFlashAt(int frame) const {
  return EntryAt(ScreenFlash, frame);
}

int TLcfAnimationGraphic::ShakeAt(int frame) const {
  return EntryAt(Shake, frame);
}

// Takes the last timing in list order, not the largest frame number, and limits it to 0 to
// kLastTimingLimit. Without timings the answer is 0.
int TLcfAnimationGraphic::LastTimingFrame() const {
  if (Animation == nullptr || Animation->Timings.Count() == 0) return 0;
  const int32_t last = Animation->Timings.ItemAt(Animation->Timings.Count() - 1)->Frame;
  return std::clamp(last, 0, kLastTimingLimit);
}

void TLcfAnimationGraphic::DumpState(nlohmann::json& out) const {
  out = nlohmann::json::object();
  out["animation"] = Animation != nullptr ? Animation->Id() : 0;
  // The name is held in the game's code page, so it is converted before it goes into the JSON.
  out["image"] = DisplayText(ImageName, GameCodePage);
  out["large"] = imageLarge_;
  out["mirrored"] = Mirrored;
  out["frames"] = FrameCount();
  out["lastTimingFrame"] = LastTimingFrame();
}

}  // namespace velkor
