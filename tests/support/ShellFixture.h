// A headless display, input and system state wired up as the globals the shell code uses, for
// tests that drive scenes, transitions and the frame clock directly.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/HeadlessPlatform.h"
#include "shell/MultiInput.h"
#include "shell/OrvaneDraw.h"
#include "world/LGD_System.h"

namespace velkor::testing {

class ShellFixture : public ::testing::Test {
 protected:
  ShellFixture();
  ~ShellFixture() override;

  // Hands pending platform events to the input, as a frame wait would.
  void Pump();
  void PushKey(platform::Key key, bool down);

  platform::HeadlessPlatform platform;
  std::unique_ptr<TOrvaneDraw> draw;
  std::unique_ptr<TMultiInput> input;
  TLcfgSystem system;
};

// Fills a board with a pattern in which every pixel differs from its neighbours; two seeds give
// two patterns that share no pixel value.
void FillPattern(TOrvaneBoard& board, int seed);
uint16_t PatternPixel(int x, int y, int seed);

}  // namespace velkor::testing
