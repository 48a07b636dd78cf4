#include "platform/platform.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <thread>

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

namespace {
volatile sig_atomic_t stopSignal = 0;

void NoteStopSignal(int sig) {
  if (stopSignal != 0) {
    // Asked twice: the game did not get round to stopping, so stop the hard way.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
    return;
  }
  stopSignal = sig;
}
}  // namespace

void CatchStopSignals() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old;
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction sa{};
    sa.sa_handler = NoteStopSignal;
    sigemptyset(&sa.sa_mask);
    // Reads and writes under way carry on instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    ::sigaction(sig, &sa, nullptr);
  }
}

int StopSignal() { return stopSignal; }

void WaitNanos(int64_t nanos) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::nanoseconds(nanos);
  // The system's sleep may overshoot by a fraction of a millisecond, so it is used only
  // up to a millisecond before the end, in slices short enough to notice a stop request.
  constexpr auto kSlice = std::chrono::milliseconds(10);
  constexpr auto kMargin = std::chrono::milliseconds(1);
  for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
    if (StopSignal()) return;
    const auto left = end - now;
    if (left > kMargin) std::this_thread::sleep_for(std::min<Clock::duration>(left - kMargin, kSlice));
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
