#pragma once
#include <string>
#include <vector>

#include "board/battle_witness.h"
#include "board/frames.h"
#include "world/world.h"

namespace pf {

// The results pages list the shots of the attack log, seventeen to a page: who fired at
// whom, both units' values, the dice, the modifier and the hits. The player pages through
// them, picks a shot, and its line then stays drawn on the board.

constexpr int kResultsPages = 7;
constexpr int kResultsLinesPerPage = 17;

// Sets columns 0..40 of every attack log row to 0.
void ClearAttackLog(World& w);

// The kind of fire that wrote each attack-log row, as a witness of the battle saw it
// written. A row keeps its kind only while it holds what was written then: a row cleared
// since, or written where nobody listened, is of unknown kind.
class LogRowKinds {
 public:
  // Row `row` of the log has just been written by a shot of this kind.
  void Written(const World& w, int32_t row, FireKind kind);
  FireKind KindOf(const World& w, int32_t row) const;

 private:
  struct Seen {
    FireKind kind = FireKind::kUnknown;
    std::array<int32_t, 50> values{};
  };
  std::vector<Seen> rows_ = std::vector<Seen>(std::tuple_size_v<decltype(World::AttackLog)>);
};

// One results page, 1..7: runs its frames until the player leaves it; ResultsPage then
// names the page to show next, or 0 when the pages were closed. Given the rows' kinds,
// each shot of known kind carries its sign.
void ShowResultsPage(World& w, Frames& frames, int page, const LogRowKinds* kinds = nullptr);
// The page's picture: panel, banner, its seventeen log rows, the pick marker and the
// picked shot's line; with the rows' kinds, a sign in the margin left of each shot of
// known kind: a filled square for a direct shot, a hollow one for opportunity fire, each
// in its fire's colour.
void DrawResultsPage(const World& w, Sketch& s, int page, const LogRowKinds* kinds = nullptr);
// "Results 18-34 ENTER - for More Results, ..." for a page.
std::string ResultsBanner(int page);

}  // namespace pf
