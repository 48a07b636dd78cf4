/*
 * Turns a battle's statistics record into bytes and back, and refuses any file whose header, size,
 * saved-game digest or counts do not agree. EncodeStatistics writes the header, the starting
 * battle, the shots of the turn under way, then each finished turn's end and shots.
 * DecodeStatistics reads the same layout in the same order through a ByteReader. It checks the
 * whole header and the exact length before reading any record, then checks every moment and every
 * side's shots with the ProblemOf helpers. SavedGameDigest gives the 64-bit value that both ends
 * compare.
 */
#include "shell/stats_file.h"

#include <cstring>

#include "platform/files.h"

namespace pf {

namespace {

// All eight bytes, the zero byte included, are written and compared with memcmp.
constexpr char kMagic[8] = {'P', 'F', 'S', 'T', 'A', 'T', 'S', '\0'};
// Indexed by the same side numbers the loops below use, to name a side in error messages.
const char* const kSideNames[2] = {"your side", "the enemy's side"};

void WriteBattleAt(ByteWriter& out, const BattleAt& at) {
  out.WriteInt32(at.turn);
  out.WriteInt32(at.score);
  for (const SideAt& side : at.sides) {
    out.WriteInt32(side.units);
    out.WriteInt32(side.strength);
    out.WriteInt32(side.objectives);
  }
}

void WriteShots(ByteWriter& out, const std::array<SideShots, 2>& shots) {
  for (const SideShots& s : shots) {
    out.WriteInt32(s.direct);
    out.WriteInt32(s.opportunity);
    out.WriteInt32(s.hits);
    // The derived expected count is stored so that decoding can recompute it from byClass and
    // refuse a file where the two differ.
    out.WriteInt32(static_cast<int32_t>(s.ExpectedThrows()));
    for (int32_t n : s.byClass) out.WriteInt32(n);
  }
}

BattleAt ReadBattleAt(ByteReader& in) {
  BattleAt at;
  at.turn = in.ReadInt32();
  at.score = in.ReadInt32();
  for (SideAt& side : at.sides) {
    side.units = in.ReadInt32();
    side.strength = in.ReadInt32();
    side.objectives = in.ReadInt32();
  }
  return at;
}

// A side's shots and the expected count the file gives for them.
struct ReadShots {
  std::array<SideShots, 2> shots;
  std::array<int32_t, 2> expected;
};
ReadShots ReadBothSides(ByteReader& in) {
  ReadShots r;
  for (int side : {kYourSide, kEnemySide}) {
    SideShots& s = r.shots[side];
    s.direct = in.ReadInt32();
    s.opportunity = in.ReadInt32();
    s.hits = in.ReadInt32();
    // The file's expected count is kept apart from the SideShots, which derives its own through
    // ExpectedThrows, so that ProblemOf can compare the two.
    r.expected[side] = in.ReadInt32();
    for (int32_t& n : s.byClass) n = in.ReadInt32();
  }
  return r;
}

std::string Num(int64_t v) { return std::to_string(v); }

// What is wrong with the battle at a moment, or nothing.
std::string ProblemOf(const BattleAt& at) {
  // An empty string means no problem; callers test it with empty().
  if (at.score < -100 || at.score > 100) return "a score of " + Num(at.score) + ", outside -100..100";
  for (int side : {kYourSide, kEnemySide}) {
    const SideAt& s = at.sides[side];
    if (s.units < 0 || s.units > kLayerCells) return Num(s.units) + " units on " + kSideNames[side];
    if (s.objectives < 0 || s.objectives > kLayerCells)
      return Num(s.objectives) + " objectives held by " + kSideNames[side];
  }
  return {};
}

// What is wrong with one side's shots, or nothing.
std::string ProblemOf(const SideShots& s, int32_t expected, int side) {
  const std::string who = std::string(kSideNames[side]) + ": ";
  if (s.direct < 0 || s.opportunity < 0 || s.hits < 0) return who + "a negative count of shots or hits";
  int64_t classified = 0;
  for (int32_t n : s.byClass) {
    if (n < 0) return who + "a negative count of shots of a chance";
    // Summed in int64, so adding the 22 int32 class counts cannot overflow.
    classified += n;
  }
  if (classified != s.Shots())
    return who + Num(s.Shots()) + " shots, but " + Num(classified) + " counted by their chances";
  if (s.hits > s.Shots()) return who + Num(s.hits) + " hits from " + Num(s.Shots()) + " shots";
  // The last class holds shots that could not miss and the first holds shots that could not hit,
  // which bounds the hits. For example, with 10 shots, 3 sure and 2 hopeless, the hits must lie in
  // 3..8.
  const int32_t sure = s.byClass[kChanceClasses - 1], hopeless = s.byClass[0];
  if (s.hits < sure) return who + Num(s.hits) + " hits, but " + Num(sure) + " shots could not miss";
  if (s.hits > s.Shots() - hopeless) return who + Num(s.hits) + " hits, but " + Num(hopeless) + " shots could not hit";
  if (expected != s.ExpectedThrows())
    return who + "expected hits of " + Num(expected) + "/1296, but the shots' chances make " +
           Num(s.ExpectedThrows()) + "/1296";
  return {};
}

std::string ProblemOf(const ReadShots& r) {
  for (int side : {kYourSide, kEnemySide})
    if (std::string problem = ProblemOf(r.shots[side], r.expected[side], side); !problem.empty()) return problem;
  return {};
}

}  // namespace

uint64_t SavedGameDigest(const std::vector<uint8_t>& save, const std::vector<uint8_t>& turn) {
  // These are the 64-bit FNV-1a offset basis and prime. The save bytes are hashed first and the
  // turn bytes continue the same stream, so swapping the two files changes the digest.
  uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
  for (const auto* bytes : {&save, &turn})
    for (uint8_t b : *bytes) {
      h ^= b;
      h *= 0x100000001b3ull;
    }
  return h;
}

std::vector<uint8_t> EncodeStatistics(const BattleStatistics& stats, uint64_t savedGame) {
  ByteWriter out;
  out.WriteChars(std::string_view(kMagic, sizeof kMagic));
  out.WriteInt32(kStatsFileVersion);
  // Each half goes through uint32 before int32 so its bits survive unchanged; DecodeStatistics
  // rebuilds the digest from the low half and then the high half.
  out.WriteInt32(static_cast<int32_t>(static_cast<uint32_t>(savedGame)));
  out.WriteInt32(static_cast<int32_t>(static_cast<uint32_t>(savedGame >> 32)));
  out.WriteInt32(static_cast<int32_t>(stats.turns.size()));
  WriteBattleAt(out, stats.start);
  WriteShots(out, stats.underWay);
  for (const TurnStats& turn : stats.turns) {
    WriteBattleAt(out, turn.end);
    WriteShots(out, turn.shots);
  }
  return std::move(out.Bytes());
}

bool DecodeStatistics(const std::vector<uint8_t>& bytes, const std::string& path, uint64_t savedGame,
                      int32_t battleTurn, BattleStatistics* out, std::string* error) {
  auto fail = [&](const std::string& what) {
    *error = path + ": " + what;
    return false;
  };
  // The magic is tested before the header length, so a short foreign file is reported as not being
  // a statistics file.
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return fail("is not a battle statistics file (it does not begin with PFSTATS)");
  if (bytes.size() < kStatsHeaderBytes) return fail("is cut short inside its header (" + Num(bytes.size()) + " bytes)");
  // Reading starts after the magic; the check above guarantees that the rest of the header is
  // present.
  ByteReader in(bytes.data() + sizeof kMagic, bytes.size() - sizeof kMagic);
  const int32_t version = in.ReadInt32();
  if (version != kStatsFileVersion)
    return fail("is of format version " + Num(version) + "; this game reads version " + Num(kStatsFileVersion));
  const uint32_t low = static_cast<uint32_t>(in.ReadInt32()), high = static_cast<uint32_t>(in.ReadInt32());
  const int32_t turns = in.ReadInt32();
  // The turn count is bounded before it goes into StatsFileBytes, so the size it yields stays in
  // range.
  if (turns < 0 || turns > kMaxTurnRecords)
    return fail("claims " + Num(turns) + " turns; a record holds 0 to " + Num(kMaxTurnRecords));
  // An exact length match means no later ReadInt32 runs past the end, and trailing bytes are
  // refused as well.
  if (bytes.size() != StatsFileBytes(static_cast<size_t>(turns)))
    return fail("is " + Num(bytes.size()) + " bytes, but with " + Num(turns) + " turns it must be " +
                Num(StatsFileBytes(static_cast<size_t>(turns))) + " bytes");
  if ((uint64_t{high} << 32 | low) != savedGame)
    return fail("belongs to another saved game (it was not written with these save and turn files)");

  // The record is built in a local, so *out stays as it was on every failure path.
  BattleStatistics s;
  s.start = ReadBattleAt(in);
  if (std::string problem = ProblemOf(s.start); !problem.empty()) return fail("the start of the record: " + problem);
  if (s.start.turn > battleTurn)
    return fail("the record starts at turn " + Num(s.start.turn) + ", after the battle's turn " + Num(battleTurn));
  const ReadShots underWay = ReadBothSides(in);
  if (std::string problem = ProblemOf(underWay); !problem.empty()) return fail("the turn under way, " + problem);
  s.underWay = underWay.shots;

  // Running shot totals start with the turn under way and are checked against kMaxShotsASide after
  // the loop.
  std::array<int64_t, 2> shots = {s.underWay[0].Shots(), s.underWay[1].Shots()};
  int32_t previous = s.start.turn;
  for (int32_t i = 0; i < turns; ++i) {
    const std::string which = "turn record " + Num(i + 1) + " of " + Num(turns);
    TurnStats t;
    t.end = ReadBattleAt(in);
    if (std::string problem = ProblemOf(t.end); !problem.empty()) return fail(which + ": " + problem);
    // Turn numbers must strictly rise from the start's turn. For example, with a start at turn 3,
    // records for turns 4 and 6 pass, while 4 then 4 fails.
    if (t.end.turn <= previous)
      return fail(which + ": turn " + Num(t.end.turn) + " does not come after turn " + Num(previous));
    if (t.end.turn > battleTurn)
      return fail(which + ": turn " + Num(t.end.turn) + " is after the battle's turn " + Num(battleTurn));
    const ReadShots r = ReadBothSides(in);
    if (std::string problem = ProblemOf(r); !problem.empty()) return fail(which + ", " + problem);
    t.shots = r.shots;
    // Each side's total grows by this turn's shots; the limit is checked only once all turns are
    // read.
    for (int side : {kYourSide, kEnemySide}) shots[side] += t.shots[side].Shots();
    previous = t.end.turn;
    s.turns.push_back(t);
  }
  // Each count is a 32-bit number, so these sums cannot overflow.
  for (int side : {kYourSide, kEnemySide})
    if (shots[side] > kMaxShotsASide)
      return fail("holds " + Num(shots[side]) + " shots of " + kSideNames[side] + "; a record holds at most " +
                  Num(kMaxShotsASide));
  *out = std::move(s);
  return true;
}

}  // namespace pf
