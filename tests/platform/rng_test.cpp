#include <gtest/gtest.h>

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
  Rng rng;
  uint64_t s = Rng::kStart;
  for (int i = 0; i < 1000; ++i) {
    s = s * Rng::kMultiplier % Rng::kModulus;
    ASSERT_EQ(static_cast<uint64_t>(rng.Step()), s);
  }
}

TEST(Rng, SkipEqualsSingleSteps) {
  for (uint64_t n : {0ull, 1ull, 2ull, 7ull, 64ull, 1000ull, 12345ull}) {
    Rng fast, slow;
    fast.RollRange(1, 6);
    slow.RollRange(1, 6);
    fast.Skip(n);
    for (uint64_t i = 0; i < n; ++i) slow.Step();
    EXPECT_EQ(fast.State(), slow.State()) << "n=" << n;
  }
}

}  // namespace
}  // namespace pf
