/*
 * Saves and loads a battle through SaveGame and LoadGame. save.dat holds ten layers in file order,
 * two HQ values and 30 names of 22 bytes, and turn.dat holds a turn table of 25 tokens. Expected
 * files are built from the token helpers below. Loaded layers are compared with AsStored copies,
 * because negative cells come back as zero. The tests follow the SavedLit and LoadedLit counters,
 * the question asked before saving over another game's save, and battle starts from a copied
 * savedata.dat. They also check that broken files are refused with a notice and no change to the
 * battle, that extreme values load and save again, and that the autosave pair is written and read
 * back.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../support/program_folder.h"
#include "../support/saved_game_fixture.h"
#include "../support/use_loaded_world.h"
#include "shell/battle_start.h"
#include "shell/saved_game.h"
#include "world/layer_coding.h"
#include "world/turn_file.h"

namespace pf {
namespace {

using test::FillBattle;
using test::SaveFolder;
using test::Slurp;

using test::TestName;

// Packs each token as one 32-bit value, so expected files can be spelled as token lists.
std::vector<uint8_t> Tokens(std::initializer_list<int32_t> tokens) {
  ByteWriter w;
  for (int32_t t : tokens) w.WriteInt32(t);
  return w.Bytes();
}

// Lets an expected file be written as a sum of parts, such as layers + kHq + kNames. The left
// vector is taken by value and grown.
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Concatenates times copies. Each step copies the result so far, which is enough for the ten-layer
// files built here.
std::vector<uint8_t> Repeat(const std::vector<uint8_t>& bytes, int times) {
  std::vector<uint8_t> out;
  for (int i = 0; i < times; ++i) out = out + bytes;
  return out;
}

// One zero run over the whole layer: the encoding of an empty layer.
const std::vector<uint8_t> kEmptyLayer = Tokens({254, 13, 480000});
// HQ radius then HQ bonus, the pair a fresh game writes (the layout test below saves a new game
// and expects these two tokens).
const std::vector<uint8_t> kHq = Tokens({100, 35});
// Thirty names of 22 bytes each, the name part of the file.
const std::vector<uint8_t> kNames(30 * 22, 'n');

// The layer as the file keeps it: values of 0 or less are zero.
Layer AsStored(const Layer& layer) {
  Layer out = layer;
  // Clamps each cell with max(0, v), so -15 becomes 0 and 254 stays 254, matching what a save then
  // a load gives back.
  for (int i = 0; i < kLayerCells; ++i) out.WriteData()[i] = std::max(0, out.Data()[i]);
  return out;
}

TEST(SavedGame, LoadGivesBackTheSavedBattleAndTakeBackReturnsToTheStateBefore) {
  SaveFolder folder(TestName());
  auto saver = folder.NewGame();
  FillBattle(saver->world, 1);
  // The first save sets SavedLit to 1 and writes the turn number into TurnTable[1][1], token 6 of
  // the turn file.
  ASSERT_TRUE(SaveGame(*saver));
  EXPECT_EQ(saver->world.SavedLit, 1);
  EXPECT_EQ(saver->world.TurnTable[1][1], saver->world.TurnNumber);

  auto loader = folder.NewGame();
  World& w = loader->world;
  FillBattle(w, 2);
  // These fields are not in either file, so the load must leave them as set here.
  w.SelCode = 5, w.Score = 35, w.TurnJustEnded = 1, w.CpuHits = 2, w.AttackLog[15][1] = 3;
  // A full copy of the world before the load, used after RestoreSnapshot to check that the load
  // took a snapshot.
  auto before = std::make_unique<World>(w);
  ASSERT_TRUE(LoadGame(*loader)) << loader->notice.text;

  const World& s = saver->world;
  for (int i = 0; i < kLayerCount; ++i)
    EXPECT_TRUE(*w.FileOrderLayers()[i] == AsStored(*s.FileOrderLayers()[i])) << kLayerNames[i];
  // A literal 254 survives the escape coding.
  EXPECT_EQ(w.MoveLeftLayer.at(37 * 3 + 11, 53 * 3 + 7), 254);
  EXPECT_EQ(w.MoveLeftLayer.at(37 * 5 + 11, 53 * 5 + 7), 0);  // was -15
  EXPECT_EQ(w.HqRadius, s.HqRadius);
  EXPECT_EQ(w.HqBonus, s.HqBonus);
  EXPECT_EQ(w.FriendlyNames, s.FriendlyNames);
  EXPECT_EQ(w.EnemyNames, s.EnemyNames);
  EXPECT_EQ(w.TurnNumber, s.TurnNumber);
  EXPECT_EQ(w.FriendlyTopTurns, s.FriendlyTopTurns);
  EXPECT_EQ(w.EnemyTopTurns, s.EnemyTopTurns);
  EXPECT_EQ(w.TurnTable[4][4], -7);  // cells without meaning travel with the save
  EXPECT_EQ(w.LoadedLit, 1);
  // A load changes nothing else.
  EXPECT_EQ(w.SelCode, 5);
  EXPECT_EQ(w.Score, 35);
  EXPECT_EQ(w.TurnJustEnded, 1);
  EXPECT_EQ(w.CpuHits, 2);
  EXPECT_EQ(w.AttackLog[15][1], 3);
  // Loading changes LoadedLit only. SavedLit keeps the value this game had.
  EXPECT_EQ(w.SavedLit, 0);

  // The load took a snapshot, and restoring it brings back every layer as it was before the load.
  // Every 7th column is checked, rows 0 through kBoardBottom.
  RestoreSnapshot(w);
  for (int i = 0; i < kLayerCount; ++i)
    for (int x = 0; x < kLayerWidth; x += 7)
      for (int y = 0; y <= kBoardBottom; ++y)
        ASSERT_EQ(w.FileOrderLayers()[i]->at(x, y), before->FileOrderLayers()[i]->at(x, y)) << kLayerNames[i];
}

TEST(SavedGame, SaveLoadSaveGivesIdenticalFilesAndTheSaveButtonFlipsBack) {
  SaveFolder folder(TestName());
  // The first game saves again after the other one saved: it asks first, answered Y.
  HeadlessPlatform answersYes(ParseScript("key Y\nwait 5\n", "answers"), "", 100);
  auto g = folder.NewGame(&answersYes);
  FillBattle(g->world, 3);
  ASSERT_TRUE(SaveGame(*g));
  const auto save = Slurp(folder.SavePath()), turn = Slurp(folder.TurnPath());
  auto other = folder.NewGame();
  ASSERT_TRUE(LoadGame(*other));
  ASSERT_TRUE(SaveGame(*other));
  // Loading the files and saving them again writes them byte for byte the same.
  EXPECT_EQ(Slurp(folder.SavePath()), save);
  EXPECT_EQ(Slurp(folder.TurnPath()), turn);
  // The other game saved last, so g's save asks first, and the scripted Y lets it go ahead.
  ASSERT_TRUE(SaveGame(*g));
  // SavedLit was 1 after g's first save, and the second successful save turns it back to 0.
  EXPECT_EQ(g->world.SavedLit, 0);
  // Only the three saved files remain, with no temporary left beside them.
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"save.dat", "stats.dat", "turn.dat"}));
}

// Two games in one folder: a save over a slot the other game wrote since this one last
// loaded or saved it asks first. Y saves over it; N keeps the other game's files and lights
// nothing. A slot this game wrote itself, or loaded since, is saved over without a question.
TEST(SavedGame, SavingOverAnotherGamesSaveAsksFirst) {
  struct Case {
    const char* answer;
    bool loadsFirst;  // the first game loaded the other's save before saving
    bool saved;
  };
  // Y saves over the other game's files and N keeps them. Loading the other's save first makes the
  // slot this game's own, so no question is asked and no key is scripted.
  for (const Case& c : {Case{"Y", false, true}, Case{"N", false, false}, Case{"", true, true}}) {
    SCOPED_TRACE(c.answer);
    SaveFolder folder(TestName());
    // An empty answer gives a script that only waits.
    const std::string script = (*c.answer ? "key " + std::string(c.answer) + "\n" : "") + "wait 5\n";
    HeadlessPlatform answers(ParseScript(script, "answers"), "", 100);
    auto first = folder.NewGame(&answers);
    FillBattle(first->world, 3);
    ASSERT_TRUE(SaveGame(*first));
    auto other = folder.NewGame();
    FillBattle(other->world, 4);
    ASSERT_TRUE(SaveGame(*other));
    const auto othersSave = Slurp(folder.SavePath());
    if (c.loadsFirst) {
      ASSERT_TRUE(LoadGame(*first));
    }
    FillBattle(first->world, 5);
    const int32_t lit = first->world.SavedLit;
    const int64_t framesBefore = answers.FramesShown();
    EXPECT_EQ(SaveGame(*first), c.saved);
    // The question takes exactly one shown frame, and no frame is shown when no question is asked.
    EXPECT_EQ(answers.FramesShown() - framesBefore, c.loadsFirst ? 0 : 1) << "the question's frame";
    EXPECT_EQ(Slurp(folder.SavePath()) == othersSave, !c.saved);
    // SavedLit changes only when the save is made.
    EXPECT_EQ(first->world.SavedLit != lit, c.saved);
  }
}

TEST(SavedGame, FilesHoldTheScenarioLayoutAndTheTurnTableRowByRow) {
  SaveFolder folder(TestName());
  auto g = folder.NewGame();
  World& w = g->world;
  for (auto* side : {&w.FriendlyNames, &w.EnemyNames})
    for (std::string& name : *side) name = std::string(22, 'n');
  ASSERT_TRUE(SaveGame(*g));
  // A new game writes ten empty layers, the default HQ pair and the names.
  EXPECT_EQ(Slurp(folder.SavePath()), Repeat(kEmptyLayer, 10) + kHq + kNames);

  w.MoveLeftLayer.Write(3, 4) = 254;
  w.MoveLeftLayer.Write(3, 5) = -9;
  w.TurnNumber = 7, w.FriendlyTopTurns = 2, w.EnemyTopTurns = 3;
  w.TurnTable[0][0] = 11, w.TurnTable[4][4] = 99;
  ASSERT_TRUE(SaveGame(*g));
  // MoveLeftLayer is the eighth layer in file order. A run of 3 * 600 + 4 = 1804 zeros ends just
  // before (3, 4), and 254 254 there gives the literal 254. The remaining cells, from (3, 5) where
  // the -9 is stored as zero, form one run of kLayerCells - 1805.
  const auto moveLeft = Tokens({254, 13, 3 * 600 + 4, 254, 254, 254, 13, kLayerCells - (3 * 600 + 5)});
  EXPECT_EQ(Slurp(folder.SavePath()), Repeat(kEmptyLayer, 7) + moveLeft + Repeat(kEmptyLayer, 2) + kHq + kNames);
  // The 5-by-5 table is written row by row, so [0][0] comes first and [4][4] last. Tokens 6, 7 and
  // 8, row 1 columns 1 to 3, hold the turn number and the two top-turn counts.
  EXPECT_EQ(Slurp(folder.TurnPath()), Tokens({11, 0, 0, 0, 0, 0, 7, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 99}));

  auto back = folder.NewGame();
  ASSERT_TRUE(LoadGame(*back));
  EXPECT_EQ(back->world.MoveLeftLayer.at(3, 4), 254);
  // The -9 written at (3, 5) loads as 0.
  EXPECT_EQ(back->world.MoveLeftLayer.at(3, 5), 0);
}

TEST(SavedGame, SaveCopiedToTheScenarioFileStartsThatScenarioThere) {
  test::ProgramFolder program(TestName());
  program.AddScenario(1, World());
  HeadlessPlatform platform({}, "", 1000);
  Game g(platform, program.Dir());
  g.world.ScenarioIndex = 1;
  FillBattle(g.world, 4);
  ASSERT_TRUE(SaveGame(g));
  const std::string userstuff = program.Path("modules/module1/userstuff/");
  // The saved game put in place of the scenario's own file, savedata.dat, in the same userstuff
  // folder.
  std::filesystem::copy_file(userstuff + "save.dat", userstuff + "savedata.dat",
                             std::filesystem::copy_options::overwrite_existing);

  Game started(platform, program.Dir());
  started.world.ScenarioIndex = 1;
  ASSERT_TRUE(StartBattle(started)) << started.notice.text;
  const World& s = g.world;
  const World& w = started.world;
  for (int i = 0; i < kLayerCount; ++i) {
    if (w.FileOrderLayers()[i] == &w.MoveFullLayer) continue;  // a battle start fills it from the move left
    EXPECT_TRUE(*w.FileOrderLayers()[i] == AsStored(*s.FileOrderLayers()[i])) << kLayerNames[i];
  }
  // A battle start makes MoveFullLayer equal to MoveLeftLayer.
  EXPECT_TRUE(w.MoveFullLayer == w.MoveLeftLayer);
  EXPECT_EQ(w.HqRadius, s.HqRadius);
  EXPECT_EQ(w.EnemyNames, s.EnemyNames);
  EXPECT_EQ(w.TurnNumber, 0);  // the turn file plays no part in a battle start
}

// A file that is not whole is refused: the player is told which file and what is wrong,
// no snapshot is taken and nothing in the battle changes.
TEST(SavedGame, BrokenFilesAreRefusedAndChangeNothing) {
  // A well-formed turn file of 25 tokens, with turn number 9 at token 6.
  const auto goodTurn = Tokens({0, 0, 0, 0, 0, 0, 9, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  const auto goodSave = Repeat(kEmptyLayer, 10) + kHq + kNames;
  const auto twoLayers = Repeat(kEmptyLayer, 2);
  // Markers only: a case holding missing writes no file and one holding folderInstead makes a
  // folder. Neither is ever written as bytes.
  const std::vector<uint8_t> missing = {'m', 'i', 's', 's', 'i', 'n', 'g'};
  const std::vector<uint8_t> folderInstead = {'d', 'i', 'r'};
  struct Case {
    const char* what;
    std::vector<uint8_t> save, turn;
    const char* file;    // the file the message must name
    const char* reason;  // and what it must say about it
  };
  // In "ends between cells" the 5 fills row 0 and the 6 fills row 1 of the third layer, so the
  // message names row 2. In "run ends before the layer does" the 479999 zeros stop one cell short,
  // at (799, 599). In "names cut short" 22 * 29 + 21 bytes is one byte less than 30 names.
  const Case cases[] = {
      {"no save.dat", missing, goodTurn, "save.dat", "cannot open"},
      {"save.dat is a folder", folderInstead, goodTurn, "save.dat", "folder"},
      {"empty save.dat", {}, goodTurn, "save.dat", "ends inside the unit code layer"},
      {"ends between cells", twoLayers + Tokens({5, 6}), goodTurn, "save.dat",
       "status layer (layer 3 of 10), where the value of column 0, row 2 should be"},
      {"ends after an escape", twoLayers + Tokens({5, 254}), goodTurn, "save.dat",
       "inside an escape: the 254 at column 0, row 1"},
      {"254 is the last number of the file", Repeat(kEmptyLayer, 9) + Tokens({254}), goodTurn, "save.dat",
       "anti-armour layer (layer 10 of 10), inside an escape"},
      {"ends inside a run", twoLayers + Tokens({5, 254, 13}), goodTurn, "save.dat",
       "inside a zero run: the 254, 13 at column 0, row 1 has no run length"},
      {"run ends before the layer does", Tokens({254, 13, 479999}), goodTurn, "save.dat",
       "unit code layer (layer 1 of 10), where the value of column 799, row 599 should be"},
      {"length not a multiple of 4", Tokens({7, 8}) + std::vector<uint8_t>{1, 2}, goodTurn, "save.dat",
       "last 2 bytes are only part of a number"},
      {"no HQ values", Repeat(kEmptyLayer, 10), goodTurn, "save.dat", "before the two HQ values"},
      {"one HQ value", Repeat(kEmptyLayer, 10) + Tokens({100}), goodTurn, "save.dat", "before the two HQ values"},
      {"no names", Repeat(kEmptyLayer, 10) + kHq, goodTurn, "save.dat", "in name 1 of 30"},
      {"names cut short", Repeat(kEmptyLayer, 10) + kHq + std::vector<uint8_t>(22 * 29 + 21, 'x'), goodTurn,
       "save.dat", "in name 30 of 30"},
      {"no turn.dat", goodSave, missing, "turn.dat", "cannot open"},
      {"empty turn.dat", goodSave, {}, "turn.dat", "0 bytes, but a turn file is exactly 100 bytes"},
      {"turn.dat one byte short", goodSave, std::vector<uint8_t>(99, 1), "turn.dat", "99 bytes"},
      {"turn.dat one byte long", goodSave, goodTurn + std::vector<uint8_t>{0}, "turn.dat", "101 bytes"},
      {"both broken: the save is named", {}, {}, "save.dat", "cut short"},
  };
  SaveFolder folder(TestName());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both paths are removed first, so nothing from the case before, whether a file or a folder,
    // remains.
    std::filesystem::remove_all(folder.SavePath());
    std::filesystem::remove_all(folder.TurnPath());
    if (c.save == folderInstead) std::filesystem::create_directory(folder.SavePath());
    else if (c.save != missing) test::WriteBytes(folder.SavePath(), c.save);
    if (c.turn != missing) test::WriteBytes(folder.TurnPath(), c.turn);

    auto g = folder.NewGame();
    FillBattle(g->world, 5);
    const uint64_t hash = StateHash(g->world);
    EXPECT_FALSE(LoadGame(*g));
    EXPECT_EQ(StateHash(g->world), hash);  // no snapshot, no layer, LoadedLit unchanged
    const std::string& notice = g->notice.text;
    // The refusal notice starts with its full kNoticeFrames to show.
    EXPECT_EQ(g->notice.framesLeft, kNoticeFrames);
    EXPECT_NE(notice.find(folder.Userstuff() + "/" + c.file), std::string::npos) << notice;
    EXPECT_NE(notice.find(c.reason), std::string::npos) << notice;
  }
}

// The same rule for a scenario's own file at battle start: a broken savedata.dat starts
// nothing, says what is wrong with which file, and leaves the battle in memory as it was.
TEST(SavedGame, BrokenScenarioFileStartsNothingAndKeepsTheBattleInMemory) {
  test::ProgramFolder program(TestName());
  program.AddScenario(2, World());
  const std::string path = program.Path("modules/module2/userstuff/savedata.dat");
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;  // empty: no file at all
    const char* reason;
  };
  // Empty bytes mean no file at all, so this table holds no case of an empty savedata.dat.
  const Case cases[] = {
      {"missing", {}, "cannot open"},
      {"ends after an escape", Repeat(kEmptyLayer, 5) + Tokens({3, 254}), "terrain layer (layer 6 of 10), inside an escape"},
      {"no names", Repeat(kEmptyLayer, 10) + kHq + std::vector<uint8_t>(21, 'x'), "in name 1 of 30"},
  };
  HeadlessPlatform platform({}, "", 1000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(path);
    // Writes the file only for cases that have bytes, so the first case leaves savedata.dat
    // missing.
    if (!c.bytes.empty()) test::WriteBytes(path, c.bytes);
    Game g(platform, program.Dir());
    FillBattle(g.world, 6);
    g.world.ScenarioIndex = 2;
    const uint64_t hash = StateHash(g.world);
    EXPECT_FALSE(StartBattle(g));
    // The hash matches, so the failed start left the battle in memory as it was.
    EXPECT_EQ(StateHash(g.world), hash);
    EXPECT_NE(g.notice.text.find(path), std::string::npos) << g.notice.text;
    EXPECT_NE(g.notice.text.find(c.reason), std::string::npos) << g.notice.text;
  }
}

// Values the format allows but no scenario holds: they load (or are refused) cleanly, and
// the loaded battle then draws, counts and saves again without harm.
TEST(SavedGame, ExtremeValuesLoadAndAreHarmlessAfterwards) {
  // INT32_MAX at token 6 becomes the turn number. The other tokens are extremes that load as they
  // are.
  const auto turn = Tokens({INT32_MIN, INT32_MAX, -1, 0, 1, 0, INT32_MAX, INT32_MIN, -5, 0, 0, 0, 0,
                            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  std::vector<uint8_t> oddNames(30 * 22);
  // i * 7 wraps at 256, and 660 names bytes are more than 256 steps, so every byte value appears
  // in the names.
  for (size_t i = 0; i < oddNames.size(); ++i) oddNames[i] = static_cast<uint8_t>(i * 7);
  // Raw extremes and codes, then 254 12 for a literal 12. The closing 254 13 -5 is a run with a
  // negative count, which zeroes the rest of the unit code layer.
  const auto units = Tokens({INT32_MAX, INT32_MIN, 16, 99, 116, 300, -1, 0, 13, 254, 12, 254, 13, -5});
  // A run whose count is INT32_MIN ends the strength layer.
  const auto strengths = Tokens({INT32_MAX, INT32_MAX, INT32_MAX, INT32_MIN, 254, 13, INT32_MIN});
  // A count of 0 zeroes the whole layer.
  const auto endless = Tokens({254, 13, 0});
  // One cell of 9, then a run far longer than the layer has cells.
  const auto tooLong = Tokens({9, 254, 13, INT32_MAX});
  struct Case {
    const char* what;
    std::vector<uint8_t> save;
  };
  const Case cases[] = {
      {"odd unit codes and counts", units + strengths + Repeat(endless, 8) + Tokens({INT32_MIN, INT32_MAX}) + oddNames},
      {"trailing bytes are ignored", Repeat(endless, 10) + kHq + kNames + std::vector<uint8_t>{1, 2, 3}},
      {"runs longer than the layer", Repeat(tooLong, 10) + Tokens({0, -1}) + oddNames},
  };
  SaveFolder folder(TestName());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteBytes(folder.SavePath(), c.save);
    test::WriteBytes(folder.TurnPath(), turn);
    auto g = folder.NewGame();
    ASSERT_TRUE(LoadGame(*g)) << g->notice.text;
    EXPECT_EQ(g->world.TurnNumber, INT32_MAX);
    // Runs the loaded battle through the drawing and counting the tests above name, before it is
    // saved again.
    test::UseLoadedWorld(*g);
    ASSERT_TRUE(SaveGame(*g)) << g->notice.text;
    auto again = folder.NewGame();
    ASSERT_TRUE(LoadGame(*again));
    for (int i = 0; i < kLayerCount; ++i)
      EXPECT_TRUE(*again->world.FileOrderLayers()[i] == AsStored(*g->world.FileOrderLayers()[i])) << kLayerNames[i];
    EXPECT_EQ(again->world.EnemyNames, g->world.EnemyNames);
    EXPECT_EQ(again->world.TurnTable, g->world.TurnTable);
  }
  // The last case as saved again.
  auto g = folder.NewGame();
  // The folder now holds the save the loop made from the last case.
  ASSERT_TRUE(LoadGame(*g));
  EXPECT_EQ(g->world.UnitCodeLayer.at(0, 0), 9);
  // The over-long run zeroed everything after the first cell, up to the last one.
  EXPECT_EQ(g->world.UnitCodeLayer.at(799, 599), 0);
  EXPECT_EQ(g->world.HqRadius, 0);
  EXPECT_EQ(g->world.HqBonus, -1);  // kept as read: only layer cells are stored as zero
}

}  // namespace
}  // namespace pf

namespace pf {
namespace {

// The autosave (made when a computer turn ends) leaves the battle in the autosave pair and
// nowhere else: the battle itself, the player's save slot and the buttons stay as they
// were. Key A brings it back as the load button brings back a save.
TEST(Autosave, WritesThePairOnlyAndLoadingItGivesTheBattleBack) {
  test::SaveFolder folder(test::TestName());
  auto g = folder.NewGame();
  test::FillBattle(g->world, 1);
  test::WriteBytes(folder.SavePath(), {1, 2, 3});
  const uint64_t hash = StateHash(g->world);
  // Copied before the autosave, to show that it leaves the turn table alone.
  const TurnCells turnTable = g->world.TurnTable;
  ASSERT_TRUE(AutoSave(*g)) << g->notice.text;
  const World& w = g->world;
  EXPECT_EQ(StateHash(w), hash);
  const std::string autosave = folder.Userstuff() + "/autosave.dat", autoturn = folder.Userstuff() + "/autoturn.dat";
  // The pair is written with the same encoders a normal save uses.
  EXPECT_EQ(test::Slurp(autosave), EncodeScenario(w));
  EXPECT_EQ(test::Slurp(autoturn), EncodeTurnFile(TurnTableToSave(w)));
  EXPECT_EQ(test::Slurp(folder.SavePath()), (std::vector<uint8_t>{1, 2, 3}));
  // The autosave also writes autostats.dat, and save.dat stays the only file of the player's slot.
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"autosave.dat", "autostats.dat", "autoturn.dat", "save.dat"}));
  EXPECT_EQ(w.SavedLit, 0);
  EXPECT_EQ(w.TurnTable, turnTable) << "the turn table keeps the counters of the player's saves only";

  auto other = folder.NewGame();
  test::FillBattle(other->world, 2);
  // SaveSlot::kAuto reads the autosave pair, and loading it sets LoadedLit as a normal load does.
  ASSERT_TRUE(LoadGame(*other, SaveSlot::kAuto)) << other->notice.text;
  EXPECT_EQ(EncodeScenario(other->world), EncodeScenario(w));
  EXPECT_EQ(other->world.TurnNumber, w.TurnNumber);
  EXPECT_EQ(other->world.LoadedLit, 1);

  // Without autoturn.dat the autosave load fails, and the notice names the missing file.
  std::filesystem::remove(autoturn);
  EXPECT_FALSE(LoadGame(*other, SaveSlot::kAuto));
  EXPECT_NE(other->notice.text.find(autoturn), std::string::npos) << other->notice.text;
}

}  // namespace
}  // namespace pf
