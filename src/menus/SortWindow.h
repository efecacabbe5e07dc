// TLcfSortWindow: the main menu's order screen. The left list picks members one by one, the
// right-hand list shows the new order so far, and a confirmation applies it or starts again.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/GameWindows.h"

namespace velkor {

class TLcfSortWindow : public TLcfWindow {
 public:
  static constexpr int kMaxMembers = 4;
  enum : uint8_t { kRunning = 0, kLeft = 1, kApplied = 3 };

  TLcfWindow NewOrderWindow;
  TLcfWindow ConfirmWindow;
  uint8_t Result = kRunning;
  int32_t PickCount = 0;
  std::array<int32_t, kMaxMembers> Remaining{};   // hero id at each party position, 0 once picked
  std::array<int32_t, kMaxMembers> NewOrder{};    // hero ids in the order picked
  std::array<int32_t, kMaxMembers> PickedFrom{};  // party position of each pick

  void Start();
  // No pick made: every member back in the left list and the right-hand list empty.
  void ResetPicks();
  void Update() override;
  void Draw(TOrvaneBoard& board) override;
  void Hide() override;

 private:
  void Confirm();
  void WriteLists();
};

}  // namespace velkor
