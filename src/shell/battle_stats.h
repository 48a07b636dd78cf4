#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/battle_witness.h"
#include "world/world.h"

namespace pf {

// The battle's statistics (key G): how the score and both sides' strength went turn by
// turn, and every shot of either side with its chance of a hit, so that the player can tell
// bad luck from a bad plan. They are kept beside the battle, never in it: they draw no
// number and change nothing, and a battle plays the same with or without them.

// A shot's chance of a hit follows from its battle modifier alone: the modifier plus two
// dice against two dice. A modifier of -10 or below never hits and one of +11 or above
// always does, so every shot falls in one of 22 classes of chance, -10 .. +11.
constexpr int kChanceClasses = 22;
constexpr int32_t kLowestChanceClass = -10;
int ChanceClassOf(int32_t modifier);
// Of the 1296 throws of the dice, how many hit for a shot of this class (0..21).
int HitThrowsOfClass(int chanceClass);

// The most a record holds: far beyond any battle (each turn takes the computer seconds to
// play), and little enough that a file is checked and the luck worked out at once. Later
// turns are not recorded, and a side's shots beyond the last are not counted.
constexpr int32_t kMaxTurnRecords = 100000;
constexpr int64_t kMaxShotsASide = 1000000;

// The sides, as the statistics index them.
constexpr int kYourSide = 0, kEnemySide = 1;

// One side's shots over a turn or more.
struct SideShots {
  int32_t direct = 0, opportunity = 0, hits = 0;
  std::array<int32_t, kChanceClasses> byClass{};  // the shots of each class of chance
  int64_t Shots() const { return int64_t{direct} + opportunity; }
  // The expected hits in 1296ths of a hit: the sum of every shot's hit throws.
  int64_t ExpectedThrows() const;
  double ExpectedHits() const;
  void Add(const SideShots& other);
  bool operator==(const SideShots&) const = default;
};

// One side as it stood at a moment of the battle.
struct SideAt {
  int32_t units = 0, strength = 0, objectives = 0;
  bool operator==(const SideAt&) const = default;
};
// The battle at the start of its record or at the end of a turn.
struct BattleAt {
  int32_t turn = 0, score = 0;
  std::array<SideAt, 2> sides{};
  bool operator==(const BattleAt&) const = default;
};
// A finished turn: the battle as the turn left it, and each side's shots from the end of
// the turn before (the player's turn, then the computer's).
struct TurnStats {
  BattleAt end;
  std::array<SideShots, 2> shots{};
  bool operator==(const TurnStats&) const = default;
};

struct BattleStatistics {
  BattleAt start;                       // where the record starts: the battle's start or a load
  std::vector<TurnStats> turns;         // one for each finished turn since, in order
  std::array<SideShots, 2> underWay{};  // the shots of the turn being played
  // Each side's shots over the whole record and the turn under way.
  std::array<SideShots, 2> Totals() const;
  bool operator==(const BattleStatistics&) const = default;
};

// The battle as it stands: both sides' units, strength and objectives counted afresh and
// the score they give, the world left as it is.
BattleAt BattleNow(const World& w);

// The chances of each number of hits of a side's shots, every shot hitting on its own with
// its own chance: chance[i] is the chance of first + i hits. Worked out exactly, class by
// class; numbers of hits whose chance is below 1e-20 are left out, which changes no figure
// the page shows.
struct HitsDistribution {
  int64_t first = 0;
  std::vector<double> chance;
};
HitsDistribution DistributionOfHits(const SideShots& shots);
// How lucky a side's dice were: the share of battles with the same shots that would have
// hit less, counting half of those that would have hit as often (the chance of fewer hits
// plus half the chance of as many). One half when luck played no part.
double LuckShare(const SideShots& shots);
// "3.0 hits more than expected: luckier than 91% of battles"; "no shots yet".
std::string LuckLine(const SideShots& shots);

// The game's keeper of the statistics: hears every shot the battle's frames show, and is
// told when a battle starts or is loaded and when a turn ends. It follows the battle's turn
// counter: a turn taken back (the take-back right after an end of turn) takes its record
// with it, and the turn under way again holds the shots it held at the end-turn click. A
// take-back of a move or an attack keeps their shots: the dice were thrown, and a miss taken
// back and shot again must not make the player look luckier.
class BattleStats : public BattleWitness {
 public:
  explicit BattleStats(const World& w) : world_(w) {}

  void Shot(const ShotSeen& shot) override;
  void Moved(const MoveSeen&) override {}

  // A battle starts, or one is loaded without usable statistics: the record starts afresh
  // at the battle as it stands.
  void StartHere();
  // A battle loaded with its statistics.
  void Use(BattleStatistics loaded);
  // The end-turn click, before the computer plays; and the end of that turn, after it.
  void TurnEnding();
  void TurnEnded();
  // The statistics as they stand for the battle's turn.
  const BattleStatistics& Now();

 private:
  void FollowTurn();

  const World& world_;
  BattleStatistics stats_;
  std::array<SideShots, 2> atEndTurnClick_{};
  int32_t clickedTurn_ = 0;  // the turn whose record the last end-turn click made
  bool clickKnown_ = false;
};

}  // namespace pf
