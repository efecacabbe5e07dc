/*
 * Joins a headless platform, display and input, and publishes them with the system state through
 * globals for the fixture's lifetime. Keys are queued with PushKey and reach the input through
 * Pump or the display's event callback.
 */
#include "support/ShellFixture.h"

namespace velkor::testing {

ShellFixture::ShellFixture() {
  draw = std::make_unique<TOrvaneDraw>(platform);
  draw->SetFrameRate(60);
  draw->SetMaxLag(20);
  GameDraw = draw.get();
  input = std::make_unique<TMultiInput>(platform);
  GameInput = input.get();
  draw->OnInputEvent = [this](const platform::Event& e) { input->HandleEvent(e); };
  GameSystem = &system;
  system.Scene = 6;
}

ShellFixture::~ShellFixture() {
  // The members are destroyed after this body, so the globals are cleared while their objects
  // still exist.
  GameSystem = nullptr;
  GameInput = nullptr;
  GameDraw = nullptr;
}

void ShellFixture::Pump() {
  platform::Event event;
  while (platform.PollEvent(event))
    input->HandleEvent(event);
}

void ShellFixture::PushKey(platform::Key key, bool down) {
  platform::Event e;
  e.type = down ? platform::Event::Type::KeyDown : platform::Event::Type::KeyUp;
  e.key = key;
  platform.PushEvent(e);
}

uint16_t PatternPixel(int x, int y, int seed) {
  // Odd values for seed 0, even ones for seed 1, never 0 (black).
  uint32_t v = static_cast<uint32_t>(x * 331 + y * 7919 + 17) * 2654435761u;
  // The mask clears bit 0 and the added 2 rules out zero, which leaves bit 0 to the seed; values
  // run from 2 to 0x8001.
  return static_cast<uint16_t>(((v >> 16) & 0x7FFE) + 2 + (seed == 0 ? 1 : 0));
}

void FillPattern(TOrvaneBoard& board, int seed) {
  for (int y = 0; y < board.Height(); ++y)
    for (int x = 0; x < board.Width(); ++x)
      board.ScanLine(y)[x] = PatternPixel(x, y, seed);
}

}  // namespace velkor::testing
