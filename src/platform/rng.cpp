#include "platform/rng.h"

#include <array>
#include <cstddef>

namespace pf {

namespace {

// a * b mod 2^31 - 1 for a, b below the modulus: the modulus is one less than a power of
// two, so the high bits of the product fold onto the low ones.
constexpr uint32_t MulMod(uint32_t a, uint32_t b) {
  constexpr uint64_t m = Rng::kModulus;
  const uint64_t p = uint64_t{a} * b;              // below 2^62
  uint64_t r = (p & m) + (p >> 31);                // below 2^32
  r = (r & m) + (r >> 31);                         // at most 2^31
  return static_cast<uint32_t>(r >= m ? r - m : r);
}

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

// The multiplier raised to every power below kNear + 2: a draw after a short skip takes its
// two states straight from the state before the skip.
constexpr int kNear = 1024;
constexpr std::array<uint32_t, kNear + 2> MakeNearPowers() {
  std::array<uint32_t, kNear + 2> t{};
  t[0] = 1;
  for (std::size_t n = 1; n < t.size(); ++n) t[n] = MulMod(t[n - 1], Rng::kMultiplier);
  return t;
}
constexpr std::array<uint32_t, kNear + 2> kNearPowers = MakeNearPowers();

// The value a draw between the bounds takes from the draw's two states.
int Roll(int32_t s1, int32_t s2, int lo, int hi) {
  const double u = (static_cast<double>(s1 & 0x1FFFFFFC) + static_cast<double>(s2 & 0x1FFFFFF8) / 134217728.0) /
                   536870912.0;
  const int64_t base = hi > lo ? lo : hi;
  const int64_t span = (hi > lo ? static_cast<int64_t>(hi) - lo : static_cast<int64_t>(lo) - hi) + 1;
  // u * span is never negative, so dropping the fraction is rounding down.
  return static_cast<int>(base + static_cast<int64_t>(u * static_cast<double>(span)));
}

}  // namespace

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
  if (n >= kNear) {
    Skip(n);
    return RollRange(lo, hi);
  }
  const uint32_t s = static_cast<uint32_t>(state_);
  const int32_t s1 = static_cast<int32_t>(MulMod(s, kNearPowers[n + 1]));
  state_ = static_cast<int32_t>(MulMod(s, kNearPowers[n + 2]));
  return Roll(s1, state_, lo, hi);
}

bool Rng::RollAtLeastAfter(uint64_t n, int lo, int hi, int64_t t) {
  int32_t s1, s2;
  if (n >= kNear) {
    Skip(n);
    s1 = Step();
    s2 = Step();
  } else {
    const uint32_t s = static_cast<uint32_t>(state_);
    s1 = static_cast<int32_t>(MulMod(s, kNearPowers[n + 1]));
    s2 = state_ = static_cast<int32_t>(MulMod(s, kNearPowers[n + 2]));
  }
  // The draw is base + floor(p), p the double product u * span. With A the part of u
  // taken from the first state, p * 2^29 lies in [A * span, (A + 4) * span) before its one
  // rounding, which moves it by far less than 2^-29 while span < 2^20. So p >= k, and
  // with it the draw >= t, is known from A alone unless A * span falls within 4 * span
  // below k * 2^29; there the draw itself decides.
  const int64_t base = hi > lo ? lo : hi;
  const int64_t span = (hi > lo ? static_cast<int64_t>(hi) - lo : static_cast<int64_t>(lo) - hi) + 1;
  const int64_t k = t - base;
  if (k <= 0) return true;
  if (span < (int64_t{1} << 20) && k <= span) {
    const int64_t a = static_cast<int64_t>(s1 & 0x1FFFFFFC) * span, kk = k << 29;
    if (a >= kk) return true;
    if (a + 4 * span < kk) return false;
  }
  return Roll(s1, s2, lo, hi) >= t;
}

void Rng::Skip(uint64_t n) {
  uint32_t s = static_cast<uint32_t>(state_);
  for (int digit = 0; n != 0; ++digit, n >>= 8)
    if ((n & 0xFF) != 0) s = MulMod(s, kPowers[digit][n & 0xFF]);
  state_ = static_cast<int32_t>(s);
}

}  // namespace pf
