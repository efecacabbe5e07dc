// TLcfScene: the base of every screen of the game (field, menus, battle, title, …), and the
// transitions that bring a scene's picture onto the screen or take the screen to black.
#pragma once

#include <array>

#include "graphics/OrvaneBoard.h"
#include "graphics/OrvaneTypes.h"

namespace velkor {

// Transition types 0..19.
enum TTransition : int {
  trFade = 0,
  trRandomDissolve = 1,
  trDissolveDown = 2,
  trDissolveUp = 3,
  trBlinds = 4,
  trHorizontalShutters = 5,
  trVerticalShutters = 6,
  trClosingBox = 7,
  trGrowingBox = 8,
  trSlideUp = 9,
  trSlideDown = 10,
  trSlideLeft = 11,
  trSlideRight = 12,
  trVerticalSplit = 13,
  trHorizontalSplit = 14,
  trQuarterSplit = 15,
  trZoom = 16,
  trMosaic = 17,
  trWave = 18,
  trInstant = 19,
};

class TLcfScene {
 public:
  TLcfScene();
  virtual ~TLcfScene() = default;

  // Clears both transition boards; scenes also clear their own state and call this.
  virtual void Reset();
  // Paints the scene's complete current picture into the screen board.
  virtual void Draw() {}
  // One frame of the scene's work; the frame loop calls the active scene's.
  virtual void Update() {}
  // Where the zoom transition centres while this scene is the map (the hero's screen position).
  virtual TPoint ZoomCentre() const { return {160, 120}; }

  // Draws and presents unless the game lags, then waits for the next frame.
  void DrawOneFrame();
  void FadeIn(double step);
  void FadeOut(double step);
  void ShowScene(int type);
  void HideScene(int type);
  // A double white flash of 20 frames.
  void FlashScene();

  TOrvaneBoard BeforeBoard;  // the picture on the screen when a transition starts
  TOrvaneBoard AfterBoard;   // the picture it leads to (black when hiding)

 private:
  void RunTransition(bool show, int type);
  void CrossFade();
};

// The nine scene slots, indexed by the system state's Scene (0 map … 8 debug); owned by the
// main form. An empty slot runs and draws nothing.
extern std::array<TLcfScene*, 9> SceneTable;

// Whether a frame may be drawn: the game is less than half its lag limit behind.
bool FrameMayDraw();

// The background of a menu-type scene (title, game over, main menu, save/load, name entry,
// debug): the whole board in one colour, then the plug-ins are told of the rectangle.
void FillSceneBackground(TOrvaneBoard& board, uint8_t red, uint8_t green, uint8_t blue);
// The same for a part of the board (the save and load scene's two strips).
void FillSceneBackground(TOrvaneBoard& board, const TRect& rect, uint8_t red, uint8_t green,
                         uint8_t blue);
// The screen board cleared to black and presented, as scenes do on entering and leaving.
void ClearScreenAndPresent();

}  // namespace velkor
