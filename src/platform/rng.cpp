#include "platform/rng.h"

#include <cmath>

namespace pf {

int32_t Rng::Step() {
  constexpr int32_t q = 44488, r = 3399;
  int32_t s = kMultiplier * (state_ % q) - r * (state_ / q);
  if (s < 0) s += kModulus;
  state_ = s;
  return s;
}

int Rng::RollRange(int lo, int hi) {
  const int32_t s1 = Step();
  const int32_t s2 = Step();
  const double u = (static_cast<double>(s1 & 0x1FFFFFFC) + static_cast<double>(s2 & 0x1FFFFFF8) / 134217728.0) /
                   536870912.0;
  const int64_t base = hi > lo ? lo : hi;
  const int64_t span = (hi > lo ? static_cast<int64_t>(hi) - lo : static_cast<int64_t>(lo) - hi) + 1;
  return static_cast<int>(base + static_cast<int64_t>(std::floor(u * static_cast<double>(span))));
}

void Rng::Skip(uint64_t n) {
  uint64_t result = 1, base = kMultiplier;
  while (n) {
    if (n & 1) result = result * base % kModulus;
    base = base * base % kModulus;
    n >>= 1;
  }
  state_ = static_cast<int32_t>(static_cast<uint64_t>(state_) * result % kModulus);
}

}  // namespace pf
