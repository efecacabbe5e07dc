// The runtime on game folders made by the test helper: it starts headless and reports its
// state, and the folder holds what the helper was told.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "data/GameData.h"
#include "support/GameBuilder.h"
#include "support/TempDir.h"

namespace velkor {
namespace {

using testing::GameBuilder;

TEST(BuiltGame, RuntimeStartsHeadlessAndDumpsItsState) {
  GameBuilder game;
  // One event on map 1 at 3, 4 with a single script line: code, indent, text and arguments.
  game.AddEvent(1, 3, 4, {{10110, 0, "Hello there.", {}}});
  std::string dir = game.Write();
  testing::TempDir out;
  std::string state = out.dir() + "end.json";
  std::string command = std::string(VELKOR_EXE) + " --headless --game " + dir +
                        " --frames 40 --seed 1 --dump-state end:" + state;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  nlohmann::json dump = nlohmann::json::parse(std::ifstream(state));
  // The run is limited to 40 frames and counts one tick for each.
  EXPECT_EQ(dump["frame"]["tick"], 40);
  EXPECT_EQ(dump["system"]["Scene"], 6);  // the title
}

TEST(BuiltGame, FolderHoldsTheMapsEventsAndScripts) {
  GameBuilder game;
  game.Map(2, 30, 12).LowerLayer.Tiles()[0] = 4000;
  // The last argument is the page's trigger, read back as 3 below.
  game.AddEvent(2, 5, 6,
                {{10140, 0, "Yes", {1}}, {20140, 0, "", {0}}, {10110, 1, "Chose yes.", {}}}, 3);
  game.AddCommonEvent(4, {{10110, 0, "Common.", {}}});
  game.StartAt(2, 1, 1);
  std::string dir = game.Write();

  TLcfMapTree tree;
  LoadMapTreeBytes(tree, ReadDataFile(dir + kMapTreeFile), kMapTreeFile);
  EXPECT_EQ(tree.Entry(2).Name, "Map 2");
  // Map 1 is in the tree although this test never asks for it: the builder supplies it.
  EXPECT_EQ(tree.TreeOrder, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(tree.StartPosition.MapId(0), 2);

  auto map = std::make_unique<TLcfMap>();
  // The map number is given both to the loader and to the file name, so the two must agree.
  LoadMapBytes(*map, 2, ReadDataFile(dir + MapFileName(2)), MapFileName(2));
  EXPECT_EQ(map->Width, 30);
  EXPECT_EQ(map->LowerLayer.Tiles()[0], 4000);
  const TLcfEventItem& event = map->Events.Get(1);
  EXPECT_EQ(event.X, 5);
  EXPECT_EQ(event.Pages.Get(1).Trigger, 3);
  const TLcfEventScriptList& script = event.Pages.Get(1).Script;
  // Three lines went in and four come out, because the builder closes the script with a line of
  // code 0.
  ASSERT_EQ(script.Count(), 4);  // with the end line
  EXPECT_EQ(script.Line(2)->Indent, 1);
  EXPECT_EQ(script.Line(2)->Text, "Chose yes.");
  EXPECT_EQ(script.Line(0)->Args.ToVector(), (std::vector<int32_t>{1}));
  EXPECT_EQ(script.Line(3)->Code, 0);

  auto db = std::make_unique<TLcfDataBase>();
  db->LoadFromBytes(ReadDataFile(dir + kDataBaseFile), kDataBaseFile);
  // No hero was added here, so the one found comes from the builder.
  EXPECT_EQ(db->Player.Count(), 1);
  EXPECT_EQ(db->CommonEvent.Get(4).Script.Line(0)->Text, "Common.");
  // The trigger was not passed to AddCommonEvent. 5 is what the builder sets.
  EXPECT_EQ(db->CommonEvent.Get(4).Trigger, 5);
}

}  // namespace
}  // namespace velkor
