/*
 * Tests the path from battle source text to a compiled World: ParseScenarioSource reads the text
 * and reports problems as "file:line: ", then CompileScenario places it on the map and finds the
 * problems that need the map. LoadScenarioSources reads a whole folder, one source per menu slot.
 * Most cases build a small good battle with one extra line and check that the build fails with the
 * expected file, line and message. Others read the shipped sources to check their unit names and
 * the unit counts their briefings state, and fill a temporary folder to check how files are
 * matched to slots.
 */
#include "scenario_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <set>
#include <utility>

#include "../support/program_folder.h"
#include "scenario_compile.h"

namespace pf {
namespace {

// A small battle that compiles; each case below adds one line to it (as line 11).
const char* const kGoodHead =
    "title    Test Field\n"
    "level    Easy\n"
    "setting  A field.\n"
    "sides    You and them.\n"
    "goal     Hold the field.\n"
    "ground   Grass.\n"
    "map summer 5\n"
    "river 10 0,300 799,300\n"
    "bridge 400,300\n"
    "objective 400,200\n";
// The second unit's code 102 puts it on the computer's side, and the turns line and a places line
// naming the labelled "Field" let the sample pass every whole-file check.
const char* const kGoodUnits =
    "unit 1 at 100,400 str 5 arm 0 ap 0 move 100\n"
    "unit 102 at 100,100 str 5 arm 0 ap 0 move 60\n"
    "turns 10\n"
    "places \"the Field\"\n"
    "label \"Field\" 400,180\n";

// Records how far a build got; compiled stays false when parsing fails, and error holds the
// message of whichever stage stopped.
struct Outcome {
  bool parsed = false;
  bool compiled = false;
  std::string error;
};

// Joins text to itself the given number of times; a count of zero or less gives an empty string.
std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Parses first and compiles only on success, into a fresh World with throwaway board and info
// pictures, so a parse failure reports that stage's error alone.
Outcome Build(const std::string& text) {
  Outcome o;
  ScenarioSource source;
  o.parsed = ParseScenarioSource(text, "test.txt", &source, &o.error);
  if (!o.parsed) return o;
  auto world = std::make_unique<World>();
  Picture board, info;
  o.compiled = CompileScenario(source, world.get(), &board, &info, &o.error);
  return o;
}

TEST(ScenarioSource, TheSampleBattleCompiles) {
  const Outcome o = Build(std::string(kGoodHead) + kGoodUnits);
  EXPECT_TRUE(o.compiled) << o.error;
}

// Every mistake stops the build with the file, the line and what is wrong.
TEST(ScenarioSource, BadLinesAreNamedWithFileAndLine) {
  struct Case {
    const char* line;  // added as line 11, before the two units of lines 12 and 13
    int at;            // the line the message names
    const char* message;
  };
  const std::vector<Case> cases = {
      {"bogus 1,2", 11, "unknown statement 'bogus'"},
      {"\"road\" 1,2 3,4", 11, "starts with a keyword"},
      {"title Another Title", 11, "title: given twice"},
      {"road 0,10 abc", 11, "a point x,y expected, found 'abc'"},
      {"road 0,10 900,10", 11, "point 900,10 lies off the board"},
      {"river 12 0,10", 11, "a line needs at least 2 points, found 1"},
      {"river wide 0,10 20,10", 11, "width must be a whole number, found 'wide'"},
      {"woods 0,0 10,10", 11, "an area needs at least 3 points"},
      {"town \"Ham\" 10,10", 11, "radius expected at the end of the line"},
      {"town Ham 10,10 30", 11, "its name in \"double quotes\" expected, found 'Ham'"},
      {"label \"open 10,10", 11, "a quote is opened and never closed"},
      {"bridge 10,10 broken", 11, "unexpected 'broken' at the end of the line"},
      {"map spring 3", 11, "unknown style 'spring'"},
      {"hq radius 100", 11, "'bonus' expected at the end of the line"},
      {"mark 250 10,10", 11, "terrain code 250 means nothing to the game"},
      {"unit 16 at 10,10 str 5 arm 0 ap 0 move 50", 11, "code 16 is neither yours (1..15) nor the computer's"},
      {"unit 2 at 780,10 str 5 arm 0 ap 0 move 50", 11, "anchor 780,10 puts the counter off the drawn board"},
      {"unit 2 10,10 str 5 arm 0 ap 0 move 50", 11, "'at' expected, found '10,10'"},
      {"unit 2 at 10,10 str 0 arm 0 ap 0 move 50", 11, "strength 0 is outside 1..99"},
      {"unit 2 at 10,10 str 5 arm 0 ap 0", 11, "'move' expected at the end of the line"},
      {"unit 2 at 10,10 str 5 arm 0 ap 0 move 50 shaken 3", 11, "shaken 3 is outside 0..2"},
      {"name 3 \"Twelve chars\"", 11, "has 12 characters; a name has 1 to 10"},
      {"name 3 \"Farm Bunker\"", 11, "has 11 characters; a name has 1 to 10"},
      {"name 3 Tanks", 11, "the name in \"double quotes\" expected"},
      {"setting \x01", 11, "a character the game's font cannot draw"},
      // Found when the source is compiled onto the map.
      {"unit 2 at 300,290 str 5 arm 0 ap 0 move 50", 11, "unit 2 at 300,290: its counter lies on a wall"},
      {"unit 2 at 110,410 str 5 arm 0 ap 0 move 50", 12,
       "unit 1 at 100,400: its counter overlaps the counter of line 11"},
      {"line 400 4 0,413 799,413", 12, "unit 1 at 100,400: its centre lies on a sight block"},
      {"objective 200,300", 11, "the marker 204 at 200,300 falls on a wall"},
      {"mark 205 400,200", 11, "the marker 205 at 400,200 falls on marker 204"},
      {"places Field", 11, "places: a place in \"double quotes\" expected, found 'Field'"},
      {"places", 11, "places: the places the goal names"},
      {"places \"Field|Farm\"", 11, "is not a place's name"},
      {"places \"Field\"", 15, "places: given twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // kGoodHead has ten lines, so the added line is the eleventh of the text and the sample's
    // units follow it; a case naming the twelfth line is reporting the first unit, moved down by
    // one, and the duplicate places case names the fifteenth, where the sample's own places line
    // lands.
    const Outcome o = Build(std::string(kGoodHead) + c.line + "\n" + kGoodUnits);
    EXPECT_FALSE(o.compiled);
    // rfind starting at 0 can only match at the front, so this checks that the message begins with
    // "test.txt:N: ".
    EXPECT_EQ(o.error.rfind("test.txt:" + std::to_string(c.at) + ": ", 0), 0u) << o.error;
    EXPECT_NE(o.error.find(c.message), std::string::npos) << o.error;
  }
}

// The sample's units and turns, without its places.
const char* const kUnitsAndTurn =
    "unit 1 at 100,400 str 5 arm 0 ap 0 move 100\nunit 102 at 100,100 str 5 arm 0 ap 0 move 60\nturns 10\n";

TEST(ScenarioSource, WholeFileMistakesNameTheFile) {
  struct Case {
    std::string text;
    const char* message;
  };
  const std::string head(kGoodHead);
  const std::vector<Case> cases = {
      {head.substr(head.find("level")) + kGoodUnits, "test.txt: no 'title' line"},
      {head, "test.txt: no units"},
      {head + "unit 2 at 100,400 str 5 arm 0 ap 0 move 100\nunit 102 at 100,100 str 5 arm 0 ap 0 move 60\nturns 9\n",
       "test.txt: no HQ"},
      {head + "unit 1 at 100,400 str 5 arm 0 ap 0 move 100\nturns 9\n", "test.txt: no enemy units"},
      {head + "unit 1 at 100,400 str 5 arm 0 ap 0 move 100\nunit 102 at 100,100 str 5 arm 0 ap 0 move 60\n",
       "test.txt: no 'turns' line"},
      {head + "goal" + Repeat(" hold", 15) + "\n" + kGoodUnits, "test.txt: the goal and its turns need 107 characters"},
      {head.substr(0, head.find("objective")) + kGoodUnits, "test.txt: no objective"},
      {head + "ground " + std::string(100, 'x') + "\n" + kGoodUnits, "test.txt: the briefing holds a word"},
      {head + "goal" + Repeat(" hold", 100) + "\n" + kGoodUnits,
       "test.txt: the goal and its turns need "},
      {head + "ground" + Repeat(" grass", 70) + "\n" + kGoodUnits,
       "test.txt: the briefing (setting, sides, ground) needs "},
      {head + kUnitsAndTurn, "test.txt: no 'places' line"},
      {head + kUnitsAndTurn + "places \"Field\" \"Gibbet Hill\"\nlabel \"Field\" 400,180\n",
       "test.txt: places: \"Gibbet Hill\" has no name on the map"},
      {head + kUnitsAndTurn + "places" + Repeat(" \"Field\"", 12) + "\nlabel \"Field\" 400,180\n",
       "test.txt: places: the banner \"Goal met: Field, Field"},
  };
  for (const Case& c : cases) {
    const Outcome o = Build(c.text);
    EXPECT_FALSE(o.compiled) << c.message;
    // Whole-file mistakes name the file but no line, so each message must begin with exactly the
    // given text.
    EXPECT_EQ(o.error.rfind(c.message, 0), 0u) << o.error;
  }
}

// The battle is built twice: Build only reports whether it compiled, so the source is parsed and
// compiled again here to read the World's layers, values and names.
TEST(ScenarioSource, ValuesAndNamesReachTheLayers) {
  const Outcome o = Build(std::string(kGoodHead) + "hq radius 120 bonus 40\nname 102 \"Rearguard\"\n" +
                          "unit 3 at 300,400 str 8 arm 4 ap 2 move 150 shaken 1 status 1\n" + kGoodUnits);
  ASSERT_TRUE(o.compiled) << o.error;
  ScenarioSource source;
  std::string error;
  ASSERT_TRUE(ParseScenarioSource(std::string(kGoodHead) + "hq radius 120 bonus 40\nname 102 \"Rearguard\"\n" +
                                      "unit 3 at 300,400 str 8 arm 4 ap 2 move 150 shaken 1 status 1\n" + kGoodUnits,
                                  "test.txt", &source, &error));
  auto w = std::make_unique<World>();
  Picture board, info;
  ASSERT_TRUE(CompileScenario(source, w.get(), &board, &info, &error)) << error;
  EXPECT_EQ(w->UnitCodeLayer.at(300, 400), 3);
  EXPECT_EQ(w->StrengthLayer.at(300, 400), 8);
  EXPECT_EQ(w->ArmorLayer.at(300, 400), 4);
  EXPECT_EQ(w->AntiArmorLayer.at(300, 400), 2);
  EXPECT_EQ(w->MoveLeftLayer.at(300, 400), 150);
  EXPECT_EQ(w->MoveFullLayer.at(300, 400), 150);
  EXPECT_EQ(w->ShakenLayer.at(300, 400), 1);
  EXPECT_EQ(w->StatusLayer.at(300, 400), 1);
  EXPECT_EQ(w->HqRadius, 120);
  EXPECT_EQ(w->HqBonus, 40);
  // The named code 102 lands in EnemyNames[1] and the friendly code 3 in FriendlyNames[2], each
  // eleven characters with "Strength = " after; code 3 was given no name, so its entry is the one
  // the compiler supplies.
  EXPECT_EQ(w->EnemyNames[1], "Rearguard  Strength = ");
  EXPECT_EQ(w->FriendlyNames[2], "Tank Sqn   Strength = ");
  // The river is a wall but for the bridge, which carries the computer's 201.
  EXPECT_EQ(w->TerrainLayer.at(100, 300), 300);
  EXPECT_EQ(w->TerrainLayer.at(400, 300), 201);
  // A pixel five to the left of the bridge's point, on the river's course, reads 0, so the wall is
  // lifted around the bridge and not only at its one pixel.
  EXPECT_EQ(w->TerrainLayer.at(395, 300), 0);
  EXPECT_EQ(w->TerrainLayer.at(400, 200), 204);
}

// On the status line "Strength = " follows the name's eleventh place: every name a
// shipped battle gives its units, its own or the usual ones, leaves that place blank.
// (The names go into the battle as they stand here, with "Strength = " added.)
TEST(ScenarioSource, EveryShippedNameStaysApartFromTheStrength) {
  // Counts the .txt sources found, so a wrong or empty folder fails at the end instead of passing
  // with nothing checked.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PF_SOURCE_DIR "/scenarios")) {
    if (entry.path().extension() != ".txt") continue;
    ++files;
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(ReadWholeFile(entry.path().string(), &bytes, &error)) << error;
    ScenarioSource source;
    ASSERT_TRUE(ParseScenarioSource(std::string(bytes.begin(), bytes.end()), entry.path().string(), &source, &error))
        << error;
    for (const auto* names : {&source.friendlyNames, &source.enemyNames})
      for (const std::string& name : *names) {
        // Each parsed name must be exactly eleven characters, which makes index 10 its last place,
        // the one the status line needs blank.
        ASSERT_EQ(name.size(), 11u) << entry.path();
        EXPECT_EQ(name[10], ' ') << entry.path().filename() << ": \"" << name << "\" runs into its strength";
      }
  }
  EXPECT_EQ(files, 27) << "the shipped battles were not found";
}

// A number the briefing writes in words ("eighteen", "Twenty-one"); 0 for any other word.
int NumberWord(std::string word) {
  static const char* const kOnes[] = {"one",     "two",     "three",     "four",     "five",
                                      "six",     "seven",   "eight",     "nine",     "ten",
                                      "eleven",  "twelve",  "thirteen",  "fourteen", "fifteen",
                                      "sixteen", "seventeen", "eighteen", "nineteen"};
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  int value = 0;
  // Strips a leading "twenty" or "thirty": for "twenty-one", value becomes 20 and "-one" is left,
  // the hyphen is required and dropped, and "one" is looked up below; "twenty" alone returns 20
  // and "twentyone" returns 0.
  for (const auto& [tens, name] : {std::pair{20, "twenty"}, std::pair{30, "thirty"}})
    if (word.rfind(name, 0) == 0) {
      value = tens;
      word = word.substr(std::string(name).size());
      if (word.empty()) return value;
      if (word[0] != '-') return 0;
      word = word.substr(1);
    }
  // After a tens word only one to nine may follow (i < 9), so "twenty-one" gives 21 but
  // "twenty-eleven" gives 0; with no tens word all nineteen are tried, so "eighteen" gives 18.
  for (int i = 0; i < 19 && (value == 0 || i < 9); ++i)
    if (word == kOnes[i]) return value + i + 1;
  return 0;
}

// The briefing's "sides" states the forces in words, and each count it states is the number
// of units the file places: "N units" or "N enemy units", "against N", and "Your N" standing
// alone ("Your eighteen:", "Your twenty-two in the pocket"). Other numbers ("three tank
// troops", "two of them tanks") count something else.
TEST(ScenarioSource, BriefingsCountTheUnitsTheyPlace) {
  std::vector<ScenarioSource> sources;
  std::string error;
  ASSERT_TRUE(LoadScenarioSources(PF_SOURCE_DIR "/scenarios", &sources, &error)) << error;
  std::set<int> statingTheEnemy;
  for (const ScenarioSource& source : sources) {
    SCOPED_TRACE(source.file);
    int friendly = 0, enemy = 0;
    // Codes under 100 count as the player's units and the rest as the computer's; these are the
    // counts each stated number is compared with.
    for (const UnitEntry& u : source.units) (u.code < 100 ? friendly : enemy)++;
    std::vector<std::string> words;  // punctuation kept as words of its own
    // A new empty word is opened at each space, at each of , . ; : and for the first character,
    // and each mark is kept as a word of its own: "Your eighteen: the" gives "Your", "eighteen",
    // ":", "the" once the empties are erased.
    for (const char c : source.sides) {
      const bool punctuation = std::string(",.;:").find(c) != std::string::npos;
      if (c == ' ' || punctuation || words.empty()) words.emplace_back();
      if (punctuation) words.push_back(std::string(1, c)), words.emplace_back();
      else if (c != ' ') words.back() += c;
    }
    std::erase(words, std::string());
    for (size_t i = 0; i < words.size(); ++i) {
      const int n = NumberWord(words[i]);
      if (n == 0) continue;
      const std::string before = i > 0 ? words[i - 1] : "", after = i + 1 < words.size() ? words[i + 1] : "";
      const std::string twoAfter = i + 2 < words.size() ? words[i + 2] : "";
      const bool against = before == "against";
      // Tried in order: "N enemy units" and "against N" must match the enemy count, "N units" the
      // player's, and "Your N" only when followed by a one-character word (a mark), "in" or
      // "along", so "Your three tank troops" is left alone.
      if (after == "enemy" && twoAfter == "units") {
        EXPECT_EQ(n, enemy) << words[i] << " enemy units";
        statingTheEnemy.insert(source.index);
      } else if (after == "units" || against) {
        EXPECT_EQ(n, against ? enemy : friendly) << words[i];
        if (against) statingTheEnemy.insert(source.index);
      } else if (before == "Your" && (after.size() == 1 || after == "in" || after == "along")) {
        EXPECT_EQ(n, friendly) << "Your " << words[i];
      }
    }
  }
  // The briefings whose enemy count was one off are read.
  for (const int mended : {2, 12, 19, 21, 23, 24, 26, 27}) EXPECT_TRUE(statingTheEnemy.count(mended)) << mended;
}

// The folder must hold one source per menu slot and nothing that looks like a stray.
TEST(ScenarioSource, FolderNeedsOneSourcePerSlot) {
  // The folder name carries the process id, so test runs in parallel do not share it.
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("pf_sources_" + std::to_string(::getpid()))).string();
  // Refills the folder from nothing each time: one copy of the sample for every series a to c and
  // slot 1 to 9, named like "b4-field.txt", leaving out the name given as skip and adding each
  // extra name.
  auto fill = [&](const std::vector<std::string>& extra, const std::string& skip) {
    std::filesystem::remove_all(dir);
    const std::string text = std::string(kGoodHead) + kGoodUnits;
    for (char series : {'a', 'b', 'c'})
      for (int slot = 1; slot <= 9; ++slot) {
        const std::string name = std::string(1, series) + std::to_string(slot) + "-field.txt";
        if (name != skip) test::WriteText(JoinPath(dir, name), text);
      }
    for (const std::string& name : extra) test::WriteText(JoinPath(dir, name), text);
  };
  struct Case {
    std::vector<std::string> extra;
    std::string skip;
    const char* message;
  };
  // A missing slot, a name whose series is no menu slot, and a second file claiming a taken slot
  // must each be refused.
  const std::vector<Case> cases = {
      {{}, "b4-field.txt", "no source for menu slot b4"},
      {{"d1-field.txt"}, "", "d1-field.txt: the name says no menu slot"},
      {{"a3-other.txt"}, "", "slot a3 is taken by"},
  };
  for (const Case& c : cases) {
    fill(c.extra, c.skip);
    std::vector<ScenarioSource> sources;
    std::string error;
    EXPECT_FALSE(LoadScenarioSources(dir, &sources, &error)) << c.message;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  fill({}, "");
  std::vector<ScenarioSource> sources;
  std::string error;
  ASSERT_TRUE(LoadScenarioSources(dir, &sources, &error)) << error;
  // Three series of nine slots make 27 sources in index order, the index being ten times the
  // series (a counting 0) plus the slot: a1 is 1, b1 at position 9 is 11 and c9 is 29.
  ASSERT_EQ(sources.size(), 27u);
  EXPECT_EQ(sources[0].index, 1);
  EXPECT_EQ(sources[9].index, 11);
  EXPECT_EQ(sources[26].index, 29);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pf
