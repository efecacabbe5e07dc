// What the windows ask about the party: the hero's place on screen, the gold, the first member
// and hero names, each through one question. Until the party state exists the answers are a new
// game's: no hero on the map, gold 0, no members, the names of the database.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velkor {

class TPartyView {
 public:
  virtual ~TPartyView() = default;
  // The hero's screen y in pixels; none while no hero stands on the map.
  virtual std::optional<int> HeroScreenY() const { return std::nullopt; }
  virtual int32_t Gold() const { return 0; }
  // Hero id of the first party member; 0 with an empty party.
  virtual int FirstMemberId() const { return 0; }
  // The hero's current name; a hero that does not exist raises the script error.
  virtual const std::string& HeroName(int id) const;
};

// The view in use: the new game's unless one was put in its place.
const TPartyView& Party();
void SetPartyView(const TPartyView* view);

}  // namespace velkor
