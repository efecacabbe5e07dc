#include "kit/DemoSystem.h"

#include <array>

#include "kit/BlockFont.h"
#include "kit/Draw.h"

namespace velkor::kit {

namespace {

const Rgb kShadowInk{10, 10, 22};

// Digits 8×16 with a dark rim: the glyph is drawn one pixel wide and two high.
void DrawDigitCell(IndexedImage& img, int x, int y, char c, uint8_t ink, uint8_t rim) {
  DrawBlockText(img, x + 1, y + 1, std::string(1, c), 1, 2, ink);
  OutlineShapes(img, {x, y, 8, 16}, rim);
}

// A window border 4 pixels deep around a 32×32 block, rounded at the corners; the middle stays
// transparent so that the background shows through.
void DrawFrameBlock(IndexedImage& img, int bx, int by) {
  const uint8_t rings[] = {img.Ink({20, 18, 40}), img.Ink({236, 232, 214}),
                           img.Ink({176, 170, 150}), img.Ink({60, 56, 80})};
  for (int i = 0; i < 4; ++i)
    OutlineRect(img, {bx + i, by + i, 32 - 2 * i, 32 - 2 * i}, rings[i]);
  // Rounded corners: the outermost pixels go, the lit ring turns the corner one step inside.
  for (auto [cx, cy, sx, sy] : {std::array{0, 0, 1, 1}, std::array{31, 0, -1, 1},
                                std::array{0, 31, 1, -1}, std::array{31, 31, -1, -1}}) {
    img.Set(bx + cx, by + cy, 0);
    img.Set(bx + cx + sx, by + cy, rings[0]);
    img.Set(bx + cx, by + cy + sy, rings[0]);
    img.Set(bx + cx + sx, by + cy + sy, rings[0]);
    img.Set(bx + cx + 2 * sx, by + cy + 2 * sy, rings[1]);
  }
  // A small gem on the second variant of every edge piece.
  uint8_t gem = img.Ink({120, 200, 240}), gemDark = img.Ink({50, 110, 170});
  for (auto [x, y] : {std::pair{bx + 19, by + 1}, std::pair{bx + 19, by + 29},
                      std::pair{bx + 1, by + 19}, std::pair{bx + 29, by + 19}}) {
    FillRect(img, {x, y, 2, 2}, gem);
    img.Set(x + 1, y + 1, gemDark);
  }
}

void DrawCursorBlock(IndexedImage& img, int bx, int by, bool bright) {
  uint8_t edge = img.Ink(bright ? Rgb{255, 255, 236} : Rgb{214, 220, 236});
  uint8_t inner = img.Ink(bright ? Rgb{170, 190, 240} : Rgb{120, 140, 210});
  uint8_t fill = img.Ink(bright ? Rgb{150, 170, 230} : Rgb{110, 128, 200});
  // The inside is a loose dither over the transparent index, so text under it stays readable.
  for (int y = 2; y < 30; ++y)
    for (int x = 2; x < 30; ++x)
      if (Dither(x, y, bright ? 8 : 6)) img.Set(bx + x, by + y, fill);
  OutlineRect(img, {bx, by, 32, 32}, edge);
  OutlineRect(img, {bx + 1, by + 1, 30, 30}, inner);
  for (auto [cx, cy] : {std::pair{0, 0}, std::pair{31, 0}, std::pair{0, 31}, std::pair{31, 31}})
    img.Set(bx + cx, by + cy, 0);
}

void DrawArrow(IndexedImage& img, int x, int y, bool up) {
  uint8_t ink = img.Ink({250, 240, 200}), rim = img.Ink({20, 18, 40});
  for (int row = 0; row < 4; ++row) {
    int half = row + 1;
    int yy = up ? y + 2 + row : y + 5 - row;
    FillRect(img, {x + 8 - half, yy, 2 * half, 1}, ink);
  }
  OutlineShapes(img, {x, y, 16, 8}, rim);
}

// The shop's marks beside each hero: stronger, same, weaker and already worn, one per column,
// in four animation frames down the rows (the arrows bob, the others pulse).
void DrawShopMarks(IndexedImage& img, int bx, int by) {
  const uint8_t rim = img.Ink({20, 18, 40});
  const uint8_t green[2] = {img.Ink({110, 240, 110}), img.Ink({60, 190, 70})};
  const uint8_t red[2] = {img.Ink({250, 110, 100}), img.Ink({210, 60, 60})};
  const uint8_t pale[2] = {img.Ink({246, 246, 240}), img.Ink({180, 184, 200})};
  const uint8_t gold[2] = {img.Ink({255, 230, 110}), img.Ink({220, 170, 50})};
  const int bob[4] = {0, -1, 0, 1};
  for (int frame = 0; frame < 4; ++frame) {
    const int y = by + 8 * frame;
    const int ink = frame % 2;
    for (int mark : {0, 2}) {  // the arrows, up and down
      const int x = bx + 8 * mark;
      const uint8_t c = mark == 0 ? green[0] : red[0];
      for (int row = 0; row < 3; ++row) {
        const int yy = mark == 0 ? y + 1 + row + bob[frame] : y + 6 - row + bob[frame];
        FillRect(img, {x + 3 - row, yy, 2 + 2 * row, 1}, c);
      }
      const int shaft = mark == 0 ? y + 4 + bob[frame] : y + 1 + bob[frame];
      FillRect(img, {x + 3, shaft, 2, 3}, c);
    }
    {  // same: an equals sign
      const int x = bx + 8;
      FillRect(img, {x + 1, y + 2, 6, 1}, pale[ink]);
      FillRect(img, {x + 1, y + 5, 6, 1}, pale[ink]);
    }
    {  // worn: an E
      const int x = bx + 24;
      FillRect(img, {x + 2, y + 1, 1, 6}, gold[ink]);
      FillRect(img, {x + 2, y + 1, 4, 1}, gold[ink]);
      FillRect(img, {x + 2, y + 3, 3, 1}, gold[ink]);
      FillRect(img, {x + 2, y + 6, 4, 1}, gold[ink]);
    }
    for (int mark = 0; mark < 4; ++mark)
      OutlineShapes(img, {bx + 8 * mark, y, 8, 8}, rim);
  }
}

}  // namespace

IndexedImage DrawDemoSystem() {
  IndexedImage img(160, 80);
  img.SetKeyColor({0, 0, 0});
  // Window background: deep blue, lighter at the top, stretched over every window.
  std::vector<uint8_t> ramp = {img.Ink({52, 72, 150}), img.Ink({40, 56, 128}),
                               img.Ink({30, 42, 104}), img.Ink({22, 30, 82})};
  GradientRect(img, {0, 0, 32, 32}, ramp);
  DrawFrameBlock(img, 32, 0);
  FillRect(img, {40, 8, 16, 16}, 0);
  DrawArrow(img, 40, 8, true);
  DrawArrow(img, 40, 16, false);
  DrawCursorBlock(img, 64, 0, false);
  DrawCursorBlock(img, 96, 0, true);
  DrawShopMarks(img, 128, 0);
  FillRect(img, {0, 32, 16, 16}, img.Ink({14, 16, 36}));  // screen background colour
  FillRect(img, {16, 32, 16, 16}, img.Ink(kShadowInk));   // text shadow
  uint8_t white = img.Ink({246, 246, 240}), rim = img.Ink({20, 18, 40});
  for (int d = 0; d < 10; ++d)
    DrawDigitCell(img, 32 + 8 * d, 32, static_cast<char>('0' + d), white, rim);
  DrawDigitCell(img, 112, 32, ':', white, rim);
  uint8_t shade = img.Ink({24, 24, 34}), deep = img.Ink({8, 8, 14});
  FillEllipse(img, {129, 41, 14, 6}, shade);
  FillEllipse(img, {147, 42, 10, 4}, deep);
  // Text colours: each block is a top-to-bottom gradient that the glyphs are painted with.
  const Rgb colors[20][2] = {{{255, 255, 255}, {200, 204, 220}}, {{190, 220, 255}, {110, 160, 236}},
                             {{180, 255, 170}, {80, 200, 100}},  {{160, 160, 170}, {110, 110, 124}},
                             {{255, 244, 140}, {236, 180, 60}},  {{255, 150, 140}, {220, 60, 60}},
                             {{170, 250, 250}, {60, 190, 210}},  {{255, 190, 230}, {230, 110, 180}},
                             {{210, 180, 255}, {150, 100, 230}}, {{255, 200, 130}, {240, 130, 40}},
                             {{255, 230, 150}, {200, 150, 50}},  {{150, 190, 255}, {60, 100, 240}},
                             {{220, 255, 130}, {140, 220, 40}},  {{220, 180, 140}, {150, 100, 60}},
                             {{130, 130, 140}, {80, 80, 90}},    {{255, 170, 170}, {200, 90, 110}},
                             {{140, 230, 200}, {40, 160, 140}},  {{230, 220, 255}, {180, 160, 230}},
                             {{230, 234, 240}, {160, 166, 180}}, {{70, 70, 80}, {30, 30, 40}}};
  for (int c = 0; c < 20; ++c) {
    std::vector<uint8_t> shades;
    for (int i = 0; i < 4; ++i)
      shades.push_back(img.Ink(Mix(colors[c][0], colors[c][1], i * 16 / 3)));
    GradientRect(img, {16 * (c % 10), 48 + 16 * (c / 10) + 4, 16, 12}, shades);
    FillRect(img, {16 * (c % 10), 48 + 16 * (c / 10), 16, 4}, shades[0]);
  }
  return img;
}

IndexedImage DrawDemoSystem2() {
  IndexedImage img(80, 96);
  img.SetKeyColor({0, 0, 0});
  uint8_t rim = img.Ink({20, 18, 40});
  // Battle cursors: an arrow pointing down at the target, bobbing through three frames.
  for (int b = 0; b < 2; ++b) {
    uint8_t ink = img.Ink(b == 0 ? Rgb{255, 236, 120} : Rgb{140, 240, 160});
    uint8_t light = img.Ink(b == 0 ? Rgb{255, 255, 220} : Rgb{220, 255, 220});
    for (int f = 0; f < 3; ++f) {
      int x = 16 * f, y = 16 * b + f;
      for (int row = 0; row < 6; ++row)
        FillRect(img, {x + 2 + row, y + 3 + row, 12 - 2 * row, 1}, row == 0 ? light : ink);
      FillRect(img, {x + 6, y + 1, 4, 2}, ink);
      OutlineShapes(img, {x, 16 * b, 16, 16}, rim);
    }
  }
  // Gauges: caps, an empty body and the two fills, for three kinds.
  const Rgb fills[3][2] = {{{90, 200, 90}, {200, 255, 160}},
                           {{230, 150, 50}, {255, 230, 140}},
                           {{80, 130, 230}, {170, 210, 255}}};
  uint8_t frame = img.Ink({200, 196, 180}), empty = img.Ink({30, 30, 44});
  for (int k = 0; k < 3; ++k) {
    int y = (k + 2) * 16;
    FillRect(img, {10, y + 5, 6, 6}, empty);
    FillRect(img, {9, y + 4, 7, 1}, frame), FillRect(img, {9, y + 11, 7, 1}, frame);
    FillRect(img, {8, y + 5, 1, 6}, frame);
    FillRect(img, {16, y + 5, 16, 6}, empty);
    FillRect(img, {16, y + 4, 16, 1}, frame), FillRect(img, {16, y + 11, 16, 1}, frame);
    FillRect(img, {32, y + 5, 6, 6}, empty);
    FillRect(img, {32, y + 4, 7, 1}, frame), FillRect(img, {32, y + 11, 7, 1}, frame);
    FillRect(img, {39, y + 5, 1, 6}, frame);
    for (int part = 0; part < 2; ++part) {
      std::vector<uint8_t> ramp = {img.Ink(Mix(fills[k][part], {255, 255, 255}, 6)),
                                   img.Ink(fills[k][part]), img.Ink(Scale(fills[k][part], 70))};
      GradientRect(img, {48 + 16 * part, y + 5, 16, 6}, ramp);
    }
    OutlineShapes(img, {0, y, 48, 16}, rim);
  }
  uint8_t digit = img.Ink({255, 250, 230});
  for (int d = 0; d < 10; ++d)
    DrawDigitCell(img, 8 * d, 80, static_cast<char>('0' + d), digit, rim);
  return img;
}

}  // namespace velkor::kit
