#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <cmath>
#include <filesystem>
#include <map>

#include "../opponent/opponent_fixture.h"
#include "../support/recording_sketch.h"
#include "../support/saved_game_fixture.h"
#include "board/selection.h"
#include "combat/attack_prompt.h"
#include "combat/shots.h"
#include "opponent/computer_turn.h"
#include "shell/battle.h"
#include "shell/saved_game.h"
#include "shell/stats_file.h"

namespace pf {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------
// The luck: the chances of each number of hits, against every outcome of the shots.

double ChanceOf(int32_t modifier) { return static_cast<double>(HitThrows(modifier)) / kDiceThrows; }

SideShots ShotsOf(const std::vector<int32_t>& modifiers, int32_t hits) {
  SideShots s;
  s.direct = static_cast<int32_t>(modifiers.size());
  s.hits = hits;
  for (int32_t m : modifiers) ++s.byClass[ChanceClassOf(m)];
  return s;
}

// The chance of each number of hits, from all 2^n outcomes of the n shots one by one.
std::vector<double> EnumeratedHits(const std::vector<int32_t>& modifiers) {
  const size_t n = modifiers.size();
  std::vector<double> chance(n + 1, 0.0);
  for (uint32_t outcome = 0; outcome < (1u << n); ++outcome) {
    double p = 1;
    for (size_t i = 0; i < n; ++i) p *= (outcome >> i & 1) ? ChanceOf(modifiers[i]) : 1 - ChanceOf(modifiers[i]);
    chance[std::popcount(outcome)] += p;
  }
  return chance;
}

double EnumeratedShare(const std::vector<int32_t>& modifiers, int32_t hits) {
  const std::vector<double> chance = EnumeratedHits(modifiers);
  double share = chance[hits] / 2;
  for (int32_t k = 0; k < hits; ++k) share += chance[k];
  return share;
}

TEST(Luck, TheShareIsThatOfEveryOutcomeOfTheShots) {
  struct Case {
    std::vector<int32_t> modifiers;
    int32_t hits;
  };
  const Case cases[] = {
      {{0}, 0},
      {{0}, 1},
      {{-3, 0, 2, 5, -10, 11}, 3},   // one shot that cannot hit, one that cannot miss
      {{-14, 25, 25}, 2},            // modifiers beyond the dice count as sure either way
      {std::vector<int32_t>(16, 1), 12},
      {{-9, 10, -9, 10, 4, -4, 0, 7, -6, 2, 3, 9}, 2},
      {{-9, 10, -9, 10, 4, -4, 0, 7, -6, 2, 3, 9}, 10},
      {{-2, -2, -1, -1, 0, 0, 1, 1, 2, 2, 3, 3, -5, 6, -7, 8, 1, 0}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.modifiers) + " hits " + std::to_string(c.hits));
    const SideShots shots = ShotsOf(c.modifiers, c.hits);
    EXPECT_NEAR(LuckShare(shots), EnumeratedShare(c.modifiers, c.hits), 1e-12);
    // Every number of hits has its chance; those left out are negligible.
    const std::vector<double> all = EnumeratedHits(c.modifiers);
    const HitsDistribution d = DistributionOfHits(shots);
    for (size_t k = 0; k < all.size(); ++k) {
      const int64_t i = static_cast<int64_t>(k) - d.first;
      const double kept = i >= 0 && i < static_cast<int64_t>(d.chance.size()) ? d.chance[i] : 0;
      EXPECT_NEAR(kept, all[k], 1e-12) << k << " hits";
    }
  }
}

// Many shots of every class, against the plain sum shot by shot with nothing left out.
TEST(Luck, ManyShotsAgreeWithTheShotByShotSum) {
  std::vector<int32_t> modifiers;
  for (int i = 0; i < 700; ++i) modifiers.push_back(-11 + (i * 7) % 24);
  std::vector<double> chance = {1.0};
  for (int32_t m : modifiers) {
    std::vector<double> next(chance.size() + 1, 0.0);
    for (size_t k = 0; k < chance.size(); ++k) {
      next[k] += chance[k] * (1 - ChanceOf(m));
      next[k + 1] += chance[k] * ChanceOf(m);
    }
    chance = next;
  }
  for (const int32_t hits : {250, 318, 330, 345, 420}) {
    double share = chance[hits] / 2;
    for (int32_t k = 0; k < hits; ++k) share += chance[k];
    EXPECT_NEAR(LuckShare(ShotsOf(modifiers, hits)), share, 1e-10) << hits << " hits";
  }
}

TEST(Luck, TheLineSaysHowManyHitsAgainstTheExpectedAndTheShare) {
  const std::vector<int32_t> even(4, 0);  // 4 shots of 575 throws in 1296: 1.77 hits expected
  struct Case {
    std::vector<int32_t> modifiers;
    int32_t hits;
    std::string lead;  // the line up to the share
  };
  const Case cases[] = {
      {even, 4, "2.2 hits more than expected: luckier than "},
      {even, 0, "1.8 hits fewer than expected: luckier than "},
      {{11, 11}, 2, "as many hits as expected: luckier than "},
  };
  for (const Case& c : cases) {
    const int percent = static_cast<int>(std::lround(100 * EnumeratedShare(c.modifiers, c.hits)));
    EXPECT_EQ(LuckLine(ShotsOf(c.modifiers, c.hits)), c.lead + std::to_string(percent) + "% of battles");
  }
  EXPECT_EQ(LuckLine(SideShots{}), "no shots yet");
}

// ---------------------------------------------------------------------------------------
// The shots as the statistics hear them.

// Frames that pass everything on to the game's own frames, and its witness with them, and
// write down the texts drawn over them.
class TextSeeingFrames : public Frames {
 public:
  explicit TextSeeingFrames(Frames& shown) : shown_(shown) { SetWitness(shown.Witness()); }
  BoardFacts BoardKnowingHqs(BoardVariant variant, const SketchFn& extras, FrameEnd end,
                             const HqAnchors* hqs) override {
    if (extras) extras(seen);
    return shown_.BoardKnowingHqs(variant, extras, end, hqs);
  }
  void Over(const SketchFn& extras, FrameEnd end) override {
    if (extras) extras(seen);
    shown_.Over(extras, end);
  }
  void Blank(const SketchFn& extras, FrameEnd end) override {
    if (extras) extras(seen);
    shown_.Blank(extras, end);
  }
  void Pause() override { shown_.Pause(); }
  Input& Keys() override { return shown_.Keys(); }
  int64_t Shown() const override { return shown_.Shown(); }

  // The last text drawn that passes the test.
  template <class Test>
  std::string LastText(Test test) const {
    std::string found;
    for (const auto& item : seen.items)
      if (item.kind == test::RecordingSketch::Item::kLabel && test(item.text)) found = item.text;
    return found;
  }

  test::RecordingSketch seen;

 private:
  Frames& shown_;
};

// The expected hit a player's direct shot adds to the statistics is its chance as the
// attack prompt showed it before the tick: the modifier the prompt showed, and the same
// percentage.
TEST(BattleStats, TheExpectedHitOfADirectShotIsThePromptsChance) {
  struct Case {
    const char* what;
    test::UnitValues attacker, target;
    int32_t cover;  // the terrain code under the target, 0 for none
  };
  const Case cases[] = {
      {"equal units in the open", {.strength = 4}, {.strength = 4}, 0},
      {"an armoured target in a wood", {.strength = 4, .antiArmor = 1}, {.strength = 4, .armor = 2}, kTemPlusOne},
      {"a shaken target three times weaker", {.strength = 9}, {.strength = 3, .shaken = 2}, 0},
      {"a shaken attacker against a town", {.strength = 2, .shaken = 1}, {.strength = 5}, kTemPlusTwo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The prompt opens at 250,215; its tick takes clicks at 251..274 x 243..266.
    HeadlessPlatform platform(ParseScript("pointer 250 215\nwait 2\nclick left 260 250\nwait 400\n", "test"), "",
                              2000);
    Game g(platform, "");
    World& w = g.world;
    auto put = [&w](int x, int y, int32_t code, const test::UnitValues& v) {
      w.UnitCodeLayer.Write(x, y) = code;
      w.StrengthLayer.Write(x, y) = v.strength;
      w.ArmorLayer.Write(x, y) = v.armor;
      w.AntiArmorLayer.Write(x, y) = v.antiArmor;
      w.ShakenLayer.Write(x, y) = v.shaken;
      w.MoveLeftLayer.Write(x, y) = w.MoveFullLayer.Write(x, y) = 100;
    };
    put(200, 200, 2, c.attacker);
    put(240, 205, 103, c.target);
    if (c.cover) w.TerrainLayer.Write(252, 218) = c.cover;
    w.SelX = 200, w.SelY = 200, w.SelCode = 2;
    g.stats.StartHere();
    PickTargetAtPointer(w, 250, 215);
    TextSeeingFrames frames(g.frames);
    PlayerAttack(w, frames);

    const std::string mod = frames.LastText([](const std::string& t) { return t.rfind(" BattleMod=", 0) == 0; });
    const std::string odds = frames.LastText([](const std::string& t) { return !t.empty() && t.back() == '%'; });
    ASSERT_FALSE(mod.empty());
    const int32_t shown = std::stoi(mod.substr(11));
    const SideShots& yours = g.stats.Now().underWay[kYourSide];
    EXPECT_EQ(yours.direct, 1);
    EXPECT_EQ(yours.Shots(), 1);
    EXPECT_EQ(yours.hits, w.HitFlag);
    EXPECT_EQ(yours.byClass[ChanceClassOf(shown)], 1);
    EXPECT_EQ(yours.ExpectedThrows(), HitThrows(shown));
    EXPECT_EQ(odds, std::to_string(std::lround(yours.ExpectedHits() * 100)) + "%");
    EXPECT_EQ(g.stats.Now().underWay[kEnemySide].Shots(), 0);
  }
}

class TurnStatsTest : public test::OpponentTest {
 public:
  void Shoot(bool friendly, int32_t modifier, bool hit) {
    ShotSeen shot;
    shot.friendlyShooter = friendly;
    shot.modifier = modifier;
    shot.hit = hit;
    stats.Shot(shot);
  }
  // The end-turn button's turn, heard by the statistics.
  void EndTurn() {
    UnseenFrames frames(w());
    frames.SetWitness(&stats);
    stats.TurnEnding();
    EndOfTurn(w(), frames);
    stats.TurnEnded();
  }
  BattleStats stats{w()};
};

// Each end of turn records the battle as the turn left it and the shots since the turn
// before, as the attack log shows them. The take-back of a whole turn takes its record back
// and gives the turn under way back the shots it had at the click; a take-back of a move or
// a shot keeps the shots.
TEST_F(TurnStatsTest, RecordsEachTurnAndForgetsATurnTakenBack) {
  // Two computer units that never move and shoot their neighbours, one surely and one by
  // the dice; the player's units have fired, so none of them shoots in the computer's turn.
  Unit(300, 300, 113, {.strength = 1, .moveLeft = 10, .antiArmor = 100});
  Unit(330, 300, 5, {.strength = 4, .armor = 1, .fired = 1});
  Unit(300, 100, 113, {.strength = 1, .moveLeft = 10, .antiArmor = 1});
  Unit(330, 100, 5, {.strength = 5, .armor = 1, .fired = 1});
  Paint(290, 380, 330, 420, kObjective);
  Unit(310, 390, 4, {.strength = 3, .fired = 1});
  stats.StartHere();
  const BattleAt start = stats.Now().start;
  EXPECT_EQ(start, BattleNow(w()));
  Shoot(true, 1, true);  // the player's shot before the click
  const std::array<SideShots, 2> beforeClick = stats.Now().underWay;

  EndTurn();
  const BattleStatistics& once = stats.Now();
  ASSERT_EQ(once.turns.size(), 1u);
  const TurnStats& turn = once.turns[0];
  EXPECT_EQ(turn.end.turn, 1);
  EXPECT_EQ(turn.end, BattleNow(w()));
  EXPECT_EQ(turn.end.score, w().Score);
  EXPECT_EQ(turn.end.sides[kYourSide].units, w().FriendlyUnits);
  EXPECT_EQ(turn.end.sides[kEnemySide].strength, w().EnemyStrength);
  EXPECT_GT(turn.end.sides[kYourSide].objectives, 0);
  EXPECT_EQ(turn.shots[kYourSide], beforeClick[kYourSide]);
  SideShots fromLog;
  for (int32_t row = 0; row < w().AttackLogRow; ++row) {
    ++fromLog.direct;
    fromLog.hits += w().AttackLog[row][kLogHit];
    ++fromLog.byClass[ChanceClassOf(w().AttackLog[row][kLogModifier])];
  }
  EXPECT_EQ(fromLog.direct, 2) << "both computer units fired";
  EXPECT_EQ(turn.shots[kEnemySide], fromLog);
  EXPECT_EQ(once.underWay, (std::array<SideShots, 2>{}));

  ASSERT_EQ(w().TurnJustEnded, 1);
  TakeBack(w());
  EXPECT_EQ(w().TurnNumber, 0);
  EXPECT_TRUE(stats.Now().turns.empty());
  EXPECT_EQ(stats.Now().underWay, beforeClick);
  EXPECT_EQ(stats.Now().start, start);

  EndTurn();
  ASSERT_EQ(stats.Now().turns.size(), 1u);
  // A shot taken back in the player's turn was thrown all the same.
  TakeSnapshot(w());
  w().TurnJustEnded = 0;
  Shoot(true, 0, false);
  TakeBack(w());
  EXPECT_EQ(stats.Now().turns.size(), 1u);
  EXPECT_EQ(stats.Now().underWay[kYourSide].Shots(), 1);
}

// ---------------------------------------------------------------------------------------
// The statistics file.

using test::SaveFolder;
using test::Slurp;

// A battle with two finished turns and a turn under way, all with shots of both sides.
std::unique_ptr<Game> BattleWithStatistics(SaveFolder& folder, int seed) {
  auto g = folder.NewGame();
  World& w = g->world;
  test::FillBattle(w, seed);
  g->stats.StartHere();
  auto shoot = [&g](bool friendly, FireKind kind, int32_t m, bool hit) {
    ShotSeen s;
    s.friendlyShooter = friendly, s.kind = kind, s.modifier = m, s.hit = hit;
    g->stats.Shot(s);
  };
  for (int turn = 0; turn < 2; ++turn) {
    shoot(true, FireKind::kDirect, seed, true);
    shoot(true, FireKind::kOpportunity, -3, false);
    shoot(false, FireKind::kDirect, 4 - turn, turn == 0);
    g->stats.TurnEnding();
    w.TurnNumber += 1;
    w.StrengthLayer.Write(37 * turn + 11 * seed, 53 * turn + 7 * seed) += 3;  // the turn changed the board
    g->stats.TurnEnded();
  }
  shoot(false, FireKind::kOpportunity, 11, true);
  return g;
}

// Numbers at their place in the file: the header, the start, the turn under way (your side
// first), then the turns, each 60 numbers.
constexpr size_t kVersionAt = 8, kDigestAt = 12, kTurnsAt = 20, kUnderWayAt = 56, kFirstTurnAt = 264;
constexpr size_t kScoreInTurn = 4, kYourShotsInTurn = 32;  // direct, opportunity, hits, expected
size_t TurnAt(int i) { return kFirstTurnAt + static_cast<size_t>(i) * kTurnRecordBytes; }

void Put(std::vector<uint8_t>& bytes, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}
int32_t Get(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// The file saved with a battle comes back with it. A file that is missing (a save made
// before the game kept statistics), damaged or made to harm the game leaves the battle to
// load all the same, says what is wrong with which file, and starts the record afresh at
// the loaded turn.
TEST(StatsFile, LoadsWithItsBattleAndAnythingElseStartsTheRecordAgain) {
  SaveFolder folder(test::TestName());
  auto saver = BattleWithStatistics(folder, 1);
  ASSERT_TRUE(SaveGame(*saver)) << saver->notice.text;
  const std::string path = StatsFilePath(*saver, 1);
  const std::vector<uint8_t> good = Slurp(path);
  ASSERT_EQ(good.size(), StatsFileBytes(2));
  const BattleStatistics saved = saver->stats.Now();
  const int32_t battleTurn = saver->world.TurnNumber;

  using Bytes = std::vector<uint8_t>;
  struct Case {
    const char* what;
    std::function<void(Bytes&)> change;  // null: no file at all
    std::string says;                    // empty: the statistics load
  };
  const auto put = [](size_t at, int32_t v) { return [at, v](Bytes& b) { Put(b, at, v); }; };
  const Case cases[] = {
      {"saved and loaded", [](Bytes&) {}, ""},
      {"a save from before the statistics", nullptr, ""},
      {"not a statistics file", [](Bytes& b) { b.assign({'h', 'e', 'l', 'l', 'o'}); }, "does not begin with PFSTATS"},
      {"cut short", [](Bytes& b) { b.resize(b.size() - 4); }, "with 2 turns it must be " + std::to_string(good.size())},
      {"a longer file", [](Bytes& b) { b.push_back(0); }, std::to_string(good.size() + 1) + " bytes, but"},
      {"a newer format", put(kVersionAt, 2), "format version 2; this game reads version 1"},
      {"a hostile count of turns", put(kTurnsAt, INT32_MAX), "claims 2147483647 turns"},
      {"a negative count of turns", put(kTurnsAt, -1), "claims -1 turns"},
      {"the statistics of another save", [](Bytes& b) { b[kDigestAt] ^= 1; }, "belongs to another saved game"},
      {"more hits than shots", put(TurnAt(0) + kYourShotsInTurn + 8, 9), "turn record 1 of 2, your side: 9 hits from 2"},
      {"expected hits that are not the shots' chances",
       [](Bytes& b) { Put(b, TurnAt(0) + kYourShotsInTurn + 12, Get(b, TurnAt(0) + kYourShotsInTurn + 12) + 1); },
       "expected hits of"},
      {"a shot counted by no chance", put(kUnderWayAt + 104, 1), "the turn under way, the enemy's side: 2 shots, but 1"},
      {"a score out of range", put(TurnAt(1) + kScoreInTurn, 150), "turn record 2 of 2: a score of 150"},
      {"turns out of order", put(TurnAt(1), battleTurn - 1), "does not come after turn"},
      {"a turn after the battle's", put(TurnAt(1), battleTurn + 9), "is after the battle's turn"},
      {"a negative count of units", put(TurnAt(0) + 8, -4), "-4 units on your side"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(path);
    if (c.change) {
      Bytes bytes = good;
      c.change(bytes);
      test::WriteBytes(path, bytes);
    }
    auto loader = folder.NewGame();
    test::FillBattle(loader->world, 2);
    ASSERT_TRUE(LoadGame(*loader)) << loader->notice.text;
    EXPECT_EQ(EncodeScenario(loader->world), EncodeScenario(saver->world)) << "the battle loads all the same";
    const BattleStatistics& loaded = loader->stats.Now();
    if (c.change && c.says.empty()) {
      EXPECT_EQ(loaded, saved);
      EXPECT_EQ(loader->notice.text, "");
      continue;
    }
    EXPECT_EQ(loaded.start, BattleNow(loader->world));
    EXPECT_EQ(loaded.start.turn, battleTurn);
    EXPECT_TRUE(loaded.turns.empty());
    EXPECT_EQ(loaded.underWay, (std::array<SideShots, 2>{}));
    if (c.says.empty()) {
      EXPECT_EQ(loader->notice.text, "");
    } else {
      EXPECT_NE(loader->notice.text.find(path + ": "), std::string::npos) << loader->notice.text;
      EXPECT_NE(loader->notice.text.find(c.says), std::string::npos) << loader->notice.text;
      EXPECT_NE(loader->notice.text.find("they start again at turn " + std::to_string(battleTurn)), std::string::npos)
          << loader->notice.text;
    }
  }
  // What is no file: a folder or a file too large to be one is refused without reading it.
  fs::remove(path);
  fs::create_directory(path);
  auto loader = folder.NewGame();
  ASSERT_TRUE(LoadGame(*loader)) << loader->notice.text;
  EXPECT_NE(loader->notice.text.find(path + ": is a folder"), std::string::npos) << loader->notice.text;
  fs::remove(path);
  test::WriteBytes(path, {});
  fs::resize_file(path, kMaxStatsFileBytes + 1);
  ASSERT_TRUE(LoadGame(*loader)) << loader->notice.text;
  EXPECT_NE(loader->notice.text.find(path + ": is too large"), std::string::npos) << loader->notice.text;
  EXPECT_TRUE(loader->stats.Now().turns.empty());
}

// A save killed part-way leaves, by the next load, one whole set: the old battle with its
// statistics or the new one with its own. A record of two names, left by a game from
// before the statistics, finishes its pair, and the statistics it left behind are refused
// as another save's rather than mixed in.
TEST(StatsFile, AKilledSaveLeavesOneWholeSet) {
  SaveFolder folder(test::TestName());
  auto older = BattleWithStatistics(folder, 2);
  auto newer = BattleWithStatistics(folder, 3);
  const BattleStatistics olderStats = older->stats.Now(), newerStats = newer->stats.Now();
  const std::string u = folder.Userstuff() + "/";
  const std::vector<std::string> names = {"save.dat", "turn.dat", "stats.dat"};
  ASSERT_TRUE(SaveGame(*newer));
  std::vector<std::vector<uint8_t>> fresh;
  for (const std::string& name : names) fresh.push_back(Slurp(u + name));
  ASSERT_TRUE(SaveGame(*older));
  std::vector<std::vector<uint8_t>> old;
  for (const std::string& name : names) old.push_back(Slurp(u + name));
  const std::vector<std::string> temps = {"save.dat.4242-0.tmp", "turn.dat.4242-1.tmp", "stats.dat.4242-2.tmp"};

  struct Case {
    const char* what;
    int renamed;        // how many of the three files were renamed into place
    int recordNames;    // 0: no record; 2 or 3 names
    bool newBattle, newStats;
  };
  const Case cases[] = {
      {"killed before the record", 0, 0, false, false},
      {"killed after the record", 0, 3, true, true},
      {"killed before the statistics were renamed", 2, 3, true, true},
      {"an older game's record of the pair alone", 2, 2, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(u)) fs::remove(e.path());
    for (int i = 0; i < 3; ++i) {
      test::WriteBytes(u + names[i], i < c.renamed ? fresh[i] : old[i]);
      if (i >= c.renamed) test::WriteBytes(u + temps[i], fresh[i]);
    }
    if (c.recordNames) {
      std::string record = "pixelfront file pair 1\n";
      for (int i = 0; i < c.recordNames; ++i) record += temps[i] + "\n";
      test::WriteText(u + "save.dat.pair", record);
    }
    auto loader = folder.NewGame();
    ASSERT_TRUE(LoadGame(*loader)) << loader->notice.text;
    EXPECT_EQ(EncodeScenario(loader->world), EncodeScenario((c.newBattle ? newer : older)->world));
    if (c.newStats == c.newBattle) {
      EXPECT_EQ(loader->stats.Now(), c.newBattle ? newerStats : olderStats);
      EXPECT_EQ(loader->notice.text, "");
    } else {
      EXPECT_TRUE(loader->stats.Now().turns.empty());
      EXPECT_NE(loader->notice.text.find("belongs to another saved game"), std::string::npos) << loader->notice.text;
    }
    EXPECT_EQ(folder.Files(), (std::vector<std::string>{"save.dat", "stats.dat", "turn.dat"}));
  }
}

}  // namespace
}  // namespace pf
