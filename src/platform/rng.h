#pragma once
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
  bool RollAtLeastAfter(uint64_t n, int lo, int hi, int64_t t);

 private:
  int32_t state_ = kStart;
};

}  // namespace pf
