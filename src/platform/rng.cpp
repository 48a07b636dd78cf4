#include "platform/rng.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <vector>

#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
#include <immintrin.h>
#endif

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

// The value of a draw between the bounds from the draw's two states.
int DrawValue(int32_t s1, int32_t s2, int lo, int hi) {
  const double u = (static_cast<double>(s1 & 0x1FFFFFFC) + static_cast<double>(s2 & 0x1FFFFFF8) / 134217728.0) /
                   536870912.0;
  const int64_t base = Rng::Base(lo, hi), span = Rng::Span(lo, hi);
  // u * span is never negative, so dropping the fraction is rounding down.
  return static_cast<int>(base + static_cast<int64_t>(u * static_cast<double>(span)));
}

}  // namespace

const std::array<uint32_t, Rng::kNearSkip + 2> Rng::kNearPowers = FirstPowers<kNearSkip + 2>();

int Rng::Roll(int32_t s1, int32_t s2, int lo, int hi) { return DrawValue(s1, s2, lo, hi); }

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

uint32_t Rng::PowerOf(uint64_t n) {
  Rng r;
  r.SetState(1);
  r.Skip(n);
  return static_cast<uint32_t>(r.State());
}

namespace {

constexpr int kBlock = 8;
constexpr int kPairs = 36;      // the pairs (draw, hits before it) of a block
constexpr int kPairSlots = 40;  // room for them in whole vectors of four or eight

constexpr uint32_t kMask29 = 0x1FFFFFFC;  // the bits of the first state a draw's value uses
constexpr int32_t kNever = 0x20000000;    // above every masked first state

}  // namespace

// Up to eight draws of a chain, as every kernel reads them.
struct DrawChain::Block {
  int len = 0;
  uint64_t flips = 0;  // a pair's bit: a hit is a value below the bound
  // Pair (t, c) at t * (t + 1) / 2 + c: draw t of the block after c hits in the block.
  // Slots past the last pair never hit: no power, thresholds above every state.
  std::array<uint32_t, kPairSlots> power{};        // its first state is the block's state times this
  std::array<int32_t, kPairSlots> atLeastAbove{};  // the first state's 29 bits above this: at least the bound
  std::array<int32_t, kPairSlots> belowUpTo{};     // up to this: below it; in between the draw decides
  std::array<uint32_t, 2 * kBlock> after{};        // the state after the block with c hits: times after[c]
  std::array<Rng::ChainDraw, kBlock> draws{};
};

DrawChain::DrawChain() = default;
DrawChain::DrawChain(const DrawChain&) = default;
DrawChain::DrawChain(DrawChain&&) noexcept = default;
DrawChain& DrawChain::operator=(const DrawChain&) = default;
DrawChain& DrawChain::operator=(DrawChain&&) noexcept = default;
DrawChain::~DrawChain() = default;

namespace {

using Block = DrawChain::Block;

// The thresholds on a draw's masked first state A: with the value base + floor(u * span),
// A * span >= k * 2^29 makes it at least the bound, A * span + 4 * span < k * 2^29 keeps
// it below (see RollAtLeast); k = atLeast - base. Given as the greatest A of each side.
struct DrawThresholds {
  int32_t atLeastAbove, belowUpTo;
};
constexpr DrawThresholds WorkThresholds(int64_t span, int64_t k) {
  if (k <= 0) return {-1, -1};                          // every value reaches the bound
  if (k > span) return {kNever, kNever};                // no value does
  if (span >= (int64_t{1} << 20)) return {kNever, -1};  // the draw always decides
  const int64_t kk = k << 29, below = kk - 4 * span;
  return {static_cast<int32_t>(std::min<int64_t>((kk + span - 1) / span, kNever)) - 1,
          (below > 0 ? static_cast<int32_t>((below + span - 1) / span) : 0) - 1};
}
// The reach draws span a few dozen values: their thresholds are worked out once, for every
// bound within such a span.
constexpr int64_t kTabledSpans = 64;
constexpr size_t TableSlot(int64_t span, int64_t k) { return static_cast<size_t>((span - 1) * kTabledSpans + k - 1); }
using ThresholdTable = std::array<DrawThresholds, kTabledSpans * kTabledSpans>;
constexpr ThresholdTable MakeThresholdTable() {
  ThresholdTable t{};
  for (int64_t span = 1; span <= kTabledSpans; ++span)
    for (int64_t k = 1; k <= span; ++k) t[TableSlot(span, k)] = WorkThresholds(span, k);
  return t;
}
constexpr ThresholdTable kThresholds = MakeThresholdTable();
DrawThresholds Thresholds(int lo, int hi, int64_t atLeast) {
  const int64_t span = Rng::Span(lo, hi), k = atLeast - Rng::Base(lo, hi);
  if (span <= kTabledSpans && k >= 1 && k <= span) return kThresholds[TableSlot(span, k)];
  return WorkThresholds(span, k);
}

constexpr int Pair(int t, int c) { return t * (t + 1) / 2 + c; }

// What a block's layout is made from: for each draw t, the multiplier that gives its first
// state with no hit before it in the block, and its thresholds; with the multiplier to the
// state after the block with no hit, and for each c the multiplier to the steps of c hits.
// Draws past the block's last have no multiplier and thresholds above every state.
struct BlockFactors {
  std::array<uint32_t, 2 * kBlock> first{};
  std::array<int32_t, 2 * kBlock> atLeastAbove{}, belowUpTo{};
  uint32_t after = 1;
  std::array<uint32_t, 2 * kBlock> afterHits{};
};

// The pairs' products and thresholds and the block's end states, one by one.
void LayOutOneByOne(Block& b, const BlockFactors& f) {
  for (int t = 0; t < kBlock; ++t)
    for (int c = 0; c <= t; ++c) {
      b.power[Pair(t, c)] = MulMod(f.first[t], f.afterHits[c]);
      b.atLeastAbove[Pair(t, c)] = f.atLeastAbove[t];
      b.belowUpTo[Pair(t, c)] = f.belowUpTo[t];
    }
  for (int slot = kPairs; slot < kPairSlots; ++slot) {
    b.power[slot] = 0;
    b.atLeastAbove[slot] = b.belowUpTo[slot] = kNever;
  }
  for (int c = 0; c <= kBlock; ++c) b.after[c] = MulMod(f.after, f.afterHits[c]);
}

// The block walked draw by draw: the reference form, and the way through a block where
// some draw lies too near its bound for the thresholds.
int RunBlockOneByOne(const Block& b, uint32_t& x) {
  int c = 0;
  for (int t = 0; t < b.len; ++t) {
    const int i = Pair(t, c);
    const uint32_t s1 = MulMod(x, b.power[i]);
    const int32_t m = static_cast<int32_t>(s1 & kMask29);
    uint32_t atLeast = m > b.atLeastAbove[i];
    if (atLeast == 0 && m > b.belowUpTo[i]) {
      const Rng::ChainDraw& d = b.draws[t];
      const uint32_t s2 = MulMod(s1, Rng::kMultiplier);
      atLeast = DrawValue(static_cast<int32_t>(s1), static_cast<int32_t>(s2), d.lo, d.hi) >= d.atLeast;
    }
    c += static_cast<int>(atLeast ^ ((b.flips >> i) & 1));
  }
  x = MulMod(x, b.after[c]);
  return c;
}

}  // namespace

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__EMSCRIPTEN__)
#define PF_DRAW_CHAIN_AVX2 1
namespace {

#define PF_VECTOR4 __attribute__((target("avx2")))
#define PF_VECTOR8 __attribute__((target("avx512f,avx512bw,avx512dq,bmi2")))
// The compiler's own vector headers leave lanes undefined on purpose, which it then warns
// about when they are inlined here.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

// Products of states below the modulus, one in each 64-bit lane, taken mod 2^31 - 1 as
// Rng::MulMod does: one fold leaves them below 2^32, then one modulus less, where that is
// smaller, in 32 bits. The lanes' high halves stay zero.
PF_VECTOR4 inline __m256i Fold4(__m256i p) {
  const __m256i modulus = _mm256_set1_epi64x(Rng::kModulus);
  const __m256i r = _mm256_add_epi64(_mm256_and_si256(p, modulus), _mm256_srli_epi64(p, 31));
  return _mm256_min_epu32(r, _mm256_sub_epi32(r, modulus));
}
PF_VECTOR8 inline __m512i Fold8(__m512i p) {
  const __m512i modulus = _mm512_set1_epi64(Rng::kModulus);
  const __m512i r = _mm512_add_epi64(_mm512_and_si512(p, modulus), _mm512_srli_epi64(p, 31));
  return _mm512_min_epu32(r, _mm512_sub_epi32(r, modulus));
}

// The states x times each of eight factors.
PF_VECTOR8 inline __m512i Products8(__m512i vx, const uint32_t* factors) {
  return Fold8(
      _mm512_mul_epu32(vx, _mm512_cvtepu32_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(factors)))));
}
PF_VECTOR8 inline __m512i Widen8(const int32_t* values) {
  return _mm512_cvtepi32_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(values)));
}

// The hits of the first four draws of a block from the bits of their ten pairs.
constexpr std::array<uint8_t, 1024> MakeHitsOfFour() {
  std::array<uint8_t, 1024> table{};
  for (uint32_t bits = 0; bits < 1024; ++bits) {
    int c = 0;
    for (int t = 0; t < 4; ++t) c += static_cast<int>((bits >> Pair(t, c)) & 1);
    table[bits] = static_cast<uint8_t>(c);
  }
  return table;
}
constexpr std::array<uint8_t, 1024> kHitsOfFour = MakeHitsOfFour();

// The blocks with all pairs of a block at once, four to a vector: which reach their bound
// (a bit each, in pair order); only a block with a pair too near its bound to tell is
// walked draw by draw.
PF_VECTOR4 int RunBlocksAvx2(const Block* blocks, size_t n, uint32_t& state) {
  const __m256i mask = _mm256_set1_epi64x(kMask29);
  uint32_t x = state;
  int hits = 0;
  for (size_t k = 0; k < n; ++k) {
    const Block& b = blocks[k];
    const __m256i vx = _mm256_set1_epi64x(x);
    __m256i anyUnsure = _mm256_setzero_si256();
    // A block with fewer than eight draws has fewer pairs: the vectors past them are not made.
    const int vectors = (Pair(b.len, 0) + 3) / 4;
    uint32_t part[kPairs / 4];
#pragma GCC unroll 9
    for (int v = 0; v < kPairs / 4; ++v) {
      if (v >= vectors) {
        part[v] = 0;
        continue;
      }
      auto load = [&](const auto& a) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(&a[4 * v])); };
      const __m256i r = Fold4(_mm256_mul_epu32(vx, _mm256_cvtepu32_epi64(load(b.power))));
      const __m256i m = _mm256_and_si256(r, mask);
      const __m256i atLeast = _mm256_cmpgt_epi64(m, _mm256_cvtepi32_epi64(load(b.atLeastAbove)));
      const __m256i notBelow = _mm256_cmpgt_epi64(m, _mm256_cvtepi32_epi64(load(b.belowUpTo)));
      anyUnsure = _mm256_or_si256(anyUnsure, _mm256_andnot_si256(atLeast, notBelow));
      part[v] = static_cast<uint32_t>(_mm256_movemask_pd(_mm256_castsi256_pd(atLeast)));
    }
    // The first four draws' pairs are in the first three parts, so their walk can start
    // before the rest are put together.
    const uint32_t first = (part[0] | part[1] << 4 | part[2] << 8) ^ static_cast<uint32_t>(b.flips);
    const uint64_t rest = (uint64_t{part[2]} | uint64_t{part[3]} << 4 | uint64_t{part[4]} << 8 |
                           uint64_t{part[5]} << 12) |
                          (uint64_t{part[6]} << 16 | uint64_t{part[7]} << 20 | uint64_t{part[8]} << 24);
    if (!_mm256_testz_si256(anyUnsure, anyUnsure)) {
      hits += RunBlockOneByOne(b, x);
      continue;
    }
    const uint64_t bits = (rest << 8) ^ b.flips;
    // Pairs past the block's last draw never hit, so the walk is the same for every block.
    int c = kHitsOfFour[first & 0x3FF];
    for (int t = 4; t < kBlock; ++t) c += static_cast<int>((bits >> (Pair(t, 0) + c)) & 1);
    x = MulMod(x, b.after[c]);
    hits += c;
  }
  state = x;
  return hits;
}

// The hits of draws four to seven of a block after c hits in the first four: their pairs
// are those of the first four draws (as kHitsOfFour reads them) moved up by Pair(4, 0) + c.
constexpr uint64_t kSecondFour = (uint64_t{1} << Pair(4, 0)) | (uint64_t{3} << Pair(5, 0)) |
                                 (uint64_t{7} << Pair(6, 0)) | (uint64_t{15} << Pair(7, 0));

// Eight pairs to a vector, and the walk through the hits as two table lookups: one for
// the first four draws, and one for the next four from the pairs that follow those hits.
// The states the block can end in are made after its pairs (which the hits wait for), so
// the next block starts as soon as the hits are known.
PF_VECTOR8 int RunBlocksAvx512(const Block* blocks, size_t n, uint32_t& state) {
  const __m512i mask = _mm512_set1_epi64(kMask29);
  // The states a block can end in, by its hits, kept in memory for the next block to take
  // its state straight into all lanes; two sets, so that a block still finds its own.
  alignas(64) uint64_t ends[2][2 * kBlock];
  int side = 0, all = 0;
  ends[side][all] = state;
  int hits = 0;
  for (size_t k = 0; k < n; ++k) {
    const Block& b = blocks[k];
    const uint64_t* from = ends[side];
    const __m512i vx = _mm512_broadcastq_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&from[all])));
    __mmask8 hit[kPairSlots / 8];
    __mmask8 unsure = 0;
#pragma GCC unroll 5
    for (int v = 0; v < kPairSlots / 8; ++v) {
      const __m512i m = _mm512_and_si512(Products8(vx, &b.power[8 * v]), mask);
      hit[v] = _mm512_cmpgt_epi64_mask(m, Widen8(&b.atLeastAbove[8 * v]));
      // The thresholds are ordered, so a state above the lower one and not the upper lies between.
      unsure |= static_cast<__mmask8>(_mm512_cmpgt_epi64_mask(m, Widen8(&b.belowUpTo[8 * v])) ^ hit[v]);
    }
    // The states the block can end in, needed only once its hits are known.
    side ^= 1;
    _mm512_store_si512(ends[side], Products8(vx, &b.after[0]));
    _mm512_store_si512(ends[side] + kBlock, Products8(vx, &b.after[kBlock]));
    if (unsure != 0) {
      uint32_t x32 = static_cast<uint32_t>(from[all]);
      hits += RunBlockOneByOne(b, x32);
      all = 0;
      ends[side][all] = x32;
      continue;
    }
    // The first four draws' pairs are in the first two vectors: their lookup need not wait for the rest.
    const int c = kHitsOfFour[((uint32_t{hit[0]} | uint32_t{hit[1]} << 8) ^ static_cast<uint32_t>(b.flips)) & 0x3FF];
    const uint64_t bits = (uint64_t{hit[0]} | uint64_t{hit[1]} << 8 | uint64_t{hit[2]} << 16 |
                           uint64_t{hit[3]} << 24 | uint64_t{hit[4]} << 32) ^
                          b.flips;
    all = c + kHitsOfFour[_pext_u64(bits >> c, kSecondFour)];
    hits += all;
  }
  state = static_cast<uint32_t>(ends[side][all]);
  return hits;
}
// The same layout as LayOutOneByOne, a vector of eight pairs at a time: each pair's draw
// picked out of the block's draws, and its hits' multiplier from the pattern of every block.
PF_VECTOR8 void LayOutVector8(Block& b, const BlockFactors& f) {
  // For each slot, the draw of its pair (t, c) and c; slots past the pairs take draw 8,
  // which has no multiplier and thresholds above every state.
  static constexpr auto kSlots = [] {
    std::array<std::array<uint32_t, kPairSlots>, 2> slots{};
    for (int slot = 0; slot < kPairSlots; ++slot) slots[0][slot] = kBlock, slots[1][slot] = 0;
    for (int t = 0; t < kBlock; ++t)
      for (int c = 0; c <= t; ++c) slots[0][Pair(t, c)] = t, slots[1][Pair(t, c)] = c;
    return slots;
  }();
  const __m512i firsts = _mm512_loadu_si512(f.first.data());
  const __m512i atLeastAbove = _mm512_loadu_si512(f.atLeastAbove.data());
  const __m512i belowUpTo = _mm512_loadu_si512(f.belowUpTo.data());
  const __m512i afterHits = _mm512_loadu_si512(f.afterHits.data());
  for (int v = 0; v < kPairSlots / 8; ++v) {
    const __m256i draw = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&kSlots[0][8 * v]));
    const __m256i hits = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&kSlots[1][8 * v]));
    const __m512i a = _mm512_cvtepu32_epi64(_mm512_castsi512_si256(_mm512_permutexvar_epi32(_mm512_zextsi256_si512(draw), firsts)));
    const __m512i h = _mm512_cvtepu32_epi64(_mm512_castsi512_si256(_mm512_permutexvar_epi32(_mm512_zextsi256_si512(hits), afterHits)));
    const __m512i products = Fold8(_mm512_mul_epu32(a, h));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(&b.power[8 * v]), _mm512_cvtepi64_epi32(products));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(&b.atLeastAbove[8 * v]),
                        _mm512_castsi512_si256(_mm512_permutexvar_epi32(_mm512_zextsi256_si512(draw), atLeastAbove)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(&b.belowUpTo[8 * v]),
                        _mm512_castsi512_si256(_mm512_permutexvar_epi32(_mm512_zextsi256_si512(draw), belowUpTo)));
  }
  const __m512i ends = Products8(_mm512_set1_epi64(f.after), f.afterHits.data());
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(&b.after[0]), _mm512_cvtepi64_epi32(ends));
  b.after[kBlock] = MulMod(f.after, f.afterHits[kBlock]);
}

#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#undef PF_VECTOR4
#undef PF_VECTOR8

bool HasVector4() {
  static const bool has = [] {
    __builtin_cpu_init();  // in case the first chain runs before the program's start-up ran it
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}
bool HasVector8() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("bmi2");
  }();
  return has;
}

}  // namespace
#endif

namespace {

bool Has(DrawChain::Kernel kernel) {
  switch (kernel) {
    case DrawChain::Kernel::kOneByOne: return true;
#ifdef PF_DRAW_CHAIN_AVX2
    case DrawChain::Kernel::kVector4: return HasVector4();
    case DrawChain::Kernel::kVector8: return HasVector8();
#endif
    default: return false;
  }
}

DrawChain::Kernel Fastest() {
#ifdef PF_DRAW_CHAIN_AVX2
  if (HasVector8()) return DrawChain::Kernel::kVector8;
  if (HasVector4()) return DrawChain::Kernel::kVector4;
#endif
  return DrawChain::Kernel::kOneByOne;
}

// The kernel forced for every chain, or -1 for the fastest there is. Benchmarks force one
// before any chain runs; an atomic all the same, so that no chain ever reads it half made.
std::atomic<int> forcedKernel{-1};

// The blocks made with a kernel this machine has.
int RunBlocks(const std::vector<Block>& blocks, uint32_t& x, [[maybe_unused]] DrawChain::Kernel kernel) {
#ifdef PF_DRAW_CHAIN_AVX2
  if (kernel == DrawChain::Kernel::kVector8) return RunBlocksAvx512(blocks.data(), blocks.size(), x);
  if (kernel == DrawChain::Kernel::kVector4) return RunBlocksAvx2(blocks.data(), blocks.size(), x);
#endif
  int hits = 0;
  for (const Block& b : blocks) hits += RunBlockOneByOne(b, x);
  return hits;
}

}  // namespace

std::vector<DrawChain::Kernel> DrawChain::KernelsHere() {
  std::vector<Kernel> kernels;
  for (Kernel kernel : {Kernel::kOneByOne, Kernel::kVector4, Kernel::kVector8})
    if (Has(kernel)) kernels.push_back(kernel);
  return kernels;
}

DrawChain::Kernel DrawChain::KernelInUse() {
  const int forced = forcedKernel.load(std::memory_order_relaxed);
  return forced < 0 ? Fastest() : static_cast<Kernel>(forced);
}

bool DrawChain::ForceKernel(Kernel kernel) {
  if (!Has(kernel)) return false;
  forcedKernel.store(static_cast<int>(kernel), std::memory_order_relaxed);
  return true;
}

void DrawChain::UseFastestKernel() { forcedKernel.store(-1, std::memory_order_relaxed); }

void DrawChain::Assign(const std::vector<Rng::ChainDraw>& draws, uint32_t e, uint64_t tail) {
  Assign(draws, e, tail, KernelInUse());
}

void DrawChain::Assign(const std::vector<Rng::ChainDraw>& draws, uint32_t e, uint64_t tail,
                       [[maybe_unused]] Kernel kernel) {
  tailPower_ = Rng::PowerOf(tail);
  // A chain is laid out again and again in the same place: every field a run reads is
  // written below, so the blocks are not cleared first.
  blocks_.resize((draws.size() + kBlock - 1) / kBlock);
  constexpr uint32_t kSquare = MulMod(Rng::kMultiplier, Rng::kMultiplier);
  // The multiplier to the steps of c hits, for every c a block can hold: the products of a
  // draw's pairs are then made side by side instead of one after another.
  BlockFactors f;
  f.atLeastAbove.fill(kNever);
  f.belowUpTo.fill(kNever);
  f.afterHits[0] = 1;
  f.afterHits[1] = Rng::PowerOf(e);
  for (int c = 2; c <= kBlock; ++c) f.afterHits[c] = MulMod(f.afterHits[c - 1], f.afterHits[1]);
  // The steps before a draw are mostly few: their power comes straight from the table.
  auto powerOf = [](uint64_t n) { return n < Rng::kNearPowers.size() ? Rng::kNearPowers[n] : Rng::PowerOf(n); };
  for (size_t h = 0; h < draws.size(); h += kBlock) {
    Block& b = blocks_[h / kBlock];
    b.len = static_cast<int>(std::min<size_t>(kBlock, draws.size() - h));
    b.flips = 0;
    uint32_t first = 1;  // the multiplier to the steps before draw t's first state, with no hit
    for (int t = 0; t < kBlock; ++t) {
      if (t >= b.len) {
        f.first[t] = 0;
        f.atLeastAbove[t] = f.belowUpTo[t] = kNever;
        continue;
      }
      const Rng::ChainDraw& d = b.draws[t] = draws[h + t];
      first = MulMod(first, powerOf(d.gap + (t > 0 ? 2 : 0)));
      const DrawThresholds th = Thresholds(d.lo, d.hi, d.atLeast);
      f.first[t] = MulMod(first, Rng::kMultiplier);
      f.atLeastAbove[t] = th.atLeastAbove;
      f.belowUpTo[t] = th.belowUpTo;
      if (d.hitBelow) b.flips |= ((uint64_t{1} << (t + 1)) - 1) << Pair(t, 0);
    }
    const bool last = h + kBlock >= draws.size();
    f.after = MulMod(first, last ? MulMod(kSquare, tailPower_) : kSquare);
#ifdef PF_DRAW_CHAIN_AVX2
    if (kernel == Kernel::kVector8 && HasVector8()) {
      LayOutVector8(b, f);
      continue;
    }
#endif
    LayOutOneByOne(b, f);
  }
  if (!blocks_.empty()) tailPower_ = 1;
}

int DrawChain::Run(Rng& rng) const { return Run(rng, KernelInUse()); }

int DrawChain::Run(Rng& rng, Kernel kernel) const {
  uint32_t x = static_cast<uint32_t>(rng.state_);
  int hits = 0;
  if (blocks_.empty()) x = MulMod(x, tailPower_);
  else hits = RunBlocks(blocks_, x, Has(kernel) ? kernel : Kernel::kOneByOne);
  rng.state_ = static_cast<int32_t>(x);
  return hits;
}

void Rng::Skip(uint64_t n) {
  uint32_t s = static_cast<uint32_t>(state_);
  for (int digit = 0; n != 0; ++digit, n >>= 8)
    if ((n & 0xFF) != 0) s = MulMod(s, kPowers[digit][n & 0xFF]);
  state_ = static_cast<int32_t>(s);
}

}  // namespace pf
