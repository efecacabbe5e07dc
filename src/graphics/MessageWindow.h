// TLcfMessageWindow: the one message window of the run: up to four lines typed out with their
// control codes, choices (with the inn's price check), number input, the face and the gold
// window. TLcfMessagePool queues lines waiting to be shown. TResultTarget is where a choice
// lands.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/GameWindows.h"

namespace velkor {

// Where the chosen index of a choice is stored: a byte the script that asked owns. Storing
// through an unset target is an internal fault, always checked.
class TResultTarget {
 public:
  TResultTarget() = default;
  explicit TResultTarget(uint8_t& byte) : byte_(&byte) {}
  bool IsSet() const { return byte_ != nullptr; }
  void Store(int value) const;

 private:
  uint8_t* byte_ = nullptr;
};

// Reads a code's argument "[n]" at pos (the byte after the code's letter) and moves pos past
// it: -1 without "[" (pos stays), else the longest leading decimal number that fits 32 bits
// (-1 when there is none), up to and past the "]".
int32_t ReadCodeArgument(std::string_view line, size_t& pos);

class TLcfMessageWindow : public TLcfWindow {
 public:
  TLcfMessageWindow();

  TLcfGoldWindow GoldWindow;
  std::vector<std::string> Lines;  // prepared, at most four
  int CurrentLine = 0;
  int LinePos = 0;
  int PenX = 0;
  int Position = 2;  // 0 top, 1 middle, 2 bottom
  int TextColor = 0;
  int Speed = 1;
  int Wait = 0;
  bool WaitForKey = false;
  bool AutoClose = false;
  int CancelChoice = 0;  // 1-based choice taken on cancel; 0: cancel does nothing
  TResultTarget ResultTarget;
  int32_t NumberValue = 0;
  int NumberDigits = 0;  // 0: no number input
  int NumberVariable = 0;
  bool InnCheck = false;
  int32_t InnPrice = 0;
  bool Shown = false;

  static constexpr int kMaxLines = 4;
  static constexpr int kMaxDigits = 9;

  void Begin();
  void BeginBattleLine();
  int LineCount() const { return static_cast<int>(Lines.size()); }
  void AddLine(std::string_view text);
  void AddChoice(std::string_view text);
  void ShowGold();
  // True while lines remain to be typed.
  bool Typing() const { return CurrentLine < LineCount(); }

  void Update() override;
  void Draw(TOrvaneBoard& board) override;
  void Hide() override;
  void Close() override;

 private:
  void Defaults();
  std::string PrepareLine(std::string_view text) const;
  // One tick of typing; returns when the tick's typing is over.
  void Type();
  void FinishLine(bool& tickEnds);
  void HandleAnswer();
  void StartNumberInput();
  std::string DigitText() const;
  bool FaceOnLeft() const;
};

class TLcfMessagePool {
 public:
  int Count() const { return static_cast<int>(lines_.size()); }
  void Clear() { lines_.clear(); }
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  // The oldest line, removed; empty when the pool is.
  std::string TakeFirst();

 private:
  std::deque<std::string> lines_;
};

// Created with the main form for the whole run.
extern TLcfMessageWindow* GameMessage;
extern TLcfMessagePool* MessagePool;

}  // namespace velkor
