/*
 * Paints a sheet of 24 × 32 cells in which three craft take three columns and four rows each. The
 * sheet function registers the colours once and passes their indices, with the corner of a cell,
 * to the drawing function of the craft. Those functions paint from back to front, so later shapes
 * cover earlier ones. A cell facing left is mirrored after that, and the rim comes last because it
 * is worked out from the shapes already there.
 */
#include "kit/DemoVehicles.h"

#include "kit/Draw.h"

namespace velkor::kit {
namespace {

// Cells are 24 × 32 with the foot point at the bottom centre; facings 0 up, 1 right, 2 down,
// 3 left. The boats sit low in the cell, the airship's gondola near the bottom too: the field
// lifts the airship itself while it flies.
struct Inks {
  // Palette indices of the image whose Ink calls gave them, so they can't be used on an image with
  // another palette.
  uint8_t hull, hullDark, deck, sail, sailShade, mast, balloon, balloonDark, band, metal, outline;
};

// Frame 1 drops the boat by one pixel and frame 2 shades the sail, which makes the rocking. From
// the side the hull ends at row 29 of the cell, or 30 in frame 1, which leaves a row for the rim.
void DrawBoat(IndexedImage& img, const Inks& k, int x, int y, int facing, int frame) {
  const int bob = frame == 1 ? 1 : 0;
  const int top = y + 18 + bob;
  if (facing == 1 || facing == 3) {
    FillEllipse(img, {x + 2, top + 4, 20, 8}, k.hull);
    FillRect(img, {x + 3, top + 4, 18, 3}, k.deck);
    FillRect(img, {x + 4, top + 8, 16, 2}, k.hullDark);
    FillRect(img, {x + 11, top - 8, 2, 12}, k.mast);
    FillRect(img, {x + 13, top - 7, 6, 9}, frame == 2 ? k.sailShade : k.sail);
  } else {
    FillEllipse(img, {x + 6, top, 12, 13}, k.hull);
    FillEllipse(img, {x + 8, top + 2, 8, 9}, k.deck);
    FillRect(img, {x + 11, top - 8, 2, 12}, k.mast);
    FillRect(img, {x + 7, top - 6, 10, 5}, frame == 2 ? k.sailShade : k.sail);
  }
}

void DrawShip(IndexedImage& img, const Inks& k, int x, int y, int facing, int frame) {
  const int bob = frame == 1 ? 1 : 0;
  const int top = y + 16 + bob;
  if (facing == 1 || facing == 3) {
    FillRect(img, {x + 1, top + 6, 22, 6}, k.hull);
    FillRect(img, {x + 3, top + 12, 18, 2}, k.hullDark);
    FillRect(img, {x + 1, top + 6, 22, 2}, k.deck);
    FillRect(img, {x + 8, top - 12, 2, 18}, k.mast);
    FillRect(img, {x + 15, top - 10, 2, 16}, k.mast);
    FillRect(img, {x + 4, top - 10, 10, 8}, frame == 2 ? k.sailShade : k.sail);
    FillRect(img, {x + 12, top - 8, 9, 7}, k.sail);
  } else {
    FillRect(img, {x + 5, top, 14, 15}, k.hull);
    FillRect(img, {x + 7, top + 2, 10, 11}, k.deck);
    FillRect(img, {x + 11, top - 12, 2, 14}, k.mast);
    FillRect(img, {x + 4, top - 10, 16, 6}, frame == 2 ? k.sailShade : k.sail);
    FillRect(img, {x + 6, top - 3, 12, 3}, k.sail);
  }
}

void DrawAirship(IndexedImage& img, const Inks& k, int x, int y, int facing, int frame) {
  const bool side = facing == 1 || facing == 3;
  // The balloon, a band round it, the gondola under it and the propeller at the back.
  if (side) {
    FillEllipse(img, {x + 1, y + 6, 22, 12}, k.balloon);
    FillRect(img, {x + 2, y + 14, 20, 2}, k.balloonDark);
    FillRect(img, {x + 11, y + 6, 2, 12}, k.band);
    FillRect(img, {x + 6, y + 18, 12, 2}, k.metal);
    FillRect(img, {x + 7, y + 20, 10, 6}, k.hull);
    // The propeller sits at the tail, so on the left when flying right; its top steps through rows
    // 7, 10 and 13 over the frames.
    const int px = facing == 1 ? x + 1 : x + 21;
    FillRect(img, {px, y + 10 + (frame - 1) * 3, 2, 4}, k.metal);
  } else {
    FillEllipse(img, {x + 4, y + 4, 16, 16}, k.balloon);
    FillRect(img, {x + 4, y + 14, 16, 2}, k.balloonDark);
    FillRect(img, {x + 11, y + 4, 2, 16}, k.band);
    FillRect(img, {x + 9, y + 20, 6, 6}, k.hull);
    FillRect(img, {x + 6 + frame * 4, y + 26, 4, 2}, k.metal);
  }
}

}  // namespace

IndexedImage DrawVehicleSheet() {
  IndexedImage img(288, 256);
  img.SetKeyColor({0, 0, 0});
  // The values must follow the field order of Inks: all are uint8_t, so a swapped pair would still
  // compile and only show as wrong colours.
  const Inks k{img.Ink({132, 84, 44}),   img.Ink({92, 56, 30}),    img.Ink({176, 128, 76}),
               img.Ink({244, 240, 226}), img.Ink({206, 200, 186}), img.Ink({70, 48, 30}),
               img.Ink({196, 70, 60}),   img.Ink({150, 44, 44}),   img.Ink({236, 200, 90}),
               img.Ink({150, 156, 170}), img.Ink({24, 20, 30})};
  for (int vehicle = 0; vehicle < 3; ++vehicle) {
    const int bx = vehicle * 72;
    for (int facing = 0; facing < 4; ++facing)
      for (int frame = 0; frame < 3; ++frame) {
        // For example the airship (2) facing left (3) in frame 1 lands at x = 144 + 24 = 168, y =
        // 96.
        const int x = bx + frame * 24, y = facing * 32;
        // Facing left is facing right seen in a mirror.
        const int drawn = facing == 3 ? 1 : facing;
        if (vehicle == 0) DrawBoat(img, k, x, y, drawn, frame);
        if (vehicle == 1) DrawShip(img, k, x, y, drawn, frame);
        if (vehicle == 2) DrawAirship(img, k, x, y, drawn, frame);
        if (facing == 3) MirrorRect(img, {x, y, 24, 32});
        OutlineShapes(img, {x, y, 24, 32}, k.outline);
      }
  }
  return img;
}

}  // namespace velkor::kit
