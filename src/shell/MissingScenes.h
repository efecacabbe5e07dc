// Stand-ins for the scenes that do not exist yet (the battle): each says so on
// standard error, gives the script the answer of an uneventful visit and hands back to the map.
#pragma once

#include <functional>
#include <string>

#include "shell/LS_Base.h"

namespace velkor {

class TMissingScene : public TLcfScene {
 public:
  // `what` names the scene and the answer it gives; `answer` delivers that answer.
  TMissingScene(std::string what, std::function<void()> answer)
      : what_(std::move(what)), answer_(std::move(answer)) {}
  void Reset() override;
  void Update() override;

 private:
  std::string what_;
  std::function<void()> answer_;
  bool answered_ = false;
};

}  // namespace velkor
