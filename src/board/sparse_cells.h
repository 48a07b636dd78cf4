#pragma once
#include <cstdint>

namespace pf {

// The unit layers are nearly empty: a pass over the whole board tests blocks of cells at
// once (loops without an early exit, which the compiler turns into wide instructions) and
// looks cell by cell only inside a block that holds something.
constexpr int kSparseBlock = 32;

// Calls visit(y) for each row 0..rows-1 of a column whose value passes `test`, in order.
template <class Test, class Visit>
void ForEachRowWhere(const int32_t* column, int rows, Test&& test, Visit&& visit) {
  int y = 0;
  for (; y + kSparseBlock <= rows; y += kSparseBlock) {
    int any = 0;
    for (int k = 0; k < kSparseBlock; ++k) any |= test(column[y + k]);
    if (!any) continue;
    for (int k = 0; k < kSparseBlock; ++k)
      if (test(column[y + k])) visit(y + k);
  }
  for (; y < rows; ++y)
    if (test(column[y])) visit(y);
}

// The same for the cells that are not 0.
template <class Visit>
void ForEachSetRow(const int32_t* column, int rows, Visit&& visit) {
  ForEachRowWhere(column, rows, [](int32_t v) { return v != 0; }, visit);
}

}  // namespace pf
