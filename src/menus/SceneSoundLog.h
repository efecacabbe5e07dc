// TSceneSoundLog: the system sounds a scene played since it was entered, oldest first, kept for
// its state dump.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>

namespace velkor {

class TSceneSoundLog {
 public:
  static constexpr size_t kKept = 64;

  TSceneSoundLog() = default;
  TSceneSoundLog(const TSceneSoundLog&) = delete;
  TSceneSoundLog& operator=(const TSceneSoundLog&) = delete;
  ~TSceneSoundLog() { Stop(); }

  // Clears the list and listens to the system's sounds from now on.
  void Start();
  // Stops listening and puts back whoever listened before; the list stays for the dump.
  void Stop();
  const std::deque<int>& Sounds() const { return sounds_; }

 private:
  std::deque<int> sounds_;
  bool listening_ = false;
  std::function<void(int)> before_;
};

}  // namespace velkor
