#include "platform/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace pf {
namespace {

bool HasInk(const uint8_t* rows) {
  return std::any_of(rows, rows + kGlyphHeight, [](uint8_t r) { return r != 0; });
}

TEST(Font, OutsideRangeDrawsNothing) {
  for (int code = 0; code < 256; ++code) {
    const bool drawable = code >= 32 && code <= 127;
    EXPECT_EQ(GlyphRows(static_cast<unsigned char>(code)) != nullptr, drawable) << "code " << code;
  }
}

TEST(Font, SpaceIsBlankAndEveryOtherPrintableHasInk) {
  EXPECT_FALSE(HasInk(GlyphRows(' ')));
  for (int code = 33; code <= 126; ++code) EXPECT_TRUE(HasInk(GlyphRows(code))) << "code " << code;
}

TEST(Font, PrintableGlyphsAreAllDifferent) {
  for (int a = 32; a <= 126; ++a)
    for (int b = a + 1; b <= 126; ++b)
      EXPECT_NE(std::memcmp(GlyphRows(a), GlyphRows(b), kGlyphHeight), 0) << "'" << char(a) << "' vs '" << char(b) << "'";
}

// Text is laid out on a plain 8x16 grid, so the cell's right column and its top and bottom
// rows must stay empty for neighbouring characters and stacked lines not to touch.
TEST(Font, GlyphsLeaveAGapToTheirNeighbours) {
  for (int code = 32; code <= 127; ++code) {
    const uint8_t* rows = GlyphRows(code);
    EXPECT_EQ(rows[0], 0) << "code " << code;
    EXPECT_EQ(rows[kGlyphHeight - 1], 0) << "code " << code;
    for (int r = 0; r < kGlyphHeight; ++r) EXPECT_EQ(rows[r] & 0x01, 0) << "code " << code << " row " << r;
  }
}

TEST(Font, GlyphsAreUprightAndReadLeftToRight) {
  auto first_inked_row = [](const uint8_t* rows) {
    int r = 0;
    while (r < kGlyphHeight && rows[r] == 0) ++r;
    return r;
  };
  EXPECT_GT(first_inked_row(GlyphRows('_')), kGlyphHeight / 2);
  EXPECT_LT(first_inked_row(GlyphRows('^')), kGlyphHeight / 2);
  // 'L' starts with its stem alone on the left; its foot runs right on the lowest inked row.
  const uint8_t* l = GlyphRows('L');
  EXPECT_EQ(l[first_inked_row(l)] & 0xC0, 0xC0);
  EXPECT_EQ(l[first_inked_row(l)] & 0x0F, 0);
  int last = kGlyphHeight - 1;
  while (l[last] == 0) --last;
  EXPECT_NE(l[last] & 0x04, 0);
}

}  // namespace
}  // namespace pf
