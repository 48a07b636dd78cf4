#pragma once
#include <array>
#include <string>

#include "board/frames.h"
#include "shell/battle_stats.h"

namespace pf {

struct Game;

// The key of the statistics page in the battle.
inline constexpr char kStatisticsKey = 'G';

// Key G: the battle's statistics over the board, until G, Escape or a click closes the
// page. The page shows frames of its own and none of the battle's: it draws no number and
// changes nothing of the battle, which goes on with the frame in which G was pressed (keys
// pressed and the wheel turned on the page are the page's). `goalLine`, when not empty, is
// one more line of text: how the briefing's goal was decided.
void ShowStatisticsPage(Game& g, const std::string& goalLine = "");

// What the page shows, worked out once when it opens: the record, each side's shots over
// it and their luck lines.
struct StatisticsPage {
  BattleStatistics stats;
  std::array<SideShots, 2> totals;
  std::array<std::string, 2> luck;
};
StatisticsPage MakeStatisticsPage(const BattleStatistics& stats);
// The page's picture over a darkened board: a chart of the score and both sides' strength
// at the start of the record and at the end of every turn since, with its axes labelled; a
// table of each side's shots, hits and expected hits; the luck lines; the goal's line.
void DrawStatisticsPage(const StatisticsPage& page, Sketch& s, const std::string& goalLine);

}  // namespace pf
