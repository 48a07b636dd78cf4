#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "../opponent/opponent_fixture.h"
#include "opponent/computer_turn.h"
#include "shell/turn_record.h"

namespace pf {
namespace {

using test::OpponentTest;

class TurnRecordTest : public OpponentTest {
 public:
  // One end of turn heard by a recorder, as the end-turn button plays it.
  const TurnRecord& PlayTurn() {
    start_ = std::make_unique<World>(w());
    UnseenFrames frames(w());
    frames.SetWitness(&recorder_);
    const TurnBeingRecorded recording(recorder_);
    EndOfTurn(w(), frames);
    return recorder_.LastTurn();
  }
  // The board as the turn found it.
  const World& Start() const { return *start_; }

 private:
  BattleRecorder recorder_{w()};
  std::unique_ptr<World> start_;
};

// The record of a turn tells what its attack log and the board tell: every shot of the log
// in its order, the units the turn removed, and one line for each unit that moved, from
// where the turn found it to where it stands or fell.
TEST_F(TurnRecordTest, ListsTheMovesRemovalsAndShotsTheLogAndTheBoardShow) {
  // A shooter that never moves and cannot miss (anti-armour 100 against armour 1), next
  // to a friendly unit of one strength point.
  Unit(300, 300, 113, {.strength = 1, .moveLeft = 10, .antiArmor = 100});
  Unit(330, 300, 5, {.strength = 1, .armor = 1, .fired = 1});
  // Two movers, each on bonus ground, so that each moves in the first advance and again in
  // the second; the first ends among friendly units that cannot miss it.
  Unit(500, 300, 101, {.strength = 3, .moveLeft = 100, .armor = 1});
  Unit(530, 330, 2, {.strength = 3, .fired = 1});
  Unit(565, 365, 4, {.strength = 3, .fired = 1});
  for (int i = 0; i < 6; ++i) Unit(450 + 30 * i, 420, 3, {.strength = 3, .antiArmor = 100});
  Paint(500, 280, 560, 330, kBonusGround);
  Unit(200, 100, 102, {.strength = 3, .moveLeft = 100});
  Unit(240, 140, 6, {.strength = 3, .fired = 1});
  Unit(290, 190, 7, {.strength = 3, .fired = 1});
  Paint(190, 90, 260, 160, kBonusGround);

  const TurnRecord& r = PlayTurn();
  const World& end = w();

  ASSERT_EQ(r.shots.size(), static_cast<size_t>(end.AttackLogRow));
  std::vector<RemovedUnit> removedByShots;
  for (int32_t i = 0; i < end.AttackLogRow; ++i) {
    SCOPED_TRACE(i);
    const auto& row = end.AttackLog[i];
    const ShotSeen& shot = r.shots[i];
    EXPECT_EQ(shot.logRow, i);
    EXPECT_EQ(shot.shooterCode, row[kLogAttackerCode]);
    EXPECT_EQ(shot.targetCode, row[kLogDefenderCode]);
    EXPECT_EQ(shot.shooterX + 13, row[kLogAttackerCentreX]);
    EXPECT_EQ(shot.shooterY + 13, row[kLogAttackerCentreY]);
    EXPECT_EQ(shot.targetX + 13, row[kLogDefenderCentreX]);
    EXPECT_EQ(shot.targetY + 13, row[kLogDefenderCentreY]);
    EXPECT_EQ(shot.hit, row[kLogHit] == 1);
    EXPECT_EQ(shot.modifier, row[kLogModifier]);
    EXPECT_EQ(shot.friendlyShooter, IsFriendlyCode(shot.shooterCode));
    EXPECT_EQ(shot.removed, shot.hit && row[kLogDefenderStrength] == 1);
    // In the computer's turn the player's units fire only at the units that move.
    EXPECT_EQ(shot.kind, IsFriendlyCode(shot.shooterCode) ? FireKind::kOpportunity : FireKind::kDirect);
    if (shot.removed) removedByShots.push_back({shot.targetCode, shot.targetX, shot.targetY});
  }
  ASSERT_EQ(r.removed.size(), removedByShots.size());
  for (size_t i = 0; i < r.removed.size(); ++i) {
    EXPECT_EQ(r.removed[i].code, removedByShots[i].code);
    EXPECT_EQ(r.removed[i].x, removedByShots[i].x);
    EXPECT_EQ(r.removed[i].y, removedByShots[i].y);
    EXPECT_EQ(end.UnitCodeLayer.at(r.removed[i].x, r.removed[i].y), 0) << "gone from the board";
  }

  const auto removedAt = [&](int32_t x, int32_t y) {
    return std::any_of(r.removed.begin(), r.removed.end(), [&](const RemovedUnit& u) { return u.x == x && u.y == y; });
  };
  for (const RecordedMove& m : r.moves) {
    SCOPED_TRACE(m.code);
    EXPECT_EQ(Start().UnitCodeLayer.at(m.fromX, m.fromY), m.code) << "a line starts where the turn found the unit";
    EXPECT_TRUE(end.UnitCodeLayer.at(m.toX, m.toY) == m.code || removedAt(m.toX, m.toY));
  }
  // Every computer unit that left its anchor has its line.
  for (const auto& [x, y] : {std::pair{500, 300}, std::pair{200, 100}, std::pair{300, 300}}) {
    const bool left = end.UnitCodeLayer.at(x, y) != Start().UnitCodeLayer.at(x, y);
    const bool lined = std::any_of(r.moves.begin(), r.moves.end(),
                                   [&](const RecordedMove& m) { return m.fromX == x && m.fromY == y; });
    EXPECT_EQ(left, lined) << x << "," << y;
  }

  // What this board makes of the turn, so that every part above was looked at.
  EXPECT_EQ(r.moves.size(), 2u);
  EXPECT_EQ(r.removed.size(), 2u);
  const auto kinds = [&](FireKind k) {
    return std::count_if(r.shots.begin(), r.shots.end(), [&](const ShotSeen& s) { return s.kind == k; });
  };
  EXPECT_GT(kinds(FireKind::kDirect), 0);
  EXPECT_GT(kinds(FireKind::kOpportunity), 0);
  EXPECT_TRUE(std::any_of(r.shots.begin(), r.shots.end(), [](const ShotSeen& s) { return !s.hit; }));
}

}  // namespace
}  // namespace pf
