#include "menus/SceneSoundLog.h"

#include "world/LGD_System.h"

namespace velkor {

void TSceneSoundLog::Start() {
  Stop();
  sounds_.clear();
  if (!GameSystem) return;
  // The one listened to before hears the sounds too (a battle around the debug scene's loop).
  before_ = GameSystem->SystemSoundHeard;
  GameSystem->SystemSoundHeard = [this](int slot) {
    if (before_) before_(slot);
    if (sounds_.size() >= kKept) sounds_.pop_front();
    sounds_.push_back(slot);
  };
  listening_ = true;
}

void TSceneSoundLog::Stop() {
  if (listening_ && GameSystem) GameSystem->SystemSoundHeard = std::move(before_);
  before_ = nullptr;
  listening_ = false;
}

}  // namespace velkor
