/*
 * Tests the scenario tool's check and render commands on battles written into a temporary program
 * folder. A small hand-made World holds friendly, enemy and side-less unit codes, a wall, an
 * objective and a terrain code with no meaning. The check report must hold a summary line for each
 * of them, and a cut-short file must be refused in one line naming the layer it ends in. Rendered
 * PNG pixels are sampled for the colour each terrain class and counter gets.
 */
#include <gtest/gtest.h>

#include "../support/program_folder.h"
#include "platform/picture.h"
#include "scenario_tool.h"

namespace pf {
namespace {

// Three friendly counters (code 1 once, code 2 twice), one enemy 105 and one code 99 on neither
// side; the wall covers x 10 to 59 on row 400, the 50 pixels the report counts, and 105's name in
// EnemyNames[4] holds bytes the report must show escaped.
std::unique_ptr<World> SmallScenario() {
  auto w = std::make_unique<World>();
  w->UnitCodeLayer.Write(100, 100) = 1;
  w->UnitCodeLayer.Write(200, 100) = 2;
  w->UnitCodeLayer.Write(300, 100) = 2;
  w->UnitCodeLayer.Write(500, 300) = 105;
  w->UnitCodeLayer.Write(600, 300) = 99;  // no side, no picture
  for (int x = 10; x < 60; ++x) w->TerrainLayer.Write(x, 400) = 310;  // a wall
  w->TerrainLayer.Write(400, 200) = 204;
  w->TerrainLayer.Write(401, 200) = 7;
  w->HqRadius = 120;
  w->HqBonus = 30;
  w->FriendlyNames[0] = "HQ";
  w->EnemyNames[4] = std::string("Odd\x01\xFF", 5);
  return w;
}

TEST(ScenarioTool, CheckSummarisesUnitsHqValuesNamesAndTerrain) {
  test::ProgramFolder folder("scenario_check");
  folder.AddScenario(1, *SmallScenario());
  std::string report, error;
  ASSERT_TRUE(CheckScenarioFile(folder.Path("modules/module1/userstuff/savedata.dat"), &report, &error)) << error;
  for (const char* line : {"units: 3 friendly, 1 enemy, 1 on neither side\n",
                           "  code 2 (friendly): 2 units, \"                      \"\n",
                           "  code 105 (enemy): 1 unit, \"Odd\\x01\\xFF                 \"\n",
                           "  code 99 (neither side): 1 unit\n",
                           "HQ radius 120, HQ bonus 30\n",
                           "  1: \"HQ                    \"\n",
                           "  204 (victory objective): 1 pixel\n",
                           "  310 (wall): 50 pixels\n",
                           "  7 (no meaning to the game): 1 pixel\n"})
    EXPECT_NE(report.find(line), std::string::npos) << line << "\nin:\n" << report;
}

TEST(ScenarioTool, CheckRefusesABrokenFileInOneLine) {
  test::ProgramFolder folder("scenario_check_bad");
  const std::string path = folder.Path("bad.dat");
  std::vector<uint8_t> bytes = EncodeScenario(*SmallScenario());
  bytes.resize(bytes.size() - 660 - 8 - 3);  // ends inside the last number of the layers
  test::WriteBytes(path, bytes);
  std::string report, error;
  EXPECT_FALSE(CheckScenarioFile(path, &report, &error));
  EXPECT_EQ(error.find(path + ": the file is cut short: it ends inside the anti-armour layer (layer 10 of 10)"), 0u)
      << error;
  EXPECT_NE(error.find("last byte is only part of a number"), std::string::npos) << error;
  // The whole error, path and cause, stays on a single line.
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST(ScenarioTool, RenderShowsTerrainClassesAndCountersOverTheBoard) {
  test::ProgramFolder folder("scenario_render");
  folder.AddScenario(1, *SmallScenario());
  const std::string out = folder.Path("render.png");
  std::string error;
  ASSERT_TRUE(RenderScenario(folder.Path("modules/module1"), out, "", &error)) << error;
  auto picture = LoadPicture(out);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->width, 800);
  EXPECT_EQ(picture->At(5, 5), 0xFF206020u);      // the board
  EXPECT_EQ(picture->At(30, 400), 0xFFFF2020u);   // wall
  EXPECT_EQ(picture->At(30, 401), 0xFFFF2020u);   // drawn three pixels thick
  EXPECT_EQ(picture->At(399, 199), 0xFFFFE000u);  // objective
  EXPECT_EQ(picture->At(400, 196), 0xFFFFE000u);  // and its ring
  EXPECT_EQ(picture->At(402, 201), 0xFF808080u);  // a code with no meaning
  // The point lies inside the counter anchored at 100,100.
  EXPECT_EQ(picture->At(110, 110), 0xFF2040C0u);  // a counter
  // Code 99 has no picture, so only an outline is drawn: its anchor pixel takes the outline colour
  // while a point twelve pixels right and down still shows the board.
  EXPECT_EQ(picture->At(600, 300), 0xFFFF00FFu);  // outline of a code with no picture
  EXPECT_EQ(picture->At(612, 312), 0xFF206020u);
}

TEST(ScenarioTool, RenderShowsEveryCodeTheEditorPaints) {
  struct Painted {
    int32_t code;
    uint32_t colour;
  };
  // Each terrain code the editor paints, with the colour the render must give it; several codes
  // share one colour.
  const Painted painted[] = {{201, 0xFF40C0FFu}, {202, 0xFF40C0FFu}, {203, 0xFF40C0FFu}, {206, 0xFF40C0FFu},
                             {207, 0xFF40C0FFu}, {204, 0xFFFFE000u}, {205, 0xFF40FF40u}, {209, 0xFFFF8000u},
                             {301, 0xFFFF2020u}, {361, 0xFFFF40FFu}, {401, 0xFFFFFFFFu}};
  auto w = std::make_unique<World>();
  // The codes are set 40 pixels apart along row 300 from x 50, and each is sampled at the same
  // point it was written to.
  for (size_t i = 0; i < std::size(painted); ++i) w->TerrainLayer.Write(50 + 40 * static_cast<int>(i), 300) = painted[i].code;
  test::ProgramFolder folder("scenario_render_editor_codes");
  folder.AddScenario(1, *w);
  const std::string out = folder.Path("render.png");
  std::string error;
  ASSERT_TRUE(RenderScenario(folder.Path("modules/module1"), out, "", &error)) << error;
  auto picture = LoadPicture(out);
  ASSERT_TRUE(picture);
  for (size_t i = 0; i < std::size(painted); ++i)
    EXPECT_EQ(picture->At(50 + 40 * static_cast<int>(i), 300), painted[i].colour) << painted[i].code;
}

}  // namespace
}  // namespace pf
