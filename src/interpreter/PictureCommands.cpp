// The picture commands: show, move (with its wait) and erase a numbered picture.
#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "graphics/LGD_Picture.h"
#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptCommands.h"
#include "interpreter/ScriptWorld.h"

namespace velkor {

namespace {

TLcfgPicture& Pictures() {
  if (!GamePicture) throw std::logic_error("no picture list");
  return *GamePicture;
}

// The position (integers 1..3: constants, or the variables holding them) and the values both
// commands share. The lower half's transparency sits at `bottomAt` only in lines of more than
// `longerThan` integers; shorter lines give both halves the upper one's.
TPictureParams ParamsOf(const TLcfEventScriptLine& line, int bottomAt, int longerThan) {
  TPictureParams p;
  int32_t x = line.Arg(2), y = line.Arg(3);
  if (line.Arg(1) == 1) {
    x = ScriptWorld->Variable(x);
    y = ScriptWorld->Variable(y);
  }
  p.X = x;
  p.Y = y;
  p.Magnify = line.Arg(5);
  p.TopTransparency = line.Arg(6);
  p.BottomTransparency = line.ArgCount() > longerThan ? line.Arg(bottomAt) : line.Arg(6);
  p.Red = line.Arg(8);
  p.Green = line.Arg(9);
  p.Blue = line.Arg(10);
  p.Gray = line.Arg(11);
  p.Effect = line.Arg(12);
  p.EffectPower = line.Arg(13);
  return p;
}

}  // namespace

void RegisterPictureCommands(TScriptCommandTable& table) {
  table.Register(11110, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
    TPictureParams p = ParamsOf(line, 14, 15);
    Pictures().Show(line.Arg(0), line.Text, line.Arg(4) != 0, line.Arg(7) != 0, p);
  });
  table.Register(11120,
                 [](TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
                   TPictureParams p = ParamsOf(line, 16, 16);
                   int32_t frames = ScriptFrames(line.Arg(14));
                   Pictures().Move(line.Arg(0), p, frames);
                   if (line.Arg(15) != 0) s.WaitFrames = std::max(frames, 1);
                 });
  table.Register(11130, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
    Pictures().Erase(line.Arg(0));
  });
}

}  // namespace velkor
