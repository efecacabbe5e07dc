// Name entry driven through its event command: the grid's moves, the bytes a name takes, the
// cancel key on characters of every kind, and what Done stores.
#include <gtest/gtest.h>

#include <stdexcept>

#include "battle/LGD_Player.h"
#include "data/LD_DataBase.h"
#include "menus/SceneDump.h"
#include "shell/Settings.h"
#include "support/SceneDriver.h"

namespace velkor::testing {
namespace {

constexpr int32_t kNameEntry = 10740;

class NameScene : public SceneDriver {
 protected:
  NameScene() : savedCodePage_(GameCodePage) {
    GameCodePage = 1252;
    // No face file: the tests have no folders.
    runner.db.Player.Get(1).FaceName.clear();
    runner.db.Player.Get(2).FaceName.clear();
    runner.ResetGame();
  }
  ~NameScene() override { GameCodePage = savedCodePage_; }

  void Open(int hero, int page, bool withName) {
    Start({Cmd(kNameEntry, {hero, page, withName ? 1 : 0})});
    ASSERT_EQ(Scene(), 4);
    Frame();
  }
  // Moves the grid cursor to a cell and chooses it.
  void Choose(int column, int row) {
    names.LetterGrid.MoveCursor(column, row);
    Frame({ibDecision});
  }
  const std::string& Name() const { return names.NameView.Name; }

 private:
  int savedCodePage_;
};

TEST_F(NameScene, CursorMovesWrapAndSkipTheEmptyHalfOfAButton) {
  struct Case {
    int column, row, key;
    int toColumn, toRow, width;
  } cases[] = {
      {6, 8, ibRight, 8, 8, 36},                            // over the empty column 7 onto Done
      {7, 7, ibDown, 6, 8, 36},                             // onto the empty half: back onto Symbol
      {3, 0, ibUp, 3, 8, 12},    {0, 8, ibLeft, 8, 8, 36},  // column 9 is empty on row 8: Done
      {9, 0, ibRight, 0, 0, 12}, {4, 2, ibDown, 4, 3, 12},
  };
  Open(1, 0, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
    names.LetterGrid.MoveCursor(c.column, c.row);
    Frame({c.key});
    EXPECT_EQ(names.LetterGrid.Column, c.toColumn);
    EXPECT_EQ(names.LetterGrid.Row, c.toRow);
    EXPECT_EQ(names.LetterGrid.CursorWidth, c.width);
    EXPECT_EQ(names.LetterGrid.LeftMargin,
              c.toColumn < 5 ? 24 * c.toColumn + 8 : 24 * c.toColumn + 14);
    EXPECT_EQ(names.LetterGrid.TopMargin, 16 * c.toRow + 8);
  }
}

TEST_F(NameScene, NamesTakeAtMostTwelveBytes) {
  Open(1, 1, false);
  // Six "$A"... page 1 has "$F" at (5, 0): six of them fill the view and land on Done.
  for (int i = 0; i < 6; ++i)
    Choose(5, 0);
  EXPECT_EQ(Name(), "$F$F$F$F$F$F");
  EXPECT_EQ(names.LetterGrid.Column, 8);
  EXPECT_EQ(names.LetterGrid.Row, 8);
  EXPECT_EQ(names.NameView.LeftMargin, 6 * 16 + 48);
  Finish({ibDecision});
  std::string stored;
  runner.players.Hero(1).GetName(stored);
  EXPECT_EQ(stored, "$F$F$F$F$F$F");

  // Eleven letters take no twelfth; ten letters still take a glyph code, ending at 12.
  Open(2, 0, false);
  for (int i = 0; i < 11; ++i)
    Choose(0, 0);
  EXPECT_EQ(Name(), std::string(11, 'A'));
  Choose(1, 0);
  EXPECT_EQ(Name(), std::string(11, 'A'));
  Frame({ibCancel});
  Frame({ibCancel});
  EXPECT_EQ(Name().size(), 7u);
  Choose(1, 0);
  Choose(1, 0);
  Choose(1, 0);
  EXPECT_EQ(Name().size(), 10u);
  Choose(6, 8);  // to the symbols
  EXPECT_EQ(names.LetterGrid.Page, 1);
  Choose(5, 0);
  EXPECT_EQ(Name(), "AAAAAAABBB$F");
  EXPECT_EQ(names.LetterGrid.Column, 8);
}

TEST_F(NameScene, CancelRemovesWholeCharacters) {
  struct Case {
    const char* name;
    int codePage;
    std::string before, after;
  } cases[] = {
      {"two letters", 1252, "ABC", "A"},
      {"one byte stays", 1252, "A", "A"},
      {"a letter after a glyph code", 1252, "$CA", "$C"},
      {"a glyph code", 1252, "A$C", "A"},
      {"a letter after a double-byte character", 932,
       "\x83\x41"
       "A",
       "\x83\x41"},
      {"a double-byte character", 932, "A\x83\x41", "A"},
      {"a lone lead byte at the end", 932, "AB\x83", "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameCodePage = c.codePage;
    runner.players.Hero(1).SetName(c.before);
    Open(1, 0, true);
    EXPECT_EQ(Name(), c.before);
    Frame({ibCancel});
    EXPECT_EQ(Name(), c.after);
    Choose(8, 8);
    EXPECT_EQ(Scene(), 0);
  }
}

TEST_F(NameScene, DoneStoresTheNameOrPutsTheCurrentOneBack) {
  // Done on an empty name: the current name comes back and the scene stays.
  Open(1, 0, false);
  Choose(8, 8);
  EXPECT_EQ(Scene(), 4);
  EXPECT_EQ(Name(), "Aren");
  Choose(8, 8);
  EXPECT_EQ(Scene(), 0);
  // The database name is stored as the one-byte marker.
  EXPECT_EQ(runner.players.Hero(1).NameOverride.size(), 1u);

  // Rename to "Kip" by keys from the letters page, then branch on the name.
  Start({Cmd(kNameEntry, {1, 0, 0}), Cmd(12010, {5, 1, 1, 0}, "Kip"),
         Cmd(10220, {0, 1, 0, 0, 0, 7}, "", 1), Cmd(22011, {})});
  Frame();
  for (int key : {ibDown, ibDown, ibRight, ibLeft})
    Frame({key});  // (0, 2) is "K"
  EXPECT_EQ(names.LetterGrid.Column, 0);
  EXPECT_EQ(names.LetterGrid.Row, 2);
  Frame({ibDecision});
  Choose(8, 1);  // "i"
  Choose(5, 3);  // "p"
  EXPECT_EQ(Name(), "Kip");
  Choose(8, 8);
  EXPECT_EQ(Scene(), 0);
  EXPECT_FALSE(scripter.IsRunning());
  EXPECT_EQ(runner.system.GetVariable(1), 7);
}

TEST_F(NameScene, SelectorsAndMissingHeroes) {
  Open(1, 1, false);
  EXPECT_EQ(names.LetterGrid.Page, 1);
  Choose(8, 8);
  Choose(8, 8);
  Open(1, 7, false);
  EXPECT_EQ(names.LetterGrid.Page, 0);
  Choose(8, 8);
  Choose(8, 8);
  EXPECT_THROW(Start({Cmd(kNameEntry, {99, 0, 0})}), std::runtime_error);
  EXPECT_EQ(Scene(), 0);
}

TEST_F(NameScene, TheDumpShowsTheNameAsUtf8AndAsBytes) {
  GameCodePage = 932;
  runner.players.Hero(1).SetName("\x83\x41");
  Open(1, 0, true);
  Choose(0, 0);
  nlohmann::json j;
  DumpNameScene(names, j);
  EXPECT_EQ(j["Name"], "\u30a2A");
  EXPECT_EQ(j["NameHex"], "834141");
  EXPECT_EQ(j["HeroId"], 1);
  EXPECT_EQ(j["LeftMargin"], 48 + 16);
  // Slots: 1 decision for the letter, 2 cancel (back to the one character), 1 decision on Done;
  // the list is kept after leaving.
  Frame({ibCancel});
  Choose(8, 8);
  EXPECT_EQ(Scene(), 0);
  DumpNameScene(names, j);
  EXPECT_EQ(j["sounds"], nlohmann::json({1, 2, 1}));
}

TEST(NameUnits, ViewCellsDrawSplitCharactersWhole) {
  // "A$C": units A and $C; "\x83\x41" is one character in 932 only.
  EXPECT_EQ(NameUnits("A$C", 1252), (std::vector<size_t>{0, 1}));
  EXPECT_EQ(NameUnits("A\x83\x41", 932), (std::vector<size_t>{0, 1}));
  EXPECT_EQ(NameUnits("A\x83\x41", 1252), (std::vector<size_t>{0, 1, 2}));
  EXPECT_EQ(NameUnits("$", 1252), (std::vector<size_t>{0}));
  EXPECT_EQ(NameUnits("$1", 1252), (std::vector<size_t>{0, 1}));
}

}  // namespace
}  // namespace velkor::testing
