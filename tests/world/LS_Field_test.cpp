// The field scene: the chance of a random encounter after a step, and small games played from a
// new game in this process, where the frame's steps run in their order and transfers, inn stays
// and the wipe-out check do what the player must see.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "battle/LGD_Player.h"
#include "graphics/LGD_Picture.h"
#include "graphics/MessageWindow.h"
#include "interpreter/ScriptCommands.h"
#include "shell/OrvaneDraw.h"
#include "support/FieldPlay.h"
#include "support/GameBuilder.h"
#include "world/LGD_Party.h"
#include "world/LGD_PartyInfo.h"
#include "world/LGD_System.h"
#include "world/LS_Field.h"

namespace velkor {
namespace {

using testing::FieldPlay;
using testing::GameBuilder;
using testing::ScriptLine;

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

// Script lines used below.
ScriptLine AddToVariable(int id, int amount) {
  return {10220, 0, "", {0, id, id, 1, 0, amount}};
}
ScriptLine CopyVariable(int to, int from) {
  return {10220, 0, "", {0, to, to, 0, 1, from}};
}
ScriptLine WaitTenths(int tenths) {
  return {11410, 0, "", {tenths, 0}};
}
const ScriptLine kEraseEvent{12320, 0, "", {}};
const ScriptLine kGameOver{12420, 0, "", {}};

// A code no game uses: the line asks the field for a transfer to (map, x, y, direction), as a
// teleport of a parallel event does, so these games move without the world commands.
constexpr int32_t kAskTransfer = 60001;
ScriptLine AskTransfer(int map, int x, int y, int direction = 0) {
  return {kAskTransfer, 0, "", {map, x, y, direction}};
}

class FieldGame : public ::testing::Test {
 protected:
  FieldGame() {
    GameScriptCommands().Register(
        kAskTransfer, [](TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine& line) {
          GameField->RequestTransfer(line.Arg(0), line.Arg(1), line.Arg(2), line.Arg(3));
        });
    AddMaps(game);
  }
  ~FieldGame() override { GameScriptCommands().Unregister(kAskTransfer); }

  static void AddMaps(GameBuilder& g) {
    g.Map(2);
    g.Map(3);
  }

  // Writes the game with the demo's pictures and plays it.
  int Play(uint64_t frames) { return Play(game, frames); }
  int Play(GameBuilder& g, uint64_t frames) {
    const std::string dir = g.Write();
    for (const char* folder : {"Picture", "GameOver"})
      std::filesystem::copy(
          std::string(VELKOR_BINARY_DIR) + "/games/demo/" + folder, dir + folder,
          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    return play.Run(dir, frames);
  }

  // Collects the names of the field's steps, one list a frame.
  void TraceFrames() {
    play.EachTick = [this, previous = play.EachTick](uint64_t tick) {
      if (GameField && !GameField->Trace)
        GameField->Trace = [this](const char* step) {
          const std::string name = step;
          // A frame starts with its first step; the fade-in comes before it once.
          const bool afterFadeIn = !frames.empty() && frames.back().back() == "fade in";
          if (name == "fade in" || (name == "continuation mark" && !afterFadeIn))
            frames.emplace_back();
          frames.back().push_back(name);
        };
      if (previous) previous(tick);
    };
  }

  GameBuilder game;
  FieldPlay play;
  std::vector<std::vector<std::string>> frames;
};

TEST_F(FieldGame, AFrameRunsTheStepsInTheFieldsOrder) {
  // The game ends a second after it starts: the main interpreter waits 60 frames first.
  game.AddEvent(1, 2, 2, {WaitTenths(10), kGameOver}, 3);
  TraceFrames();
  ASSERT_EQ(Play(200), 0);
  const std::vector<std::string> steps = {
      "continuation mark", "updated flags",  "parallel common events",
      "characters",        "message window", "timers",
      "screen effects",    "pictures",       "main interpreter",
      "panorama",          "transfer",       "force draw"};
  ASSERT_GE(frames.size(), 3u);
  std::vector<std::string> first = {"fade in"};
  first.insert(first.end(), steps.begin(), steps.end());
  EXPECT_EQ(frames.front(), first);
  for (size_t k = 1; k + 1 < frames.size(); ++k)
    ASSERT_EQ(frames[k], steps) << "frame " << k;
  // The frame in which the game ended fades out and is the field's last.
  std::vector<std::string> last = steps;
  last.push_back("fade out");
  EXPECT_EQ(frames.back(), last);
  EXPECT_EQ(play.End["system"]["Scene"], 7);
  // The wait of 60 frames ran in the main interpreter's step of 60 field frames; the command
  // after it ran in the next.
  EXPECT_EQ(frames.size(), 61u);
}

TEST_F(FieldGame, ParallelEventsRunBeforeTheCharactersAndTheMainInterpreterAfterThem) {
  // Each frame: the common event copies V1 into V2, the map event's parallel page adds 1 to V1
  // and the main interpreter copies V1 into V3; so V2 lags V1 by one and V3 equals it.
  game.AddCommonEvent(1, {CopyVariable(2, 1)}, 4);
  game.AddEvent(1, 3, 3, {AddToVariable(1, 1)}, 4);
  game.AddEvent(1, 4, 4, {CopyVariable(3, 1), WaitTenths(0)}, 3);
  std::vector<std::array<int32_t, 3>> seen;
  play.EachTick = [&](uint64_t) {
    if (GameField && !GameField->Trace)
      GameField->Trace = [&](const char* step) {
        if (std::string(step) == "force draw")
          seen.push_back(
              {GameSystem->GetVariable(1), GameSystem->GetVariable(2), GameSystem->GetVariable(3)});
      };
  };
  ASSERT_EQ(Play(120), 0);
  ASSERT_GE(seen.size(), 10u);
  for (size_t k = 2; k < seen.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(seen[k][0], seen[k - 1][0] + 1);  // one pass a frame
    EXPECT_EQ(seen[k][1], seen[k][0] - 1);
  }
  // The main interpreter waits after each copy: in a frame it copies, V3 is that frame's V1
  // (it would be the one before with the interpreter ahead of the characters); otherwise V3
  // keeps its value.
  bool copied = false;
  for (size_t k = 2; k < seen.size(); ++k) {
    SCOPED_TRACE(k);
    if (seen[k][2] == seen[k][0])
      copied = true;
    else
      EXPECT_EQ(seen[k][2], seen[k - 1][2]);
  }
  EXPECT_TRUE(copied);
}

ScriptLine ShowPicture(int id, const char* name) {
  return {11110, 0, name, {id, 0, 160, 120, 0, 100, 0, 1, 100, 100, 100, 100, 0, 0, 0, 0}};
}

TEST_F(FieldGame, TransfersAsThePlayerSeesThem) {
  struct Case {
    const char* what;
    std::vector<ScriptLine> start;    // the autostart event on map 1
    std::vector<ScriptLine> arrival;  // a parallel event on map 2
    int map, x, y;
    bool dark;  // the screen stays erased
    bool picture3, picture1500;
    int facing;  // 0 up, 1 right, 2 down, 3 left (the hero starts facing down)
  } cases[] = {
      {"a transfer of an erased screen",
       {{11010, 0, "", {-1}}, AskTransfer(2, 5, 5), kEraseEvent},
       {},
       2,
       5,
       5,
       true,
       false,
       false,
       2},
      {"pictures of the map go with it, those above 1000 stay",
       {ShowPicture(3, "Banner"), ShowPicture(1500, "Crest"), AskTransfer(2, 5, 5, 4), kEraseEvent},
       {},
       2,
       5,
       5,
       false,
       false,
       true,
       3},
      {"on the same map every picture stays",
       {ShowPicture(3, "Banner"), ShowPicture(1500, "Crest"), AskTransfer(1, 6, 6, 1), kEraseEvent},
       {},
       1,
       6,
       6,
       false,
       true,
       true,
       0},
      {"a second transfer asked on arrival is carried out in the same frame",
       {AskTransfer(2, 5, 5), kEraseEvent},
       {AskTransfer(3, 7, 8, 2), kEraseEvent},
       3,
       7,
       8,
       false,
       false,
       false,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameBuilder g;
    AddMaps(g);
    g.AddEvent(1, 1, 1, c.start, 3);
    if (!c.arrival.empty()) g.AddEvent(2, 1, 1, c.arrival, 4);
    bool mapTwoShown = false;
    play.EachTick = [&](uint64_t) {
      if (GameParty && GameParty->MapId == 2 && GameDraw->Board().Brightness > 0)
        mapTwoShown = true;
    };
    ASSERT_EQ(Play(g, 300), 0);
    const nlohmann::json& field = play.End["field"];
    EXPECT_EQ(field["mapId"], c.map);
    EXPECT_EQ(field["hero"]["x"], c.x);
    EXPECT_EQ(field["hero"]["y"], c.y);
    EXPECT_EQ(field["hero"]["facing"], c.facing);
    EXPECT_EQ(field["transfer"]["pending"], false);
    EXPECT_EQ(play.End["frame"]["brightness"], c.dark ? 0 : 100);
    std::set<int> pictures;
    for (const nlohmann::json& p : play.End["pictures"])
      pictures.insert(p["id"].get<int>());
    EXPECT_EQ(pictures.count(3), c.picture3 ? 1u : 0u);
    EXPECT_EQ(pictures.count(1500), c.picture1500 ? 1u : 0u);
    if (!c.arrival.empty()) {
      EXPECT_FALSE(mapTwoShown);
    }
  }
}

TEST_F(FieldGame, ATeleportThatAsksOnEveryPassEndsItsFrameAfterAHundred) {
  // The arrival's parallel page counts its passes in V1 and asks for map 2 again each time.
  game.AddEvent(1, 1, 1, {AskTransfer(2, 5, 5), kEraseEvent}, 3);
  game.AddEvent(2, 1, 1, {AddToVariable(1, 1), AskTransfer(2, 5, 5)}, 4);
  std::vector<int32_t> passes;
  std::vector<bool> pending;
  play.EachTick = [&](uint64_t) {
    if (GameField && !GameField->Trace)
      GameField->Trace = [&](const char* step) {
        if (std::string(step) != "force draw" || GameParty->MapId != 2) return;
        passes.push_back(GameSystem->GetVariable(1));
        pending.push_back(GameField->TransferPending);
      };
  };
  ASSERT_EQ(Play(200), 0);
  // The frame of the first request moves 100 times; the next runs the page once among the
  // characters and moves 100 times again. The game goes on: the run reaches its last tick.
  // (Each of these frames hides and shows the screen again, so there are few of them.)
  ASSERT_GE(passes.size(), 2u);
  EXPECT_EQ(passes[0], 100);
  EXPECT_EQ(passes[1], 201);
  EXPECT_TRUE(pending[0]);
  EXPECT_EQ(play.End["frame"]["tick"], 200);
}

TEST_F(FieldGame, AnInnStayWaitsForItsMusicAtMostTenSeconds) {
  struct Case {
    const char* what;
    const char* music;
    bool neverEnds;
    int frames;  // presented while the inn music plays
  } cases[] = {
      {"no inn music", "(OFF)", false, 0},
      {"inn music that never ends", "Inn", true, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameBuilder g;
    g.DataBase().System.Music[kMusicInn].FileName = c.music;
    // Wounded first, then a stay at price 0: no window, straight to the stay.
    g.AddEvent(
        1, 1, 1,
        {{10460, 0, "", {0, 0, 1, 0, 5, 0}}, WaitTenths(5), {10730, 0, "", {0, 0}}, kEraseEvent},
        3);
    int presented = 0, lowestHp = INT32_MAX, lastHp = -1, maxHp = -1;
    play.EachTick = [&](uint64_t) {
      if (!GameField || !GamePartyInfo || GamePartyInfo->MemberCount() == 0) return;
      if (!GameField->PresentFrame) {
        GameField->PresentFrame = [&] { ++presented; };
        if (c.neverEnds) GameField->InnMusicPlaying = [] { return true; };
      }
      const TLcfgPlayerItem* hero = GamePartyInfo->Member(0);
      lowestHp = std::min<int>(lowestHp, hero->Hp);
      lastHp = hero->Hp;
      maxHp = hero->MaxHp();
    };
    ASSERT_EQ(Play(g, 200), 0);
    EXPECT_EQ(presented, c.frames);
    // The stay healed the hero the event had wounded.
    EXPECT_EQ(lowestHp, maxHp - 5);
    EXPECT_EQ(lastHp, maxHp);
  }
}

TEST_F(FieldGame, APartyFallingToAnEventEndsTheGameOnlyAfterTheMessageClosed) {
  // One parallel page talks, another counts the field's frames in V2, a third strikes the whole
  // party down after half a second.
  game.AddEvent(1, 1, 1, {{10110, 0, "Farewell.", {}}}, 4);
  game.AddEvent(1, 2, 1, {AddToVariable(2, 1)}, 4);
  game.AddEvent(1, 3, 1, {WaitTenths(5), {10460, 0, "", {0, 0, 1, 0, 9999, 1}}, kEraseEvent}, 4);
  struct Seen {
    int scene;
    bool message, dead;
    int32_t frames;
  };
  std::vector<Seen> ticks;
  play.EachTick = [&](uint64_t) {
    if (!GamePartyInfo || GamePartyInfo->MemberCount() == 0 || !GameMessage) return;
    ticks.push_back({GameSystem->Scene, GameMessage->IsVisible(),
                     !GamePartyInfo->Member(0)->IsAlive(), GameSystem->GetVariable(2)});
  };
  ASSERT_EQ(Play(200), 0);
  EXPECT_EQ(play.End["system"]["Scene"], 7);
  // Ticks with the party down on the map are the window's closing: it is visible in them and
  // nothing else of the field runs (the frame count of V2 stands still).
  int closing = 0;
  int32_t framesAtDeath = -1;
  for (const Seen& t : ticks) {
    if (!t.dead || t.scene != 0) continue;
    if (framesAtDeath < 0) framesAtDeath = t.frames;
    EXPECT_EQ(t.frames, framesAtDeath);
    if (t.message) ++closing;
  }
  EXPECT_GE(closing, 1);
  // From the first tick of the game-over scene on, no message is seen.
  const auto over =
      std::find_if(ticks.begin(), ticks.end(), [](const Seen& t) { return t.scene == 7; });
  ASSERT_NE(over, ticks.end());
  for (auto t = over; t != ticks.end(); ++t)
    EXPECT_FALSE(t->message);
}

TEST_F(FieldGame, OnlyAMessageThatFollowsDirectlyOpensWithoutTheAnimation) {
  struct Case {
    const char* what;
    std::vector<ScriptLine> between;
    bool animated;
  } cases[] = {
      {"the next line", {}, false},
      // The window began closing a frame before: the field took its mark away.
      {"after a frame's wait", {WaitTenths(0)}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameBuilder g;
    std::vector<ScriptLine> script = {{10110, 0, "A", {}}};
    script.insert(script.end(), c.between.begin(), c.between.end());
    script.push_back({10110, 0, "B", {}});
    script.push_back(kEraseEvent);
    g.AddEvent(1, 1, 1, script, 3);
    play.Keys = "150 Return\n200 Return\n";
    int openStep = -1;
    play.EachTick = [&](uint64_t) {
      if (openStep < 0 && GameMessage && GameMessage->IsVisible() &&
          GameMessage->Lines == std::vector<std::string>{"B"})
        openStep = GameMessage->OpenStep;
    };
    ASSERT_EQ(Play(g, 240), 0);
    ASSERT_GE(openStep, 0) << "the second message was not seen";
    if (c.animated) {
      EXPECT_LT(openStep, 8);
    } else {
      EXPECT_EQ(openStep, 8);
    }
  }
}

}  // namespace
}  // namespace velkor
