#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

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

  // A draw that hits when its value between lo and hi is at least atLeast (below it, with
  // hitBelow), made `gap` steps after the draw before it and after the extra steps that
  // follow a hit of that draw.
  struct ChainDraw {
    uint64_t gap;
    int lo, hi;
    int64_t atLeast;
    bool hitBelow;
  };
  // A draw between two bounds, in either order, gives base + a number below span.
  static constexpr int64_t Base(int lo, int hi) { return hi > lo ? lo : hi; }
  static constexpr int64_t Span(int lo, int hi) {
    return (hi > lo ? static_cast<int64_t>(hi) - lo : static_cast<int64_t>(lo) - hi) + 1;
  }
  // The multiplier to the n: the state n steps on is the state times this.
  static uint32_t PowerOf(uint64_t n);

  // a * b mod 2^31 - 1 for a, b below the modulus: the modulus is one less than a power
  // of two, so the high bits of the product fold onto the low ones. The fold is at most
  // twice the modulus, and only a product that is a multiple of it (a or b zero) could
  // make it exactly that, so one subtraction finishes it.
  static constexpr uint32_t MulMod(uint32_t a, uint32_t b) {
    constexpr uint64_t m = kModulus;
    const uint64_t p = uint64_t{a} * b;       // below 2^62
    const uint64_t r = (p & m) + (p >> 31);   // at most 2 * m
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
    const int64_t base = Base(lo, hi), span = Span(lo, hi);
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
  friend class DrawChain;
};

// A chain of draws laid out to be made quickly, again and again from different states:
// the reach draws of one target cell of an opportunity scan, say. The draws are taken
// in blocks; for each draw and each number of hits that can come before it in its block,
// the product that gives its first state is known in advance, so all of them are made at
// once and only the choice among them follows the hits.
class DrawChain {
 public:
  DrawChain();
  DrawChain(const DrawChain&);
  DrawChain(DrawChain&&) noexcept;
  DrawChain& operator=(const DrawChain&);
  DrawChain& operator=(DrawChain&&) noexcept;
  ~DrawChain();

  // The draws, the steps after each hit, and the steps after the last draw (and its hit's).
  void Assign(const std::vector<Rng::ChainDraw>& draws, uint32_t stepsAfterHit, uint64_t tail = 0);
  // Makes the draws from the generator's state and leaves it after the tail, exactly as
  // drawing them one by one does, with the kernel in use. Returns the hits.
  int Run(Rng& rng) const;

  // The kernels, the ways to make the draws: draw by draw (on any machine), or a block's
  // products at once in vectors of four or of eight. Every kernel makes the same draws.
  enum class Kernel { kOneByOne, kVector4, kVector8 };
  // The kernels this machine has, slowest first.
  static std::vector<Kernel> KernelsHere();
  // The kernel that Run(rng) makes the draws with and Assign lays them out for: the
  // fastest this machine has, unless one was forced.
  static Kernel KernelInUse();
  // Makes every chain use the kernel from now on, so that a machine can measure the
  // figures of one without its vectors. Refused (false, nothing changed) when this machine
  // lacks it.
  static bool ForceKernel(Kernel kernel);
  // Back to the fastest kernel this machine has.
  static void UseFastestKernel();
  // Run with the given kernel (one by one if this machine lacks it).
  int Run(Rng& rng, Kernel kernel) const;
  // Assign with the products laid out by the given kernel's means: eight to a vector for
  // kVector8, one by one otherwise. Every way lays out the same chain.
  void Assign(const std::vector<Rng::ChainDraw>& draws, uint32_t stepsAfterHit, uint64_t tail, Kernel kernel);

  // A block of draws as the kernels read it; laid out by the generator's own code alone.
  struct Block;

 private:
  std::vector<Block> blocks_;
  uint32_t tailPower_ = 1;  // a chain without draws: its tail
};

}  // namespace pf
