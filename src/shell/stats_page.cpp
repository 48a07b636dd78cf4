#include "shell/stats_page.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "shell/game.h"

namespace pf {

namespace {

// The colours of the page: the score in yellow, the two sides' strength in sky blue and
// vermillion, which stay apart for eyes that confuse red and green.
constexpr uint32_t kScoreColour = 0xFFF0E442u;
constexpr uint32_t kSideColours[2] = {0xFF56B4E9u, 0xFFD55E00u};
constexpr uint32_t kAxisColour = 0xFF9A9A9Au;
constexpr uint32_t kNoteColour = 0xFFB8B8B8u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Over the board, so that the page reads on any map.
constexpr uint32_t kBackdropShade = 0xE8000000u;

// The chart's plotting area; the score's zero runs through its middle.
constexpr int kLeft = 72, kRight = 720, kTop = 48, kBottom = 248;
constexpr int kMiddle = (kTop + kBottom) / 2;
constexpr int kGlyph = 8;

std::string Num(int64_t v) { return std::to_string(v); }

std::string OneDecimal(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

int Width(const std::string& text) { return kGlyph * static_cast<int>(text.size()); }

// The strength axis runs to a round number at or above the largest strength shown.
int64_t RoundUp(int64_t v) {
  int64_t step = 1;
  for (;;) {
    for (const int64_t m : {1, 2, 5})
      if (v <= m * step) return m * step;
    step *= 10;
  }
}

// One point of the chart: the battle at the start of the record or at the end of a turn.
struct ChartScale {
  int64_t firstTurn, turnSpan, strengthTop;
  int X(int64_t turn) const { return kLeft + static_cast<int>((turn - firstTurn) * (kRight - kLeft) / turnSpan); }
  static int ScoreY(int32_t score) {
    return kMiddle - static_cast<int>(int64_t{std::clamp(score, -100, 100)} * (kBottom - kMiddle) / 100);
  }
  int StrengthY(int32_t strength) const {
    return kBottom - static_cast<int>(std::clamp<int64_t>(strength, 0, strengthTop) * (kBottom - kTop) / strengthTop);
  }
};

ChartScale ScaleOf(const std::vector<BattleAt>& points) {
  int64_t strongest = 1;
  for (const BattleAt& at : points)
    for (const SideAt& side : at.sides) strongest = std::max<int64_t>(strongest, side.strength);
  const int64_t first = points.front().turn, last = points.back().turn;
  return {first, std::max<int64_t>(1, last - first), RoundUp(strongest)};
}

void DrawAxes(const ChartScale& scale, const std::vector<BattleAt>& points, Sketch& s) {
  s.ColourLine(kLeft, kTop, kLeft, kBottom, kAxisColour);
  s.ColourLine(kRight, kTop, kRight, kBottom, kAxisColour);
  s.ColourLine(kLeft, kBottom, kRight, kBottom, kAxisColour);
  s.ColourLine(kLeft, kMiddle, kRight, kMiddle, kAxisColour, true);
  // The score on the left, the strength on the right, each in its line's colour.
  s.ColourLabel("score", kLeft - Width("score") / 2, kTop - 22, kScoreColour);
  for (const int32_t score : {100, 0, -100}) {
    const std::string text = score > 0 ? "+" + Num(score) : Num(score);
    s.ColourLabel(text, kLeft - 6 - Width(text), ChartScale::ScoreY(score) - 8, kScoreColour);
  }
  s.ColourLabel("strength", kRight - Width("strength") / 2, kTop - 22, kWhite);
  for (const int64_t strength : {scale.strengthTop, scale.strengthTop / 2, int64_t{0}})
    s.ColourLabel(Num(strength), kRight + 6, scale.StrengthY(static_cast<int32_t>(strength)) - 8, kWhite);
  // Turns along the bottom, at a round step that leaves room for their numbers, and the last.
  const int64_t first = points.front().turn, last = points.back().turn;
  const int64_t step = RoundUp((scale.turnSpan + 9) / 10);
  std::vector<int64_t> marked;
  for (int64_t turn = first; turn <= last; turn += step) marked.push_back(turn);
  if (marked.back() != last && (last - marked.back()) * (kRight - kLeft) / scale.turnSpan >= 40)
    marked.push_back(last);
  for (const int64_t turn : marked) {
    const int x = scale.X(turn);
    s.ColourLine(x, kBottom, x, kBottom + 4, kAxisColour);
    s.ColourLabel(Num(turn), x - Width(Num(turn)) / 2, kBottom + 6, kWhite);
  }
  s.ColourLabel("turn", (kLeft + kRight) / 2 - Width("turn") / 2, kBottom + 22, kWhite);
}

// A line through the points, with a dot on each while there is room for dots.
void DrawSeries(const std::vector<std::pair<int, int>>& xy, uint32_t colour, Sketch& s) {
  for (size_t i = 1; i < xy.size(); ++i) s.ColourLine(xy[i - 1].first, xy[i - 1].second, xy[i].first, xy[i].second, colour);
  if (xy.size() <= 60)
    for (const auto& [x, y] : xy) s.Shade(x - 1, y - 1, 3, 3, colour);
}

void DrawLegend(Sketch& s) {
  int x = kLeft;
  const std::pair<uint32_t, const char*> items[] = {
      {kScoreColour, "score"}, {kSideColours[kYourSide], "your strength"}, {kSideColours[kEnemySide], "enemy strength"}};
  for (const auto& [colour, text] : items) {
    s.ColourLine(x, 292, x + 20, 292, colour);
    s.Shade(x + 9, 291, 3, 3, colour);
    s.ColourLabel(text, x + 28, 284, kWhite);
    x += 28 + Width(text) + 32;
  }
}

void DrawChart(const BattleStatistics& stats, Sketch& s) {
  std::vector<BattleAt> points = {stats.start};
  for (const TurnStats& turn : stats.turns) points.push_back(turn.end);
  const ChartScale scale = ScaleOf(points);
  DrawAxes(scale, points, s);
  std::vector<std::pair<int, int>> score, strength[2];
  for (const BattleAt& at : points) {
    const int x = scale.X(at.turn);
    score.emplace_back(x, ChartScale::ScoreY(at.score));
    for (int side : {kYourSide, kEnemySide}) strength[side].emplace_back(x, scale.StrengthY(at.sides[side].strength));
  }
  for (int side : {kYourSide, kEnemySide}) DrawSeries(strength[side], kSideColours[side], s);
  DrawSeries(score, kScoreColour, s);
  if (stats.turns.empty()) {
    const std::string text = "no turn finished yet";
    s.ColourLabel(text, (kLeft + kRight) / 2 - Width(text) / 2, kTop + 20, kNoteColour);
  }
  DrawLegend(s);
}

// The table of both sides' shots, then their luck.
void DrawShots(const StatisticsPage& page, Sketch& s) {
  s.ColourLabel("Shots since turn " + Num(page.stats.start.turn) + ", the turn under way included", 16, 320,
                kNoteColour);
  const int columns[] = {184, 256, 328, 440, 504};
  const char* headings[] = {"shots", "direct", "opportunity", "hits", "expected"};
  for (int i = 0; i < 5; ++i) s.ColourLabel(headings[i], columns[i], 344, kWhite);
  const char* names[2] = {"Your units", "Enemy units"};
  const char* dice[2] = {"Your dice:", "Enemy dice:"};
  for (int side : {kYourSide, kEnemySide}) {
    const SideShots& t = page.totals[side];
    const int y = 364 + 20 * side;
    s.ColourLabel(names[side], 16, y, kSideColours[side]);
    const std::string values[] = {Num(t.Shots()), Num(t.direct), Num(t.opportunity), Num(t.hits),
                                  OneDecimal(t.ExpectedHits())};
    for (int i = 0; i < 5; ++i) s.ColourLabel(values[i], columns[i], y, kWhite);
    s.ColourLabel(dice[side], 16, 420 + 20 * side, kSideColours[side]);
    s.ColourLabel(page.luck[side], 16 + Width("Enemy dice: "), 420 + 20 * side, kWhite);
  }
  s.ColourLabel("Luckier than: the share of battles with the same shots that would have hit less,", 16, 468,
                kNoteColour);
  s.ColourLabel("counting half of those that would have hit as often.", 16, 484, kNoteColour);
}

}  // namespace

StatisticsPage MakeStatisticsPage(const BattleStatistics& stats) {
  StatisticsPage page{stats, stats.Totals(), {}};
  for (int side : {kYourSide, kEnemySide}) page.luck[side] = LuckLine(page.totals[side]);
  return page;
}

void DrawStatisticsPage(const StatisticsPage& page, Sketch& s, const std::string& goalLine) {
  const BattleStatistics& stats = page.stats;
  const int32_t turn = stats.turns.empty() ? stats.start.turn : stats.turns.back().end.turn;
  s.ColourLabel("BATTLE STATISTICS, turn " + Num(turn), 16, 8, kWhite);
  DrawChart(page.stats, s);
  DrawShots(page, s);
  if (!goalLine.empty()) s.ColourLabel(goalLine, 16, 520, kWhite);
  const std::string leave = "G, Escape or a click: back to the battle";
  s.ColourLabel(leave, 400 - Width(leave) / 2, 572, kNoteColour);
}

void ShowStatisticsPage(Game& g, const std::string& goalLine) {
  Input& in = g.frames.Keys();
  const StatisticsPage page = MakeStatisticsPage(g.stats.Now());
  // The board as the player last saw it, darkened under the page.
  Canvas backdrop = g.platform.Screen();
  backdrop.ShadeRect(0, 0, kScreenWidth, kScreenHeight, kBackdropShade);
  const int wheel = in.PointerWheel();
  for (;;) {
    g.platform.Screen() = backdrop;
    g.frames.Over([&](Sketch& s) { DrawStatisticsPage(page, s, goalLine); }, FrameEnd::kShow);
    if (in.KeyPresses(KeyLetter(kStatisticsKey)) || in.KeyPresses(kKeyEscape)) break;
    const int button = in.ButtonHeld(kButtonLeft) ? kButtonLeft : in.ButtonHeld(kButtonRight) ? kButtonRight : 0;
    if (button != 0) {
      // Let go of the click here, or the battle would take it as a click on the board.
      in.WaitForRelease(button);
      break;
    }
  }
  in.ClearKeys();
  // Nor is a turn of the wheel on the page the battle's: it must not step the selection.
  g.world.LastWheel = Wrap32(int64_t{g.world.LastWheel} + in.PointerWheel() - wheel);
}

}  // namespace pf
