// Scripts the numbers Random returns and logs every draw (n, value), so a test states both the
// outcome and which draws happened in which order. Installed while it lives.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "shell/Random.h"

namespace velkor::testing {

class ScriptedRandom : public TRandomSource {
 public:
  struct Draw {
    int n, value;
    bool operator==(const Draw&) const = default;
  };

  explicit ScriptedRandom(std::initializer_list<int> values = {});
  ~ScriptedRandom() override;
  ScriptedRandom(const ScriptedRandom&) = delete;
  ScriptedRandom& operator=(const ScriptedRandom&) = delete;

  // Appends values to the script.
  void Then(std::initializer_list<int> values);
  // The next scripted value; 0 once the script is used up. A value outside 0..n-1 fails the
  // test (the real generator could not return it) and is brought into range.
  int Next(int n) override;

  // The n of every draw so far, in order.
  std::vector<int> Ranges() const;
  const std::vector<Draw>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }

 private:
  std::vector<int> script_;
  size_t next_ = 0;
  std::vector<Draw> log_;
};

}  // namespace velkor::testing
