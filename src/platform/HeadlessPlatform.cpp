/*
 * Stands in for a window system with plain memory: time, input and answers come from values the
 * caller sets. Sleep moves the clock that LocalClock turns into a date, and PollEvent hands out
 * queued events while it records their effect in the inherited input state.
 */
#include "platform/HeadlessPlatform.h"

#include <cstdio>

namespace velkor::platform {

void HeadlessPlatform::Sleep(int ms) {
  // Zero or less leaves the clock alone, since -1 cast to unsigned would set it back by one;
  // onSleep runs either way.
  if (ms > 0) clock_ += static_cast<uint64_t>(ms);
  if (onSleep) onSleep();
}

LocalTime HeadlessPlatform::LocalClock() {
  LocalTime t;
  uint64_t ms = clock_;
  t.millisecond = static_cast<int>(ms % 1000);
  uint64_t seconds = ms / 1000;
  t.second = static_cast<int>(seconds % 60);
  t.minute = static_cast<int>(seconds / 60 % 60);
  t.hour = static_cast<int>(seconds / 3600 % 24);
  // Whole days walk the calendar from 2001-01-01 a month at a time.
  uint64_t days = seconds / 86400;
  // From January 1, 31 days do not fit in the month: they are used up, the month becomes 2 and the
  // result is February 1.
  for (;;) {
    const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int length = kLengths[t.month - 1] + (t.month == 2 && leap ? 1 : 0);
    if (days < static_cast<uint64_t>(length - t.day + 1)) break;
    days -= static_cast<uint64_t>(length - t.day + 1);
    t.day = 1;
    if (++t.month > 12) {
      t.month = 1;
      ++t.year;
    }
  }
  t.day += static_cast<int>(days);
  return t;
}

bool HeadlessPlatform::PollEvent(Event& event) {
  if (queue_.empty()) return false;
  event = queue_.front();
  queue_.pop_front();
  // Applied on delivery and not on PushEvent, so the key state never runs ahead of the events
  // handed out.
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
