/*
 * Draws 52 one-colour symbols into a grid of 13 columns and 4 rows of 12 × 12 cells. A list of
 * small functions is built first, and the place of a function in that list decides its cell,
 * counted left to right and then down. Each receives the cell's top left corner and the shared
 * ink, and adds its own offsets to them. Holes are made by painting index 0 over ink, so the order
 * of steps within a symbol matters. Nothing clips a symbol to its cell.
 */
#include "kit/ExtendedGlyphs.h"

#include <array>
#include <functional>
#include <vector>

#include "kit/Draw.h"

namespace velkor::kit {

namespace {

using Recipe = std::function<void(IndexedImage&, int x, int y, uint8_t ink)>;

// The shape is a yes or no test in cell coordinates, which lets one definition serve both the
// filled and the hollow heart.
void Heart(IndexedImage& g, int x, int y, uint8_t k, bool filled) {
  auto shape = [&](int u, int v) {
    bool lobes = InEllipse({1, 1, 6, 6}, u, v) || InEllipse({5, 1, 6, 6}, u, v);
    // The point spans columns 0 to 10 in row 4 and loses one pixel on each side per row, down to
    // column 5 alone in row 9.
    bool point = v >= 4 && v <= 10 && u >= v - 4 && u <= 14 - v;
    return lobes || point;
  };
  for (int v = 0; v < 12; ++v)
    for (int u = 0; u < 12; ++u) {
      bool in = shape(u, v);
      // An edge pixel is inside with at least one of its four neighbours outside. The test may be
      // asked about column -1, where it answers no, so the heart's leftmost pixel counts as edge.
      bool edge =
          in && (!shape(u - 1, v) || !shape(u + 1, v) || !shape(u, v - 1) || !shape(u, v + 1));
      if (filled ? in : edge) g.Set(x + u, y + v, k);
    }
}

void Star(IndexedImage& g, int x, int y, uint8_t k, bool filled) {
  // Five points joined in the order that draws a pentagram.
  const int p[5][2] = {{6, 0}, {9, 10}, {1, 4}, {11, 4}, {3, 10}};
  // The modulo closes the figure: the fifth line runs from point 4 back to point 0.
  for (int i = 0; i < 5; ++i)
    Line(g, x + p[i][0], y + p[i][1], x + p[(i + 1) % 5][0], y + p[(i + 1) % 5][1], k);
  // The strokes leave gaps in the middle, which these two blocks fill; the hollow star is the
  // strokes alone.
  if (filled) {
    FillRect(g, {x + 4, y + 4, 4, 4}, k);
    FillRect(g, {x + 5, y + 2, 2, 2}, k);
  }
}

// The stem stands on the right column of the head. In the twin note the second head sits one row
// higher, so its stem is one pixel shorter for both to start under the same beam.
void Note(IndexedImage& g, int x, int y, uint8_t k, bool twin) {
  FillEllipse(g, {x + 1, y + 8, 4, 3}, k);
  FillRect(g, {x + 4, y + 1, 1, 8}, k);
  if (twin) {
    FillEllipse(g, {x + 7, y + 7, 4, 3}, k);
    FillRect(g, {x + 10, y + 1, 1, 7}, k);
    FillRect(g, {x + 4, y + 1, 7, 2}, k);
  } else {
    Line(g, x + 5, y + 1, x + 8, y + 4, k);
  }
}

void Arrow(IndexedImage& g, int x, int y, uint8_t k, int dir) {
  // A scratch image holds the upward arrow, with 1 as a mere mark; the real ink is used only when
  // copying. The list asks for directions 0, 2, 3, 1, which gives up, down, left, right.
  IndexedImage a(12, 12);
  for (int i = 0; i < 5; ++i)
    FillRect(a, {5 - i, 1 + i, 2 + 2 * i, 1}, 1);
  FillRect(a, {4, 6, 4, 5}, 1);
  for (int v = 0; v < 12; ++v)
    for (int u = 0; u < 12; ++u) {
      int su = u, sv = v;  // rotate the upward arrow by quarter turns
      // The loop runs over target pixels and looks up their source, so a turn leaves no gaps. With
      // dir 1 the target (10, 5) reads (5, 1), the tip, so the arrow points right.
      if (dir == 1) su = v, sv = 11 - u;
      if (dir == 2) su = 11 - u, sv = 11 - v;
      if (dir == 3) su = 11 - v, sv = u;
      if (a.At(su, sv)) g.Set(x + u, y + v, k);
    }
}

void Face(IndexedImage& g, int x, int y, uint8_t k, bool happy) {
  OutlineEllipse(g, {x, y, 12, 12}, k);
  FillRect(g, {x + 3, y + 3, 2, 2}, k);
  FillRect(g, {x + 7, y + 3, 2, 2}, k);
  // The mouth is the same in both faces apart from its rows: corners above the bar smile, corners
  // below it frown.
  if (happy) {
    FillRect(g, {x + 4, y + 8, 4, 1}, k);
    g.Set(x + 3, y + 7, k), g.Set(x + 8, y + 7, k);
  } else {
    FillRect(g, {x + 4, y + 7, 4, 1}, k);
    g.Set(x + 3, y + 8, k), g.Set(x + 8, y + 8, k);
  }
}

// The position in this list is the cell, so inserting or removing an entry moves every symbol
// after it. The four groups of 13 fill one row each.
std::vector<Recipe> Recipes() {
  using I = IndexedImage;
  return {
      // A..M
      [](I& g, int x, int y, uint8_t k) { Heart(g, x, y, k, true); },
      [](I& g, int x, int y, uint8_t k) { Star(g, x, y, k, true); },
      [](I& g, int x, int y, uint8_t k) { Note(g, x, y, k, false); },
      [](I& g, int x, int y, uint8_t k) { Note(g, x, y, k, true); },
      [](I& g, int x, int y, uint8_t k) {  // sun
        FillEllipse(g, {x + 3, y + 3, 6, 6}, k);
        // Eight rays of two pixels, each given as start x, start y, end x, end y.
        for (auto [a, b, c, d] :
             {std::array{6, 0, 6, 1}, std::array{6, 10, 6, 11}, std::array{0, 6, 1, 6},
              std::array{10, 6, 11, 6}, std::array{1, 1, 2, 2}, std::array{9, 9, 10, 10},
              std::array{1, 10, 2, 9}, std::array{9, 2, 10, 1}})
          Line(g, x + a, y + b, x + c, y + d, k);
      },
      [](I& g, int x, int y, uint8_t k) {  // moon
        FillEllipse(g, {x + 1, y + 1, 10, 10}, k);
        // Cutting a second disc out of the first leaves a crescent on the left. The cut reaches
        // column 12, the first of the next cell, so that cell has to be drawn after this one.
        FillEllipse(g, {x + 4, y, 9, 9}, 0);
      },
      [](I& g, int x, int y, uint8_t k) {  // drop
        FillEllipse(g, {x + 2, y + 4, 8, 8}, k);
        // Each row is one pixel wider than the last, growing by turns to the right and to the
        // left: columns 5 to 6, 5 to 7, 4 to 7, 4 to 8, 3 to 8.
        for (int i = 0; i < 5; ++i)
          FillRect(g, {x + 6 - i / 2 - 1, y + i, 2 + i, 1}, k);
      },
      [](I& g, int x, int y, uint8_t k) {  // flame
        FillEllipse(g, {x + 2, y + 4, 8, 8}, k);
        Line(g, x + 6, y, x + 8, y + 5, k);
        Line(g, x + 5, y, x + 3, y + 5, k);
        // The hollow comes after the disc, which would otherwise cover it.
        FillEllipse(g, {x + 5, y + 8, 2, 3}, 0);
      },
      [](I& g, int x, int y, uint8_t k) {  // lightning
        const int p[][2] = {{7, 0}, {3, 6}, {6, 6}, {4, 11}, {9, 4}, {6, 4}, {8, 0}};
        // Seven points make six lines and the path isn't closed; its two ends lie side by side in
        // row 0. The 7 must follow the length of p.
        for (int i = 0; i + 1 < 7; ++i)
          Line(g, x + p[i][0], y + p[i][1], x + p[i + 1][0], y + p[i + 1][1], k);
      },
      [](I& g, int x, int y, uint8_t k) {  // leaf
        FillEllipse(g, {x + 2, y + 1, 8, 9}, k);
        // The vein is cut through to row 11, so the stalk pixel below has to be put back
        // afterwards.
        Line(g, x + 6, y + 2, x + 6, y + 11, 0);
        g.Set(x + 6, y + 11, k);
      },
      [](I& g, int x, int y, uint8_t k) {  // flower
        for (auto [u, v] : {std::pair{4, 0}, std::pair{0, 4}, std::pair{8, 4}, std::pair{4, 8}})
          OutlineEllipse(g, {x + u, y + v, 4, 4}, k);
        FillRect(g, {x + 5, y + 5, 2, 2}, k);
      },
      [](I& g, int x, int y, uint8_t k) {  // snowflake
        Line(g, x + 6, y, x + 6, y + 11, k);
        Line(g, x + 1, y + 3, x + 11, y + 8, k);
        Line(g, x + 1, y + 8, x + 11, y + 3, k);
      },
      [](I& g, int x, int y, uint8_t k) {  // skull
        FillEllipse(g, {x + 1, y, 10, 9}, k);
        // The jaw starts in the last row of the head so that the two join; eyes and the gap in the
        // teeth are cut out after both.
        FillRect(g, {x + 3, y + 8, 6, 3}, k);
        FillRect(g, {x + 3, y + 3, 2, 2}, 0);
        FillRect(g, {x + 7, y + 3, 2, 2}, 0);
        FillRect(g, {x + 5, y + 9, 1, 2}, 0);
      },
      // N..Z
      [](I& g, int x, int y, uint8_t k) {  // sword
        Line(g, x + 10, y + 1, x + 3, y + 8, k);
        // The same stroke again one pixel to the right, since a single diagonal looks thin; the
        // cross below is thickened in the same way.
        Line(g, x + 11, y + 1, x + 4, y + 8, k);
        Line(g, x + 1, y + 6, x + 5, y + 10, k);
        Line(g, x + 2, y + 9, x, y + 11, k);
      },
      [](I& g, int x, int y, uint8_t k) {  // shield
        OutlineRect(g, {x + 1, y + 1, 10, 6}, k);
        // The two sides close in by one pixel per row and meet at columns 5 and 6 in row 11.
        for (int i = 0; i < 5; ++i) {
          g.Set(x + 1 + i, y + 7 + i, k);
          g.Set(x + 10 - i, y + 7 + i, k);
        }
      },
      [](I& g, int x, int y, uint8_t k) {  // potion
        FillEllipse(g, {x + 1, y + 4, 10, 8}, k);
        FillRect(g, {x + 4, y, 4, 5}, k);
        FillRect(g, {x + 5, y + 1, 2, 3}, 0);
      },
      [](I& g, int x, int y, uint8_t k) {  // key
        OutlineEllipse(g, {x, y + 1, 5, 5}, k);
        Line(g, x + 4, y + 4, x + 11, y + 11, k);
        // This stroke and the next lie on one diagonal, (8,10), (9,9), (10,8), (11,7), which
        // crosses the shaft at (9,9).
        Line(g, x + 8, y + 10, x + 9, y + 9, k);
        Line(g, x + 10, y + 8, x + 11, y + 7, k);
      },
      [](I& g, int x, int y, uint8_t k) {  // coin
        OutlineEllipse(g, {x + 1, y + 1, 10, 10}, k);
        FillRect(g, {x + 5, y + 3, 2, 6}, k);
      },
      [](I& g, int x, int y, uint8_t k) {  // gem
        FillRect(g, {x + 3, y + 1, 6, 1}, k);
        FillRect(g, {x + 1, y + 2, 10, 3}, k);
        // The width falls 8, 6, 4, 2 and then to 0 and -2, which draw nothing, so the tip is in
        // row 8.
        for (int i = 0; i < 6; ++i)
          FillRect(g, {x + 2 + i, y + 5 + i, 8 - 2 * i, 1}, k);
      },
      [](I& g, int x, int y, uint8_t k) {  // crown
        FillRect(g, {x + 1, y + 6, 10, 4}, k);
        for (int u : {1, 5, 10})
          FillRect(g, {x + u, y + 2, 1 + (u == 5), 4}, k);
        Line(g, x + 1, y + 2, x + 5, y + 6, k);
        Line(g, x + 10, y + 2, x + 6, y + 6, k);
      },
      [](I& g, int x, int y, uint8_t k) { Arrow(g, x, y, k, 0); },
      [](I& g, int x, int y, uint8_t k) { Arrow(g, x, y, k, 2); },
      [](I& g, int x, int y, uint8_t k) { Arrow(g, x, y, k, 3); },
      [](I& g, int x, int y, uint8_t k) { Arrow(g, x, y, k, 1); },
      [](I& g, int x, int y, uint8_t k) {  // tick
        Line(g, x + 1, y + 6, x + 4, y + 9, k);
        Line(g, x + 4, y + 9, x + 10, y + 2, k);
        Line(g, x + 2, y + 6, x + 4, y + 8, k);
      },
      [](I& g, int x, int y, uint8_t k) {  // cross
        Line(g, x + 1, y + 1, x + 10, y + 10, k);
        Line(g, x + 2, y + 1, x + 10, y + 9, k);
        Line(g, x + 10, y + 1, x + 1, y + 10, k);
        Line(g, x + 9, y + 1, x + 1, y + 9, k);
      },
      // a..m
      [](I& g, int x, int y, uint8_t k) {
        // Circles and squares, hollow and filled, share this 10 × 10 box with a one-pixel margin,
        // so they line up in text.
        OutlineEllipse(g, {x + 1, y + 1, 10, 10}, k);
      },
      [](I& g, int x, int y, uint8_t k) {
        FillEllipse(g, {x + 1, y + 1, 10, 10}, k);
      },
      [](I& g, int x, int y, uint8_t k) {
        OutlineRect(g, {x + 1, y + 1, 10, 10}, k);
      },
      [](I& g, int x, int y, uint8_t k) {
        FillRect(g, {x + 1, y + 1, 10, 10}, k);
      },
      [](I& g, int x, int y, uint8_t k) {  // triangle
        Line(g, x + 6, y + 1, x + 1, y + 10, k);
        Line(g, x + 6, y + 1, x + 11, y + 10, k);
        // The base is 11 pixels wide, an odd number, so that the single-pixel apex at column 6 is
        // centred over it.
        FillRect(g, {x + 1, y + 10, 11, 1}, k);
      },
      [](I& g, int x, int y, uint8_t k) {
        // The integer division widens the rows in pairs: 1, 3, 3, 5, 5 and so on up to 11 in the
        // last row, the same base as the hollow triangle.
        for (int i = 0; i < 10; ++i)
          FillRect(g, {x + 6 - (i + 1) / 2, y + 1 + i, 1 + ((i + 1) / 2) * 2, 1}, k);
      },
      [](I& g, int x, int y, uint8_t k) {  // diamond
        // The upper and lower halves are drawn together and meet in rows 5 and 6, both at full
        // width, since 12 rows have no single middle one.
        for (int i = 0; i < 6; ++i) {
          g.Set(x + 6 - i, y + i, k), g.Set(x + 6 + i, y + i, k);
          g.Set(x + 6 - i, y + 11 - i, k), g.Set(x + 6 + i, y + 11 - i, k);
        }
      },
      [](I& g, int x, int y, uint8_t k) {
        for (int i = 0; i < 6; ++i) {
          FillRect(g, {x + 6 - i, y + i, 2 * i + 1, 1}, k);
          FillRect(g, {x + 6 - i, y + 11 - i, 2 * i + 1, 1}, k);
        }
      },
      [](I& g, int x, int y, uint8_t k) { Face(g, x, y, k, true); },
      [](I& g, int x, int y, uint8_t k) { Face(g, x, y, k, false); },
      [](I& g, int x, int y, uint8_t k) {  // exclamation in a box
        OutlineRect(g, {x, y, 12, 12}, k);
        FillRect(g, {x + 5, y + 2, 2, 5}, k);
        FillRect(g, {x + 5, y + 8, 2, 2}, k);
      },
      [](I& g, int x, int y, uint8_t k) {  // question in a box
        OutlineRect(g, {x, y, 12, 12}, k);
        FillRect(g, {x + 4, y + 2, 4, 1}, k);
        FillRect(g, {x + 8, y + 3, 1, 2}, k);
        FillRect(g, {x + 6, y + 5, 2, 2}, k);
        FillRect(g, {x + 6, y + 8, 2, 2}, k);
      },
      [](I& g, int x, int y, uint8_t k) {  // house
        for (int i = 0; i < 6; ++i)
          FillRect(g, {x + 6 - i, y + i, 2 * i + 1, 1}, k);
        FillRect(g, {x + 2, y + 6, 9, 6}, k);
        // The door is cut out of the wall, so it has to follow it.
        FillRect(g, {x + 5, y + 8, 3, 4}, 0);
      },
      // n..z
      [](I& g, int x, int y, uint8_t k) {  // spade
        for (int i = 0; i < 5; ++i)
          FillRect(g, {x + 6 - i, y + i, 2 * i + 1, 1}, k);
        // The two lobes share column 6, the centre line of the point and the stem.
        FillEllipse(g, {x + 1, y + 3, 6, 6}, k);
        FillEllipse(g, {x + 6, y + 3, 6, 6}, k);
        FillRect(g, {x + 5, y + 8, 3, 3}, k);
        FillRect(g, {x + 3, y + 11, 7, 1}, k);
      },
      [](I& g, int x, int y, uint8_t k) {  // club
        FillEllipse(g, {x + 4, y, 5, 5}, k);
        FillEllipse(g, {x + 1, y + 4, 5, 5}, k);
        FillEllipse(g, {x + 7, y + 4, 5, 5}, k);
        FillRect(g, {x + 6, y + 7, 1, 4}, k);
        FillRect(g, {x + 4, y + 11, 5, 1}, k);
      },
      [](I& g, int x, int y, uint8_t k) {  // narrow diamond
        // Multiplying before dividing gives half widths 0, 0, 1, 2, 2, 3, so the figure is at most
        // 7 pixels wide where the other diamond reaches 11.
        for (int i = 0; i < 6; ++i) {
          FillRect(g, {x + 6 - i * 2 / 3, y + i, 1 + (i * 2 / 3) * 2, 1}, k);
          FillRect(g, {x + 6 - i * 2 / 3, y + 11 - i, 1 + (i * 2 / 3) * 2, 1}, k);
        }
      },
      [](I& g, int x, int y, uint8_t k) { Heart(g, x, y, k, false); },
      [](I& g, int x, int y, uint8_t k) { Star(g, x, y, k, false); },
      [](I& g, int x, int y, uint8_t k) {  // plus
        FillRect(g, {x + 5, y + 1, 2, 10}, k);
        FillRect(g, {x + 1, y + 5, 10, 2}, k);
      },
      [](I& g, int x, int y, uint8_t k) {
        // The same bar as in the plus, so the two signs sit at one height.
        FillRect(g, {x + 1, y + 5, 10, 2}, k);
      },
      [](I& g, int x, int y, uint8_t k) {  // ring
        OutlineEllipse(g, {x + 2, y + 3, 8, 8}, k);
        FillRect(g, {x + 5, y, 2, 3}, k);
      },
      [](I& g, int x, int y, uint8_t k) {  // hourglass
        FillRect(g, {x + 2, y, 8, 1}, k);
        FillRect(g, {x + 2, y + 11, 8, 1}, k);
        Line(g, x + 2, y + 1, x + 9, y + 10, k);
        Line(g, x + 9, y + 1, x + 2, y + 10, k);
      },
      [](I& g, int x, int y, uint8_t k) {  // cloud
        FillEllipse(g, {x, y + 4, 6, 6}, k);
        FillEllipse(g, {x + 3, y + 1, 7, 7}, k);
        FillEllipse(g, {x + 6, y + 4, 6, 6}, k);
        // The block fills the gaps between the discs and gives the cloud a flat bottom.
        FillRect(g, {x + 2, y + 7, 8, 3}, k);
      },
      [](I& g, int x, int y, uint8_t k) {  // umbrella
        FillEllipse(g, {x, y + 1, 12, 10}, k);
        // Clearing rows 6 to 10 turns the full disc into a dome; the handle passes through those
        // rows, so it must be drawn after this.
        FillRect(g, {x, y + 6, 12, 5}, 0);
        FillRect(g, {x + 6, y + 5, 1, 6}, k);
        g.Set(x + 5, y + 11, k);
      },
      [](I& g, int x, int y, uint8_t k) {  // eye
        OutlineEllipse(g, {x, y + 2, 12, 8}, k);
        FillEllipse(g, {x + 4, y + 4, 4, 4}, k);
      },
      [](I& g, int x, int y, uint8_t k) {  // infinity
        OutlineEllipse(g, {x, y + 3, 7, 6}, k);
        // The rings share columns 5 and 6, where their inner sides cross.
        OutlineEllipse(g, {x + 5, y + 3, 7, 6}, k);
      },
  };
}

}  // namespace

IndexedImage DrawExtendedGlyphs() {
  IndexedImage img(156, 48);
  uint8_t ink = img.Ink({255, 255, 255});
  std::vector<Recipe> recipes = Recipes();
  // The limit of 52 keeps a longer list from running below the image; a shorter one leaves the
  // last cells undrawn. Entry 30, for example, goes to column 4 of row 2, at (48, 24).
  for (size_t i = 0; i < recipes.size() && i < 52; ++i)
    recipes[i](img, static_cast<int>(i % 13) * 12, static_cast<int>(i / 13) * 12, ink);
  return img;
}

}  // namespace velkor::kit
