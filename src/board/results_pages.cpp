/*
 * Shows the attack log seventeen rows to a page, across seven pages, and lets the player move
 * between them. ShowResultsPage polls the input and redraws through DrawResultsPage until the page
 * is left, then leaves in ResultsPage the page to show next. Both share ResultsPickRow: the loop
 * moves it, and the drawing marks that line and draws its shot. LogRowKinds keeps each row's fire
 * kind beside a copy of the row, so a kind is shown only while the row is unchanged.
 */
#include "board/results_pages.h"

#include <array>

namespace pf {

void ClearAttackLog(World& w) {
  // Only the first kLogClearedColumns columns are zeroed; the rest keep their values.
  for (auto& row : w.AttackLog)
    for (int col = 0; col < kLogClearedColumns; ++col) row[col] = 0;
}

void LogRowKinds::Written(const World& w, int32_t row, FireKind kind) {
  // Out-of-range rows are ignored. The whole row is copied with the kind, so call this after the
  // shot has written the row; a copy taken before stops matching once the row is filled in.
  if (row < 0 || row >= static_cast<int32_t>(rows_.size())) return;
  rows_[row] = {kind, w.AttackLog[row]};
}

FireKind LogRowKinds::KindOf(const World& w, int32_t row) const {
  if (row < 0 || row >= static_cast<int32_t>(rows_.size())) return FireKind::kUnknown;
  const Seen& seen = rows_[row];
  // Any differing column, from a clear or from a shot nobody reported, makes the kind unknown; a
  // rewrite with identical values keeps it.
  return seen.values == w.AttackLog[row] ? seen.kind : FireKind::kUnknown;
}

namespace {

// Page 1 starts at row 0, page 2 at 17 and page 7 at 102.
int64_t FirstRowOf(int page) { return int64_t{kResultsLinesPerPage} * (page - 1); }

const std::array<int32_t, 50>* LogRow(const World& w, int64_t row) {
  if (row < 0 || row >= static_cast<int64_t>(w.AttackLog.size())) return nullptr;
  return &w.AttackLog[row];
}

std::string Num(int32_t v) { return std::to_string(v); }

// A face value no die has leaves the blank.
void Die(Sketch& s, int32_t face, bool red, int x, int y) {
  s.Picture(red ? Pic::RedBlank : Pic::Blank, x, y);
  if (face >= 1 && face <= 6) s.Picture(DiePic(face, red), x, y);
}

void DrawPickMarker(Sketch& s, int32_t pickRow) {
  // Each line takes a 30-pixel band: for pick row 2 the dashes run at 61 and 89, and the marker
  // sits at 76.
  const int64_t y = 30 * int64_t{pickRow};
  const std::string dashes(99, '-');
  s.Label(">", 0, static_cast<int>(y + 16));
  s.Label(dashes, 0, static_cast<int>(y + 1));
  s.Label(dashes, 0, static_cast<int>(y + 29));
}

// The margin left of a row's counter holds nothing of the page but the pick marker below
// it: the sign of the row's fire goes above the marker.
void DrawFireSign(Sketch& s, FireKind kind, int y0) {
  constexpr int kX = 2, kSize = 6;
  const int y = y0 + 10;
  const uint32_t colour = FireColour(kind);
  if (kind == FireKind::kDirect) {
    s.Shade(kX, y, kSize, kSize, colour);
    return;
  }
  s.ColourLine(kX, y, kX + kSize - 1, y, colour);
  s.ColourLine(kX, y + kSize - 1, kX + kSize - 1, y + kSize - 1, colour);
  s.ColourLine(kX, y, kX, y + kSize - 1, colour);
  s.ColourLine(kX + kSize - 1, y, kX + kSize - 1, y + kSize - 1, colour);
}

}  // namespace

std::string ResultsBanner(int page) {
  const int64_t first = FirstRowOf(page);
  return "Results " + std::to_string(first + 1) + "-" + std::to_string(first + kResultsLinesPerPage) +
         " ENTER - for More Results, SPACEBAR - Close Results, UP/DOWN Cycle Through battlelines";
}

void DrawResultsPage(const World& w, Sketch& s, int page, const LogRowKinds* kinds) {
  s.Picture(Pic::Vp, 0, 0);
  s.Label(ResultsBanner(page), 2, 570);
  for (int k = 0; k < kResultsLinesPerPage; ++k) {
    const auto* rowOfLine = LogRow(w, FirstRowOf(page) + k);
    if (!rowOfLine) continue;
    const auto& row = *rowOfLine;
    const int y0 = 30 * k;
    const int32_t attacker = row[kLogAttackerCode], defender = row[kLogDefenderCode];
    if (attacker > 0) {
      // Drawn at ResultsPickRow rather than at line k, so it lands on the same band however many
      // lines hold a shot, and it is missing on a page without one.
      DrawPickMarker(s, w.ResultsPickRow);
      if (IsFriendlyCounter(attacker)) s.Counter(attacker, 10, y0 + 10);
      if (IsEnemyCounter(defender)) s.Counter(defender, 290, y0 + 10);
      s.Label("Str=" + Num(row[kLogAttackerStrength]) + " Arm=" + Num(row[kLogAttackerArmor]) +
                  " AP=" + Num(row[kLogAttackerAntiArmor]) + " Shk-" + Num(row[kLogAttackerShaken]),
              40, y0 + 15);
      s.Label("Str=" + Num(row[kLogDefenderStrength]) + " Arm=" + Num(row[kLogDefenderArmor]) +
                  " AP=" + Num(row[kLogDefenderAntiArmor]) + " Shk-" + Num(row[kLogDefenderShaken]) +
                  " TEM=" + Num(row[kLogDefenderTem]),
              320, y0 + 15);
      s.Label("Mod=" + Num(row[kLogModifier]), 710, y0 + 15);
      if (row[kLogHit] == 1) s.Picture(Pic::Crossbones, 765, y0 + 7);
      Die(s, row[kLogDieWhite1], false, 590, y0 + 10);
      Die(s, row[kLogDieWhite2], false, 620, y0 + 10);
      Die(s, row[kLogDieRed1], true, 650, y0 + 10);
      Die(s, row[kLogDieRed2], true, 680, y0 + 10);
      const FireKind kind = kinds ? kinds->KindOf(w, static_cast<int32_t>(FirstRowOf(page) + k)) : FireKind::kUnknown;
      if (kind != FireKind::kUnknown) DrawFireSign(s, kind, y0);
    }
    // The computer's counter of a shot at one of ours shows even on a row without values.
    if (IsEnemyCounter(attacker)) s.Counter(attacker, 10, y0 + 10);
    if (IsFriendlyCounter(defender)) s.Counter(defender, 290, y0 + 10);
  }
  // The picked shot of this page, drawn over everything else.
  if (w.ShowPickedAttack == 1)
    if (const auto* picked = LogRow(w, int64_t{w.ResultsPickRow} + FirstRowOf(page)))
      s.Segment((*picked)[kLogDefenderCentreX], (*picked)[kLogDefenderCentreY], (*picked)[kLogAttackerCentreX],
                (*picked)[kLogAttackerCentreY]);
}

void ShowResultsPage(World& w, Frames& frames, int page, const LogRowKinds* kinds) {
  Input& in = frames.Keys();
  if (page == 1) {
    // Page 1 resets the pick to the top, unless a picked shot is already showing.
    if (w.ShowPickedAttack == 0) w.ResultsPickRow = 0;
    w.ShowPickedAttack = 1;
  }
  auto anywhere = [&] {
    const int x = in.PointerX(), y = in.PointerY();
    return 0 < x && x < 799 && 0 < y && y < 600;
  };
  for (;;) {
    bool nextPage = false;
    if (in.ButtonHeld(kButtonLeft) && anywhere()) {
      // Waiting for the release keeps one click from turning several pages.
      in.WaitForRelease(kButtonLeft);
      nextPage = true;
    }
    if (in.KeyPresses(kKeyEnter)) nextPage = true;

    auto step = [&](int by) {
      w.ResultsPickRow = Wrap32(int64_t{w.ResultsPickRow} + by);
      // Wraps within 0..16: 16 + 1 gives 0, and 0 - 1 gives 16.
      if (w.ResultsPickRow > kResultsLinesPerPage - 1) w.ResultsPickRow = 0;
      if (w.ResultsPickRow < 0) w.ResultsPickRow = kResultsLinesPerPage - 1;
    };
    if (in.ButtonHeld(kButtonRight) && anywhere()) {
      in.WaitForRelease(kButtonRight);
      step(1);
    }
    if (in.KeyPresses(kKeyDown)) step(1);
    if (in.KeyPresses(kKeyUp)) step(-1);

    if (in.KeyPresses(kKeySpace) || in.KeyPresses(kKeyEscape)) {
      // Closing records this page in ResultsPickPage. The keys are cleared so that the closing
      // press is not read again by what runs next.
      w.ResultsPickPage = page;
      w.ResultsPage = 0;
      in.ClearKeys();
      return;
    }
    // A page whose first row is empty holds nothing: it passes itself over.
    if (page >= 2) {
      // Page 1 is never passed over, so a run of empty pages stops there.
      const auto& first = w.AttackLog[FirstRowOf(page)];
      if (first[kLogAttackerCode] == 0 && first[kLogDefenderCode] == 0) nextPage = true;
    }
    if (nextPage) {
      // Page 3 gives 4, and page 7 wraps to 1.
      w.ResultsPage = page % kResultsPages + 1;
      in.ClearKeys();
      return;
    }
    frames.Blank([&](Sketch& s) { DrawResultsPage(w, s, page, kinds); }, FrameEnd::kShow);
  }
}

}  // namespace pf
