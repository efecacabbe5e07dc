// The field's rules that need no running game: the chance of a random encounter after a step.
#include <gtest/gtest.h>

#include "world/LS_Field.h"

namespace velkor {
namespace {

TEST(FieldEncounters, TheChanceGrowsWithTheStepsSinceTheLastBattle) {
  struct Case {
    int terrain;
    int64_t total;  // the encounter total after this step
    int steps;
    double chance;
  };
  // Encounter steps 25 on plain terrain (100 a step): the total is 100 × the step number.
  const Case cases[] = {
      {100, 100, 25, 1.0 / 400},   // step 1: below 20 × 25, a sixteenth of 1/25
      {100, 400, 25, 1.0 / 400},   // step 4
      {100, 500, 25, 1.0 / 200},   // step 5: an eighth
      {100, 1000, 25, 1.0 / 100},  // step 10: a quarter
      {100, 2000, 25, 1.0 / 50},   // step 20: a half
      {100, 2500, 25, 2.0 / 25},   // step 25: twice
      {100, 4400, 25, 8.0 / 25},   // step 44: eight times
      {100, 4500, 25, 16.0 / 25},  // step 45: sixteen times, and from then on
      {100, 90000, 25, 16.0 / 25},
      {50, 50, 25, 1.0 / 800},  // half the terrain percentage, half the chance
      {100, 100, 0, 0.0},       // a map without encounters
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(EncounterChance(c.terrain, c.total, c.steps), c.chance)
        << c.terrain << " " << c.total << " " << c.steps;
}

}  // namespace
}  // namespace velkor
