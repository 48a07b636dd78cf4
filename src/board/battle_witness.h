#pragma once
#include <cstdint>

namespace pf {

// Which fire a shot was: a unit's own attack, or opportunity fire at a unit that has just
// moved. Unknown only for an attack-log row nobody saw written.
enum class FireKind : uint8_t { kUnknown, kDirect, kOpportunity };

// The colours that tell the kinds of fire apart wherever the game marks them (the results
// pages, the record of the computer's turn): sky blue and orange, which stay apart on the
// board's greens and browns and for eyes that confuse red and green.
constexpr uint32_t kDirectFireColour = 0xFF56B4E9u;
constexpr uint32_t kOpportunityFireColour = 0xFFE69F00u;
constexpr uint32_t FireColour(FireKind kind) {
  return kind == FireKind::kOpportunity ? kOpportunityFireColour : kDirectFireColour;
}

// A shot as the combat rule resolved it. Anchors and codes are those of the moment the
// dice fell, before the hit was applied.
struct ShotSeen {
  FireKind kind = FireKind::kDirect;
  int32_t shooterX = 0, shooterY = 0, shooterCode = 0;
  int32_t targetX = 0, targetY = 0, targetCode = 0;
  bool hit = false;
  bool removed = false;  // the hit took the target's last strength point
  int32_t logRow = -1;   // the attack-log row the shot wrote; -1 when the log was full
  bool friendlyShooter = true;  // the player's units fired it (white dice for the shooter)
  int32_t modifier = 0;         // the battle modifier its dice were thrown against
};

// A computer unit's move, from the anchor it started on to the one it stopped on (before
// the opportunity fire at it).
struct MoveSeen {
  int32_t code = 0;
  int32_t fromX = 0, fromY = 0, toX = 0, toY = 0;
};

// Someone watching the battle: the rules tell it every shot and every computer move as
// they happen. It only listens: it draws no number and changes nothing of the world, so
// a battle plays out the same with or without one. The frames the rules show through
// carry it (Frames::Witness); where nobody listens they carry none and the rules tell
// nothing.
class BattleWitness {
 public:
  virtual ~BattleWitness() = default;
  virtual void Shot(const ShotSeen& shot) = 0;
  virtual void Moved(const MoveSeen& move) = 0;
};

// Two witnesses told the same, in order: the frames carry one witness, and the game has
// two (its record of the battle and its statistics).
class WitnessPair : public BattleWitness {
 public:
  WitnessPair(BattleWitness& first, BattleWitness& second) : first_(first), second_(second) {}
  void Shot(const ShotSeen& shot) override {
    first_.Shot(shot);
    second_.Shot(shot);
  }
  void Moved(const MoveSeen& move) override {
    first_.Moved(move);
    second_.Moved(move);
  }

 private:
  BattleWitness& first_;
  BattleWitness& second_;
};

}  // namespace pf
