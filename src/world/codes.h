#pragma once
#include <cstdint>

namespace pf {

// The numbers the layers and the attack log hold, by name.

// Unit codes. A scenario gives each side up to fifteen counters.
constexpr int32_t kHqCode = 1;            // the friendly command HQ
constexpr int32_t kFirstFixedCode = 13;   // 13..15: friendly units the player never moves
constexpr int32_t kLastFriendlyCounter = 15;
constexpr int32_t kFirstEnemyCounter = 101;
constexpr int32_t kLastEnemyCounter = 115;

// The side tests used throughout: friendly 1..98, computer 100..116. They are wider than
// the counter ranges so that a code from a hand-made file still belongs to a side.
constexpr bool IsFriendlyCode(int32_t code) { return code >= 1 && code <= 98; }
constexpr bool IsEnemyCode(int32_t code) { return code >= 100 && code <= 116; }
// Codes that have a counter picture and a name.
constexpr bool IsFriendlyCounter(int32_t code) { return code >= 1 && code <= kLastFriendlyCounter; }
constexpr bool IsEnemyCounter(int32_t code) { return code >= kFirstEnemyCounter && code <= kLastEnemyCounter; }
constexpr bool IsCounterCode(int32_t code) { return IsFriendlyCounter(code) || IsEnemyCounter(code); }

// Terrain codes painted on the terrain layer.
enum TerrainCode : int32_t {
  kTerrainOpen = 0,
  kTemZero = 201,        // terrain effect modifier 0
  kTemPlusOne = 202,     // +1
  kTemPlusTwo = 203,     // +2
  kObjective = 204,      // victory objective
  kBonusGround = 205,    // a friendly unit here gets the HQ bonus
  kTemMinusOne = 206,    // -1
  kTemMinusTwo = 207,    // -2
  kPenaltyGround = 209,  // a friendly unit here loses HqBonus pixels of movement once a turn
  kFirstWall = 300,      // 300..358 stop every move
  kLastWall = 358,
  kFirstBarrier = 359,   // 359..398 stop the computer's moves only
  kLastBarrier = 398,
  kFirstSightBlock = 400,  // 400 and above block the line of sight
};
// The five markers the board draws, 201..205.
constexpr bool IsDrawnMarker(int32_t code) { return static_cast<uint32_t>(code) - kTemZero <= 4u; }
constexpr bool IsWall(int32_t code) { return code >= kFirstWall && code <= kLastWall; }
constexpr bool IsBarrier(int32_t code) { return code >= kFirstBarrier && code <= kLastBarrier; }
constexpr bool IsSightBlock(int32_t code) { return code >= kFirstSightBlock; }
// The terrain effect modifier a code gives, for the five modifier codes.
constexpr bool TemOfCode(int32_t code, int32_t* tem) {
  switch (code) {
    case kTemZero: *tem = 0; return true;
    case kTemPlusOne: *tem = 1; return true;
    case kTemPlusTwo: *tem = 2; return true;
    case kTemMinusOne: *tem = -1; return true;
    case kTemMinusTwo: *tem = -2; return true;
    default: return false;
  }
}

// A unit's movement state this turn (status layer).
enum UnitStatus : int32_t {
  kStatusFresh = 0,    // may still move
  kStatusMoved = 1,    // may not move further this turn
  kStatusBonus = 2,    // the HQ bonus has been added this turn
  kStatusPenalty = 3,  // the terrain penalty has been taken this turn
};

// Columns of an attack log row.
enum LogColumn : int {
  kLogAttackerCode = 1,
  kLogDefenderCode = 2,
  kLogAttackerStrength = 3,
  kLogDefenderStrength = 4,
  kLogAttackerArmor = 5,
  kLogDefenderArmor = 6,
  kLogAttackerAntiArmor = 7,
  kLogDefenderAntiArmor = 8,
  kLogAttackerShaken = 9,
  kLogDefenderShaken = 10,
  kLogDefenderTem = 11,
  kLogDieRed1 = 12,
  kLogDieRed2 = 13,
  kLogDieWhite1 = 14,
  kLogDieWhite2 = 15,
  kLogModifier = 16,
  kLogHit = 17,
  kLogDefenderCentreX = 30,
  kLogDefenderCentreY = 31,
  kLogAttackerCentreX = 32,
  kLogAttackerCentreY = 33,
  kLogClearedColumns = 41,  // key K, the end of turn and each player action clear columns 0..40
};

// The row the player's direct attack writes and the battle report shows.
constexpr int kDirectAttackRow = 15;

}  // namespace pf
