/*
 * Records the dice and the battle's state so the player can judge luck. A BattleStats object hears
 * each shot, counts it in underWay by side, kind and chance class, and keeps the whole record in
 * BattleStatistics. TurnEnding copies underWay at the end-turn click. TurnEnded pushes the battle
 * as BattleNow counts it, together with those shots, then clears underWay. FollowTurn runs first
 * in Shot, TurnEnding, TurnEnded and Now, and drops any record beyond the world's turn counter.
 * For luck, DistributionOfHits combines one binomial per chance class, LuckShare weighs the actual
 * hits against it, and LuckLine turns both into text.
 */
#include "shell/battle_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "board/score.h"
#include "combat/shots.h"
#include "shell/battle_report.h"

namespace pf {

// Clamped to -10..+11, then shifted to 0..21: a modifier of -14 gives class 0, +3 gives 13 and +20
// gives 21.
int ChanceClassOf(int32_t modifier) {
  return static_cast<int>(std::clamp<int32_t>(modifier, kLowestChanceClass, kLowestChanceClass + kChanceClasses - 1) -
                          kLowestChanceClass);
}

// Turns the class back into its modifier: class 0 asks HitThrows about -10.
int HitThrowsOfClass(int chanceClass) { return HitThrows(kLowestChanceClass + chanceClass); }

// Shots times hit throws, summed in 64 bits: up to 1000000 shots at up to 1296 throws each does
// not fit 32 bits safely.
int64_t SideShots::ExpectedThrows() const {
  int64_t throws = 0;
  for (int c = 0; c < kChanceClasses; ++c) throws += int64_t{byClass[c]} * HitThrowsOfClass(c);
  return throws;
}

// 10 shots of a class with 648 hit throws give 6480 / 1296 = 5.0 expected hits.
double SideShots::ExpectedHits() const { return static_cast<double>(ExpectedThrows()) / kDiceThrows; }

void SideShots::Add(const SideShots& o) {
  direct += o.direct;
  opportunity += o.opportunity;
  hits += o.hits;
  for (int c = 0; c < kChanceClasses; ++c) byClass[c] += o.byClass[c];
}

// Starts from underWay, so the turn being played counts as well as every finished one.
std::array<SideShots, 2> BattleStatistics::Totals() const {
  std::array<SideShots, 2> totals = underWay;
  for (const TurnStats& turn : turns)
    for (int side : {kYourSide, kEnemySide}) totals[side].Add(turn.shots[side]);
  return totals;
}

BattleAt BattleNow(const World& w) {
  const ForceTotals yours = CountSide(w, Side::kFriendly), theirs = CountSide(w, Side::kEnemy);
  const HeldObjectives held = ObjectivesHeldOn(w);
  BattleAt at;
  at.turn = w.TurnNumber;
  at.score = ScoreOf(yours, theirs);
  at.sides[kYourSide] = {yours.Units, yours.Strength, held.friendly};
  at.sides[kEnemySide] = {theirs.Units, theirs.Strength, held.enemy};
  return at;
}

namespace {

// Chances below this are left out of a distribution: together they could not move a shown
// percentage.
constexpr double kNegligible = 1e-20;

// Keeps at least one entry and moves first by the count dropped at the front: {1e-30, 0.4, 0.6,
// 1e-25} with first 3 becomes {0.4, 0.6} with first 4.
void Trim(HitsDistribution& d) {
  size_t from = 0, to = d.chance.size();
  while (to - from > 1 && d.chance[from] < kNegligible) ++from;
  while (to - from > 1 && d.chance[to - 1] < kNegligible) --to;
  d.chance = std::vector<double>(d.chance.begin() + static_cast<std::ptrdiff_t>(from),
                                 d.chance.begin() + static_cast<std::ptrdiff_t>(to));
  d.first += static_cast<int64_t>(from);
}

// The hits of n shots of one chance p (0 < p < 1): from the most likely count outwards,
// each chance from its neighbour's, until they become negligible; then scaled to sum 1.
HitsDistribution Binomial(int64_t n, double p) {
  // Each chance comes from its neighbour by the ratio (n-k)/(k+1) times p/(1-p). Starting at 1.0
  // on the mode, the largest term, keeps every value at most 1 and lets a walk stop at the first
  // negligible one, since the terms only shrink away from the mode. For n=4 and p=0.5 the mode is
  // 2, the weights are 1/6, 2/3, 1, 2/3, 1/6, summing to 8/3, and they scale to 1/16, 4/16, 6/16,
  // 4/16, 1/16.
  const double odds = p / (1 - p);
  const int64_t mode = std::min<int64_t>(n, static_cast<int64_t>(std::floor(static_cast<double>(n + 1) * p)));
  std::vector<double> above{1.0};  // mode, mode + 1, ...
  for (int64_t k = mode; k < n; ++k) {
    const double next = above.back() * static_cast<double>(n - k) / static_cast<double>(k + 1) * odds;
    if (next < kNegligible) break;
    above.push_back(next);
  }
  std::vector<double> below;  // mode - 1, mode - 2, ...
  double v = 1.0;
  for (int64_t k = mode; k > 0; --k) {
    v = v * static_cast<double>(k) / static_cast<double>(n - k + 1) / odds;
    if (v < kNegligible) break;
    below.push_back(v);
  }
  HitsDistribution d;
  d.first = mode - static_cast<int64_t>(below.size());
  d.chance.assign(below.rbegin(), below.rend());
  d.chance.insert(d.chance.end(), above.begin(), above.end());
  double sum = 0;
  for (double c : d.chance) sum += c;
  for (double& c : d.chance) c /= sum;
  return d;
}

// The hits of two independent groups of shots together.
HitsDistribution Together(const HitsDistribution& a, const HitsDistribution& b) {
  // Adds both first counts and convolves: {0.5, 0.5} with itself gives {0.25, 0.5, 0.25}, then
  // trims.
  HitsDistribution d;
  d.first = a.first + b.first;
  d.chance.assign(a.chance.size() + b.chance.size() - 1, 0.0);
  for (size_t i = 0; i < a.chance.size(); ++i)
    for (size_t j = 0; j < b.chance.size(); ++j) d.chance[i + j] += a.chance[i] * b.chance[j];
  Trim(d);
  return d;
}

}  // namespace

HitsDistribution DistributionOfHits(const SideShots& shots) {
  // Starts at a certain zero hits, so a side with no usable shots gives {1.0} at 0.
  HitsDistribution d{0, {1.0}};
  for (int c = 0; c < kChanceClasses; ++c) {
    const int64_t n = shots.byClass[c];
    const int throws = HitThrowsOfClass(c);
    // Classes with no shots, or that can never hit, add nothing; handling sure hits apart keeps
    // Binomial's p strictly between 0 and 1.
    if (n <= 0 || throws == 0) continue;
    if (throws == kDiceThrows) {
      d.first += n;  // shots that cannot miss
      continue;
    }
    d = Together(d, Binomial(n, static_cast<double>(throws) / kDiceThrows));
  }
  return d;
}

// With 4 shots at one half (1/16, 4/16, 6/16, 4/16, 1/16), 2 hits give 1/16 + 4/16 + 6/32 = 0.5,
// and 3 hits give 13/16.
double LuckShare(const SideShots& shots) {
  const HitsDistribution d = DistributionOfHits(shots);
  double share = 0;
  for (size_t i = 0; i < d.chance.size(); ++i) {
    const int64_t hits = d.first + static_cast<int64_t>(i);
    if (hits < shots.hits) share += d.chance[i];
    if (hits == shots.hits) share += d.chance[i] / 2;
  }
  return share;
}

std::string LuckLine(const SideShots& shots) {
  if (shots.Shots() == 0) return "no shots yet";
  // The text is compared after rounding, so a difference under 0.05 reads as many hits as
  // expected.
  const double more = shots.hits - shots.ExpectedHits();
  char amount[32];
  std::snprintf(amount, sizeof amount, "%.1f", std::fabs(more));
  const std::string lead = std::string(amount) == "0.0"
                               ? "as many hits as expected"
                               : std::string(amount) + " hits " + (more > 0 ? "more" : "fewer") + " than expected";
  // Neither none nor all: some battle is always luckier and some always less lucky.
  const int percent = std::clamp(static_cast<int>(std::lround(LuckShare(shots) * 100)), 1, 99);
  return lead + ": luckier than " + std::to_string(percent) + "% of battles";
}

void BattleStats::Shot(const ShotSeen& shot) {
  FollowTurn();
  const int side = shot.friendlyShooter ? kYourSide : kEnemySide;
  // The limit is checked against the whole record plus the turn under way; once it is reached,
  // further shots and their hits are not counted at all.
  if (stats_.Totals()[side].Shots() >= kMaxShotsASide) return;
  SideShots& s = stats_.underWay[side];
  // Any kind other than opportunity fire counts as direct.
  ++(shot.kind == FireKind::kOpportunity ? s.opportunity : s.direct);
  if (shot.hit) ++s.hits;
  ++s.byClass[ChanceClassOf(shot.modifier)];
}

void BattleStats::StartHere() {
  stats_ = BattleStatistics{};
  // The record starts at the battle as it stands now, with no turns and no shots.
  stats_.start = BattleNow(world_);
  clickKnown_ = false;
}

void BattleStats::Use(BattleStatistics loaded) {
  stats_ = std::move(loaded);
  // Forgetting the click means a turn taken back right after a load starts again with no shots.
  clickKnown_ = false;
}

void BattleStats::TurnEnding() {
  FollowTurn();
  // FollowTurn runs first, so the copy belongs to the turn being ended.
  atEndTurnClick_ = stats_.underWay;
}

void BattleStats::TurnEnded() {
  // Beyond kMaxTurnRecords the turn is not kept and no click is known, though underWay is still
  // cleared below.
  if (stats_.turns.size() < static_cast<size_t>(kMaxTurnRecords)) {
    stats_.turns.push_back({BattleNow(world_), stats_.underWay});
    clickedTurn_ = stats_.turns.back().end.turn;
    clickKnown_ = true;
  }
  stats_.underWay = {};
  // A turn counter that wrapped round (only a hand-made turn file gets there) starts the
  // record afresh.
  FollowTurn();
}

const BattleStatistics& BattleStats::Now() {
  FollowTurn();
  return stats_;
}

// A record that starts after the world's turn begins afresh. Otherwise every turn ending after it
// is popped. Only the turn that the last click made brings back the shots held at that click; any
// older popped turn leaves underWay empty. With turns ending at 3, 4 and 5, the last click on 5,
// and the world back at turn 2: popping 5 restores the click's shots, and popping 4 and then 3
// empties them.
void BattleStats::FollowTurn() {
  const int32_t turn = world_.TurnNumber;
  if (stats_.start.turn > turn) {
    StartHere();
    return;
  }
  while (!stats_.turns.empty() && stats_.turns.back().end.turn > turn) {
    const bool clicked = clickKnown_ && stats_.turns.back().end.turn == clickedTurn_;
    stats_.turns.pop_back();
    stats_.underWay = clicked ? atEndTurnClick_ : std::array<SideShots, 2>{};
    clickKnown_ = false;
  }
}

}  // namespace pf
