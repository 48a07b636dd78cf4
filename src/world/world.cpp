/*
 * Defines the world's file layer order, name lookup, board snapshots and state hash. A snapshot
 * copies the board rows of ten current/backup layer pairs, plus three attack-result scalars. The
 * fast versions copy only the columns each layer marks as written since its last ForgetChanges.
 * This relies on every snapshot and restore calling ForgetChanges, so that unmarked columns
 * already equal their backup. The reference versions copy every column but reset the marks in the
 * same way, so the two kinds can be mixed. StateHash mixes every layer, the tables, the names and
 * the listed scalars into one 64-bit digest.
 */
#include "world/world.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace pf {

uint64_t Layer::NextWholeMark() {
  // One atomic counter is shared by every layer, so each call returns a new value, starting at 1,
  // even across threads.
  static std::atomic<uint64_t> next{0};
  return ++next;
}

std::array<Layer*, kLayerCount> World::FileOrderLayers() {
  // This is the file and kLayerNames order, which differs from the kPairs order.
  return {&UnitCodeLayer, &StrengthLayer, &StatusLayer, &FiredLayer,    &ArmorLayer,
          &TerrainLayer,  &ShakenLayer,   &MoveLeftLayer, &MoveFullLayer, &AntiArmorLayer};
}

std::array<const Layer*, kLayerCount> World::FileOrderLayers() const {
  return {&UnitCodeLayer, &StrengthLayer, &StatusLayer, &FiredLayer,    &ArmorLayer,
          &TerrainLayer,  &ShakenLayer,   &MoveLeftLayer, &MoveFullLayer, &AntiArmorLayer};
}

const std::string* NameOf(const World& w, int32_t code) {
  // Code 1 maps to FriendlyNames[0] and code 101 to EnemyNames[0]; any code without a counter
  // gives null.
  if (IsFriendlyCounter(code)) return &w.FriendlyNames[code - 1];
  if (IsEnemyCounter(code)) return &w.EnemyNames[code - kFirstEnemyCounter];
  return nullptr;
}

namespace {

// The hash takes every scalar once.
#define PF_COUNT(...) +1
// PF_COUNT turns each list entry into +1, so each side is a count: 0 +1 +1 +1 is 3.
static_assert(0 PF_HASHED_SCALARS(PF_COUNT) == 0 PF_BATTLE_SCALARS(PF_COUNT) PF_SCREEN_SCALARS(PF_COUNT) PF_AIM_SCALARS(PF_COUNT));
#undef PF_COUNT

struct LayerPair {
  Layer World::*current;
  Layer World::*backup;
};
// Only the pairing matters here, not the order.
constexpr LayerPair kPairs[] = {
    {&World::UnitCodeLayer, &World::UnitCodeBackup}, {&World::StrengthLayer, &World::StrengthBackup},
    {&World::StatusLayer, &World::StatusBackup},     {&World::FiredLayer, &World::FiredBackup},
    {&World::ArmorLayer, &World::ArmorBackup},       {&World::AntiArmorLayer, &World::AntiArmorBackup},
    {&World::TerrainLayer, &World::TerrainBackup},   {&World::ShakenLayer, &World::ShakenBackup},
    {&World::MoveLeftLayer, &World::MoveLeftBackup}, {&World::MoveFullLayer, &World::MoveFullBackup},
};

// Copies rows 0..565 of every column: the control-bar rows are never part of a snapshot.
void CopyBoardRows(const Layer& from, Layer& to) {
  for (int x = 0; x < kLayerWidth; ++x)
    std::memcpy(to.WriteColumn(x), from.Column(x), sizeof(int32_t) * (kBoardBottom + 1));
}

class Hasher {
 public:
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    // Whole 8-byte words are mixed first. The 0..7 leftover bytes are zero-padded and tagged with
    // their count in the top byte, so 11 bytes mix one word, then three bytes xor (3 << 56).
    while (n >= 8) {
      uint64_t v;
      std::memcpy(&v, p, 8);
      Mix(v);
      p += 8;
      n -= 8;
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p, n);
    Mix(tail ^ (static_cast<uint64_t>(n) << 56));
  }
  void Int(int64_t v) { Mix(static_cast<uint64_t>(v)); }
  void Text(const std::string& s) {
    // The length is mixed before the bytes, so "ab","c" and "a","bc" hash differently.
    Int(static_cast<int64_t>(s.size()));
    Bytes(s.data(), s.size());
  }
  uint64_t Digest() const {
    // This works on a copy, so h_ is unchanged and Digest can be called again.
    uint64_t h = h_;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
  }

 private:
  void Mix(uint64_t v) {
    v *= 0x9E3779B97F4A7C15ULL;
    v ^= v >> 29;
    h_ = (h_ ^ v) * 0x100000001B3ULL + 0x7F4A7C159E3779B9ULL;
    h_ ^= h_ >> 31;
  }
  uint64_t h_ = 0x6A09E667F3BCC909ULL;
};

// Copies rows 0..565 of the columns of `from` written since its last snapshot; afterwards
// `to` holds the same board and `from` counts as unchanged.
void CopyChangedBoardRows(Layer& from, Layer& to) {
  from.ForEachChangedColumn(
      [&](int x) { std::memcpy(to.WriteColumn(x), from.Column(x), sizeof(int32_t) * (kBoardBottom + 1)); });
  // Marks are cleared after the copy, so the next snapshot copies only later writes.
  from.ForgetChanges();
}

// The reverse: only the columns written since the snapshot can differ from it.
void RestoreChangedBoardRows(const Layer& backup, Layer& current) {
  // Unmarked columns still equal the backup, so only marked ones need copying back.
  current.ForEachChangedColumn(
      [&](int x) { std::memcpy(current.WriteColumn(x), backup.Column(x), sizeof(int32_t) * (kBoardBottom + 1)); });
  // After the restore current equals the backup, so nothing counts as changed.
  current.ForgetChanges();
}

// The three attack-result scalars that a snapshot keeps with the layers.
void BackUpResultScalars(World& w) {
  w.PlayerAttackResultBackup = w.PlayerAttackResult;
  w.CpuHitsBackup = w.CpuHits;
  w.HitsSoFarBackup = w.HitsSoFar;
}
void RestoreResultScalars(World& w) {
  w.PlayerAttackResult = w.PlayerAttackResultBackup;
  w.CpuHits = w.CpuHitsBackup;
  w.HitsSoFar = w.HitsSoFarBackup;
}

}  // namespace

void TakeSnapshotReference(World& w) {
  for (const LayerPair& p : kPairs) {
    // Every column is copied, then the marks are cleared as TakeSnapshot would.
    CopyBoardRows(w.*p.current, w.*p.backup);
    (w.*p.current).ForgetChanges();
  }
  BackUpResultScalars(w);
  // Both snapshot versions count themselves in SnapshotsTaken.
  ++w.SnapshotsTaken;
}

void RestoreSnapshotReference(World& w) {
  for (const LayerPair& p : kPairs) {
    CopyBoardRows(w.*p.backup, w.*p.current);
    (w.*p.current).ForgetChanges();
  }
  RestoreResultScalars(w);
}

void TakeSnapshot(World& w) {
  for (const LayerPair& p : kPairs) CopyChangedBoardRows(w.*p.current, w.*p.backup);
  BackUpResultScalars(w);
  ++w.SnapshotsTaken;
}

void RestoreSnapshot(World& w) {
  for (const LayerPair& p : kPairs) RestoreChangedBoardRows(w.*p.backup, w.*p.current);
  RestoreResultScalars(w);
}

// Only marked columns are compared, and only over the board rows a restore would copy. True means
// RestoreSnapshot would leave the world as it is.
bool RestoreChangesNothing(const World& w) {
  if (w.PlayerAttackResult != w.PlayerAttackResultBackup || w.CpuHits != w.CpuHitsBackup ||
      w.HitsSoFar != w.HitsSoFarBackup)
    return false;
  for (const LayerPair& p : kPairs) {
    const Layer& current = w.*p.current;
    const Layer& backup = w.*p.backup;
    bool same = true;
    current.ForEachChangedColumn([&](int x) {
      // After the first mismatch the comparison is skipped, though the remaining columns are still
      // visited.
      same = same && std::memcmp(current.Column(x), backup.Column(x), sizeof(int32_t) * (kBoardBottom + 1)) == 0;
    });
    if (!same) return false;
  }
  return true;
}

namespace {

// The state hash's bytes, with or without the generator's state.
uint64_t HashWorld(const World& w, bool withRng) {
  Hasher h;
  for (const LayerPair& p : kPairs) {
    // Every cell of both layers is hashed, the control-bar rows included.
    h.Bytes((w.*p.current).Data(), sizeof(int32_t) * kLayerCells);
    h.Bytes((w.*p.backup).Data(), sizeof(int32_t) * kLayerCells);
  }
  h.Bytes(w.LinePoints.data(), sizeof w.LinePoints);
  h.Bytes(w.AttackLog.data(), sizeof w.AttackLog);
  h.Bytes(w.TurnTable.data(), sizeof w.TurnTable);
  for (const std::string& n : w.FriendlyNames) h.Text(n);
  for (const std::string& n : w.EnemyNames) h.Text(n);
  h.Text(w.NameBuffer);
  for (const std::string& n : w.MenuLabels) h.Text(n);
// This expands to one h.Int per scalar in the hashed list.
#define PF_HASH_SCALAR(name) h.Int(w.name);
  PF_HASHED_SCALARS(PF_HASH_SCALAR)
#undef PF_HASH_SCALAR
  if (withRng) h.Int(w.rng.State());
  // Mixed in only when set, so that digests pinned before it existed still hold.
  if (w.TopTurnAdded != 0) h.Int(w.TopTurnAdded);
  return h.Digest();
}

}  // namespace

uint64_t StateHash(const World& w) { return HashWorld(w, true); }

// This matches two states whose random generators differ.
uint64_t StateHashWithoutRng(const World& w) { return HashWorld(w, false); }

}  // namespace pf
