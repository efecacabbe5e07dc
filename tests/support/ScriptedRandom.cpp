/*
 * Replaces the random source with a queue of fixed values and logs each draw after any correction,
 * so the log holds what callers really received.
 */
#include "support/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velkor::testing {

ScriptedRandom::ScriptedRandom(std::initializer_list<int> values) : script_(values) {
  SetRandomSource(this);
}

ScriptedRandom::~ScriptedRandom() {
  SetRandomSource(nullptr);
}

void ScriptedRandom::Then(std::initializer_list<int> values) {
  script_.insert(script_.end(), values);
}

int ScriptedRandom::Next(int n) {
  // A draw with n below 1 uses up a scripted value too, although it returns 0.
  int value = next_ < script_.size() ? script_[next_++] : 0;
  if (n < 1) {
    value = 0;
  } else if (value < 0 || value >= n) {
    ADD_FAILURE() << "scripted draw " << value << " is outside Random(" << n << ")";
    // A scripted 9 for Random(6) is logged and returned as 5.
    value = std::clamp(value, 0, n - 1);
  }
  log_.push_back({n, value});
  return value;
}

std::vector<int> ScriptedRandom::Ranges() const {
  std::vector<int> out;
  for (const Draw& d : log_)
    out.push_back(d.n);
  return out;
}

}  // namespace velkor::testing
