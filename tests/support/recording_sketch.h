#pragma once
#include <string>
#include <vector>

#include "board/frames.h"

namespace pf::test {

// A sketch that writes down what it is asked to draw, in order.
class RecordingSketch : public Sketch {
 public:
  struct Item {
    enum Kind { kPicture, kCounter, kLabel, kSegment, kColourLine, kShade } kind;
    int a;  // picture id, counter code
    int x, y, x2 = 0, y2 = 0;  // a shade's x2, y2: its width and height
    std::string text;
    uint32_t colour = 0;  // colour lines and shades
    bool dashed = false;
    bool operator==(const Item&) const = default;
  };
  void Picture(Pic pic, int x, int y) override { items.push_back({Item::kPicture, static_cast<int>(pic), x, y, 0, 0, {}}); }
  void Counter(int32_t code, int x, int y) override { items.push_back({Item::kCounter, code, x, y, 0, 0, {}}); }
  void Label(std::string_view text, int x, int y) override {
    items.push_back({Item::kLabel, 0, x, y, 0, 0, std::string(text)});
  }
  void Segment(int x1, int y1, int x2, int y2) override { items.push_back({Item::kSegment, 0, x1, y1, x2, y2, {}}); }
  void ColourLine(int x1, int y1, int x2, int y2, uint32_t argb, bool dashed) override {
    items.push_back({Item::kColourLine, 0, x1, y1, x2, y2, {}, argb, dashed});
  }
  void Shade(int x, int y, int w, int h, uint32_t argb) override {
    items.push_back({Item::kShade, 0, x, y, w, h, {}, argb});
  }

  // The texts drawn at a point, in order.
  std::vector<std::string> LabelsAt(int x, int y) const {
    std::vector<std::string> out;
    for (const Item& i : items)
      if (i.kind == Item::kLabel && i.x == x && i.y == y) out.push_back(i.text);
    return out;
  }
  int Count(Item::Kind kind, int a, int x, int y) const {
    int n = 0;
    for (const Item& i : items) n += i.kind == kind && i.a == a && i.x == x && i.y == y;
    return n;
  }
  int Pictures(Pic pic, int x, int y) const { return Count(Item::kPicture, static_cast<int>(pic), x, y); }
  int Counters(int code, int x, int y) const { return Count(Item::kCounter, code, x, y); }
  int CountersAnywhere() const {
    int n = 0;
    for (const Item& i : items) n += i.kind == Item::kCounter;
    return n;
  }

  std::vector<Item> items;
};

}  // namespace pf::test
