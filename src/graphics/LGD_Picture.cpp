/*
 * Keeps numbered picture slots and brings each from its current values to its targets tick by
 * tick. Show sets current and target values together and loads the image, Move sets new targets,
 * UpdateAll takes the steps and DrawAll paints the result. The list passes each call to one slot
 * through Item and keeps live_, the sorted ids that still need visiting, which the update, draw
 * and scroll loops share. An erased slot stays on it until UpdateAll finds it at rest. Loading a
 * save reads the fields, brings them into range, reloads the images and then rebuilds live_.
 */
#include "graphics/LGD_Picture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "graphics/OrvaneBoard.h"
#include "graphics/OrvaneSheet.h"
#include "graphics/SheetAssets.h"
#include "shell/Errors.h"
#include "shell/FloorDivision.h"
#include "shell/SavedNumbers.h"

namespace velkor {

TLcfgPicture* GamePicture = nullptr;

namespace {

// Upper limit of the four colour values, applied after loading and again at each draw, since a
// Show or Move can ask for more.
constexpr double kMaxTone = 200;
// Positions and scales beyond this only overflow the drawing's integer arithmetic; no screen
// shows them.
constexpr double kMaxPosition = 1e9;
// In percent, so the largest zoom factor is 1000.
constexpr double kMaxMagnify = 100000;
// The wave's period in source rows.
constexpr int kWavePeriod = 32;

// Rounded within lo..hi; what is not a number counts as 0.
int RoundIn(double value, double lo, double hi) {
  return RoundWithin(value, lo, hi, 0);
}

// Truncated toward zero within the int range.
int TruncInt(double value) {
  // The clamp has to come before the cast: converting a double outside the int range is undefined
  // behaviour.
  return static_cast<int>(std::clamp(std::trunc(FiniteOr(value, 0)),
                                     double(std::numeric_limits<int>::min()),
                                     double(std::numeric_limits<int>::max())));
}

// Transparency 0 gives 255, 40 gives 255 - 102 = 153 and 100 gives 0. Values outside 0..100 end at
// the nearest limit.
int OpacityOf(double transparency) {
  return RoundIn(255 - transparency * 255 / 100, 0, 255);
}

// Covers 1/d of the remaining distance. With d counting down to 1 the steps are equal and the last
// one closes the gap; d must not be 0.
void Approach(double& current, double target, double d) {
  current += (target - current) / d;
}

}  // namespace

TPictureScreen PictureScreenOf(const TLcfgScreen& screen) {
  return {screen.ShakeX, screen.ShakeY, screen.CurrentFlash()};
}

// ---- One slot ----

TLcfgPictureItem::TLcfgPictureItem(int32_t id) : TCatalogItem(id) {
  // The numeric fields have no initialisers, so Clear has to run before anything reads them.
  Clear();
}

// Defined here because the header only declares TOrvaneSheet, and unique_ptr needs the complete
// type to delete it.
TLcfgPictureItem::~TLcfgPictureItem() = default;

// Written out by hand because the unique_ptr members rule out a default copy. A field added to
// DescribeFields must be added here too: LoadFromStream keeps copies of the records it reads, and
// a forgotten field would be left uninitialised.
TLcfgPictureItem::TLcfgPictureItem(const TLcfgPictureItem& o)
    : TCatalogItem(o),
      Name(o.Name),
      StartX(o.StartX),
      StartY(o.StartY),
      X(o.X),
      Y(o.Y),
      ScrollWithMap(o.ScrollWithMap),
      Magnify(o.Magnify),
      TopTransparency(o.TopTransparency),
      UseTransparentColor(o.UseTransparentColor),
      Red(o.Red),
      Green(o.Green),
      Blue(o.Blue),
      Gray(o.Gray),
      Effect(o.Effect),
      EffectPower(o.EffectPower),
      BottomTransparency(o.BottomTransparency),
      TargetX(o.TargetX),
      TargetY(o.TargetY),
      TargetMagnify(o.TargetMagnify),
      TargetTopTransparency(o.TargetTopTransparency),
      TargetBottomTransparency(o.TargetBottomTransparency),
      TargetRed(o.TargetRed),
      TargetGreen(o.TargetGreen),
      TargetBlue(o.TargetBlue),
      TargetGray(o.TargetGray),
      TargetEffectPower(o.TargetEffectPower),
      MoveFrames(o.MoveFrames),
      Angle(o.Angle),
      WavePhase(o.WavePhase) {}

// Each number ties a field to its place in the save, so a number already in use must keep its
// meaning; the gaps are part of the numbering. The names also become the keys that WriteState puts
// out.
void TLcfgPictureItem::DescribeFields(TCatalogFields& f) {
  f.String(1, "Name", Name, true);
  f.Real(2, "StartX", StartX, 0);
  f.Real(3, "StartY", StartY, 0);
  f.Real(4, "X", X, 0);
  f.Real(5, "Y", Y, 0);
  f.Byte(6, "ScrollWithMap", ScrollWithMap, 0);
  f.Real(7, "Magnify", Magnify, 100);
  f.Real(8, "TopTransparency", TopTransparency, 0);
  f.Byte(9, "UseTransparentColor", UseTransparentColor, 0);
  f.Real(11, "Red", Red, 100);
  f.Real(12, "Green", Green, 100);
  f.Real(13, "Blue", Blue, 100);
  f.Real(14, "Gray", Gray, 100);
  f.Int(15, "Effect", Effect, 0);
  f.Real(16, "EffectPower", EffectPower, 0);
  f.Real(18, "BottomTransparency", BottomTransparency, 0);
  f.Real(31, "TargetX", TargetX, 0);
  f.Real(32, "TargetY", TargetY, 0);
  f.Int(33, "TargetMagnify", TargetMagnify, 100);
  f.Int(34, "TargetTopTransparency", TargetTopTransparency, 0);
  f.Int(35, "TargetBottomTransparency", TargetBottomTransparency, 0);
  f.Int(41, "TargetRed", TargetRed, 100);
  f.Int(42, "TargetGreen", TargetGreen, 100);
  f.Int(43, "TargetBlue", TargetBlue, 100);
  f.Int(44, "TargetGray", TargetGray, 100);
  f.Int(46, "TargetEffectPower", TargetEffectPower, 0);
  f.Int(51, "MoveFrames", MoveFrames, 0);
  f.Real(52, "Angle", Angle, 0);
  f.Int(53, "WavePhase", WavePhase, 0);
}

void TLcfgPictureItem::Clear() {
  TCatalogItem::Clear();
  top_.reset();
  bottom_.reset();
}

void TLcfgPictureItem::Show(const std::string& name, bool scrollWithMap, bool useTransparentColor,
                            const TPictureParams& p) {
  Name = name;
  // Current and target are set alike, so the picture appears in place and the next updates have no
  // distance to cover.
  StartX = X = TargetX = p.X;
  StartY = Y = TargetY = p.Y;
  ScrollWithMap = scrollWithMap;
  Magnify = TargetMagnify = p.Magnify;
  TopTransparency = TargetTopTransparency = p.TopTransparency;
  BottomTransparency = TargetBottomTransparency = p.BottomTransparency;
  UseTransparentColor = useTransparentColor;
  Red = TargetRed = p.Red;
  Green = TargetGreen = p.Green;
  Blue = TargetBlue = p.Blue;
  Gray = TargetGray = p.Gray;
  Effect = p.Effect;
  // Without an effect the power must be 0: the None case of UpdateEffect turns a picture with
  // power left whenever a move lasts longer than a turn.
  EffectPower = TargetEffectPower = p.Effect == 0 ? 0 : p.EffectPower;
  MoveFrames = 0;
  Angle = 0;
  WavePhase = 0;
  // Comes last because it needs Name and UseTransparentColor. If it throws, the slot keeps its new
  // fields but has no image.
  LoadImage();
}

void TLcfgPictureItem::Move(const TPictureParams& p, int frames) {
  if (ScrollWithMap) {
    // What is left of the last move stays ahead of the new target, so the map's scrolling
    // during that move is not lost.
    StartX = X;
    StartY = Y;
    // With X at 100, the old target at 160 and 300 asked for, the new target is 300 + 160 - 100 =
    // 360. The old target must be read before it is overwritten.
    TargetX = p.X + TargetX - X;
    TargetY = p.Y + TargetY - Y;
  } else {
    TargetX = p.X;
    TargetY = p.Y;
  }
  TargetMagnify = p.Magnify;
  TargetTopTransparency = p.TopTransparency;
  TargetBottomTransparency = p.BottomTransparency;
  TargetRed = p.Red;
  TargetGreen = p.Green;
  TargetBlue = p.Blue;
  TargetGray = p.Gray;
  const auto running = static_cast<TPictureEffect>(Effect);
  // The same effect again changes only the target power, so the strength glides there during the
  // move.
  if (p.Effect != 0 && p.Effect == Effect) {
    TargetEffectPower = p.EffectPower;
  } else if (p.Effect == 0 && running == TPictureEffect::Wave) {
    TargetEffectPower = 0;  // the wave fades out over the move
  } else if (p.Effect == 0 && running == TPictureEffect::Rotation) {
    // EffectPower keeps its value, since UpdateEffect goes on adding it to Angle until the turn is
    // complete.
    Effect = 0;  // the picture finishes its turn and stops upright
  } else if (p.Effect != 0) {
    // A different effect starts at once with its full power instead of growing over the move.
    Effect = p.Effect;
    EffectPower = TargetEffectPower = p.EffectPower;
  }
  // A negative duration would make the step divisor zero or negative.
  MoveFrames = std::max(frames, 0);
}

// Only the name and the image go; position, targets and effect stay and may still be moving. live_
// is not touched, so the list can call this while looping over it.
void TLcfgPictureItem::Erase() {
  Name.clear();
  top_.reset();
  bottom_.reset();
}

// Depends on the image, not on Name: a slot whose image failed to load has a name but is not in
// use.
bool TLcfgPictureItem::InUse() const {
  return top_ != nullptr;
}

bool TLcfgPictureItem::Live() const {
  // An erased slot at rest draws nothing and no update changes it. One still moving, or still
  // turning back upright, goes on as it would with its image, so its saved fields follow the
  // same course.
  return !Name.empty() || MoveFrames != 0 || Effect != 0 || Angle != 0 || X != TargetX ||
         Y != TargetY || Magnify != TargetMagnify || TopTransparency != TargetTopTransparency ||
         BottomTransparency != TargetBottomTransparency || Red != TargetRed ||
         Green != TargetGreen || Blue != TargetBlue || Gray != TargetGray;
}

// The old image is dropped first and the new sheets are stored only when complete, so a failed
// load leaves the slot without an image, never with a half-built one.
void TLcfgPictureItem::LoadImage() {
  top_.reset();
  bottom_.reset();
  if (Name.empty()) return;
  auto top = std::make_unique<TOrvaneSheet>();
  top->AutoSize = true;
  LoadImageAsset(*top, Name, "Picture", true);
  top->Transparent = UseTransparentColor;
  if (UseTransparentColor) {
    // The top half is drawn from the top sheet and the bottom half from the bottom sheet, each
    // with its own transparency.
    auto bottom = std::make_unique<TOrvaneSheet>();
    // The bottom sheet is a full-size copy, so both halves can be drawn with the same centre and
    // still fit together.
    bottom->SetSize(top->Width(), top->Height());
    bottom->Draw(0, 0, *top, top->BoundsRect());
    bottom->Palette = top->Palette;
    bottom->UpdatePalette();
    bottom->Transparent = true;
    // Each half is blanked with the transparent index 0 in the other's sheet, after the copy has
    // been taken. For a height of 25, h / 2 is 12: the bottom sheet loses rows 0 to 11 and the top
    // sheet rows 12 to 24, so no row is drawn twice.
    const int h = top->Height(), w = top->Width();
    bottom->FillRect({0, 0, w, h / 2}, 0);
    top->FillRect({0, h / 2, w, h}, 0);
    bottom_ = std::move(bottom);
  }
  top_ = std::move(top);
}

// A NaN would survive every Approach step and never equal its target, so the slot would stay live
// for good. The integer targets need no such check.
void TLcfgPictureItem::AfterLoad() {
  for (double* v : {&StartX, &StartY, &X, &Y, &TargetX, &TargetY})
    *v = std::clamp(FiniteOr(*v, 0), -kMaxPosition, kMaxPosition);
  Magnify = std::clamp(FiniteOr(Magnify, 100), 0.0, kMaxMagnify);
  // Being finite is enough here, because OpacityOf limits the result.
  TopTransparency = FiniteOr(TopTransparency, 0);
  BottomTransparency = FiniteOr(BottomTransparency, 0);
  for (double* v : {&Red, &Green, &Blue, &Gray})
    *v = std::clamp(FiniteOr(*v, 100), 0.0, kMaxTone);
  EffectPower = FiniteOr(EffectPower, 0);
  Angle = FiniteOr(Angle, 0);
  MoveFrames = std::max(MoveFrames, 0);
}

// The count drops before the divisor is taken. A move of 4 frames from 0 to 100 gets d = 4, 3, 2,
// 1 and passes through 25, 50, 75 and 100. With no frames left d is 1, so values go straight to
// their targets. Adding 1.0 makes the sum a double, which cannot overflow.
void TLcfgPictureItem::Update() {
  if (MoveFrames > 0) --MoveFrames;
  const double d = MoveFrames + 1.0;
  Approach(X, TargetX, d);
  Approach(Y, TargetY, d);
  Approach(Magnify, TargetMagnify, d);
  Approach(TopTransparency, TargetTopTransparency, d);
  Approach(BottomTransparency, TargetBottomTransparency, d);
  Approach(Red, TargetRed, d);
  Approach(Green, TargetGreen, d);
  Approach(Blue, TargetBlue, d);
  Approach(Gray, TargetGray, d);
  UpdateEffect(d);
}

void TLcfgPictureItem::UpdateEffect(double d) {
  switch (static_cast<TPictureEffect>(Effect)) {
    case TPictureEffect::None: {
      // A stopped rotation: it keeps turning while the move lasts longer than a turn, then
      // finishes the turn it is in and stops upright.
      const int power = TruncInt(EffectPower);
      // Also keeps the division below away from zero: a power that truncates to 0 or less leaves
      // the angle as it is.
      if (power <= 0) break;
      // Power 8 gives 32 ticks per turn. While more than 32 frames remain the picture turns
      // freely; from 32 on, the first step that reaches 256, such as 252 + 8 = 260, sets angle and
      // power to 0.
      const int ticksPerTurn = 256 / power;
      if (ticksPerTurn < MoveFrames || Angle > 0) {
        // Rotation lets Angle grow past many turns, so it is reduced to the current turn before
        // the end of that turn can be detected.
        Angle = std::fmod(Angle, 256.0);
        Angle += EffectPower;
        if (ticksPerTurn >= MoveFrames && Angle >= 256) {
          Angle = 0;
          EffectPower = 0;
        }
      }
      break;
    }
    case TPictureEffect::Rotation:
      Approach(EffectPower, TargetEffectPower, d);
      // Not wrapped here; AngleIndex reduces it for drawing.
      Angle += EffectPower;
      break;
    case TPictureEffect::Wave:
      // The phase gains 8 per tick, so the drawn wave repeats after 256 / 8 = 32 ticks. A wave
      // faded to power 0 still has Effect set to Wave and therefore stays live.
      Approach(EffectPower, TargetEffectPower, d);
      // Only the phase modulo 256 is drawn: wrapping keeps it and cannot overflow.
      WavePhase = static_cast<int32_t>(static_cast<uint32_t>(WavePhase) + 8u);
      break;
    default:
      break;
  }
}

int TLcfgPictureItem::TopOpacity() const {
  return OpacityOf(TopTransparency);
}

int TLcfgPictureItem::BottomOpacity() const {
  return OpacityOf(BottomTransparency);
}

int TLcfgPictureItem::AngleIndex() const {
  // The remainder keeps the fraction, so rounding it gives the rounded angle modulo 256 (256 is
  // even: ties round the same way); it also keeps a huge or negative angle in range.
  const double reduced = std::fmod(FiniteOr(Angle, 0), 256.0);
  // FloorMod brings negative angles and a rounded 256 into range: -1 becomes 255, and 255.6 rounds
  // to 256 and becomes 0.
  return static_cast<int>(FloorMod(static_cast<int64_t>(std::nearbyint(reduced)), 256));
}

void TLcfgPictureItem::Draw(TOrvaneBoard& board, const TPictureScreen& screen) {
  if (!top_ || top_->Width() == 0 || top_->Height() == 0) return;
  const int red = RoundIn(Red, 0, kMaxTone), green = RoundIn(Green, 0, kMaxTone);
  const int blue = RoundIn(Blue, 0, kMaxTone), gray = RoundIn(Gray, 0, kMaxTone);
  const TScreenFlash& f = screen.Flash;
  TOrvaneSheet* sheets[2] = {top_.get(), bottom_.get()};
  const int opacity[2] = {TopOpacity(), BottomOpacity()};
  // Added in 64 bits, then limited to int, so a far position plus the shake cannot overflow.
  const int x = ClampToInt(int64_t{RoundIn(X, -kMaxPosition, kMaxPosition)} + screen.ShakeX);
  const int y = ClampToInt(int64_t{RoundIn(Y, -kMaxPosition, kMaxPosition)} + screen.ShakeY);
  // Limited again although AfterLoad did so, because Show, Move and the updates set the
  // magnification without a check.
  const double zoom = std::clamp(FiniteOr(Magnify, 100), 0.0, kMaxMagnify) / 100;
  const int angle = AngleIndex();
  const auto effect = static_cast<TPictureEffect>(Effect);
  for (int k = 0; k < 2; ++k) {
    TOrvaneSheet* sheet = sheets[k];
    if (!sheet) continue;
    // Colour and opacity are stored in the sheet, so they must be set before its draw call below.
    sheet->ScreenColor.SetAll(red, green, blue, gray, f.Red, f.Green, f.Blue, f.Level, true);
    sheet->Opacity = opacity[k];
    const TRect rect = sheet->BoundsRect();
    const int hw = sheet->Width() / 2, hh = sheet->Height() / 2;
    if (effect == TPictureEffect::Wave) {
      // Four times the power: power 5 gives an amplitude of 20.
      const int amplitude = RoundIn(FiniteOr(EffectPower, 0) * 4, -kMaxPosition, kMaxPosition);
      board.WaveDraw(x, y, *sheet, rect, hw, hh, amplitude, kWavePeriod,
                     static_cast<int>(FloorMod(WavePhase, 256)), zoom);
    } else if (effect == TPictureEffect::Rotation || angle != 0) {
      // A picture without an effect also comes here while its angle is not 0, which shows a
      // stopped rotation finishing its turn.
      board.RotateDraw(x, y, *sheet, rect, hw, hh, angle, zoom);
    } else {
      board.ZoomDraw(x, y, *sheet, rect, hw, hh, zoom);
    }
  }
}

void TLcfgPictureItem::Scroll(int dx, int dy) {
  if (!ScrollWithMap) return;
  // Divided as doubles to keep parts of a pixel: a dx of 8 moves the picture by 0.5. Start,
  // current and target shift together, so the distance left to move is unchanged.
  const double mx = dx / 16.0, my = dy / 16.0;
  for (double* v : {&X, &StartX, &TargetX})
    *v -= mx;
  for (double* v : {&Y, &StartY, &TargetY})
    *v -= my;
}

void TLcfgPictureItem::WriteState(nlohmann::json& out) const {
  TCatalogFields fields(false);
  // DescribeFields is not const because it takes the fields by reference; the values are only read
  // here.
  const_cast<TLcfgPictureItem*>(this)->DescribeFields(fields);
  for (const TCatalogVarData& d : fields.Items()) {
    switch (d.kind) {
      case TFieldKind::Integer:
        out[d.name] = d.Int();
        break;
      case TFieldKind::Byte:
        // The byte fields are flags, so they go out as true or false.
        out[d.name] = d.Byte() != 0;
        break;
      case TFieldKind::Real:
        out[d.name] = d.Real();
        break;
      case TFieldKind::String:
        out[d.name] = d.Str();
        break;
      default:
        break;
    }
  }
  // Values derived from the fields and the image follow the saved ones; without an image the size
  // is 0.
  out["width"] = top_ ? top_->Width() : 0;
  out["height"] = top_ ? top_->Height() : 0;
  out["topOpacity"] = TopOpacity();
  out["bottomOpacity"] = BottomOpacity();
  out["angleIndex"] = AngleIndex();
}

// ---- The list ----

TLcfgPicture::TLcfgPicture() {
  MakeSlots();
}

// Slot id sits at index id - 1. The old items are destroyed, so references obtained from Item
// before this call are no longer valid.
void TLcfgPicture::MakeSlots() {
  items_.clear();
  items_.reserve(kCount);
  for (int id = 1; id <= kCount; ++id)
    items_.push_back(NewItem(id));
  live_.clear();
}

TLcfgPictureItem& TLcfgPicture::Item(int id) {
  // Always checked: ids come from event scripts.
  if (id < 1 || id > kCount || static_cast<size_t>(id) > items_.size())
    throw EAssertionFailed(kUnit, "picture " + std::to_string(id) + " does not exist");
  return static_cast<TLcfgPictureItem&>(*items_[static_cast<size_t>(id - 1)]);
}

void TLcfgPicture::Reset() {
  MakeSlots();
}

// Keeps live_ sorted and free of duplicates: adding 5 to 3, 7 gives 3, 5, 7, and adding it again
// changes nothing. DrawAll relies on this order.
void TLcfgPicture::MarkLive(int id) {
  auto at = std::lower_bound(live_.begin(), live_.end(), id);
  if (at == live_.end() || *at != id) live_.insert(at, id);
}

void TLcfgPicture::RebuildLive() {
  live_.clear();
  for (int id = 1; id <= kCount; ++id)
    if (Item(id).Live()) live_.push_back(id);
}

void TLcfgPicture::Show(int id, const std::string& name, bool scrollWithMap,
                        bool useTransparentColor, const TPictureParams& p) {
  TLcfgPictureItem& item = Item(id);
  // Marked before the show, because loading the image may throw after the slot has its new name,
  // and EraseMapPictures finds slots only through live_.
  MarkLive(id);
  item.Show(name, scrollWithMap, useTransparentColor, p);
}

void TLcfgPicture::Move(int id, const TPictureParams& p, int frames) {
  // Item throws for a bad id before MarkLive is reached, so live_ holds valid ids only.
  TLcfgPictureItem& item = Item(id);
  item.Move(p, frames);
  MarkLive(id);
}

void TLcfgPicture::Erase(int id) {
  Item(id).Erase();
}

void TLcfgPicture::EraseMapPictures() {
  for (int id : live_)
    if (id <= kMapPictures) Item(id).Erase();
}

// Compacts live_ in place. kept never passes i, so no unread id is overwritten, and the ids that
// stay keep their order.
void TLcfgPicture::UpdateAll() {
  size_t kept = 0;
  for (size_t i = 0; i < live_.size(); ++i) {
    TLcfgPictureItem& item = Item(live_[i]);
    item.Update();
    if (item.Live()) live_[kept++] = live_[i];
  }
  live_.resize(kept);
}

// Ids are drawn in ascending order, so a higher number covers a lower one where they overlap.
void TLcfgPicture::DrawAll(TOrvaneBoard& board, const TPictureScreen& screen) {
  for (int id : live_)
    Item(id).Draw(board, screen);
}

void TLcfgPicture::ScrollAll(int dx, int dy) {
  // A picture at rest off the live list has no image and stays so until a show sets all of
  // its positions anew, so it need not follow the map.
  for (int id : live_)
    Item(id).Scroll(dx, dy);
}

void TLcfgPicture::LoadFromStream(TCatalogReader& r) {
  TCatalogOf<TLcfgPictureItem> read;
  // Read into a separate list first: if reading throws, the present slots are still untouched.
  read.LoadFromStream(r);
  MakeSlots();
  for (int i = 0; i < read.Count(); ++i) {
    TLcfgPictureItem* from = read.ItemAt(i);
    if (from->Id() < 1 || from->Id() > kCount) continue;
    // Copied because the temporary list owns its items. If an id occurs twice, the later record
    // replaces the earlier one.
    auto item = std::make_unique<TLcfgPictureItem>(*from);
    item->AfterLoad();
    item->LoadImage();
    items_[static_cast<size_t>(from->Id() - 1)] = std::move(item);
  }
  // MakeSlots emptied live_; without this the loaded pictures would be neither updated nor drawn.
  RebuildLive();
}

// Goes through live_ only, which is enough because a slot with an image has a name and is
// therefore live. The result is sorted as live_ is.
std::vector<int> TLcfgPicture::UsedIds() const {
  std::vector<int> ids;
  for (int id : live_)
    if (static_cast<const TLcfgPictureItem&>(*items_[static_cast<size_t>(id - 1)]).InUse())
      ids.push_back(id);
  return ids;
}

void TLcfgPicture::WriteState(nlohmann::json& out) const {
  // Replaces whatever out held, so with no picture in use the result is an empty array.
  out = nlohmann::json::array();
  for (int id : UsedIds()) {
    nlohmann::json item = {{"id", id}};
    static_cast<const TLcfgPictureItem&>(*items_[static_cast<size_t>(id - 1)]).WriteState(item);
    out.push_back(std::move(item));
  }
}

}  // namespace velkor
