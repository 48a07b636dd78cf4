#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "shell/battle_stats.h"

namespace pf {

// The battle's statistics beside a saved game: stats.dat beside save.dat and turn.dat,
// autostats.dat beside the autosave's pair, written in the same transaction as the pair.
// Numbers are 4-byte little-endian signed integers, as in the game's other files:
//
//   8 bytes   "PFSTATS" and a zero byte
//   1 number  the format's version, 1
//   2 numbers the saved game the file belongs to: the low and high halves of a 64-bit
//             FNV-1a digest of the bytes of save.dat followed by those of turn.dat
//   1 number  N, the turns recorded (0..100000)
//   8 numbers the battle where the record starts
//   52        the shots of the turn under way: the player's side, then the enemy's
//   N times 60 the finished turns: the battle as each left it, then its shots, both sides
//
// The battle at a moment: turn, score, then for the player's side and the enemy's: units,
// strength, objectives held. A side's shots: direct shots, opportunity shots, hits, the
// expected hits in 1296ths (the sum of every shot's hit throws), then the shots of each
// class of chance, modifier -10 and below, -9, ..., +10, +11 and above (22 numbers).
constexpr int32_t kStatsFileVersion = 1;
constexpr size_t kStatsHeaderBytes = 24;
constexpr size_t kBattleAtNumbers = 8;
constexpr size_t kSideShotsNumbers = 4 + kChanceClasses;
constexpr size_t kTurnRecordBytes = 4 * (kBattleAtNumbers + 2 * kSideShotsNumbers);
constexpr size_t StatsFileBytes(size_t turns) {
  return kStatsHeaderBytes + 4 * (kBattleAtNumbers + 2 * kSideShotsNumbers) + turns * kTurnRecordBytes;
}
constexpr size_t kMaxStatsFileBytes = StatsFileBytes(kMaxTurnRecords);

// The digest that ties a statistics file to its saved game.
uint64_t SavedGameDigest(const std::vector<uint8_t>& save, const std::vector<uint8_t>& turn);

std::vector<uint8_t> EncodeStatistics(const BattleStatistics& stats, uint64_t savedGame);
// Checks the whole file against the saved game it was read with (its digest, and the turn
// the battle loads at) and every count against the others: a turn recorded after the
// battle's turn, more hits than shots or than the shots' chances allow, an expected count
// that is not the sum of the shots' chances, a score outside -100..100 are all refused.
// On failure *error names the file and what is wrong with it.
bool DecodeStatistics(const std::vector<uint8_t>& bytes, const std::string& path, uint64_t savedGame,
                      int32_t battleTurn, BattleStatistics* out, std::string* error);

}  // namespace pf
