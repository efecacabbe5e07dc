#include "platform/HeadlessPlatform.h"

#include <cstdio>

namespace velkor::platform {

void HeadlessPlatform::Sleep(int ms) {
  if (ms > 0) clock_ += static_cast<uint64_t>(ms);
  if (onSleep) onSleep();
}

bool HeadlessPlatform::PollEvent(Event& event) {
  if (queue_.empty()) return false;
  event = queue_.front();
  queue_.pop_front();
  Apply(event);
  return true;
}

void HeadlessPlatform::SetScreenMode(ScreenMode mode, bool zoom) {
  mode_ = mode;
  zoom_ = zoom;
}

bool HeadlessPlatform::ShowMessageBox(const std::string& text, const std::string& caption,
                                      MessageBoxKind kind, MessageBoxIcon) {
  ++messageBoxes_;
  lastMessage_ = text;
  bool yes = kind == MessageBoxKind::Ok ? true : answer_;
  std::fprintf(stderr, "[%s] %s%s\n", caption.c_str(), text.c_str(),
               kind == MessageBoxKind::YesNo ? (yes ? " -> yes" : " -> no") : "");
  return yes;
}

}  // namespace velkor::platform
