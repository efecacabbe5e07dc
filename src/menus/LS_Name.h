// TLcfNameScene: a hero is named on a grid of letters and symbols; the name typed so far shows
// in six two-byte cells beside the hero's face.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/GameWindows.h"
#include "graphics/OrvaneSheet.h"
#include "menus/SceneSoundLog.h"
#include "shell/LS_Base.h"

namespace velkor {

// The characters of a name: a double-byte character of the code page, a "$"-letter glyph code
// or a single byte. Returns each unit's first byte offset; a lead byte at the end is one unit.
std::vector<size_t> NameUnits(std::string_view name, int codePage);
// The name after the cancel key: two bytes off when they are whole characters, else the last
// character; a name of one byte is kept.
std::string NameAfterCancel(const std::string& name, int codePage);

class TLcfNameViewWindow : public TLcfWindow {
 public:
  static constexpr size_t kMaxBytes = 12;
  std::string Name;

  void Place();
  void Refresh() override;
  void SetName(const std::string& text);
};

class TLcfNameInputWindow : public TLcfWindow {
 public:
  static constexpr int kColumns = 10, kRows = 9;
  static constexpr int kDoneColumn = 8, kPageColumn = 6, kButtonRow = 8;
  int Column = 0, Row = 0, Page = 0;

  // The text of a cell ("" for an empty one); a page other than 1 is the letters page.
  static const char* Cell(int page, int column, int row);

  void Place();
  void SetPage(int page);
  void Refresh() override;
  void MoveCursor(int column, int row);
  void Update() override;
};

class TLcfNameScene : public TLcfScene {
 public:
  // A name longer than this takes no more characters.
  static constexpr size_t kAcceptBelow = 11;

  bool Initialised = false;
  TLcfWindow FaceWindow;
  TLcfNameViewWindow NameView;
  TLcfNameInputWindow LetterGrid;
  TOrvaneSheet FaceSheet;
  int32_t HeroId = 0;
  int32_t Page = 0;
  bool StartWithName = false;
  TSceneSoundLog Sounds;

  void Reset() override;
  void Update() override;
  void Draw() override;

  // Takes the name-entry command's hero, letter set and show-current-name flag.
  void TakeOffer(int32_t heroId, int32_t letters, bool showName);

 private:
  void Enter();
  void Leave();
  std::string CurrentName() const;
};

}  // namespace velkor
