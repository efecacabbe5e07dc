/*
 * Draws the demo's people from PersonLook descriptions: walking sheets, portraits and battle
 * poses. DrawWalker paints one 24×32 figure from the back, the side or the front, and the battle
 * poses reuse its side view through ProfileBody, adding an arm and what it holds with DrawGrip.
 * Parts are painted back to front, so the order of the calls decides what hides what. Only the
 * view facing right is drawn; the view facing left is made by mirroring. Outlines are added when a
 * figure is complete, and the battle cells are mirrored after that.
 */
#include "kit/DemoCharacters.h"

#include "kit/Draw.h"

namespace velkor::kit {

namespace {

// Serves as the rim of the figures and also as the colour of their eyes.
const Rgb kOutline{34, 26, 38};
const Rgb kWhite{246, 244, 236};
const Rgb kMetal{150, 156, 172};

// Palette indices, not colours, so a set is valid only in the image it was made for.
struct Shades {
  uint8_t dark, base, light;
};

Shades ShadesOf(IndexedImage& img, Rgb c) {
  return {img.Ink(Scale(c, 68)), img.Ink(c), img.Ink(Mix(c, {255, 255, 255}, 5))};
}

// A body part in three shades: dark along the right and bottom, lit along the top left.
void ShadedRect(IndexedImage& img, Rect r, Shades s) {
  // Each fill covers part of the one before, so the order matters. A sleeve two pixels wide ends
  // up as one light and one dark column, with no base colour left between them.
  FillRect(img, r, s.dark);
  FillRect(img, {r.x, r.y, r.w - 1, r.h - 1}, s.base);
  FillRect(img, {r.x, r.y, 1, r.h - 1}, s.light);
}

void ShadedEllipse(IndexedImage& img, Rect r, Shades s) {
  FillEllipse(img, r, s.dark);
  FillEllipse(img, {r.x, r.y, r.w - 1, r.h - 1}, s.base);
  // The highlight takes half the width and a third of the height: 7×3 pixels on a 14×9 cap of
  // hair.
  FillEllipse(img, {r.x + 1, r.y + 1, r.w / 2, r.h / 3}, s.light);
}

// The legs (or the skirt) of a walker, with one foot lifted on the stepping frames. `side` draws
// the profile view, where the legs scissor instead.
void DrawLegs(IndexedImage& img, int ox, int oy, int step, bool side, const PersonLook& p) {
  // step is -1, 0 or 1, where 0 means both feet on the ground.
  Shades legs = ShadesOf(img, p.legs), shoes = ShadesOf(img, p.shoes);
  if (p.dress) {
    Shades skirt = ShadesOf(img, p.shirt);
    for (int y = 0; y < 8; ++y) {
      // The half width grows from 5 to 7 over the eight rows, so the hem is 14 pixels wide.
      int half = 5 + y / 3;
      FillRect(img, {ox + 12 - half, oy + 22 + y, 2 * half, 1}, y == 7 ? skirt.dark : skirt.base);
      img.Set(ox + 12 - half, oy + 22 + y, skirt.light);
    }
    // In profile the skirt hides the legs and neither shoe is lifted.
    int lift = side ? 0 : 2;
    FillRect(img, {ox + 8, oy + 30 - (step < 0 ? lift : 0), 3, 2}, shoes.base);
    FillRect(img, {ox + 13, oy + 30 - (step > 0 ? lift : 0), 3, 2}, shoes.base);
    return;
  }
  if (!side) {
    // The lifted foot rises two pixels: enough to read as a step at this size.
    int liftL = step > 0 ? 2 : 0, liftR = step < 0 ? 2 : 0;
    // A lifted leg is drawn shorter by as much as its shoe rises, so the two still meet: the leg
    // ends at row 27 and the shoe starts at 28, in place of 29 and 30.
    FillRect(img, {ox + 9, oy + 25, 2, 5 - liftL}, legs.base);
    FillRect(img, {ox + 13, oy + 25, 2, 5 - liftR}, legs.dark);
    FillRect(img, {ox + 8, oy + 30 - liftL, 3, 2}, shoes.base);
    FillRect(img, {ox + 13, oy + 30 - liftR, 3, 2}, shoes.dark);
    return;
  }
  // Standing in profile, the legs form one block, which the dark column divides in two.
  if (step == 0) {
    FillRect(img, {ox + 10, oy + 25, 4, 5}, legs.base);
    FillRect(img, {ox + 12, oy + 25, 1, 5}, legs.dark);
    FillRect(img, {ox + 10, oy + 30, 5, 2}, shoes.base);
    return;
  }
  // Far leg first, darker; the near leg goes forward on one step and back on the other.
  int nearFoot = step < 0 ? 14 : 9, farFoot = step < 0 ? 9 : 14;
  for (int t = 0; t < 2; ++t) {
    int foot = t == 0 ? farFoot : nearFoot;
    uint8_t ink = t == 0 ? legs.dark : legs.base;
    for (int y = 0; y < 5; ++y) {
      // Both legs start from the hip at column 11 and slant toward their foot. For foot 14 the
      // five rows begin at 11, 11, 12, 12 and 13.
      int x = 11 + (foot - 11) * y / 5;
      FillRect(img, {ox + x, oy + 25 + y, 2, 1}, ink);
    }
    FillRect(img, {ox + foot - 1, oy + 30, 4, 2}, t == 0 ? shoes.dark : shoes.base);
  }
}

// Three short tufts leaning back over the crown.
void SpikyTufts(IndexedImage& img, int ox, int oy, Shades hair) {
  for (int s = 0; s < 3; ++s) {
    int x = ox + 7 + s * 4;
    FillRect(img, {x, oy + 1, 3, 2}, hair.base);
    img.Set(x + 1, oy, hair.light);
  }
}

void DrawHairFront(IndexedImage& img, int ox, int oy, const PersonLook& p) {
  Shades hair = ShadesOf(img, p.hair), metal = ShadesOf(img, kMetal),
         accent = ShadesOf(img, p.accent);
  // A helmet replaces both hair and hat, whatever the look says about them.
  if (p.helmet) {
    ShadedEllipse(img, {ox + 5, oy + 2, 14, 10}, metal);
    FillRect(img, {ox + 5, oy + 8, 14, 2}, metal.dark);
    FillRect(img, {ox + 11, oy + 1, 2, 3}, accent.base);
    return;
  }
  switch (p.hairStyle) {
    case PersonLook::kBald:
      FillRect(img, {ox + 6, oy + 9, 1, 3}, hair.base);
      FillRect(img, {ox + 17, oy + 9, 1, 3}, hair.base);
      break;
    case PersonLook::kSpiky:
      // Drawn before the cap of hair, which then covers the roots of the tufts.
      SpikyTufts(img, ox, oy, hair);
      [[fallthrough]];
    default:
      ShadedEllipse(img, {ox + 5, oy + 2, 14, 9}, hair);
      // Long hair differs from the other styles here only in the length of its side locks, 12 rows
      // against 4.
      FillRect(img, {ox + 5, oy + 8, 2, p.hairStyle == PersonLook::kLong ? 12 : 4}, hair.base);
      FillRect(img, {ox + 17, oy + 8, 2, p.hairStyle == PersonLook::kLong ? 12 : 4}, hair.dark);
      for (int x = 7; x < 17; x += 3)
        img.Set(ox + x, oy + 9, hair.base);
      if (p.hairStyle == PersonLook::kBun) ShadedEllipse(img, {ox + 9, oy, 6, 5}, hair);
      break;
  }
  // Comes after the hair, so that the brim lies over it.
  if (p.hat) {
    ShadedEllipse(img, {ox + 7, oy, 10, 8}, accent);
    FillRect(img, {ox + 3, oy + 6, 18, 2}, accent.dark);
  }
}

// dir is 0 for the back view, 1 for the profile facing right and 2 for the front; callers make the
// left view by mirroring. The figure fills a cell of 24×32 whose top left corner is (ox, oy).
void DrawWalker(IndexedImage& img, int ox, int oy, int dir, int frame, const PersonLook& p) {
  // Frames 0 and 2 are the two steps, and frame 1 is the standing figure.
  int step = frame == 0 ? -1 : (frame == 2 ? 1 : 0);
  Shades skin = ShadesOf(img, p.skin), shirt = ShadesOf(img, p.shirt), hair = ShadesOf(img, p.hair),
         accent = ShadesOf(img, p.accent), metal = ShadesOf(img, kMetal);
  uint8_t eye = img.Ink(kOutline), white = img.Ink(kWhite);
  bool side = dir == 1;
  // Seen from the front, the cape hangs behind the body, so it is painted before everything else.
  if (p.cape && dir == 2) FillRect(img, {ox + 6, oy + 18, 12, 10}, accent.dark);
  // The legs go before the torso, which covers their upper end.
  DrawLegs(img, ox, oy, step, side, p);
  if (!side) {
    ShadedRect(img, {ox + 8, oy + 17, 8, 9}, shirt);
    FillRect(img, {ox + 8, oy + 24, 8, 1}, img.Ink(Scale(p.legs, 70)));
    if (p.apron && dir == 2) FillRect(img, {ox + 9, oy + 19, 6, 7}, white);
    // One arm hangs a pixel lower on each step, which makes them swing.
    int dl = step > 0 ? 1 : 0, dr = step < 0 ? 1 : 0;
    ShadedRect(img, {ox + 6, oy + 18 + dl, 2, 6}, shirt);
    ShadedRect(img, {ox + 16, oy + 18 + dr, 2, 6}, shirt);
    FillRect(img, {ox + 6, oy + 24 + dl, 2, 2}, skin.base);
    FillRect(img, {ox + 16, oy + 24 + dr, 2, 2}, skin.dark);
    // Seen from behind, the cape lies over shirt and arms, so here it follows them; the head is
    // still to come and covers its collar.
    if (p.cape && dir == 0) {
      ShadedRect(img, {ox + 7, oy + 16, 10, 12}, accent);
      FillRect(img, {ox + 7, oy + 27, 10, 1}, accent.dark);
    }
  } else {
    // In profile the cape is painted before the torso, which leaves only the part behind the back
    // visible.
    if (p.cape) ShadedRect(img, {ox + 6, oy + 17, 5, 11}, accent);
    ShadedRect(img, {ox + 9, oy + 17, 6, 9}, shirt);
    FillRect(img, {ox + 9, oy + 24, 6, 1}, img.Ink(Scale(p.legs, 70)));
    if (p.apron) FillRect(img, {ox + 13, oy + 19, 2, 7}, white);
    // The column of the hand: ahead of the body at 15, behind it at 9, or straight down at 12 when
    // standing.
    int hand = step < 0 ? 15 : (step > 0 ? 9 : 12);
    Line(img, ox + 12, oy + 18, ox + hand, oy + 23, shirt.dark);
    Line(img, ox + 11, oy + 18, ox + hand - 1, oy + 23, shirt.base);
    FillRect(img, {ox + hand - 1, oy + 24, 2, 2}, skin.base);
  }
  // The head, big as befits a small sprite.
  if (dir == 0) {
    // The back of the head is skin first, then nearly covered by hair or helmet; a bald head gets
    // only a band of hair.
    ShadedEllipse(img, {ox + 6, oy + 4, 12, 13}, skin);
    if (p.helmet) {
      ShadedEllipse(img, {ox + 5, oy + 2, 14, 13}, metal);
    } else if (p.hairStyle == PersonLook::kBald) {
      FillRect(img, {ox + 6, oy + 10, 12, 3}, hair.base);
    } else {
      ShadedEllipse(img, {ox + 5, oy + 2, 14, 14}, hair);
      if (p.hairStyle == PersonLook::kLong) ShadedRect(img, {ox + 7, oy + 12, 10, 8}, hair);
      if (p.hairStyle == PersonLook::kBun) ShadedEllipse(img, {ox + 9, oy, 6, 5}, hair);
      if (p.hairStyle == PersonLook::kSpiky) SpikyTufts(img, ox, oy, hair);
    }
    if (p.hat) {
      ShadedEllipse(img, {ox + 7, oy, 10, 8}, accent);
      FillRect(img, {ox + 3, oy + 6, 18, 2}, accent.dark);
    }
  } else if (dir == 2) {
    ShadedEllipse(img, {ox + 6, oy + 4, 12, 13}, skin);
    if (p.beard) FillEllipse(img, {ox + 7, oy + 12, 10, 6}, hair.base);
    // The hair goes over the beard, and the eyes follow at rows 11 and 12, below the fringe at row
    // 9.
    DrawHairFront(img, ox, oy, p);
    FillRect(img, {ox + 9, oy + 11, 1, 2}, eye);
    FillRect(img, {ox + 14, oy + 11, 1, 2}, eye);
    img.Set(ox + 8, oy + 14, skin.dark), img.Set(ox + 15, oy + 14, skin.dark);
  } else {
    ShadedEllipse(img, {ox + 6, oy + 4, 13, 13}, skin);
    if (p.beard) FillEllipse(img, {ox + 12, oy + 12, 7, 6}, hair.base);
    if (p.helmet) {
      ShadedEllipse(img, {ox + 5, oy + 2, 14, 10}, metal);
      FillRect(img, {ox + 5, oy + 8, 8, 5}, metal.base);
      FillRect(img, {ox + 5, oy + 8, 14, 2}, metal.dark);
    } else if (p.hairStyle == PersonLook::kBald) {
      FillRect(img, {ox + 6, oy + 9, 3, 4}, hair.base);
    } else {
      ShadedEllipse(img, {ox + 5, oy + 2, 13, 9}, hair);
      FillRect(img, {ox + 5, oy + 6, 6, p.hairStyle == PersonLook::kLong ? 14 : 8}, hair.base);
      FillRect(img, {ox + 10, oy + 6, 1, p.hairStyle == PersonLook::kLong ? 14 : 8}, hair.dark);
      if (p.hairStyle == PersonLook::kBun) ShadedEllipse(img, {ox + 4, oy + 2, 6, 5}, hair);
      // Shifted one column back, toward the nape, to suit the profile.
      if (p.hairStyle == PersonLook::kSpiky) SpikyTufts(img, ox - 1, oy, hair);
    }
    if (p.hat) {
      ShadedEllipse(img, {ox + 7, oy, 10, 8}, accent);
      FillRect(img, {ox + 4, oy + 6, 17, 2}, accent.dark);
    }
    img.Set(ox + 11, oy + 11, skin.dark);
    FillRect(img, {ox + 15, oy + 11, 1, 2}, eye);
  }
}

// Coordinates are absolute, so the face needs a canvas of 48×48 to itself.
void DrawFace(IndexedImage& c, const PersonLook& p) {
  Shades skin = ShadesOf(c, p.skin), shirt = ShadesOf(c, p.shirt), hair = ShadesOf(c, p.hair),
         accent = ShadesOf(c, p.accent), metal = ShadesOf(c, kMetal);
  uint8_t dark = c.Ink(kOutline), white = c.Ink(kWhite);
  // Long hair falls behind neck and shoulders, so it is laid down first; the locks beside the face
  // come later with the rest of the hair.
  if (p.hairStyle == PersonLook::kLong && !p.helmet) ShadedRect(c, {8, 12, 32, 34}, hair);
  if (p.cape) FillEllipse(c, {2, 34, 44, 26}, accent.base);
  // The ellipse reaches below the last row, so only its upper curve appears in the picture and
  // forms the shoulders. The cape above works the same way.
  ShadedEllipse(c, {6, 37, 36, 24}, shirt);
  if (p.apron) FillRect(c, {16, 41, 16, 7}, white);
  ShadedRect(c, {19, 30, 10, 9}, skin);
  FillRect(c, {19, 30, 10, 3}, skin.dark);
  ShadedEllipse(c, {11, 7, 26, 29}, skin);
  if (p.beard) {
    FillEllipse(c, {12, 23, 24, 16}, hair.light);
    // Skin painted over the top of the beard clears the cheeks and the space under the nose.
    FillEllipse(c, {15, 22, 18, 6}, skin.base);
  }
  // Eyes, brows, nose and mouth.
  for (int ex : {16, 26}) {
    FillRect(c, {ex, 21, 6, 5}, white);
    FillRect(c, {ex + 2, 21, 3, 5}, dark);
    // A single white pixel in the corner of the pupil is the glint of the eye.
    c.Set(ex + 2, 22, white);
    FillRect(c, {ex - 1, 18, 7, 1}, hair.dark);
  }
  c.Set(24, 28, skin.dark), c.Set(25, 28, skin.dark);
  FillRect(c, {21, 31, 6, 1}, c.Ink(Mix(p.skin, {150, 40, 40}, 8)));
  if (p.helmet) {
    ShadedEllipse(c, {8, 1, 32, 22}, metal);
    FillRect(c, {8, 14, 32, 3}, metal.dark);
    FillRect(c, {23, 14, 2, 9}, metal.base);
    FillRect(c, {22, 0, 4, 4}, accent.base);
  } else {
    switch (p.hairStyle) {
      case PersonLook::kBald:
        FillRect(c, {10, 17, 3, 9}, hair.base);
        FillRect(c, {35, 17, 3, 9}, hair.dark);
        break;
      default:
        ShadedEllipse(c, {9, 3, 30, 17}, hair);
        FillRect(c, {9, 10, 4, p.hairStyle == PersonLook::kLong ? 30 : 14}, hair.base);
        FillRect(c, {35, 10, 4, p.hairStyle == PersonLook::kLong ? 30 : 14}, hair.dark);
        // Five locks, each narrowing from 4 pixels to 1 over rows 14 to 17, so that they end just
        // above the brows at row 18.
        for (int i = 0; i < 5; ++i)  // the fringe
          for (int y = 0; y < 4; ++y)
            FillRect(c, {13 + i * 5 + y / 2, 14 + y, 4 - y, 1}, hair.base);
        if (p.hairStyle == PersonLook::kSpiky)
          for (int s = 0; s < 5; ++s) {
            // Five spikes, 7 columns apart, rise from row 6 to row 0. Their rows are 6, 6, 5, 4,
            // 4, 3 and 2 pixels wide and shift right by one pixel every three rows, which makes
            // them lean.
            int x = 10 + s * 7;
            for (int y = 0; y < 7; ++y)
              FillRect(c, {x + y / 3 - 1, 6 - y, 6 - y * 5 / 7, 1}, hair.base);
          }
        if (p.hairStyle == PersonLook::kBun) ShadedEllipse(c, {17, 0, 14, 9}, hair);
        break;
    }
  }
  if (p.hat) {
    ShadedEllipse(c, {12, 0, 24, 14}, accent);
    FillRect(c, {3, 11, 42, 4}, accent.dark);
    FillRect(c, {12, 9, 24, 2}, c.Ink(kWhite));
  }
  OutlineShapes(c, {0, 0, 48, 48}, dark);
}

// --- Battle poses ---------------------------------------------------------------------------

// The profile walker (facing right) on its own 24×32 canvas, not yet outlined.
IndexedImage ProfileBody(const PersonLook& p, int frame, bool turned) {
  // A canvas of its own lets the caller turn, cut or rotate the figure before it reaches the
  // sheet. Its palette is its own too, so its pixels must be remapped when they are copied.
  IndexedImage body(24, 32);
  DrawWalker(body, 0, 0, 1, frame, p);
  if (turned) MirrorRect(body, {0, 0, 24, 32});
  return body;
}

// Where the weapon hand is and where the weapon points, in the body's coordinates.
struct Grip {
  // Positions are those of the unturned body; a turned body would need them mirrored.
  int hx, hy;    // hand
  // Left at zero when a shield or potion is held, because DrawGrip then draws no weapon.
  int dx, dy;    // weapon direction, about ten pixels long
  int glow = 0;  // radius of a light at the hand (skills)
  bool potion = false, shield = false;
};

void DrawGrip(IndexedImage& img, int bx, int by, const Grip& g, const PersonLook& p) {
  uint8_t sleeve = img.Ink(p.shirt), hand = img.Ink(p.skin);
  // The arm runs from the shoulder at (12, 18) to the hand, as two lines side by side.
  Line(img, bx + 12, by + 18, bx + g.hx, by + g.hy, sleeve);
  Line(img, bx + 11, by + 18, bx + g.hx - 1, by + g.hy, sleeve);
  // A shield takes the place of weapon, potion and light, and it covers the hand. Whoever carries
  // a staff gets a wooden one.
  if (g.shield) {
    Shades s = ShadesOf(img, p.weapon == PersonLook::kStaff ? Rgb{150, 110, 70} : kMetal);
    ShadedEllipse(img, {bx + g.hx - 2, by + g.hy - 6, 7, 12}, s);
    FillRect(img, {bx + g.hx, by + g.hy - 1, 2, 2}, img.Ink(p.accent));
    return;
  }
  if (p.weapon == PersonLook::kSword && !g.potion) {
    uint8_t blade = img.Ink({220, 226, 236}), edge = img.Ink({150, 156, 176}),
            hilt = img.Ink({200, 160, 60});
    int tx = bx + g.hx + g.dx, ty = by + g.hy + g.dy;
    Line(img, bx + g.hx, by + g.hy, tx, ty, blade);
    // The dark edge lies one pixel to the right of the blade, or one below it when the blade is
    // level, where a shift to the right would only fall on the blade itself.
    Line(img, bx + g.hx + (g.dy != 0), by + g.hy + (g.dy == 0), tx + (g.dy != 0), ty + (g.dy == 0),
         edge);
    // The guard crosses the blade at the hand.
    Line(img, bx + g.hx - g.dy / 5, by + g.hy + g.dx / 5, bx + g.hx + g.dy / 5,
         by + g.hy - g.dx / 5, hilt);
  } else if (p.weapon == PersonLook::kStaff && !g.potion) {
    uint8_t wood = img.Ink({130, 86, 50}), gem = img.Ink({120, 220, 250});
    // The staff reaches half its length back past the hand, so it looks gripped along the shaft
    // and not at its end.
    Line(img, bx + g.hx - g.dx / 2, by + g.hy - g.dy / 2, bx + g.hx + g.dx, by + g.hy + g.dy, wood);
    FillEllipse(img, {bx + g.hx + g.dx - 1, by + g.hy + g.dy - 1, 3, 3}, gem);
  }
  if (g.potion) {
    FillEllipse(img, {bx + g.hx, by + g.hy - 3, 4, 4}, img.Ink({220, 60, 70}));
    img.Set(bx + g.hx + 1, by + g.hy - 4, img.Ink(kWhite));
  }
  // Drawn after the weapon, so that the fist closes over the handle.
  FillRect(img, {bx + g.hx - 1, by + g.hy - 1, 2, 2}, hand);
  // A glow of 0 means no light. With a glow of 4 the halo is 9 pixels across and the light inside
  // it 5.
  if (g.glow) {
    uint8_t light = img.Ink({255, 250, 200}), halo = img.Ink({150, 220, 255});
    Rect r{bx + g.hx - g.glow, by + g.hy - g.glow, 2 * g.glow + 1, 2 * g.glow + 1};
    OutlineEllipse(img, r, halo);
    FillEllipse(img, {r.x + 2, r.y + 2, r.w - 4, r.h - 4}, light);
  }
}

}  // namespace

std::vector<PersonLook> DemoHeroLooks() {
  using L = PersonLook;
  // The position in this list is the hero's cell on the sheet and the index of the battle
  // picture's name. Fields left out keep the defaults of PersonLook, and designated initialisers
  // must follow the order in which it declares them.
  return {
      // The swordsman: spiky brown hair, a blue tunic and a red cape.
      {.hair = {120, 72, 36},
       .shirt = {56, 96, 176},
       .legs = {110, 92, 72},
       .hairStyle = L::kSpiky,
       .cape = true,
       .accent = {190, 48, 48},
       .weapon = L::kSword},
      // The mage: long fair hair and a violet dress.
      {.skin = {246, 210, 180},
       .hair = {236, 200, 110},
       .shirt = {124, 72, 164},
       .shoes = {90, 50, 90},
       .hairStyle = L::kLong,
       .dress = true,
       .weapon = L::kStaff},
  };
}

std::vector<PersonLook> DemoTownsfolkLooks() {
  using L = PersonLook;
  // The order fixes the cell of each person on the sheet and, after the heroes, in the face set,
  // so new people belong at the end. The sheet has room for eight.
  return {
      // elder, woman, child, merchant, guard, innkeeper, bard
      {.hair = {214, 214, 220},
       .shirt = {122, 96, 70},
       .hairStyle = L::kBald,
       .dress = true,
       .beard = true},
      {.hair = {150, 70, 40}, .shirt = {70, 140, 90}, .hairStyle = L::kBun, .dress = true},
      {.skin = {214, 160, 120},
       .hair = {60, 40, 30},
       .shirt = {220, 170, 60},
       .legs = {70, 90, 150}},
      {.hair = {90, 60, 40},
       .shirt = {160, 120, 70},
       .hat = true,
       .apron = true,
       .accent = {60, 120, 70}},
      {.skin = {200, 150, 110},
       .shirt = {120, 124, 140},
       .legs = {80, 60, 50},
       .helmet = true,
       .accent = {190, 50, 50}},
      {.hair = {40, 34, 30}, .shirt = {180, 70, 60}, .beard = true, .apron = true},
      {.hair = {200, 150, 60},
       .shirt = {120, 60, 150},
       .hairStyle = L::kLong,
       .cape = true,
       .hat = true,
       .accent = {60, 130, 140}},
  };
}

IndexedImage DrawCharacterSheet(const std::vector<PersonLook>& people) {
  // Four people across, each with three frames of 24, and two down, each with four directions of
  // 32.
  IndexedImage img(288, 256);
  img.SetKeyColor({0, 0, 0});
  uint8_t outline = img.Ink(kOutline);
  // People beyond the eighth are left out without an error.
  for (size_t c = 0; c < people.size() && c < 8; ++c) {
    // Person 5, for example, starts at (72, 128).
    int bx = static_cast<int>(c % 4) * 72, by = static_cast<int>(c / 4) * 128;
    for (int frame = 0; frame < 3; ++frame) {
      int x = bx + frame * 24;
      for (int dir : {0, 1, 2}) {
        DrawWalker(img, x, by + dir * 32, dir, frame, people[c]);
        OutlineShapes(img, {x, by + dir * 32, 24, 32}, outline);
      }
      // Facing left is facing right seen in a mirror.
      CopyRect(img, x, by + 96, img, {x, by + 32, 24, 32}, false);
      // The copy was taken after the outline was drawn, so the mirrored view already has its rim.
      MirrorRect(img, {x, by + 96, 24, 32});
    }
  }
  return img;
}

IndexedImage DrawFaceSet(const std::vector<PersonLook>& people) {
  IndexedImage img(192, 192);
  img.SetKeyColor({0, 0, 0});
  // Four faces to a row: face 5 goes to (48, 48). Those beyond the sixteenth are left out.
  for (size_t i = 0; i < people.size() && i < 16; ++i) {
    // A separate canvas crops the shoulders at the cell's edge, which would otherwise run into the
    // face below.
    IndexedImage face(48, 48);
    DrawFace(face, people[i]);
    CopyRemapped(img, static_cast<int>(i % 4) * 48, static_cast<int>(i / 4) * 48, face,
                 {0, 0, 48, 48}, true);
  }
  return img;
}

IndexedImage DrawBattlePoses(const PersonLook& hero) {
  // Three frames of 48 across and twelve poses of 48 down.
  IndexedImage img(144, 576);
  img.SetKeyColor({0, 0, 0});
  uint8_t outline = img.Ink(kOutline);
  // The value of a pose is its row on the sheet, so the order must not change.
  enum Pose {
    kIdle,
    kRight,
    kLeft,
    kSkill,
    kDead,
    kDamage,
    kBad,
    kDefend,
    kWalkL,
    kWalkR,
    kWin,
    kItem
  };
  for (int pose = 0; pose < 12; ++pose)
    for (int f = 0; f < 3; ++f) {
      int cx = 48 * f, cy = 48 * pose;
      // Drawn facing right and mirrored at the end, so that the heroes face the monsters.
      int dx = 0, dy = 0, frame = 1;
      bool turned = false, grip = true;
      // Starting values, which most poses replace below: the standing frame, no shift, and the
      // weapon held upright.
      Grip g{14, 24, 0, -10};
      switch (pose) {
        case kIdle:
          dy = f == 1 ? 1 : 0;
          g = {16, 24 + dy, 4, -11};
          break;
        case kRight: {
          // The weapon goes from behind the head, over it and down in front, while the body moves
          // forward by 0, 2 and 4 pixels.
          const Grip swing[3] = {{9, 14, -6, -8}, {15, 14, 6, -8}, {18, 21, 10, 3}};
          dx = 2 * f, g = swing[f];
          break;
        }
        case kLeft: {
          const Grip thrust[3] = {{10, 20, -2, -10}, {14, 19, 10, -2}, {18, 20, 11, 0}};
          // Integer division makes the lunge 0, 1 and 3 pixels, so it gathers speed.
          dx = f + f / 2, g = thrust[f];
          break;
        }
        case kSkill:
          // The light at the raised hand grows from radius 2 through 4 to 6.
          g = {14, 12, 2, -10, 2 + 2 * f};
          break;
        case kDamage:
          // Negative shifts go backward, away from the direction the figure faces: the hero is
          // knocked back by 2, 4 and 2 pixels.
          dx = f == 1 ? -4 : -2, g = {10, 23, -3, -9};
          break;
        case kBad:
          dx = f == 1 ? 1 : 0, g = {13, 27, 8, -4};
          break;
        case kDefend:
          g = {17, 20, 0, 0, 0, false, true};
          break;
        case kWalkL:
          frame = f, g = {13, 24, 1, -10};
          break;
        case kWalkR:
          // The body is turned here and again by the mirror at the end, so this walk faces the
          // opposite way to the other poses. It has no grip, since the hand's position fits only
          // an unturned body.
          frame = f, turned = true, grip = false;
          break;
        case kWin:
          dy = f == 1 ? -1 : 0, g = {14, 9 + dy, 1, -10};
          break;
        case kItem:
          g = {17, 20, 0, 0, 0, true};
          break;
        // Only the dead pose arrives here, and it holds nothing.
        default:
          grip = false;
          break;
      }
      IndexedImage body = ProfileBody(hero, frame, turned);
      // Centres the 24 pixel figure in its 48 pixel cell, with the feet ending at row 45 when
      // nothing shifts it.
      int bx = cx + 12 + dx, by = cy + 14 + dy;
      // Rows of the body become columns of the cell. A head pixel at (12, 4) lands on column 12,
      // row 35, and the final mirror moves it to column 35. Blank pixels are skipped, and colours
      // are looked up and inked again because body and sheet have separate palettes.
      if (pose == kDead) {
        // Lying on the ground: the standing figure turned a quarter, head toward the back.
        for (int y = 0; y < 32; ++y)
          for (int x = 0; x < 24; ++x)
            if (uint8_t v = body.At(x, y))
              img.Set(cx + 8 + y, cy + 47 - 24 + x, img.Ink(body.Palette()[v]));
      } else if (pose == kBad) {
        // Slumped: the legs fold, the body sinks four pixels.
        CopyRemapped(img, bx, by + 4, body, {0, 0, 24, 25}, true);
        // Body rows 25 to 27 are left out, and the shoes follow straight after the upper part.
        CopyRemapped(img, bx, by + 29, body, {0, 28, 24, 4}, true);
      } else {
        CopyRemapped(img, bx, by, body, {0, 0, 24, 32}, true);
      }
      // The hand has to sink by the same four pixels as the slumped body.
      if (grip) DrawGrip(img, bx, pose == kBad ? by + 4 : by, g, hero);
      // Waits until the weapon is drawn, so that body and weapon share one rim.
      OutlineShapes(img, {cx, cy, 48, 48}, outline);
      MirrorRect(img, {cx, cy, 48, 48});
    }
  return img;
}

}  // namespace velkor::kit
