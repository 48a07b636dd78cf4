#pragma once
#include <array>
#include <cstdint>

namespace pf {

// The game's one random generator: the minimal standard generator
// s <- 48271 * s mod (2^31 - 1), started at 4660 and never reseeded.
// Every draw takes exactly two steps, so the dice a player sees depend only on
// how many draws came before.
class Rng {
 public:
  static constexpr int32_t kStart = 4660;
  static constexpr int32_t kModulus = 2147483647;
  static constexpr int32_t kMultiplier = 48271;

  int32_t State() const { return state_; }
  void SetState(int32_t s) { state_ = s; }

  // One step of the generator.
  int32_t Step();
  // A uniform integer between the two bounds inclusive; the bounds may come in either order.
  int RollRange(int lo, int hi);
  // Jumps n single steps ahead: the state is multiplied by 48271^n, one product from a
  // table for each non-zero byte of n.
  void Skip(uint64_t n);
  // Skip(n), then RollRange(lo, hi), in fewer products when n is small.
  int RollRangeAfter(uint64_t n, int lo, int hi);
  // Skip(n), then whether RollRange(lo, hi) gives at least t; mostly decided from the
  // draw's first state in integers, always exactly as the draw itself.
  bool RollAtLeastAfter(uint64_t n, int lo, int hi, int64_t t) {
    if (n >= kNearSkip) return RollAtLeastAfterLongSkip(n, lo, hi, t);
    const uint32_t s = static_cast<uint32_t>(state_);
    const int32_t s1 = static_cast<int32_t>(MulMod(s, kNearPowers[n + 1]));
    state_ = static_cast<int32_t>(MulMod(s, kNearPowers[n + 2]));
    return RollAtLeast(s1, state_, lo, hi, t);
  }

  // a * b mod 2^31 - 1 for a, b below the modulus: the modulus is one less than a power
  // of two, so the high bits of the product fold onto the low ones.
  static constexpr uint32_t MulMod(uint32_t a, uint32_t b) {
    constexpr uint64_t m = kModulus;
    const uint64_t p = uint64_t{a} * b;  // below 2^62
    uint64_t r = (p & m) + (p >> 31);    // below 2^32
    r = (r & m) + (r >> 31);             // at most 2^31
    return static_cast<uint32_t>(r >= m ? r - m : r);
  }

 private:
  // The multiplier raised to the powers 0 to kNearSkip + 1: a draw after a short skip
  // takes its two states straight from the state before the skip.
  static constexpr int kNearSkip = 1024;
  static const std::array<uint32_t, kNearSkip + 2> kNearPowers;

  // The value of a draw between the bounds from the draw's two states.
  static int Roll(int32_t s1, int32_t s2, int lo, int hi);
  bool RollAtLeastAfterLongSkip(uint64_t n, int lo, int hi, int64_t t);
  // Whether the draw of the two states is at least t. The draw is base + floor(p), p the
  // double product u * span. With A the part of u taken from the first state, p * 2^29
  // lies in [A * span, (A + 4) * span) before its one rounding, which moves it by far
  // less than 2^-29 while span < 2^20. So p >= k, and with it the draw >= t, is known
  // from A alone unless A * span falls within 4 * span below k * 2^29; there the draw
  // itself decides.
  static bool RollAtLeast(int32_t s1, int32_t s2, int lo, int hi, int64_t t) {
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

  int32_t state_ = kStart;
};

}  // namespace pf
