#include "platform/rng.h"

#include <array>
#include <cstddef>

namespace pf {

namespace {

constexpr auto MulMod = Rng::MulMod;

// The multiplier raised to d * 256^digit, for every byte value d of the skip count: a
// skip of n steps is one product per non-zero byte of n.
using PowerTable = std::array<std::array<uint32_t, 256>, 8>;
constexpr PowerTable MakePowerTable() {
  PowerTable t{};
  uint32_t base = Rng::kMultiplier;
  for (auto& row : t) {
    row[0] = 1;
    for (int d = 1; d < 256; ++d) row[d] = MulMod(row[d - 1], base);
    base = MulMod(row[255], base);
  }
  return t;
}
constexpr PowerTable kPowers = MakePowerTable();

// The multiplier raised to the powers 0 to N - 1.
template <std::size_t N>
constexpr std::array<uint32_t, N> FirstPowers() {
  std::array<uint32_t, N> t{};
  t[0] = 1;
  for (std::size_t n = 1; n < t.size(); ++n) t[n] = MulMod(t[n - 1], Rng::kMultiplier);
  return t;
}

}  // namespace

const std::array<uint32_t, Rng::kNearSkip + 2> Rng::kNearPowers = FirstPowers<kNearSkip + 2>();

int Rng::Roll(int32_t s1, int32_t s2, int lo, int hi) {
  const double u = (static_cast<double>(s1 & 0x1FFFFFFC) + static_cast<double>(s2 & 0x1FFFFFF8) / 134217728.0) /
                   536870912.0;
  const int64_t base = hi > lo ? lo : hi;
  const int64_t span = (hi > lo ? static_cast<int64_t>(hi) - lo : static_cast<int64_t>(lo) - hi) + 1;
  // u * span is never negative, so dropping the fraction is rounding down.
  return static_cast<int>(base + static_cast<int64_t>(u * static_cast<double>(span)));
}

int32_t Rng::Step() {
  state_ = static_cast<int32_t>(MulMod(static_cast<uint32_t>(state_), kMultiplier));
  return state_;
}

int Rng::RollRange(int lo, int hi) {
  const int32_t s1 = Step();
  const int32_t s2 = Step();
  return Roll(s1, s2, lo, hi);
}

int Rng::RollRangeAfter(uint64_t n, int lo, int hi) {
  if (n >= kNearSkip) {
    Skip(n);
    return RollRange(lo, hi);
  }
  const uint32_t s = static_cast<uint32_t>(state_);
  const int32_t s1 = static_cast<int32_t>(MulMod(s, kNearPowers[n + 1]));
  state_ = static_cast<int32_t>(MulMod(s, kNearPowers[n + 2]));
  return Roll(s1, state_, lo, hi);
}

bool Rng::RollAtLeastAfterLongSkip(uint64_t n, int lo, int hi, int64_t t) {
  Skip(n);
  const int32_t s1 = Step();
  const int32_t s2 = Step();
  return RollAtLeast(s1, s2, lo, hi, t);
}

void Rng::Skip(uint64_t n) {
  uint32_t s = static_cast<uint32_t>(state_);
  for (int digit = 0; n != 0; ++digit, n >>= 8)
    if ((n & 0xFF) != 0) s = MulMod(s, kPowers[digit][n & 0xFF]);
  state_ = static_cast<int32_t>(s);
}

}  // namespace pf
