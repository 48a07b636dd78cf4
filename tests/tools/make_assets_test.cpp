#include "make_assets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../support/program_folder.h"
#include "battle_maps.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "scenario_compile.h"
#include "scenario_source.h"
#include "scenario_tool.h"
#include "world/catalogue.h"
#include "world/scenario_file.h"

namespace pf {
namespace {

const std::string kSources = PF_SOURCE_DIR "/scenarios";

// One program folder laid out for the whole suite: writing it takes a few seconds.
class MakeAssetsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = (std::filesystem::temp_directory_path() / ("pf_make_assets_" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dir_);
    std::string error;
    made_ = MakeAssets(dir_, kSources, &error) && LoadScenarioSources(kSources, &sources_, &error);
    error_ = error;
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }

  void SetUp() override { ASSERT_TRUE(made_) << error_; }

  static std::string Path(const std::string& relative) { return JoinPath(dir_, relative); }

  static std::vector<std::string> Lines(const std::string& relative) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(ReadWholeFile(Path(relative), &bytes, &error)) << error;
    std::vector<std::string> lines;
    ByteReader reader(bytes);
    while (!reader.StreamAtEnd()) lines.push_back(reader.ReadTextLine());
    return lines;
  }

  static inline std::string dir_;
  static inline std::vector<ScenarioSource> sources_;
  static inline bool made_ = false;
  static inline std::string error_;
};

bool Opaque(const Picture& p, int x, int y) { return (p.At(x, y) >> 24) >= 128; }

TEST_F(MakeAssetsTest, EveryCataloguePictureLoads) {
  for (const std::string& name : CatalogueNames()) {
    const auto picture = LoadPicture(Path("gfx/" + name));
    ASSERT_NE(picture, nullptr) << name;
    EXPECT_GT(picture->width, 0) << name;
  }
}

TEST_F(MakeAssetsTest, PicturesHaveTheSizeOfTheirPlace) {
  struct Case {
    const char* name;
    int width, height;
  };
  const std::vector<Case> cases = {
      {"title1.png", 800, 600}, {"title2.png", 800, 600}, {"vp.png", 800, 600},   {"m1.png", 800, 240},
      {"blank.png", 25, 25},    {"redblank.png", 25, 25}, {"one.png", 25, 25},    {"six.png", 25, 25},
      {"redone.png", 25, 25},   {"redsix.png", 25, 25},   {"qindy.png", 25, 25},  {"qindy0.png", 25, 25},
      {"qindy2.png", 25, 25},   {"qindy3.png", 25, 25},   {"tick.png", 25, 25},   {"cross.png", 25, 25},
      {"attack.png", 25, 25},   {"swords.png", 25, 25},   {"xbones.png", 25, 25}, {"lid.png", 25, 1},
      {"lid2.png", 1, 25},      {"tem204.png", 7, 9},     {"tem1.png", 41, 41},   {"tem5.png", 41, 41},
      {"tem2b.png", 41, 41},    {"tem5b.png", 41, 41},    {"tem8.png", 1, 1},     {"tem9.png", 1, 1},
  };
  for (const Case& c : cases) {
    const auto p = LoadPicture(Path(std::string("gfx/") + c.name));
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_EQ(p->width, c.width) << c.name;
    EXPECT_EQ(p->height, c.height) << c.name;
  }
}

// A button drawn at (x, y) must show the whole of its click area and end with it, so that
// it neither leaves part of the area blank nor covers the control next to it.
TEST_F(MakeAssetsTest, ButtonsSpanTheirClickAreas) {
  struct Case {
    const char* name;
    int x, y;            // where it is drawn
    int x0, y0, x1, y1;  // the click area, inclusive
  };
  const std::vector<Case> cases = {
      {"arrow.png", 490, 570, 491, 571, 514, 594},    {"saved.png", 645, 570, 646, 571, 684, 594},
      {"saved2.png", 645, 570, 646, 571, 684, 594},   {"loaded.png", 690, 570, 691, 571, 729, 594},
      {"loaded2.png", 690, 570, 691, 571, 729, 594},  {"endturn.png", 735, 570, 736, 571, 794, 594},
      {"endturn2.png", 735, 570, 736, 571, 794, 594}, {"exitoff.png", 735, 570, 736, 571, 794, 594},
      {"buttons.png", 233, 570, 236, 572, 319, 595},  {"tem.png", 330, 570, 332, 572, 563, 595},
      {"okgo.png", 500, 500, 501, 501, 596, 549},     {"okno.png", 370, 500, 371, 501, 466, 549},
      {"numbox.png", 0, 0, 8, 8, 152, 133},
  };
  for (const Case& c : cases) {
    const auto p = LoadPicture(Path(std::string("gfx/") + c.name));
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_LE(c.x, c.x0) << c.name;
    EXPECT_LE(c.y, c.y0) << c.name;
    EXPECT_EQ(c.x + p->width - 1, c.x1) << c.name;
    EXPECT_EQ(c.y + p->height - 1, c.y1) << c.name;
  }
}

TEST_F(MakeAssetsTest, LitButtonsDifferFromTheirPlainState) {
  for (const char* stem : {"saved", "loaded", "endturn"}) {
    const auto plain = LoadPicture(Path(std::string("gfx/") + stem + ".png"));
    const auto lit = LoadPicture(Path(std::string("gfx/") + stem + "2.png"));
    ASSERT_TRUE(plain && lit) << stem;
    EXPECT_NE(plain->pixels, lit->pixels) << stem;
  }
}

TEST_F(MakeAssetsTest, PointerTipIsItsTopLeftPixelOnAClearGround) {
  const auto p = LoadPicture(Path("gfx/pointer.png"));
  ASSERT_NE(p, nullptr);
  EXPECT_LE(p->width, 32);
  EXPECT_LE(p->height, 32);
  EXPECT_TRUE(Opaque(*p, 0, 0));
  EXPECT_FALSE(Opaque(*p, p->width - 1, 0));
  // Both a dark and a light pixel, so it shows on any ground.
  bool dark = false, light = false;
  for (uint32_t c : p->pixels) {
    if ((c >> 24) < 128) continue;
    const int sum = ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF);
    dark = dark || sum < 150;
    light = light || sum > 600;
  }
  EXPECT_TRUE(dark && light);
}

// The menu draws its labels first, then nfo.png over the whole top of the screen, then the
// bullets at each label's own x: the header must leave the first column's labels visible and
// the bullet must fit in the leading space of a label.
TEST_F(MakeAssetsTest, MenuHeaderAndBulletsLeaveTheLabelsReadable) {
  const auto header = LoadPicture(Path("gfx/nfo.png"));
  ASSERT_NE(header, nullptr);
  for (int y = 96; y < std::min(header->height, 250); ++y)
    for (int x = 41; x <= 239 && x < header->width; ++x) ASSERT_FALSE(Opaque(*header, x, y)) << x << "," << y;
  const auto bullet = LoadPicture(Path("gfx/sp.png"));
  ASSERT_NE(bullet, nullptr);
  EXPECT_LE(bullet->width, 8);
  EXPECT_LE(bullet->height, 15);

  const std::vector<std::string> labels = Lines("modules/menu.txt");
  ASSERT_GE(labels.size(), 10u);
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(labels[k].substr(0, 1), " ") << k;
    EXPECT_LE(labels[k].size(), 25u) << "label " << k << " runs into the next column";
  }
  for (int k = 0; k < 9; ++k) EXPECT_NE(labels[k].find(sources_[k].title), std::string::npos) << k;
}

// The menu draws a bullet at each of the nine rows of the four columns; the header holds
// the text of every row of series B, series C and the keys (series A's labels come from
// menu.txt), so that no bullet stands alone.
TEST_F(MakeAssetsTest, EveryMenuBulletHasItsEntry) {
  const auto header = LoadPicture(Path("gfx/nfo.png"));
  ASSERT_NE(header, nullptr);
  for (const int column : {240, 440, 640})
    for (int k = 0; k < 9; ++k) {
      bool text = false;
      for (int y = 100 + 15 * k; y < 114 + 15 * k && !text; ++y)
        for (int x = column + 8; x < column + 190 && !text; ++x) text = Opaque(*header, x, y);
      EXPECT_TRUE(text) << "column at " << column << ", row " << k;
    }
}

TEST_F(MakeAssetsTest, SettingsOpenAWindowWithoutDelays) {
  const std::vector<std::string> lines = Lines("gfx/values.txt");
  ASSERT_GE(lines.size(), 6u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(lines[i].back(), '0') << i;
  EXPECT_EQ(lines[5].back(), 'Y');
}

TEST_F(MakeAssetsTest, EveryFolderHasItsBoardAndCounters) {
  std::vector<int> folders = ScenarioIndexes();
  folders.push_back(kUserFolderIndex);
  for (int index : folders) {
    const std::string userstuff = ScenarioFolder(index) + "/userstuff/";
    const auto board = LoadPicture(Path(userstuff + "baseboard.png"));
    ASSERT_NE(board, nullptr) << userstuff;
    EXPECT_EQ(board->width, 800) << userstuff;
    EXPECT_GE(board->height, 566) << userstuff;
    for (int code : CounterCodes()) {
      const auto counter = LoadPicture(Path(userstuff + "chit" + std::to_string(code) + ".png"));
      ASSERT_NE(counter, nullptr) << userstuff << code;
      EXPECT_EQ(counter->width, 25) << userstuff << code;
      EXPECT_EQ(counter->height, 25) << userstuff << code;
    }
    if (index == kUserFolderIndex) continue;
    // The description is drawn at 20,260, under the entries and over nothing else.
    const auto info = LoadPicture(Path(userstuff + "info.png"));
    ASSERT_NE(info, nullptr) << userstuff;
    EXPECT_LE(20 + info->width, 800) << userstuff;
    EXPECT_LE(260 + info->height, 360) << userstuff;
  }
}

TEST_F(MakeAssetsTest, CountersOfASideAreAllDifferent) {
  std::set<std::vector<uint32_t>> seen;
  for (int code : CounterCodes()) {
    const auto counter = LoadPicture(Path("userstuff/chit" + std::to_string(code) + ".png"));
    ASSERT_NE(counter, nullptr) << code;
    EXPECT_TRUE(seen.insert(counter->pixels).second) << "chit" << code << " looks like another counter";
  }
}

// What every battle on the menu must be for the rules to play it as its map shows it.
TEST_F(MakeAssetsTest, EveryScenarioPassesTheCheckAndTheRules) {
  std::set<std::vector<uint8_t>> distinct;
  for (size_t s = 0; s < sources_.size(); ++s) {
    const int index = ScenarioIndexes()[s];
    const std::string file = Path(ScenarioFolder(index) + "/userstuff/savedata.dat");
    SCOPED_TRACE(sources_[s].file);
    std::string report, error;
    ASSERT_TRUE(CheckScenarioFile(file, &report, &error)) << error;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(file, &bytes, &error)) << error;
    distinct.insert(bytes);
    ScenarioData data;
    ASSERT_TRUE(DecodeScenario(bytes, file, &data, &error)) << error;
    const Layer& code = data.layers[0];
    const Layer& strength = data.layers[1];
    const Layer& terrain = data.layers[5];
    const Layer& moveLeft = data.layers[7];
    const Layer& moveFull = data.layers[8];
    int hq = 0, friendly = 0, enemy = 0, objectives = 0;
    std::vector<std::pair<int, int>> anchors;
    for (int x = 0; x < kLayerWidth; ++x)
      for (int y = 0; y < kLayerHeight; ++y) {
        objectives += terrain.at(x, y) == 204;
        const int c = code.at(x, y);
        if (c == 0) continue;
        SCOPED_TRACE("unit at " + std::to_string(x) + "," + std::to_string(y));
        ASSERT_TRUE((c >= 1 && c <= 15) || (c >= 101 && c <= 115)) << c;
        EXPECT_LE(x, 774);
        EXPECT_LE(y, 541);
        EXPECT_GT(strength.at(x, y), 0);
        EXPECT_EQ(moveLeft.at(x, y), moveFull.at(x, y));
        // Neither astride a wall or barrier, nor with its centre on a sight block.
        for (int yy = y; yy < y + 25; ++yy)
          for (int xx = x; xx < x + 25; ++xx) {
            ASSERT_FALSE(terrain.at(xx, yy) >= 300 && terrain.at(xx, yy) <= 398) << xx << "," << yy;
          }
        EXPECT_LT(terrain.at(x + 13, y + 13), 400);
        for (auto [ox, oy] : anchors) EXPECT_FALSE(std::abs(ox - x) < 25 && std::abs(oy - y) < 25) << ox << "," << oy;
        anchors.emplace_back(x, y);
        hq += c == 1;
        (c < 100 ? friendly : enemy) += 1;
      }
    EXPECT_GE(hq, 1);
    EXPECT_GE(objectives, 1);
    // The first battles on the menu are small; none is larger than about thirty a side.
    EXPECT_LE(friendly, s < 3 ? 8 : 30);
    EXPECT_LE(enemy, s < 3 ? 8 : 30);
    EXPECT_GE(friendly, 5);
    EXPECT_GE(enemy, 5);
    for (const auto* side : {&data.FriendlyNames, &data.EnemyNames})
      for (const std::string& name : *side) {
        ASSERT_EQ(name.size(), 22u) << "'" << name << "'";
        EXPECT_NE(name.substr(0, 11).find_first_not_of(' '), std::string::npos) << "'" << name << "'";
        EXPECT_EQ(name.substr(11), "Strength = ") << "'" << name << "'";
      }
  }
  EXPECT_EQ(distinct.size(), ScenarioIndexes().size()) << "two scenarios are the same battle";
}

// A counter standing anywhere in a town, village or round wood finds a cover marker in
// the 39x39 box the rules search around its centre.
TEST_F(MakeAssetsTest, CoverMarkersReachEveryCounterInTownsAndWoods) {
  for (size_t s = 0; s < sources_.size(); ++s) {
    World w;
    PaintTerrainCodes(sources_[s], w.TerrainLayer);
    for (const Feature& f : sources_[s].features) {
      if (f.kind != FeatureKind::kTown && f.kind != FeatureKind::kVillage && f.kind != FeatureKind::kWood) continue;
      const int cover = f.kind == FeatureKind::kTown ? 203 : 202;
      const int cx = f.points[0].x, cy = f.points[0].y;
      // Round woods have a roughened edge; their inside is what counts.
      const int reach = f.size - (f.kind == FeatureKind::kWood ? 6 : 2);
      for (int y = cy - reach; y <= cy + reach; y += 3)
        for (int x = cx - reach; x <= cx + reach; x += 3) {
          if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > reach * reach) continue;
          if (x < 13 || y < 13 || x > 787 || y > 554) continue;
          // Water and walls inside the place take the pixels markers would use.
          if (w.TerrainLayer.at(x, y) >= 300) continue;
          bool found = false;
          for (int px = x - 19; px <= x + 19 && !found; ++px)
            for (int py = y - 19; py <= y + 19 && !found; ++py) found = w.TerrainLayer.get(px, py) == cover;
          EXPECT_TRUE(found) << sources_[s].file << ":" << f.line << ": no cover for a counter centred at " << x << ","
                             << y;
          if (!found) return;
        }
    }
  }
}

// The build lays the folder out again and again; replays pinned on a scenario need the
// same battle each time, also when the world held another scenario before.
TEST_F(MakeAssetsTest, SameSourceComesOutTheSameEveryTime) {
  auto reused = std::make_unique<World>();
  for (size_t s : {0u, 16u, 26u}) {
    auto fresh = std::make_unique<World>();
    Picture boardA, boardB, infoA, infoB;
    std::string error;
    ASSERT_TRUE(CompileScenario(sources_[s], reused.get(), &boardA, &infoA, &error)) << error;
    ASSERT_TRUE(CompileScenario(sources_[s], fresh.get(), &boardB, &infoB, &error)) << error;
    EXPECT_EQ(EncodeScenario(*reused), EncodeScenario(*fresh)) << s;
    EXPECT_EQ(boardA.pixels, boardB.pixels) << s;
    EXPECT_EQ(infoA.pixels, infoB.pixels) << s;
  }
}

// The folder laid out once (the suite's) is changed by the player and partly deleted,
// then laid out again: what was deleted comes back, what the player changed stays as the
// player left it and is named, and nothing else is written.
TEST_F(MakeAssetsTest, LayingOutAgainRepairsTheGameFilesAndKeepsThePlayers) {
  const std::string again = dir_ + "_again";
  std::filesystem::remove_all(again);
  std::filesystem::copy(dir_, again, std::filesystem::copy_options::recursive);
  auto at = [&](const std::string& relative) { return JoinPath(again, relative); };
  auto bytes = [](const std::string& path) {
    std::vector<uint8_t> b;
    std::string error;
    EXPECT_TRUE(ReadWholeFile(path, &b, &error)) << error;
    return b;
  };
  const std::string scenario = ScenarioFolder(ScenarioIndexes()[4]) + "/userstuff/";

  // The player's: edited settings, a saved game, a board and a battle of their own in the
  // user folder.
  const std::string settings = "Delay1 5\nDelay2 0\nDelay3 0\nDelay4 0\nDelay5 0\nWindowed N\n";
  test::WriteText(at("gfx/values.txt"), settings);
  test::WriteBytes(at(scenario + "save.dat"), {1, 2, 3});
  test::WriteBytes(at(scenario + "turn.dat"), {4, 5, 6});
  test::WriteSolidPng(at("userstuff/baseboard.png"), 800, 566, 0xFF102030u);
  test::WriteBytes(at("userstuff/savedata.dat"), {7, 8, 9});
  const std::vector<uint8_t> playersBoard = bytes(at("userstuff/baseboard.png"));

  // Deleted files of the game, altered ones, and a picture deleted from the user folder.
  const std::vector<std::string> deleted = {scenario + "savedata.dat", "gfx/title1.png"};
  for (const std::string& relative : deleted) std::filesystem::remove(at(relative));
  // A counter the player painted over (a file cut short from the shipped one would be
  // damage, and laid out again).
  const std::string chit = ScenarioFolder(ScenarioIndexes()[20]) + "/userstuff/chit3.png";
  test::WriteSolidPng(at(chit), 25, 25, 0xFF00C000u);
  const std::vector<uint8_t> playersChit = bytes(at(chit));
  test::WriteText(at("modules/menu.txt"), " 1 Something else\n");
  std::filesystem::remove(at("userstuff/chit101.png"));

  AssetReport report;
  std::string error;
  ASSERT_TRUE(MakeAssets(again, kSources, &error, &report)) << error;
  for (const std::string& relative : deleted) EXPECT_EQ(bytes(at(relative)), bytes(Path(relative))) << relative;
  EXPECT_EQ(report.written, static_cast<int>(deleted.size()));
  EXPECT_EQ(bytes(at(chit)), playersChit);
  EXPECT_EQ(bytes(at("modules/menu.txt")), (std::vector<uint8_t>{' ', '1', ' ', 'S', 'o', 'm', 'e', 't', 'h', 'i',
                                                                  'n', 'g', ' ', 'e', 'l', 's', 'e', '\n'}));
  EXPECT_FALSE(std::filesystem::exists(at("userstuff/chit101.png")));
  // Named: the settings, the scenario file and the two altered files; the user folder
  // (board and counters) is the player's without a word.
  std::vector<std::string> named = report.newlyKept;
  std::sort(named.begin(), named.end());
  EXPECT_EQ(named, (std::vector<std::string>{"gfx/values.txt", "modules/menu.txt", chit}));
  EXPECT_EQ(report.kept, 3 + 1);

  const std::vector<uint8_t> settingsNow = bytes(at("gfx/values.txt"));
  EXPECT_EQ(std::string(settingsNow.begin(), settingsNow.end()), settings);
  EXPECT_EQ(bytes(at(scenario + "save.dat")), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(bytes(at(scenario + "turn.dat")), (std::vector<uint8_t>{4, 5, 6}));
  EXPECT_EQ(bytes(at("userstuff/baseboard.png")), playersBoard);
  EXPECT_EQ(bytes(at("userstuff/savedata.dat")), (std::vector<uint8_t>{7, 8, 9}));
  std::filesystem::remove_all(again);
}

TEST(MakeAssets, ReportsAFolderItCannotWrite) {
  const std::string blocker =
      (std::filesystem::temp_directory_path() / ("pf_make_assets_blocker_" + std::to_string(::getpid()))).string();
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(blocker, {'x'}, &error)) << error;
  EXPECT_FALSE(MakeAssets(JoinPath(blocker, "game"), kSources, &error));
  EXPECT_NE(error.find(blocker), std::string::npos) << error;
  std::filesystem::remove(blocker);
}

}  // namespace
}  // namespace pf
