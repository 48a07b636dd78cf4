#include "platform/platform.h"

#include <algorithm>

namespace pf {

int Platform::KeyPresses(int key) {
  if (key < 0 || key > 255) return 0;
  const int n = keyCounts_[key];
  keyCounts_[key] = 0;
  return n;
}

int Platform::ButtonHeld(int button) { return ButtonState(button) ? 1 : 0; }

void Platform::WarpPointer(int x, int y) { SetPointer(x, y); }

void Platform::WaitForRelease(int button) {
  while (ButtonHeld(button)) PumpInput();
}

void Platform::AddKeyPress(int key, int count) {
  if (key >= 0 && key <= 255) keyCounts_[key] += count;
}

void Platform::SetButton(int button, bool held) {
  if (button >= 1 && button <= 3) buttons_[button] = held;
}

int64_t StepDelayNanos(const DelayCounts& counts) {
  int64_t iterations = 1;
  for (int c : counts) {
    iterations *= static_cast<int64_t>(std::clamp(c, 0, 4500)) + 1;
    if (iterations >= kStepDelayCapNanos) return kStepDelayCapNanos;
  }
  return iterations;
}

}  // namespace pf
