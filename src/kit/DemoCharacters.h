// The recipes of the demo's people: walking sheets (288×256, eight characters of 3 frames by 4
// directions), a face set (192×192, 4×4 faces of 48×48) and battle poses, all drawn from one
// description of each person.
#pragma once

#include <vector>

#include "kit/IndexedImage.h"

namespace velkor::kit {

// What a person looks like; every sprite and face of that person is drawn from it.
struct PersonLook {
  Rgb skin{238, 196, 160};
  Rgb hair{110, 70, 40};
  Rgb shirt{60, 100, 170};
  Rgb legs{70, 60, 60};
  Rgb shoes{70, 46, 30};
  enum Hair { kShort, kSpiky, kLong, kBun, kBald } hairStyle = kShort;
  bool dress = false;   // a long skirt instead of legs
  bool cape = false;    // a cape behind the shoulders, in `accent`
  bool beard = false;   // in the hair colour
  bool hat = false;     // a brimmed hat in `accent`
  bool helmet = false;  // a metal helmet instead of hair
  bool apron = false;   // a white apron over the shirt
  Rgb accent{180, 50, 50};
  enum Weapon { kNoWeapon, kSword, kStaff } weapon = kNoWeapon;  // held in battle poses
};

// The looks of the demo's people, in sheet order.
std::vector<PersonLook> DemoHeroLooks();
std::vector<PersonLook> DemoTownsfolkLooks();

// A character sheet with up to eight people; blocks without a person stay transparent.
IndexedImage DrawCharacterSheet(const std::vector<PersonLook>& people);
// A face set with up to sixteen faces.
IndexedImage DrawFaceSet(const std::vector<PersonLook>& people);

// The battle poses of one hero, 144×576: twelve rows of three 48×48 cells, facing left toward
// the monsters. Rows: idle, right-hand attack, left-hand attack, skill, dead, damage, bad
// status, defend, walking left, walking right, victory, item.
IndexedImage DrawBattlePoses(const PersonLook& hero);

}  // namespace velkor::kit
