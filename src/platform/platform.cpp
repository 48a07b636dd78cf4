#include "platform/platform.h"

#include <algorithm>

namespace pf {

int Platform::KeyPresses(int key) {
  if (key < 0 || key > 255) return 0;
  const int n = keyCounts_[key];
  keyCounts_[key] = 0;
  return n;
}

int Platform::ButtonHeld(int button) {
  if (!ButtonState(button)) return 0;
  seenHeld_[button] = true;
  return 1;
}

void Platform::WarpPointer(int x, int y) { SetPointer(x, y); }

void Platform::WaitForRelease(int button) {
  while (ButtonHeld(button)) PumpInput();
}

void Platform::AddKeyPress(int key, int count) {
  if (key >= 0 && key <= 255) keyCounts_[key] += count;
}

void Platform::SetButton(int button, bool held) {
  if (button < 1 || button > 3) return;
  if (held) {
    buttons_[button] = true;
    seenHeld_[button] = false;
    releaseWaiting_[button] = false;
  } else if (buttons_[button] && !seenHeld_[button]) {
    releaseWaiting_[button] = true;
  } else {
    buttons_[button] = false;
    releaseWaiting_[button] = false;
  }
}

void Platform::SettleButtons() {
  for (int b = 1; b <= 3; ++b)
    if (releaseWaiting_[b] && seenHeld_[b]) {
      buttons_[b] = false;
      releaseWaiting_[b] = false;
    }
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
