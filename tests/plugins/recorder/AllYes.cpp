// Every callback, answering true and doing nothing else: what the host's dispatch costs.
#include "VelkorPlugin.h"

extern "C" {
VELKOR_EXPORT void onStartup() {}
VELKOR_EXPORT void onInitFinished() {}
VELKOR_EXPORT void onTitleInit() {}
VELKOR_EXPORT void onNewGame() {}
VELKOR_EXPORT void onGameLoaded(int32_t) {}
VELKOR_EXPORT void onGameSaved(int32_t) {}
VELKOR_EXPORT void onExit() {}
VELKOR_EXPORT void onFrame(int32_t) {}
// The ids and values stay unnamed because nothing reads them. The answer is 1 for each call, which
// is also what Recorder gives for an id its settings do not list.
VELKOR_EXPORT uint8_t onSetVariable(int32_t, int32_t) {
  return 1;
}
VELKOR_EXPORT void onGetVariable(int32_t) {}
VELKOR_EXPORT uint8_t onSetSwitch(int32_t, uint8_t) {
  return 1;
}
VELKOR_EXPORT void onGetSwitch(int32_t) {}
// Nothing is written through the last pointer, so the next line stays as the host set it before
// the call.
VELKOR_EXPORT uint8_t onEventCommand(VelkorHandle, VelkorHandle, int32_t, int32_t, int32_t,
                                     int32_t*) {
  return 1;
}
VELKOR_EXPORT void onComment(const char*, VelkorHandle, VelkorHandle, int32_t, int32_t, int32_t,
                             int32_t*) {}
VELKOR_EXPORT void onDrawScreen() {}
VELKOR_EXPORT uint8_t onDrawPicture(VelkorHandle) {
  return 1;
}
VELKOR_EXPORT void onPictureDrawn(VelkorHandle) {}
VELKOR_EXPORT uint8_t onCheckEventOnScreen(VelkorHandle) {
  return 1;
}
VELKOR_EXPORT uint8_t onDrawEvent(VelkorHandle, uint8_t) {
  return 1;
}
VELKOR_EXPORT void onEventDrawn(VelkorHandle, uint8_t) {}
VELKOR_EXPORT uint8_t onDrawBattler(VelkorHandle, uint8_t, int32_t) {
  return 1;
}
VELKOR_EXPORT void onBattlerDrawn(VelkorHandle, uint8_t, int32_t) {}
// The window values are passed over unread. For the command window the first two are addresses of
// its x and y, as Recorder uses them, so leaving them alone also leaves the window where it is.
VELKOR_EXPORT uint8_t onDrawBattleActionWindow(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                                               int32_t) {
  return 1;
}
VELKOR_EXPORT void onBattleStatusWindowDrawn(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                                             int32_t) {}
VELKOR_EXPORT void onDoBattlerAction(VelkorHandle, uint8_t) {}
VELKOR_EXPORT void onBattlerActionDone(VelkorHandle, uint8_t) {}
VELKOR_EXPORT void onSceneBackgroundDrawn(VelkorHandle) {}
}
