/*
 * Plays the transitions between scenes and the full-screen fades, blocking the caller until they
 * end. A transition works from two saved pictures, BeforeBoard and AfterBoard, which ShowScene and
 * HideScene fill by letting the scene draw into the shared screen board. RunTransition then either
 * fades, copies at once, or runs 41 steps, each ending in a frame wait. When the game lags,
 * presenting is skipped but the waiting is not, so a transition keeps its number of steps.
 * Brightness carries over from one call to the next and decides how a later fade starts.
 */
#include "shell/LS_Base.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "pluginhost/Hooks.h"
#include "shell/MultiInput.h"
#include "shell/OrvaneDraw.h"
#include "shell/Random.h"
#include "world/LGD_System.h"

namespace velkor {

std::array<TLcfScene*, 9> SceneTable{};

namespace {

constexpr int kWidth = 320, kHeight = 240;
// The last step, i = 40, brings 8 * i to 320 and 6 * i to 240, the full screen size.
constexpr int kSteps = 41;  // i = 0 .. 40

TOrvaneBoard& Screen() {
  return GameDraw->Board();
}

// The fades, the flash, ShowScene and HideScene all end with this, since they read no input while
// they run.
void Refresh() {
  if (GameInput) GameInput->RefreshTwice();
}

// The 4800 blocks of 4×4 pixels in the order a dissolve of this type copies them.
std::vector<int> DissolveOrder(int type) {
  std::vector<int> order(4800);
  for (int k = 0; k < 4800; ++k)
    order[k] = type == trDissolveUp ? 4799 - k : k;
  if (type == trRandomDissolve) {
    for (int k = 0; k < 4800; ++k)
      std::swap(order[k], order[Random(4800)]);
  } else {
    // Each block swaps with one at most 800 places away, which is ten rows of 80 blocks, so the
    // edge is ragged but still travels in one direction. Swapping keeps every block in the list
    // exactly once.
    for (int k = 800; k < 4000; ++k)
      std::swap(order[k], order[k - 800 + Random(1600)]);
  }
  return order;
}

// Each screen pixel takes the pixel of X at the centre of its mosaic block.
void Mosaic(TOrvaneBoard& screen, const TOrvaneBoard& x, int s) {
  // The random part moves the block grid at each step. At s = 1 the offset is 0 and every pixel
  // maps to itself, so a show ends on the exact picture. The clamps are needed because the
  // outermost blocks can have their sample point off the board.
  int o = Random(s) + s / 2;
  std::array<int, kWidth> columns;
  for (int c = 0; c < kWidth; ++c)
    columns[c] = std::clamp(s * ((c + o) / s) - s / 2, 0, kWidth - 1);
  for (int y = 0; y < kHeight; ++y) {
    int row = std::clamp(s * ((y + o) / s) - s / 2, 0, kHeight - 1);
    const uint16_t* from = x.ScanLine(row);
    uint16_t* to = screen.ScanLine(y);
    for (int c = 0; c < kWidth; ++c)
      to[c] = from[columns[c]];
  }
}

// Each row of X shifted sideways along a sine; uncovered pixels are black.
void Wave(TOrvaneBoard& screen, const TOrvaneBoard& x, int s) {
  for (int y = 0; y < kHeight; ++y) {
    // The sine repeats every 32 rows, and s sets both its phase and its height: at s = 10 a row
    // moves by at most 20 pixels.
    double angle = 2 * std::numbers::pi * ((s * 16 + y * 8) % 256) / 256.0;
    int d = static_cast<int>(std::trunc(std::sin(angle) * 2 * s));
    const uint16_t* from = x.ScanLine(y);
    uint16_t* to = screen.ScanLine(y);
    for (int c = 0; c < kWidth; ++c) {
      int source = c + d;  // shifted d pixels to the left
      to[c] = source >= 0 && source < kWidth ? from[source] : 0;
    }
  }
}

// Does no clipping of its own, though callers pass targets off the screen, such as y = 240 at step
// 0 of trSlideUp.
void CopyRect(const TOrvaneBoard& from, int x, int y, const TRect& rect) {
  Screen().CopyFrom(x, y, from, rect);
}

void CopyAll(const TOrvaneBoard& from, int x, int y) {
  CopyRect(from, x, y, from.BoundsRect());
}

// One step of the types that rebuild the whole picture (9 to 18).
void RebuildStep(int type, bool show, int i, const TOrvaneBoard& a, const TOrvaneBoard& b) {
  // Each case works from i and the two saved boards alone, so a skipped step leaves no gap in the
  // next one.
  switch (type) {
    case trSlideUp:
      CopyAll(b, 0, -6 * i);
      CopyAll(a, 0, 240 - 6 * i);
      break;
    case trSlideDown:
      CopyAll(a, 0, 6 * i - 240);
      CopyAll(b, 0, 6 * i);
      break;
    case trSlideLeft:
      CopyAll(b, -8 * i, 0);
      CopyAll(a, 320 - 8 * i, 0);
      break;
    case trSlideRight:
      CopyAll(a, 8 * i - 320, 0);
      CopyAll(b, 8 * i, 0);
      break;
    case trVerticalSplit:
      if (show) {
        // At i = 10 the top half of the new picture sits at y = -90 and shows in rows 0 to 29, the
        // bottom half starts at row 210, and the old picture fills the rows between.
        CopyRect(a, 0, 3 * i - 120, {0, 0, 320, 120});
        CopyRect(a, 0, 240 - 3 * i, {0, 120, 320, 240});
        CopyRect(b, 0, 3 * i, {0, 3 * i, 320, 240 - 3 * i});
      } else {
        CopyRect(b, 0, -3 * i, {0, 0, 320, 120});
        CopyRect(b, 0, 120 + 3 * i, {0, 120, 320, 240});
        CopyRect(a, 0, 120 - 3 * i, {0, 120 - 3 * i, 320, 120 + 3 * i});
      }
      break;
    case trHorizontalSplit:
      if (show) {
        CopyRect(a, 4 * i - 160, 0, {0, 0, 160, 240});
        CopyRect(a, 320 - 4 * i, 0, {160, 0, 320, 240});
        CopyRect(b, 4 * i, 0, {4 * i, 0, 320 - 4 * i, 240});
      } else {
        CopyRect(b, -4 * i, 0, {0, 0, 160, 240});
        CopyRect(b, 160 + 4 * i, 0, {160, 0, 320, 240});
        CopyRect(a, 160 - 4 * i, 0, {160 - 4 * i, 0, 160 + 4 * i, 240});
      }
      break;
    case trQuarterSplit:
      if (show) {
        // The old picture goes down whole first, because the part the four quarters leave open is
        // a cross and not one rectangle.
        CopyAll(b, 0, 0);
        CopyRect(a, 4 * i - 160, 3 * i - 120, {0, 0, 160, 120});
        CopyRect(a, 320 - 4 * i, 3 * i - 120, {160, 0, 320, 120});
        CopyRect(a, 4 * i - 160, 240 - 3 * i, {0, 120, 160, 240});
        CopyRect(a, 320 - 4 * i, 240 - 3 * i, {160, 120, 320, 240});
      } else {
        CopyAll(a, 0, 0);
        CopyRect(b, -4 * i, -3 * i, {0, 0, 160, 120});
        CopyRect(b, 160 + 4 * i, -3 * i, {160, 0, 320, 120});
        CopyRect(b, -4 * i, 120 + 3 * i, {0, 120, 160, 240});
        CopyRect(b, 160 + 4 * i, 120 + 3 * i, {160, 120, 320, 240});
      }
      break;
    case trZoom: {
      TPoint centre{160, 120};
      if (GameSystem && GameSystem->Scene == 0 && SceneTable[0])
        centre = SceneTable[0]->ZoomCentre();
      int cx = centre.X, cy = centre.Y;
      if (show) {
        // The centre of the source moves from the hero at i = 0 to the middle of the picture at i
        // = 40. With cx = 80 and i = 20, sx is 6400 / 60 = 106, so left is 26 and the source is
        // 160 wide. The clamps keep the source inside the board when the hero is near an edge.
        int sx = (2 * cx * (40 - i) + 160 * i) / (80 - i);
        int sy = (2 * (cy - 8) * (40 - i) + 120 * i) / (80 - i);
        int left = std::clamp(sx - 4 * i, 0, 320 - 8 * i);
        int top = std::clamp(sy - 3 * i, 0, 240 - 6 * i);
        // At i = 0 the source is empty and the screen keeps the old picture.
        Screen().StretchCopyFrom({0, 0, 320, 240}, a, TRect::Sized(left, top, 8 * i, 6 * i));
      } else {
        // The same path backwards: the source starts as the whole picture and shrinks towards the
        // hero, until it is empty at i = 40.
        int sx = (2 * cx * i + 160 * (40 - i)) / (40 + i);
        int sy = (2 * (cy - 8) * i + 120 * (40 - i)) / (40 + i);
        int left = std::clamp(sx - 160 + 4 * i, 0, 8 * i);
        int top = std::clamp(sy - 120 + 3 * i, 0, 6 * i);
        Screen().StretchCopyFrom({0, 0, 320, 240}, b,
                                 TRect::Sized(left, top, 320 - 8 * i, 240 - 6 * i));
      }
      break;
    }
    case trMosaic:
      if (show)
        Mosaic(Screen(), a, 41 - i);
      else
        Mosaic(Screen(), b, i + 1);
      break;
    case trWave:
      if (show)
        Wave(Screen(), a, 41 - i);
      else
        Wave(Screen(), b, i + 1);
      break;
    default:
      break;
  }
}

// One step of the types that add to the picture (1 to 8).
void IncrementalStep(int type, bool show, int i, const std::vector<int>& order,
                     const TOrvaneBoard& a) {
  switch (type) {
    case trRandomDissolve:
    case trDissolveDown:
    case trDissolveUp:
      // 40 steps of 120 blocks use up all 4800; a further step would read past the end of order.
      if (i < 40) {
        for (int k = 120 * i; k < 120 * i + 120; ++k) {
          int n = order[k];
          // Block 85 is column 5 of row 1, so it lies at x = 20, y = 4.
          int x = 4 * (n % 80), y = 4 * (n / 80);
          CopyRect(a, x, y, TRect::Sized(x, y, 4, 4));
        }
      }
      break;
    case trBlinds:
      for (int band = 0; band < 60; ++band) {
        // Each row of a band is copied for five steps. When showing, band 2 goes from row 23 up to
        // row 16; when hiding, from row 16 down to row 23.
        int y = show ? 8 * band + 7 - i / 5 : 8 * band + i / 5;
        CopyRect(a, 0, y, TRect::Sized(0, y, 320, 1));
      }
      break;
    case trHorizontalShutters:
      // The two sets of strips interlock: those from the top cover rows 0 to 2 of every six, those
      // from the bottom rows 3 to 5.
      CopyRect(a, 0, 6 * i, TRect::Sized(0, 6 * i, 320, 3));
      CopyRect(a, 0, 237 - 6 * i, TRect::Sized(0, 237 - 6 * i, 320, 3));
      break;
    case trVerticalShutters:
      CopyRect(a, 8 * i, 0, TRect::Sized(8 * i, 0, 4, 240));
      CopyRect(a, 316 - 8 * i, 0, TRect::Sized(316 - 8 * i, 0, 4, 240));
      break;
    case trClosingBox:
      CopyRect(a, 0, 3 * i, TRect::Sized(0, 3 * i, 320, 3));
      CopyRect(a, 0, 240 - 3 * i, TRect::Sized(0, 240 - 3 * i, 320, 3));
      CopyRect(a, 4 * i, 0, TRect::Sized(4 * i, 0, 4, 240));
      CopyRect(a, 320 - 4 * i, 0, TRect::Sized(320 - 4 * i, 0, 4, 240));
      break;
    case trGrowingBox: {
      TRect box = TRect::Sized(160 - 4 * i, 120 - 3 * i, 8 * i, 6 * i);
      CopyRect(a, box.Left, box.Top, box);
      break;
    }
    default:
      break;
  }
}

}  // namespace

bool FrameMayDraw() {
  return GameDraw->FrameLag() < GameDraw->MaxLag() / 2;
}

TLcfScene::TLcfScene() : BeforeBoard(kWidth, kHeight), AfterBoard(kWidth, kHeight) {}

void TLcfScene::Reset() {
  BeforeBoard.Clear();
  AfterBoard.Clear();
}

void TLcfScene::DrawOneFrame() {
  if (FrameMayDraw()) {
    Draw();
    GameDraw->PresentFrame();
  }
  GameDraw->WaitFrame();
}

// The sum is kept as a double so that fractional steps add up. The step must be positive or the
// loop does not end; 3.0 takes 34 frames from black.
void TLcfScene::FadeIn(double step) {
  TOrvaneBoard& screen = Screen();
  double a = screen.Brightness;
  while (screen.Brightness < 100) {
    a += step;
    screen.Brightness = std::min(static_cast<int>(std::trunc(a)), 100);
    DrawOneFrame();
  }
  // The loop may have skipped its last frames, so the final picture is drawn and presented
  // regardless of lag.
  Draw();
  GameDraw->PresentFrame();
  Refresh();
}

void TLcfScene::FadeOut(double step) {
  TOrvaneBoard& screen = Screen();
  double a = screen.Brightness;
  while (screen.Brightness > 0) {
    a -= step;
    screen.Brightness = std::max(static_cast<int>(std::trunc(a)), 0);
    DrawOneFrame();
  }
  Draw();
  GameDraw->PresentFrame();
  Refresh();
}

void TLcfScene::ShowScene(int type) {
  TOrvaneBoard& screen = Screen();
  // A fade keeps the current brightness, because RunTransition uses it to choose between fading in
  // and cross-fading.
  if (type != trFade) screen.Brightness = 100;
  BeforeBoard.CopyFrom(screen);
  // Draw can only paint into the screen board, so the new picture is made there, saved, and
  // replaced by the old one before anything is presented.
  Draw();
  AfterBoard.CopyFrom(screen);
  screen.CopyFrom(BeforeBoard);
  RunTransition(true, type);
  Refresh();
}

void TLcfScene::HideScene(int type) {
  TOrvaneBoard& screen = Screen();
  Draw();
  BeforeBoard.CopyFrom(screen);
  AfterBoard.Clear();
  RunTransition(false, type);
  // Leaves the screen dark for the types that do not change brightness themselves, so a later
  // ShowScene with trFade fades in.
  screen.Brightness = 0;
  Draw();
  Refresh();
}

void TLcfScene::FlashScene() {
  TOrvaneBoard& screen = Screen();
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 10; ++i) {
      screen.Brightness = 200 - 10 * i;
      DrawOneFrame();
    }
  }
  screen.Brightness = 100;
  Draw();
  GameDraw->PresentFrame();
  Refresh();
}

void TLcfScene::CrossFade() {
  TOrvaneBoard& screen = Screen();
  for (int j = 0; j < kSteps; ++j) {
    if (FrameMayDraw()) {
      int e = 64 * j / 10;  // trunc(6.4 × j), exactly
      // The weights add up to 257, and the largest channel value still fits: 63 * 257 >> 8 is 63.
      // Halfway, at j = 20, red going from 0 to 31 gives 31 * 129 >> 8 = 15.
      int f = 256 - e;
      for (int y = 0; y < kHeight; ++y) {
        const uint16_t* pb = BeforeBoard.ScanLine(y);
        const uint16_t* pa = AfterBoard.ScanLine(y);
        uint16_t* out = screen.ScanLine(y);
        for (int x = 0; x < kWidth; ++x) {
          int r = (Red5(pb[x]) * f + Red5(pa[x]) * (e + 1)) >> 8;
          int g = (Green6(pb[x]) * f + Green6(pa[x]) * (e + 1)) >> 8;
          int b = (Blue5(pb[x]) * f + Blue5(pa[x]) * (e + 1)) >> 8;
          out[x] = Rgb565(r, g, b);
        }
      }
      GameDraw->PresentFrame();
    }
    GameDraw->WaitFrame();
  }
}

void TLcfScene::RunTransition(bool show, int type) {
  TOrvaneBoard& screen = Screen();
  const TOrvaneBoard& a = AfterBoard;
  const TOrvaneBoard& b = BeforeBoard;
  if (type == trFade) {
    if (!show)
      FadeOut(3.0);
    else if (screen.Brightness < 100)
      FadeIn(3.0);
    else
      CrossFade();
    return;
  }
  if (type == trInstant) {
    screen.CopyFrom(a);
    GameDraw->PresentFrame();
    return;
  }
  // An unknown type shows nothing and waits for no frame.
  if (type < 0 || type > trInstant) return;
  std::vector<int> order;
  if (type >= trRandomDissolve && type <= trDissolveUp) order = DissolveOrder(type);
  for (int i = 0; i < kSteps; ++i) {
    if (type <= trGrowingBox) {
      // These add to what earlier steps copied, so they copy even when the frame is skipped.
      IncrementalStep(type, show, i, order, a);
      if (FrameMayDraw()) GameDraw->PresentFrame();
    } else if (FrameMayDraw()) {
      RebuildStep(type, show, i, a, b);
      GameDraw->PresentFrame();
    }
    GameDraw->WaitFrame();
  }
}

void FillSceneBackground(TOrvaneBoard& board, uint8_t red, uint8_t green, uint8_t blue) {
  FillSceneBackground(board, board.BoundsRect(), red, green, blue);
}

void FillSceneBackground(TOrvaneBoard& board, const TRect& rect, uint8_t red, uint8_t green,
                         uint8_t blue) {
  board.FillRect(rect, red, green, blue);
  // The plug-ins are told after the fill, when the board already holds the colour.
  hooks::BackgroundDrawn(rect);
}

void ClearScreenAndPresent() {
  if (!GameDraw) return;
  GameDraw->Board().Clear();
  GameDraw->PresentFrame();
}

}  // namespace velkor
