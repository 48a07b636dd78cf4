#include <cstdio>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/rng.h"

namespace pf {
namespace {

TEST(Rng, FirstTwelveDiceFromTheStartState) {
  Rng rng;
  const int expected[] = {3, 2, 5, 1, 4, 2, 5, 3, 3, 4, 6, 4};
  for (int e : expected) EXPECT_EQ(rng.RollRange(1, 6), e);
}

TEST(Rng, EveryDrawTakesTwoStepsWhateverTheBounds) {
  struct Case { int lo, hi, min, max; };
  const Case cases[] = {{5, 5, 5, 5}, {6, 1, 1, 6}, {1, 70, 1, 70}, {-3, 3, -3, 3}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    Rng a, b;
    for (int i = 0; i < 200; ++i) {
      const int v = a.RollRange(c.lo, c.hi);
      EXPECT_GE(v, c.min);
      EXPECT_LE(v, c.max);
      b.Step();
      b.Step();
      ASSERT_EQ(a.State(), b.State()) << c.lo << ".." << c.hi;
    }
  }
}

TEST(Rng, ReversedBoundsDrawTheSameAsOrderedOnes) {
  Rng a, b;
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.RollRange(6, 1), b.RollRange(1, 6));
}

TEST(Rng, StepMatchesTheModularProduct) {
  // From the start, and from the states at both ends of the range, where a product folded
  // onto its low bits is closest to the modulus.
  for (int32_t start : {Rng::kStart, 1, 2, Rng::kModulus - 1, Rng::kModulus - 2, 1073741824}) {
    Rng rng;
    rng.SetState(start);
    uint64_t s = static_cast<uint64_t>(start);
    for (int i = 0; i < 1000; ++i) {
      s = s * Rng::kMultiplier % Rng::kModulus;
      ASSERT_EQ(static_cast<uint64_t>(rng.Step()), s) << "start " << start << ", step " << i;
    }
  }
}

TEST(Rng, SkipEqualsSingleSteps) {
  // Counts on both sides of every byte boundary of the skip's table.
  for (uint64_t n : {0ull, 1ull, 2ull, 7ull, 64ull, 255ull, 256ull, 257ull, 1000ull, 12345ull, 65535ull, 65536ull,
                     65793ull, 200003ull}) {
    Rng fast, slow;
    fast.RollRange(1, 6);
    slow.RollRange(1, 6);
    fast.Skip(n);
    for (uint64_t i = 0; i < n; ++i) slow.Step();
    EXPECT_EQ(fast.State(), slow.State()) << "n=" << n;
  }
}

TEST(Rng, DrawAfterASkipEqualsSkipThenDraw) {
  // Short skips take their states from a table of powers, long ones skip first.
  struct Case { uint64_t n; int lo, hi; };
  const Case cases[] = {{0, 1, 6}, {1, 60, 100}, {2, 100, 60}, {37, 1, 40}, {1021, 91, 140}, {1022, 1, 1},
                        {1023, -5, 5}, {1024, 1, 6}, {1025, 11, 60}, {1026, 1, 2}, {70000, 1, 100},
                        {(uint64_t{1} << 33) + 3, 1, 6}};
  for (const Case& c : cases) {
    for (int32_t start : {Rng::kStart, 1, Rng::kModulus - 1, 555555555}) {
      Rng a, b;
      a.SetState(start);
      b.SetState(start);
      const int fused = a.RollRangeAfter(c.n, c.lo, c.hi);
      b.Skip(c.n);
      EXPECT_EQ(fused, b.RollRange(c.lo, c.hi)) << "n=" << c.n << " start=" << start;
      EXPECT_EQ(a.State(), b.State()) << "n=" << c.n << " start=" << start;
    }
  }
}

// Whether a draw reaches a bound, decided mostly from the draw's first state, must agree
// with the draw itself: on random states, and on states made so that the first state puts
// the draw's product right at the bound, where only the second state decides.
TEST(Rng, DrawReachingABoundAgreesWithTheDraw) {
  struct Bounds { int lo, hi; };
  const Bounds bounds[] = {{51, 91}, {91, 140}, {1, 40}, {60, 11}, {5, 5}, {1, 6}, {0, 1048575}, {-3, 2000000000}};
  constexpr uint64_t kPeriod = Rng::kModulus - 1;
  std::mt19937 g(7);
  int nearTheBound = 0;
  for (const Bounds& b : bounds) {
    const int64_t base = std::min(b.lo, b.hi), span = std::abs(int64_t{b.hi} - b.lo) + 1;
    for (int trial = 0; trial < 4000; ++trial) {
      const uint64_t n = std::array<uint64_t, 5>{0, 1, 97, 1023, 5000}[trial % 5];
      const uint32_t range = static_cast<uint32_t>(std::min<int64_t>(span + 2, 1 << 30));
      const int64_t t = base + static_cast<int64_t>(g() % range) - 1;
      int32_t start = static_cast<int32_t>(g() % (Rng::kModulus - 1)) + 1;
      if (trial % 2 && span < (1 << 20)) {
        // A first state whose 29 bits put the product within a few steps of the bound.
        const int64_t k = std::max<int64_t>(1, t - base);
        const int64_t a = (((k << 29) / span) & ~int64_t{3}) + 4 * (static_cast<int64_t>(g() % 5) - 2);
        const int64_t s1 = (std::clamp<int64_t>(a, 0, 0x1FFFFFFC) & 0x1FFFFFFC) |
                           (static_cast<int64_t>(g() % 3) << 29) | static_cast<int64_t>(g() % 4);
        Rng back;
        back.SetState(static_cast<int32_t>(s1));
        back.Skip(kPeriod - (n + 1));  // back to the state n + 1 steps before it
        start = back.State();
        ++nearTheBound;
      }
      Rng fast, slow;
      fast.SetState(start);
      slow.SetState(start);
      const bool reaches = fast.RollAtLeastAfter(n, b.lo, b.hi, t);
      slow.Skip(n);
      ASSERT_EQ(reaches, slow.RollRange(b.lo, b.hi) >= t) << b.lo << ".." << b.hi << " t=" << t << " start=" << start;
      ASSERT_EQ(fast.State(), slow.State());
    }
  }
  EXPECT_GT(nearTheBound, 10000);
}

// Counts too long to step one by one: the plain modular power, and the generator's period
// (2^31 - 2 steps bring every state back).
TEST(Rng, LongSkipsEqualThePlainModularPower) {
  auto plainPower = [](uint64_t n) {
    uint64_t result = 1, base = Rng::kMultiplier;
    for (; n != 0; n >>= 1) {
      if (n & 1) result = result * base % Rng::kModulus;
      base = base * base % Rng::kModulus;
    }
    return result;
  };
  constexpr uint64_t kPeriod = Rng::kModulus - 1;
  const uint64_t counts[] = {16777216, 123456789, kPeriod - 1, kPeriod, kPeriod + 5, uint64_t{1} << 32,
                            (uint64_t{1} << 32) + 977, 0xFEDCBA9876543210, ~uint64_t{0}};
  for (uint64_t n : counts) {
    for (int32_t start : {Rng::kStart, 1, Rng::kModulus - 1, 987654321}) {
      Rng rng;
      rng.SetState(start);
      rng.Skip(n);
      EXPECT_EQ(static_cast<uint64_t>(rng.State()), static_cast<uint64_t>(start) * plainPower(n) % Rng::kModulus)
          << "n=" << n << " start=" << start;
    }
  }
  Rng a, b;
  a.Skip(kPeriod + 12345);
  b.Skip(12345);
  EXPECT_EQ(a.State(), b.State());
}

// Every chain back on the fastest kernel when a test that forced one ends, failed or not.
struct FastestKernelAfter {
  ~FastestKernelAfter() { DrawChain::UseFastestKernel(); }
};

// A chain of draws made block by block, with every product laid out in advance, must leave
// exactly what drawing them one at a time leaves: the hits and the state. The chains mix
// draws that hit at or above their bound and below it, bounds at both ends and outside the
// range, reach-sized spans and far wider ones, long gaps, chains that end inside a block and
// steps after the last draw; some starts put the first draw's first state right at its
// bound, where only the draw itself decides. Every way of laying a chain out is held with
// every way of making its draws, and one chain is also laid out again and again over its
// own earlier layouts, as the game reuses them. The game's own way, Assign and Run without
// a kernel, is held with the fastest kernel and with each kernel forced on every chain.
TEST(DrawChain, MakesTheSameDrawsAsOneByOne) {
  FastestKernelAfter restore;
  std::mt19937 g(11);
  constexpr uint64_t kPeriod = Rng::kModulus - 1;
  int nearTheBound = 0;
  DrawChain reused;
  for (int trial = 0; trial < 3000; ++trial) {
    const uint32_t perHit = std::array<uint32_t, 3>{2, 0, 5}[trial % 3];
    std::vector<Rng::ChainDraw> draws(g() % 21);
    for (Rng::ChainDraw& d : draws) {
      const int r = 51 + static_cast<int>(g() % 250);
      d.lo = g() % 4 ? r - 40 : r;
      d.hi = d.lo == r ? r - 49 : r;
      if (g() % 8 == 0) d.lo = r - std::array<int, 3>{63, 64, 400}[g() % 3];
      if (g() % 32 == 0) d.lo = 1, d.hi = 1 << 21;
      const int64_t base = std::min(d.lo, d.hi), span = std::abs(d.hi - d.lo) + 1;
      d.atLeast = base - 2 + static_cast<int64_t>(g() % (span + 4));
      d.gap = std::array<uint64_t, 6>{0, 1, 7, 40, 1500, (uint64_t{1} << 33) + 9}[g() % 6];
      d.hitBelow = g() % 3 == 0;
    }
    int32_t start = static_cast<int32_t>(g() % (Rng::kModulus - 1)) + 1;
    if (trial % 4 == 1 && !draws.empty()) {
      const Rng::ChainDraw& d = draws[0];
      const int64_t base = std::min(d.lo, d.hi), span = std::abs(d.hi - d.lo) + 1;
      const int64_t k = std::clamp<int64_t>(d.atLeast - base, 1, span);
      const int64_t a = (((k << 29) / span) & ~int64_t{3}) + 4 * (static_cast<int64_t>(g() % 3) - 1);
      const int64_t s1 = (std::clamp<int64_t>(a, 0, 0x1FFFFFFC) & 0x1FFFFFFC) | static_cast<int64_t>(g() % 4);
      Rng back;
      back.SetState(static_cast<int32_t>(s1 == 0 ? 4 : s1));
      back.Skip(kPeriod - (d.gap + 1) % kPeriod);
      start = back.State();
      ++nearTheBound;
    }
    const uint64_t tail = std::array<uint64_t, 4>{0, 3, 999, 123456789}[g() % 4];
    Rng plain;
    plain.SetState(start);
    int hits = 0;
    for (const Rng::ChainDraw& d : draws) {
      plain.Skip(d.gap);
      const bool hit = (plain.RollRange(d.lo, d.hi) >= d.atLeast) != d.hitBelow;
      if (hit) plain.Skip(perHit), ++hits;
    }
    plain.Skip(tail);
    DrawChain chain;
    chain.Assign(draws, perHit, tail);
    for (const DrawChain::Kernel layout : DrawChain::KernelsHere()) {
      DrawChain fresh;
      fresh.Assign(draws, perHit, tail, layout);
      reused.Assign(draws, perHit, tail, layout);
      for (const DrawChain* laidOut : {&fresh, &reused})
        for (const DrawChain::Kernel kernel : DrawChain::KernelsHere()) {
          Rng fast;
          fast.SetState(start);
          const std::string where = "trial " + std::to_string(trial) + " laid out " +
                                    std::to_string(static_cast<int>(layout)) + " made " +
                                    std::to_string(static_cast<int>(kernel));
          ASSERT_EQ(laidOut->Run(fast, kernel), hits) << where;
          ASSERT_EQ(fast.State(), plain.State()) << where;
        }
    }
    Rng best;
    best.SetState(start);
    ASSERT_EQ(chain.Run(best), hits) << "trial " << trial;
    ASSERT_EQ(best.State(), plain.State()) << "trial " << trial;
    for (const DrawChain::Kernel kernel : DrawChain::KernelsHere()) {
      ASSERT_TRUE(DrawChain::ForceKernel(kernel));
      DrawChain forced;
      forced.Assign(draws, perHit, tail);
      Rng fast;
      fast.SetState(start);
      const std::string where = "trial " + std::to_string(trial) + " forced " + std::to_string(static_cast<int>(kernel));
      ASSERT_EQ(forced.Run(fast), hits) << where;
      ASSERT_EQ(fast.State(), plain.State()) << where;
    }
    DrawChain::UseFastestKernel();
  }
  EXPECT_GT(nearTheBound, 500);
  std::printf("draw chains checked with %zu ways of making them\n", DrawChain::KernelsHere().size());
}

// A kernel is forced only where the processor has it: a refused one leaves the kernel in
// use as it was. Without a forced kernel, chains use the fastest there is.
TEST(DrawChain, ForcesOnlyTheKernelsThisMachineHas) {
  FastestKernelAfter restore;
  using Kernel = DrawChain::Kernel;
  const std::vector<Kernel> here = DrawChain::KernelsHere();
  ASSERT_FALSE(here.empty());
  EXPECT_EQ(here.front(), Kernel::kOneByOne);
  EXPECT_EQ(DrawChain::KernelInUse(), here.back());
  for (const Kernel kernel : {Kernel::kOneByOne, Kernel::kVector4, Kernel::kVector8}) {
    const bool has = std::find(here.begin(), here.end(), kernel) != here.end();
    const Kernel before = DrawChain::KernelInUse();
    EXPECT_EQ(DrawChain::ForceKernel(kernel), has) << static_cast<int>(kernel);
    EXPECT_EQ(DrawChain::KernelInUse(), has ? kernel : before) << static_cast<int>(kernel);
  }
  DrawChain::UseFastestKernel();
  EXPECT_EQ(DrawChain::KernelInUse(), here.back());
}

}  // namespace
}  // namespace pf
